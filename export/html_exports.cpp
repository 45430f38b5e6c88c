/*
 * The three HTML menu commands run their work inside core.Dispatch, give up while another
 * operation runs, ask their questions in turn and stop at the first cancel, and only then write a
 * page. The result and catalogue exports go through WriteTablePage, which wraps a THtmlPage: head,
 * the table opening, the rows a callback writes, the closing tags, Commit, then the style sheet
 * and an optional browser launch. THtmlPage builds each row in line_ between Start and End,
 * escaping each value as Cell adds it. The grid's own page is produced by GridToHtml straight into
 * a TReportFile. Each command hands its row count out through a variable captured by reference.
 */
#include "export/html_exports.h"

#include "catalogue/commands/core_internal.h"
#include "catalogue/commands/menu_items.h"
#include "catalogue/commands/scope_question.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "export/html_report.h"
#include "export/save_kinds.h"
#include "export/song_folders.h"

#include <functional>

std::optional<std::vector<std::string>> ChooseExportFolders(TTunarisCore& core)
{
    // A negative choice means the question was cancelled; any other choice goes to ScopeFolders
    // along with the base folder.
    const int choice = AskWholeDatabaseOrFolders(core.frontend);
    if (choice < 0) return std::nullopt;
    return ScopeFolders(core.frontend, choice, core.state.Mp3basedir);
}

std::vector<int> MarkedFields(const std::vector<bool>& marks)
{
    std::vector<int> fields;
    // The loop stops at whichever is shorter, the field count or the marks, so missing marks count
    // as unmarked and surplus marks are ignored; marks {true,false,true} give {0,2}.
    for (int k = 0; k < kExportFieldCount && k < static_cast<int>(marks.size()); ++k)
        if (marks[static_cast<size_t>(k)]) fields.push_back(k);
    return fields;
}

std::optional<std::string> AskHtmlFile(TTunarisCore& core)
{
    return core.frontend.SaveDialog(std::string(kSaveHtml.DefaultExt), kSaveHtml.FileType);
}

void LaunchBrowserClick(TTunarisCore& core)
{
    // The menu item's check mark is itself the setting that OpenWrittenFile reads.
    core.frontend.SetChecked(kLaunchBrowser, !core.frontend.Checked(kLaunchBrowser));
}

void OpenWrittenFile(TTunarisCore& core, const std::string& path)
{
    if (core.frontend.Checked(kLaunchBrowser)) core.frontend.OpenDocument(path);
}

THtmlPage::THtmlPage(const std::string& path, std::string_view appTitle)
{
    // Open throws EReportFileError when the target cannot be written, before any line is buffered.
    file_.Open(path);
    // The head ends with its own line break: the page shows one empty line after <body>.
    file_.Line(HtmlReportHead(appTitle));
}

void THtmlPage::Cell(std::string_view open, std::string_view value, std::string_view close)
{
    // line_ holds the row begun by Start; cells are appended to it, and only End hands the whole
    // row to the file as one line.
    line_ += open;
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
// whose rows fill writes (it returns how many); opened when LaunchBrowser asks.
int WriteTablePage(TTunarisCore& core, const std::string& path, const std::function<int(THtmlPage&)>& fill)
{
    THtmlPage page(path, Texts().ApplicationTitle);
    page.Line("<table>");
    // fill writes the caption row and the data rows; the count it returns leaves the caption out
    // and becomes the command's result.
    const int rows = fill(page);
    page.Line(kPageEnd);
    page.Commit();
    // The style sheet is written only after the page has been committed, and it goes beside
    // Target, the path with its links resolved.
    WriteReportCss(page.File().Target());
    OpenWrittenFile(core, path);
    return rows;
}

} // namespace

int ExportasHTML1Click(TTunarisCore& core)
{
    int rows = 0;
    // rows stays 0 on every early return, so a refused or cancelled export reports no rows.
    core.Dispatch([&core, &rows] {
        if (core.RefuseWhileOperation()) return;
        Frontend& fe = core.frontend;
        TCatalogueState& st = core.state;
        const TTexts& t = Texts();
        const int branch = fe.ChooseButton(t.ApplicationTitle, t.ExportSelectionAsText,
                                           t.ExportResultsOrFolder, {t.ExportResult, t.ChooseFolder});
        // 0 exports the result grid, 1 one folder's songs; any other answer ends the command.
        if (branch != 0 && branch != 1) return;
        std::string folder;
        if (branch == 1) {
            // SelectdirPath is set to the base folder before the dialog, so a cancelled dialog
            // leaves it there; a chosen folder replaces it and becomes the filter.
            st.SelectdirPath = st.Mp3basedir;
            std::optional<std::string> chosen = fe.BrowseFolder(t.BrowseWindowTitle, t.ChooseStartFolder, st.Mp3basedir);
            if (!chosen) return;
            st.SelectdirPath = folder = *chosen;
        }
        const std::optional<std::string> path = AskHtmlFile(core);
        if (!path) return;

        rows = WriteTablePage(core, *path, [&](THtmlPage& page) {
            int written = 0;
            // The caption always comes from grid row 0, also in the folder branch, whose data
            // cells come from the records instead.
            GridRowLine(page, st.erg, 0, "<th>", "</th>");
            if (branch == 0) {
                // Grid rows 1..RowCount-1 are data; a grid holding only its caption row gives 0.
                for (int r = 1; r < st.erg.RowCount(); ++r, ++written) GridRowLine(page, st.erg, r, "<td>", "</td>");
                return written;
            }
            const TSongTable& table = st.table;
            // Records are walked in catalogue order, and SongInFolder takes the chosen folder and
            // paths below it on component boundaries.
            for (int32_t i = 0; i < table.Anzahl; ++i) {
                const Datenrecord& rec = table.Songs[static_cast<size_t>(i)];
                // A title of blanks is a title; only an empty one is left out.
                if (rec.Titel.Bytes().empty() || !SongInFolder(rec.Dateiname.Bytes(), folder)) continue;
                page.Start("<tr>");
                // Six cells per record, as many as the caption row taken from the grid.
                page.Cell("<td>", RecordText(rec.Titel), "</td>");
                page.Cell("<td>", RecordText(rec.Album), "</td>");
                page.Cell("<td>", RecordText(rec.Artist), "</td>");
                page.Cell("<td>", RecordText(rec.Jahr), "</td>");
                page.Cell("<td>", FormatDuration(rec.Laenge), "</td>");
                page.Cell("<td>", UserFieldValue(rec, core.context.UserFieldNumber), "</td>");
                page.End("</tr>");
                ++written;
            }
            return written;
        });
    });
    return rows;
}

int ExportDatabaseasHTML1Click(TTunarisCore& core)
{
    int rows = 0;
    core.Dispatch([&core, &rows] {
        if (core.RefuseWhileOperation()) return;
        // The scope, the fields and the save path are asked in turn; the first cancel ends the
        // command before any file is opened.
        const std::optional<std::vector<std::string>> folders = ChooseExportFolders(core);
        if (!folders) return;
        const std::optional<std::vector<bool>> marks = core.frontend.ChooseFields(Texts().SelectExportFields);
        if (!marks) return;
        const std::optional<std::string> path = AskHtmlFile(core);
        if (!path) return;

        // The same field list drives the caption cells and each row's cells, so the columns line
        // up.
        const std::vector<int> fields = MarkedFields(*marks);
        rows = WriteTablePage(core, *path, [&](THtmlPage& page) {
            int written = 0;
            page.Start("<tr>");
            for (int k : fields) page.Cell("<th>", Texts().ChooserFields[k], "</th>");
            page.End("</tr>");
            // SongMajor keeps catalogue order and lists a song once even when several of the
            // chosen folders hold it.
            for (int32_t i : SongsInFolders(core.state.table, *folders, TFolderOrder::SongMajor)) {
                const Datenrecord& rec = core.state.table.Songs[static_cast<size_t>(i)];
                page.Start("<tr>");
                for (int k : fields) page.Cell("<td>", FieldValue(k, rec), "</td>");
                page.End("</tr>");
                ++written;
            }
            return written;
        });
    });
    return rows;
}

int ExportTableasHTML1Click(TTunarisCore& core)
{
    int rows = 0;
    core.Dispatch([&core, &rows] {
        if (core.RefuseWhileOperation()) return;
        const std::optional<std::string> path = AskHtmlFile(core);
        if (!path) return;
        // This page bypasses THtmlPage and WriteTablePage: no style sheet is written and the
        // browser is not launched.
        TReportFile file;
        file.Open(*path);
        GridToHtml(core.state.erg, Texts().ApplicationTitle, [&file](std::string_view line) { file.Line(line); });
        file.Commit();
        // The count comes from the grid, its rows minus the caption row, not from the lines
        // written.
        rows = core.state.erg.RowCount() - 1;
    });
    return rows;
}
