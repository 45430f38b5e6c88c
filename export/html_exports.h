#pragma once
// The HTML exports of the main window (the search result or one folder's songs, chosen
// fields of the catalogue, the result grid's own page) and what the song lists share
// with them: the folder choice, the field marks, the save dialog and opening a page.
#include "export/report_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTunarisCore;

// The scope question, then the folders: the base folder alone, or those of the folder
// dialog. Nothing when either is cancelled.
std::optional<std::vector<std::string>> ChooseExportFolders(TTunarisCore& core);

// The export fields marked in the field chooser, in field order.
std::vector<int> MarkedFields(const std::vector<bool>& marks);

// The save dialog as the HTML pages ask it; nothing on Cancel.
std::optional<std::string> AskHtmlFile(TTunarisCore& core);

// `LaunchBrowser`: flips the mark.
void LaunchBrowserClick(TTunarisCore& core);
// Opens a written page in the user's browser when `LaunchBrowser` is checked.
void OpenWrittenFile(TTunarisCore& core, const std::string& path);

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

// The menu commands. Each returns the number of table rows it wrote below the
// caption row (0 when it wrote nothing).
int ExportasHTML1Click(TTunarisCore& core);
int ExportDatabaseasHTML1Click(TTunarisCore& core);
int ExportTableasHTML1Click(TTunarisCore& core);
