/*
 * Renames the song files of chosen folders after a pattern and keeps the catalogue file and the
 * result grid in step with the moves. ReplaceFilenamewithTagInformations1Click asks for the
 * choice, refuses a negative mode and gets the folders from the base folder or the tree dialog.
 * RenameFolders then runs RenameFolderSongs on each folder with one shared TRenameRun, so counts
 * and failures add up across folders. After each folder the catalogue is saved and a summary is
 * shown; when there were errors, the failure paths may be written to a text file.
 */
#include "core/groups/rename_commands.h"

#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/write_failure.h"
#include "core/core_internal.h"
#include "platform/files.h"
#include "platform/scope_exit.h"

#include <optional>
#include <system_error>

namespace {

// Help context that goes with every message of this command.
constexpr int kRenameHelp = 910;

// One path per line, each ended by CR LF; written whole or not at all.
void writeFailureList(const std::string& path, const std::vector<std::string>& failures)
{
    std::string bytes;
    for (const std::string& f : failures) bytes += f + "\r\n";
    // AtomicWriteFile answers a non-zero error_code on failure, which is thrown as EWriteFailure
    // carrying the target path.
    if (std::error_code ec = AtomicWriteFile(path, bytes)) throw EWriteFailure(path, ec);
}

} // namespace

void TRenameCommands::ReplaceFilenamewithTagInformations1Click()
{
    if (core.RefuseWhileOperation()) return;
    std::optional<TRenameChoice> choice = frontend.AskRename();
    if (!choice) return;
    if (choice->Modus < 0) {
        frontend.ShowMessage(TMsgKind::Error, Texts().RenameSelectMode, kRenameHelp);
        return;
    }
    std::vector<std::string> folders;
    if (choice->Selektion == 0) {
        folders.push_back(state.Mp3basedir);
    } else if (choice->Selektion == 1) {
        std::optional<TFolderSelection> chosen = frontend.SelectFoldersWithTree(state.Mp3basedir);
        if (!chosen) return;
        folders = std::move(chosen->Folders);
        // A tree dialog left with OK but no folder ticked falls back to the one directory it
        // reports.
        if (folders.empty()) folders.push_back(chosen->Directory);
    } else {
        // Any other Selektion value ends the command without renaming.
        return;
    }
    RenameFolders(folders, choice->Pattern);
}

TRenameRun TRenameCommands::RenameFolders(const std::vector<std::string>& folders, const std::string& pattern)
{
    TRenameRun run;
    // Number of moves the last save covered; the exit action compares it with run.Moves.size() to
    // decide on one more save.
    size_t movesSaved = 0;
    auto save = [&] {
        movesSaved = run.Moves.size();
        SaveCatalogue(state.table, frontend);
    };
    // A run ended by an error leaves no moved file that the catalogue file does not know.
    ScopeExit finish([&] {
        // Nothing may escape this action, because it runs from a destructor, possibly while an
        // error unwinds. After a normal finish, movesSaved already equals the move count, so only
        // the grid paths are replaced.
        try {
            ReplaceGridPaths(state.erg, run.Moves);
            if (run.Moves.size() > movesSaved) save();
        } catch (...) {
        }
    });
    TRenameHooks hooks;
    hooks.Move = MoveHook;
    hooks.Progress = [this](const TRenameRun& r) {
        frontend.SetCaption(Fmt(Texts().RenameCaption, {static_cast<long long>(r.Renamed),
                                                        static_cast<long long>(r.WithoutTags),
                                                        static_cast<long long>(r.Errors)}));
    };
    for (const std::string& folder : folders) {
        RenameFolderSongs(state.table, folder, pattern, run, hooks);
        // The caption ends on the folder's final counts, not on the last hundredth song.
        hooks.Progress(run);
        // save() also brings movesSaved up to date, so the exit action skips a second save when no
        // file moved after this point.
        save();
        // The summary shows the totals of all folders done so far, not of this folder alone.
        showSummary(run);
    }
    return run;
}

void TRenameCommands::showSummary(const TRenameRun& run)
{
    const long long renamed = run.Renamed, unchanged = run.Unchanged, withoutTags = run.WithoutTags,
                    errors = run.Errors;
    if (errors == 0) {
        frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().RenameResult, {renamed, withoutTags, errors}),
                             kRenameHelp);
        return;
    }
    if (!frontend.Confirm(Fmt(Texts().RenameResultSave, {renamed, unchanged, withoutTags, errors}), kRenameHelp,
                          TDefaultAnswer::Yes))
        return;
    if (std::optional<std::string> path = frontend.SaveDialog("txt", 1)) writeFailureList(*path, run.Failures);
}
