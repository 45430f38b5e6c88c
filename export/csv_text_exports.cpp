/*
 * Writes songs of the table as CSV, as a fixed-width text table and as a plain list of file paths.
 * The text table takes two passes. TextTableWidths runs textRowInto over every song to find each
 * column's width. WriteTextTable then runs it again and fits each cell to that width. Both passes
 * reuse one row buffer, and WriteTextTable also reuses one line buffer across songs.
 */
#include "export/csv_text_exports.h"

#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "export/csv.h"
#include "export/report_file.h"
#include "export/text_table.h"

#include <algorithm>

namespace {

using TTextRow = std::array<std::string, 6>;

// The row of song i into cells that keep their capacity.
void textRowInto(TTextRow& cells, const TSongTable& table, int i, int userField)
{
    // The column order is title, album, artist, duration, year and user field, matching the
    // caption line of WriteTextTable.
    const Datenrecord& r = table.Songs[i];
    AnsiToUtf8Into(cells[0], r.Titel.Bytes());
    AnsiToUtf8Into(cells[1], r.Album.Bytes());
    AnsiToUtf8Into(cells[2], r.Artist.Bytes());
    cells[3] = FormatDuration(r.Laenge);
    AnsiToUtf8Into(cells[4], r.Jahr.Bytes());
    UserFieldValueInto(cells[5], r, userField);
}

void alignedLineInto(std::string& line, const TTextRow& cells, const TTextTableWidths& widths)
{
    line.clear();
    for (size_t c = 0; c < cells.size(); ++c) AppendAlignedCell(line, cells[c], widths[c]);
}

} // namespace

int WriteSongsCsv(TReportFile& out, const TSongTable& table, const std::vector<int32_t>& songs,
                  const std::vector<bool>& fields, const TCsvExportSettings& settings)
{
    // Field k is taken only when it is checked; a fields vector shorter than kExportFieldCount
    // leaves the remaining fields out.
    std::vector<int> chosen;
    for (int k = 0; k < kExportFieldCount; ++k)
        if (static_cast<size_t>(k) < fields.size() && fields[k]) chosen.push_back(k);
    // Sized once and overwritten for each song, so every line has the chosen fields in the same
    // order as the caption line.
    std::vector<std::string> cells(chosen.size());
    for (size_t c = 0; c < chosen.size(); ++c)
        cells[c] = CsvField(Texts().ChooserFields[chosen[c]], settings.CsvStringDelimiter);
    out.Line(CsvLine(cells, settings.CsvSeparator));
    for (int32_t i : songs) {
        for (size_t c = 0; c < chosen.size(); ++c)
            cells[c] = CsvField(FieldValue(table, chosen[c], i), settings.CsvStringDelimiter);
        out.Line(CsvLine(cells, settings.CsvSeparator));
    }
    // The count is the songs asked for, one line each; the caption line is not counted.
    return static_cast<int>(songs.size());
}

TTextTableWidths TextTableWidths(const TSongTable& table, const std::vector<int32_t>& songs, int userField)
{
    TTextTableWidths w{};
    TTextRow cells;
    for (int32_t i : songs) {
        textRowInto(cells, table, i, userField);
        // Caption texts are not measured, so a caption longer than every value in its column is
        // cut to the column's width. With no songs every width stays 0.
        for (size_t c = 0; c < cells.size(); ++c) w[c] = std::max(w[c], Utf8Length(cells[c]) + 1);
    }
    return w;
}

void WriteTextTable(TReportFile& out, const TSongTable& table, const std::vector<int32_t>& songs,
                    const TTextTableWidths& widths, int userField)
{
    const TTexts& t = Texts();
    std::string line;
    alignedLineInto(line, {t.Title, "Album", t.Artist, t.Duration, t.Year, UserFieldCaption(userField)}, widths);
    out.Line(line);
    // The rule has as many "=" as the caption line has characters, not bytes.
    out.Line(std::string(Utf8Length(line), '='));
    TTextRow cells;
    for (int32_t i : songs) {
        textRowInto(cells, table, i, userField);
        alignedLineInto(line, cells, widths);
        out.Line(line);
    }
}

void WriteFileList(TReportFile& out, const TResultGrid& grid)
{
    // Starts at row 1 to skip the caption row; column 6 is read as the path.
    for (int r = 1; r < grid.RowCount(); ++r) out.Line(grid.CellView(6, r));
}
