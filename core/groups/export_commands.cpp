/*
 * Covers the Export menu: HTML pages of the result, of folders, of chosen fields, of album track
 * lists and of artist or genre lists, plus SQL scripts, CSV, a text table and a file list. Most
 * commands first refuse while a catalogue command is busy. They then ask their questions in turn
 * and return early on any cancel, writing nothing. Songs come either from the result grid or from
 * the table through SongsInFolders over the chosen folders. The HTML commands return the rows
 * written and open the page when LaunchBrowser is checked; file exports go through a TReportFile
 * that is opened, written and then committed.
 */
#include "core/groups/export_commands.h"

#include "catalogue/search/sort.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/store/write_failure.h"
#include "catalogue/texts/texts.h"
#include "core/busy_guard.h"
#include "core/menu_items.h"
#include "core/scope_question.h"
#include "core/tunaris_core.h"
#include "export/csv_settings.h"
#include "export/csv_text_exports.h"
#include "export/html/html_exports.h"
#include "export/report_file.h"
#include "export/save_kinds.h"
#include "export/song_folders.h"
#include "export/sql/sql_exports.h"
#include "platform/elapsed.h"
#include "platform/scope_exit.h"

namespace {

// The save dialog's answer for an SQL export, or nothing (cancel, or one file under
// two names, which is shown).
std::optional<TSqlFiles> askSqlFiles(Frontend& frontend)
{
    std::optional<std::string> path = AskSavePath(frontend, kSaveSql);
    // A cancel returns nothing without a message.
    if (!path) return std::nullopt;
    TSqlFiles files = SqlFilesFor(*path);
    // SqlFilesFor derives the files from the one chosen path; if two of them coincide, the user is
    // told and nothing is written.
    if (!SqlFilesDistinct(files)) {
        frontend.ShowMessage(TMsgKind::Error, Texts().SqlFilesNotDistinct, 0);
        return std::nullopt;
    }
    return files;
}

} // namespace

void OpenWrittenPage(Frontend& frontend, const std::string& path)
{
    // The page is opened only when the Launch Browser item carries its check mark.
    if (frontend.Checked(kLaunchBrowser)) frontend.OpenDocument(path);
}

std::optional<std::vector<std::string>> TExportCommands::chooseExportFolders()
{
    const int choice = AskWholeDatabaseOrFolders(frontend);
    // A negative answer is a cancel; any other answer goes to ScopeFolders together with the base
    // folder.
    if (choice < 0) return std::nullopt;
    return ScopeFolders(frontend, choice, state.Mp3basedir);
}

void TExportCommands::LaunchBrowserClick() { toggle(kLaunchBrowser); }

int TExportCommands::ExportasHTML1Click()
{
    if (core.RefuseWhileOperation()) return 0;
    const TTexts& t = Texts();
    const int branch =
        frontend.ChooseButton(t.ApplicationTitle, t.ExportSelectionAsText, t.ExportResultsOrFolder, {t.ExportResult, t.ChooseFolder});
    // Cancel, Escape or the close box give another index and end the command with 0.
    if (branch != 0 && branch != 1) return 0;
    std::string folder;
    if (branch == 1) {
        // The start path is set to the base folder before the dialog, so after a cancel it stays
        // there; a choice replaces it.
        state.SelectdirPath = state.Mp3basedir;
        std::optional<std::string> chosen = frontend.BrowseFolder(t.BrowseWindowTitle, t.ChooseStartFolder, state.Mp3basedir);
        if (!chosen) return 0;
        state.SelectdirPath = folder = *chosen;
    }
    const std::optional<std::string> path = AskSavePath(frontend, kSaveHtml);
    if (!path) return 0;
    // Branch 0 writes the grid; branch 1 writes the catalogue's songs under the chosen folder,
    // with the user field.
    const int rows = branch == 0 ? WriteResultPage(*path, state.erg)
                                 : WriteFolderSongsPage(*path, state.erg, state.table, folder, context.UserFieldNumber);
    OpenWrittenPage(frontend, *path);
    return rows;
}

int TExportCommands::ExportDatabaseasHTML1Click()
{
    if (core.RefuseWhileOperation()) return 0;
    const std::optional<std::vector<std::string>> folders = chooseExportFolders();
    if (!folders) return 0;
    const std::optional<std::vector<bool>> marks = frontend.ChooseFields(Texts().SelectExportFields);
    if (!marks) return 0;
    const std::optional<std::string> path = AskSavePath(frontend, kSaveHtml);
    if (!path) return 0;
    const int rows = WriteFieldsPage(*path, state.table, SongsInFolders(state.table, *folders, TFolderOrder::SongMajor),
                                     MarkedFields(*marks));
    OpenWrittenPage(frontend, *path);
    return rows;
}

int TExportCommands::ExportTableasHTML1Click()
{
    if (core.RefuseWhileOperation()) return 0;
    const std::optional<std::string> path = AskSavePath(frontend, kSaveHtml);
    if (!path) return 0;
    return WriteGridPage(*path, state.erg);
}

int TExportCommands::ExportAlbumsTracklistasHTML1Click()
{
    if (core.RefuseWhileOperation()) return 0;
    // The searches refuse while the list is made, whichever way the command ends.
    TBusyGuard busy(core);
    // Choice 1 is passed as a fixed value, so no scope question is asked here.
    const std::optional<std::vector<std::string>> folders = ScopeFolders(frontend, 1, state.Mp3basedir);
    if (!folders) return 0;
    const std::optional<std::string> path = AskSavePath(frontend, kSaveListHtml);
    if (!path) return 0;
    const int rows =
        WriteAlbumTrackList(*path, state.table, SongsInFolders(state.table, *folders, TFolderOrder::SongMajor));
    // The track list is opened whatever LaunchBrowser says.
    frontend.OpenDocument(*path);
    return rows;
}

int TExportCommands::ListByArtistGenre(int tag)
{
    if (core.RefuseWhileOperation()) return 0;
    TSongTable& table = state.table;
    std::vector<std::string> candidates;
    {
        frontend.SetBusyCursor(true);
        // The busy cursor is reset when this block ends, even if the sort or the candidate list
        // throws.
        ScopeExit idle([this] { frontend.SetBusyCursor(false); });
        // A genre list sorts the table by column 7, an artist list by column 2.
        SortDatabase(table, tag == kListByGenre ? 7 : 2);
        candidates = ArtistGenreCandidates(table, tag);
    }
    // The genre list is captioned "Genre"; the artist list keeps the chooser's own caption.
    const std::optional<std::vector<int>> marked =
        frontend.ChooseListItems(tag == kListByGenre ? FieldCaption(3) : std::string(), candidates);
    // Nothing marked writes nothing.
    if (!marked || marked->empty()) return 0;
    const std::optional<std::vector<bool>> marks = frontend.ChooseFields(Texts().SelectExportFields);
    if (!marks) return 0;
    const std::optional<std::string> path = AskSavePath(frontend, kSaveListHtml);
    if (!path) return 0;
    // The table is sorted back by column 0 only after every dialog has been answered.
    SortDatabase(table, 0);

    std::vector<std::string> entries;
    for (int m : *marked)
        if (m >= 0 && m < static_cast<int>(candidates.size())) entries.push_back(candidates[static_cast<size_t>(m)]);
    const int rows = WriteArtistGenrePage(*path, table, tag, entries, MarkedFields(*marks));
    OpenWrittenPage(frontend, *path);
    return rows;
}

void TExportCommands::ExportallTagsasSQLScript1Click()
{
    if (core.RefuseWhileOperation()) return;
    std::optional<std::vector<bool>> fields = frontend.ChooseFields(Texts().SqlExportSettings);
    if (!fields) return;
    std::optional<TSqlFiles> files = askSqlFiles(frontend);
    if (!files) return;
    // The timer starts after the dialogs, so the seconds cover only the writing.
    const TElapsed elapsed;
    // The callback shows the progress as song i of n.
    const TSqlExportResult r = WriteCatalogueSql(state.table, *fields, *files, [&](int i, int n) {
        frontend.SetCaption(Fmt(Texts().ProcessingSong, {i, n}));
    });
    frontend.SetCaption(Fmt(Texts().FilesMissingTags, {r.Missing}));
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().SqlScriptMissingTags, {elapsed.Seconds(), r.Missing, r.Errors}),
                         0);
}

void TExportCommands::ExportasSQL1Click()
{
    if (core.RefuseWhileOperation()) return;
    std::optional<TSqlFiles> files = askSqlFiles(frontend);
    if (!files) return;
    const TElapsed elapsed;
    frontend.SetCaption(Texts().CreateSqlLiteDatabase);
    const int number = context.UserFieldNumber;
    // A user field number of 0 passes an empty caption.
    const int errors = WriteSelectionSql(state.erg, number > 0 ? UserFieldCaption(number) : std::string(), *files);
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().SqlScriptGenerated, {elapsed.Seconds(), errors}), 0);
}

void TExportCommands::CsvexporTClick()
{
    if (core.RefuseWhileOperation()) return;
    std::optional<std::vector<std::string>> folders = chooseExportFolders();
    if (!folders) return;
    // The guard is taken after the scope question and holds until the function returns.
    TBusyGuard busy(core);
    std::optional<std::vector<bool>> fields = frontend.ChooseFields(Texts().SelectExportFields);
    if (!fields) return;
    std::optional<std::string> path = AskSavePath(frontend, kSaveCsv);
    if (!path) return;
    TReportFile out;
    out.Open(*path);
    const std::vector<int32_t> songs = SongsInFolders(state.table, *folders, TFolderOrder::SongMajor);
    // If a writer throws, Commit is never reached.
    const int count = WriteSongsCsv(out, state.table, songs, *fields, context.Csv);
    out.Commit();
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().CsvSongsWritten, {count}), 0);
}

void TExportCommands::StoreCsvSettings(const TCsvExportSettings& settings)
{
    // The settings in memory change first, and SaveCsvExportSettings then writes them to the
    // settings file named by IniFileName.
    context.Csv = settings;
    SaveCsvExportSettings(context.IniFileName, settings);
}

void TExportCommands::ExportasText1Click()
{
    if (core.RefuseWhileOperation()) return;
    std::optional<std::vector<std::string>> folders = chooseExportFolders();
    if (!folders) return;
    const int userField = context.UserFieldNumber;
    // The text table uses the folder-major order, while the CSV and HTML exports use the
    // song-major order.
    const std::vector<int32_t> songs = SongsInFolders(state.table, *folders, TFolderOrder::FolderMajor);
    // The column widths are measured over all chosen songs before the save dialog opens.
    const TTextTableWidths widths = TextTableWidths(state.table, songs, userField);
    std::optional<std::string> path = AskSavePath(frontend, kSaveText);
    if (!path) return;
    TReportFile out;
    out.Open(*path);
    WriteTextTable(out, state.table, songs, widths, userField);
    out.Commit();
}

void TExportCommands::ExportFilenamesClick()
{
    if (core.RefuseWhileOperation()) return;
    std::optional<std::string> path = AskSavePath(frontend, kSaveFileList);
    if (!path) return;
    TReportFile out;
    out.Open(*path);
    // The list is taken from the result grid, not from the catalogue.
    WriteFileList(out, state.erg);
    out.Commit();
}
