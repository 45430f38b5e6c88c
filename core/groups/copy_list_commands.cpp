/*
 * Fills the frontend's copy list with song paths and copies the listed files into one chosen
 * folder. The paths come from grid column 6, either from the result grid or from a CSV list of
 * titles. addSongOfRow admits only absolute paths, so placeholder rows never enter the list. The
 * CSV import runs one search per line that yields terms and takes the first result row. It updates
 * the copy window's count caption every hundred lines and once more at the end.
 */
#include "core/groups/copy_list_commands.h"

#include "catalogue/lists/copy_list.h"
#include "core/core_internal.h"
#include "core/groups/search_commands.h"
#include "platform/files.h"

#include <stdexcept>

namespace {
// The lines of a text file as a list of strings reads them: CR LF, LF or CR end a line.
std::vector<std::string> loadLines(const std::string& path)
{
    // A read error throws with the path and the system's message, which ends the command.
    std::string bytes;
    if (const std::error_code ec = ReadExistingFile(path, bytes))
        throw std::runtime_error(Format(Texts().CannotOpenFile, {path, ec.message()}));
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        // A CR directly followed by LF is one line end, so "a\r\nb" gives two lines and not three
        // with an empty one between.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a line end is kept; a trailing line end adds no empty line.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}
} // namespace

// Only paths enter the list: the "n/a" row of an empty result and the preview's "..." row do not.
bool TCopyListCommands::addSongOfRow(int row)
{
    const std::string path = state.erg.Cells(6, row);
    // Empty and non-absolute strings are rejected, and that is what keeps the placeholder rows
    // out.
    if (path.empty() || path[0] != '/') return false;
    frontend.CopyListAdd(path);
    return true;
}

void TCopyListCommands::appendRows(int first, int last)
{
    // Rows that fail the path test are skipped silently; the window is shown once, after the loop.
    for (int r = first; r <= last; ++r) addSongOfRow(r);
    frontend.ShowCopyList();
}

void TCopyListCommands::ZurKopierlistehonzufgen1Click()
{
    const TGridRect marked = state.erg.Selection();
    if (marked.Top < 1) {
        frontend.ShowMessage(TMsgKind::Error, Texts().NoSongMarked, 900);
        return;
    }
    appendRows(marked.Top, marked.Bottom);
}

void TCopyListCommands::AppendallSongstoCopylist1Click()
{
    appendRows(1, state.erg.RowCount() - 1);
}

void TCopyListCommands::ShowCopyList1Click()
{
    frontend.ShowCopyList();
}

void TCopyListCommands::KopierenClick()
{
    // The dialog gets an empty title and start path; a cancel copies nothing.
    const std::optional<std::string> folder = frontend.BrowseFolder("", Texts().CopyList.SelectTarget, "");
    if (!folder) return;
    const TCopyListResult result =
        CopyListFiles(frontend.CopyListItems(), *folder, frontend.CopyListAlbum(),
                      [this](const std::string& dest) { frontend.SetCopyListCaption(Texts().CopyList.CopyFile + dest); });
    frontend.SetCopyListCaption(Texts().CopyList.CopyFinished);
    // Only failures are reported; a full success leaves just the finished caption.
    if (!result.Failed.empty())
        frontend.ShowMessage(TMsgKind::Error,
                             CopyFailureMessage(result, Texts().CopyList.CopyFailed, context.DecimalSeparator), 900);
}

void TCopyListCommands::CopyfromCSVList1Click()
{
    const std::optional<TCsvListSettings> settings = frontend.CsvListSettings();
    if (!settings) return;
    // The mode is set once, before any search, and stays set after the command ends.
    state.searchState.Searchmode = Searchforlist;
    const std::vector<std::string> lines = loadLines(settings->File);
    // The count starts from what the list already holds, so the caption counts the whole list and
    // not only this import.
    long long listed = static_cast<long long>(frontend.CopyListItems().size());
    auto showCount = [&] {
        frontend.SetCopyListCaption(Fmt(Texts().SongCountCaption, {listed}));
        frontend.ShowCopyList();
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line for which CsvListTerms gives nothing is skipped, but it still counts toward the
        // hundred-line caption step.
        if (const std::optional<TCsvListTerms> terms = CsvListTerms(lines[i], settings->Separator, settings->Columns)) {
            TSearchContext ctx = core.SearchContext();
            RunSearch(frontend, ctx, TagstringTerm(terms->Title), TagstringTerm(terms->Artist),
                      TagstringTerm(terms->Album), "", frontend.MaxErg());
            // A look-up without hits leaves the grid's "n/a" row.
            if (addSongOfRow(1)) ++listed;
        }
        if (i % 100 == 0) showCount();
    }
    showCount();
}
