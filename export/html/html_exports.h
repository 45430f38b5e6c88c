#pragma once
// The HTML pages of the Export menu (the search result or one folder's songs, chosen
// fields of the catalogue, the result grid's own page) and what the song lists share
// with them: the field marks and the page writer.
#include "export/report_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TResultGrid;
struct TSongTable;

// The export fields marked in the field chooser, in field order.
std::vector<int> MarkedFields(const std::vector<bool>& marks);

// A report page on its way to disk: the report head first, then lines; the page
// replaces the file only on Commit.
class THtmlPage {
public:
    THtmlPage(const std::string& path, std::string_view appTitle);
    void Line(std::string_view text) { file_.Line(text); }
    // One line of cells: Start, a Cell per value (escaped between open and close), End.
    void Start(std::string_view text) { line_.assign(text); }
    void Cell(std::string_view open, std::string_view value, std::string_view close);
    void End(std::string_view text)
    {
        line_ += text;
        file_.Line(line_);
    }
    void Commit() { file_.Commit(); }
    const TReportFile& File() const { return file_; }

private:
    TReportFile file_;
    std::string line_;
};

// The table pages, each with the style sheet beside it; each returns the table rows
// written below the caption row.
// The search result: the grid's caption row and data rows (the path column left out).
int WriteResultPage(const std::string& path, const TResultGrid& erg);
// The songs with a title in folder (empty: every song), in catalogue order, under the
// grid's caption row: title, album, artist, year, duration and the user field.
int WriteFolderSongsPage(const std::string& path, const TResultGrid& erg, const TSongTable& table,
                         const std::string& folder, int userField);
// The marked fields of the given songs, under the fields' captions.
int WriteFieldsPage(const std::string& path, const TSongTable& table, const std::vector<int32_t>& songs,
                    const std::vector<int>& fields);
// The result grid's own page (no style sheet).
int WriteGridPage(const std::string& path, const TResultGrid& erg);
