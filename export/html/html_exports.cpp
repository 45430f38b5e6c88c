/*
 * Builds the table pages of the Export menu on THtmlPage, which holds a TReportFile and a line
 * buffer: Start opens a row in the buffer, Cell appends an escaped value between its tags, and End
 * writes the finished row. WriteTablePage wraps every table page in the same steps: head, table
 * start, the rows a callback writes, page end, commit, then the style sheet beside the committed
 * target. The grid page skips THtmlPage and streams GridToHtml's lines straight into a report
 * file.
 */
#include "export/html/html_exports.h"

#include "catalogue/lists/result_grid.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/store/song_table.h"
#include "catalogue/texts/texts.h"
#include "export/html/html_report.h"
#include "export/song_folders.h"

#include <functional>

std::vector<int> MarkedFields(const std::vector<bool>& marks)
{
    std::vector<int> fields;
    // Stops at whichever is shorter, kExportFieldCount or marks, so extra marks are ignored and
    // missing ones count as unmarked; the index k is the field number.
    for (int k = 0; k < kExportFieldCount && k < static_cast<int>(marks.size()); ++k)
        if (marks[static_cast<size_t>(k)]) fields.push_back(k);
    return fields;
}

THtmlPage::THtmlPage(const std::string& path, std::string_view appTitle)
{
    file_.Open(path);
    // The head ends with its own line break: the page shows one empty line after <body>.
    file_.Line(HtmlReportHead(appTitle));
}

void THtmlPage::Cell(std::string_view open, std::string_view value, std::string_view close)
{
    line_ += open;
    // The value is escaped straight into line_, so a row needs no separate string per cell; open
    // and close go in unescaped, as given.
    AppendHtmlEscaped(line_, value);
    line_ += close;
}

namespace {

constexpr std::string_view kPageEnd = "</table>\r\n</body>\r\n</html>";

// The caption line of the result pages: columns 0..5 of the grid's row 0 (the path
// column is not written).
void GridRowLine(THtmlPage& page, const TResultGrid& erg, int row, std::string_view open, std::string_view close)
{
    page.Start("<tr>");
    for (int c = 0; c <= 5; ++c) page.Cell(open, erg.CellView(c, row), close);
    page.End("</tr>");
}

// The page of the result and database exports: the style sheet, the head and a table
// whose rows fill writes (it returns how many).
int WriteTablePage(const std::string& path, const std::function<int(THtmlPage&)>& fill)
{
    THtmlPage page(path, Texts().ApplicationTitle);
    page.Line("<table>");
    // Commit comes before the style sheet, so a page that cannot be written fails first and the
    // sheet is placed beside the resolved target.
    const int rows = fill(page);
    page.Line(kPageEnd);
    page.Commit();
    WriteReportCss(page.File().Target());
    return rows;
}

} // namespace

int WriteResultPage(const std::string& path, const TResultGrid& erg)
{
    return WriteTablePage(path, [&](THtmlPage& page) {
        int written = 0;
        GridRowLine(page, erg, 0, "<th>", "</th>");
        // written counts data rows only: a grid of 5 rows (the caption plus 4) returns 4, and one
        // with only the caption row returns 0.
        for (int r = 1; r < erg.RowCount(); ++r, ++written) GridRowLine(page, erg, r, "<td>", "</td>");
        return written;
    });
}

int WriteFolderSongsPage(const std::string& path, const TResultGrid& erg, const TSongTable& table,
                         const std::string& folder, int userField)
{
    return WriteTablePage(path, [&](THtmlPage& page) {
        int written = 0;
        GridRowLine(page, erg, 0, "<th>", "</th>");
        // Every song is checked in catalogue order; songs that are skipped are not counted, so the
        // result can be smaller than Anzahl.
        for (int32_t i = 0; i < table.Anzahl; ++i) {
            const Datenrecord& rec = table.Songs[static_cast<size_t>(i)];
            // A title of blanks is a title; only an empty one is left out.
            if (rec.Titel.Bytes().empty() || !SongInFolder(rec.Dateiname.Bytes(), folder)) continue;
            page.Start("<tr>");
            page.Cell("<td>", RecordText(rec.Titel), "</td>");
            page.Cell("<td>", RecordText(rec.Album), "</td>");
            page.Cell("<td>", RecordText(rec.Artist), "</td>");
            page.Cell("<td>", RecordText(rec.Jahr), "</td>");
            page.Cell("<td>", FormatDuration(rec.Laenge), "</td>");
            page.Cell("<td>", UserFieldValue(rec, userField), "</td>");
            page.End("</tr>");
            ++written;
        }
        return written;
    });
}

int WriteFieldsPage(const std::string& path, const TSongTable& table, const std::vector<int32_t>& songs,
                    const std::vector<int>& fields)
{
    return WriteTablePage(path, [&](THtmlPage& page) {
        int written = 0;
        page.Start("<tr>");
        for (int k : fields) page.Cell("<th>", Texts().ChooserFields[k], "</th>");
        page.End("</tr>");
        for (int32_t i : songs) {
            const Datenrecord& rec = table.Songs[static_cast<size_t>(i)];
            page.Start("<tr>");
            for (int k : fields) page.Cell("<td>", FieldValue(k, rec), "</td>");
            page.End("</tr>");
            ++written;
        }
        return written;
    });
}

int WriteGridPage(const std::string& path, const TResultGrid& erg)
{
    TReportFile file;
    file.Open(path);
    GridToHtml(erg, Texts().ApplicationTitle, [&file](std::string_view line) { file.Line(line); });
    file.Commit();
    // The caption row is not counted, the same as in WriteResultPage, although no style sheet is
    // written for this page.
    return erg.RowCount() - 1;
}
