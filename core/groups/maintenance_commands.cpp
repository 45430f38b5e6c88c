// The commands that build the catalogue and bring it in line with the disk, and the
// scan options and base folder they use.
#include "catalogue/scan/folder_scan.h"
#include "catalogue/scan/scan_pipeline.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/texts/texts.h"
#include "core/busy_guard.h"
#include "core/core_internal.h"
#include "core/menu_items.h"
#include "core/scope_question.h"
#include "platform/elapsed.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"

#include <cerrno>
#include <sys/stat.h>

// Stats the song file, and only a missing file or folder (ENOENT or ENOTDIR) counts as Missing;
// any other failure, such as a denied permission, leaves both Found and Missing false, so the
// record is kept but nothing is read from the disk for it.
TFileState StatSongFile(const std::string& path)
{
    TFileState st;
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) {
        st.Missing = errno == ENOENT || errno == ENOTDIR;
        return st;
    }
    st.Found = true;
    st.Size = sb.st_size;
    // st_mtim is the POSIX modification time with nanoseconds; the size and this time are what the
    // Usesize and Usedate tests of rereadSong compare against the record.
    st.Time = FileTimeToDateTime(sb.st_mtim);
    return st;
}

namespace {

// Tags count as equal only when their stored bytes match exactly, so a change of encoding alone
// counts as a change.
bool SameBytes(const Tagstring& a, const Tagstring& b) { return a.Bytes() == b.Bytes(); }

// Hides the wait note on every way out.
class WaitNote {
public:
    // Shows the note when constructed and hides it in the destructor, so leaving the enclosing
    // block by return or exception still hides it.
    WaitNote(TProgressPort& fe, const std::string& text) : fe_(fe) { fe_.ShowWaitNote(text); }
    ~WaitNote() { fe_.HideWaitNote(); }

private:
    TProgressPort& fe_;
};

// Stops the player's position timer and starts it again on every way out, so a failure
// or a cancel does not leave the position standing still.
class PositionTimerPause {
public:
    // Copying is deleted so the timer is restarted exactly once, by the one object that stopped
    // it.
    explicit PositionTimerPause(TPlayerViewPort& fe) : fe_(fe) { fe_.SetPositionTimer(false); }
    ~PositionTimerPause() { fe_.SetPositionTimer(true); }
    PositionTimerPause(const PositionTimerPause&) = delete;
    PositionTimerPause& operator=(const PositionTimerPause&) = delete;

private:
    TPlayerViewPort& fe_;
};

} // namespace

// Returns an empty string when nothing was renamed, so the result can always be appended to an end
// message.
std::string TMaintenanceCommands::renamedLine() const
{
    if (state.scan.Umbenannt < 1) return {};
    return "\n" + Fmt(Texts().FilesRenamedBefore, {static_cast<long long>(state.scan.Umbenannt)});
}

std::string TMaintenanceCommands::tooLongLine() const
{
    if (state.scan.TooLong < 1) return {};
    return "\n" + Fmt(Texts().PathsTooLong, {static_cast<long long>(state.scan.TooLong)});
}

// The flag is set by CanceladdfilesbuttonClick and reset to false by each catalogue command before
// its work starts.
bool TMaintenanceCommands::cancelled() const { return state.scan.Control.ScanAborted; }

void TMaintenanceCommands::reportCancelled(const std::string& message)
{
    frontend.ShowMessage(TMsgKind::Information, message, 0);
    frontend.SetCaption(Fmt(Texts().SongCountCaption, {static_cast<long long>(state.table.Anzahl)}));
}

// Each public catalogue command goes through here: a refused start returns without touching
// anything, otherwise the busy guard lives exactly as long as the body runs.
void TMaintenanceCommands::runCatalogueCommand(void (TMaintenanceCommands::*body)())
{
    if (core.RefuseWhileOperation()) return;
    TBusyGuard busy(core);
    (this->*body)();
}

void TMaintenanceCommands::NewDatabaseClick() { runCatalogueCommand(&TMaintenanceCommands::newDatabase); }
void TMaintenanceCommands::AppendToDatabase() { runCatalogueCommand(&TMaintenanceCommands::appendToDatabase); }
void TMaintenanceCommands::Synchronize1Click() { runCatalogueCommand(&TMaintenanceCommands::synchronize); }
void TMaintenanceCommands::ReplaceTagsClick() { runCatalogueCommand(&TMaintenanceCommands::replaceTags); }
void TMaintenanceCommands::CleardeletedfilesbuttonClick() { runCatalogueCommand(&TMaintenanceCommands::clearMissing); }

void TMaintenanceCommands::newDatabase()
{
    state.scan.Renamefiles = frontend.Checked(kUmbenennen);
    std::optional<std::string> folder =
        frontend.BrowseFolder(Texts().BrowseWindowTitle, Texts().ChooseStartFolder, state.Mp3basedir);
    // A cancelled folder dialog returns before the timer pause, the settings write and the table
    // clear, so nothing changes.
    if (!folder) return;
    PositionTimerPause pause(frontend);
    // The base folder is written to the settings file before the scan; if that write throws, the
    // scan never starts and the old table stays.
    SaveBaseFolder(*folder);
    state.scan.Control.ScanAborted = false;
    state.scan.Appendmode = false;
    // A new database replaces the whole table, and the rename and too-long counters restart so the
    // end message counts only this run.
    state.table.Clear();
    state.scan.Umbenannt = 0;
    state.scan.TooLong = 0;
    frontend.SetCaption(Texts().NewScan);
    TElapsed elapsed;
    ScanSongFiles(state.scan, state.Mp3basedir);
    frontend.SetCaption(Fmt(Texts().SongCountCaption, {static_cast<long long>(state.table.Anzahl)}));
    {
        WaitNote note(frontend, Texts().WaitDatabaseWritten);
        SaveCatalogue(state.table, frontend);
    }
    // The elapsed time covers both the scan and the save.
    double seconds = elapsed.Seconds();
    if (cancelled())
        reportCancelled(Fmt(Texts().NewDatabaseCancelled, {seconds, static_cast<long long>(state.table.Anzahl)}) +
                        renamedLine() + tooLongLine());
    else if (state.scan.Umbenannt < 1)
        frontend.ShowMessage(TMsgKind::Information,
                             Fmt(Texts().ScanFinished, {seconds, static_cast<long long>(state.table.Anzahl)}) +
                                 tooLongLine(),
                             0);
    else
        frontend.ShowMessage(
            TMsgKind::Information,
            Fmt(Texts().ScanFinishedRenamed,
                {seconds, static_cast<long long>(state.table.Anzahl), static_cast<long long>(state.scan.Umbenannt)}) +
                tooLongLine(),
            0);
    ClearStatusPanels();
}

void TMaintenanceCommands::appendToDatabase()
{
    state.scan.Renamefiles = frontend.Checked(kUmbenennen);
    // -1 is the cancelled scope question; ScopeFolders can still return nothing when its folder
    // dialog is cancelled.
    int choice = AskWholeDatabaseOrFolders(frontend);
    if (choice == -1) return;
    std::optional<std::vector<std::string>> folders = ScopeFolders(frontend, choice, state.Mp3basedir);
    if (!folders) return;

    TElapsed elapsed;
    PositionTimerPause pause(frontend);
    // The table is re-sorted before scanning and is put back to the stored sort mode only on the
    // normal end; the cancel branch returns before RestoreSortMode.
    SortDatabase(state.table, 6);
    state.scan.Control.ScanAborted = false;
    state.scan.Appendmode = true;
    // The number of added songs is the count after the scans minus this count.
    const int32_t before = state.table.Anzahl;
    state.scan.Umbenannt = 0;
    state.scan.TooLong = 0;
    frontend.SetCaption(Texts().SearchingNewFiles);

    // PrepareScanFolders
    state.table.Dirliste.clear();
    state.table.Dirs = *folders;

    // In folder mode each chosen folder is first walked for folders matching "*.mp3" into
    // Dirliste, and then each collected folder is scanned; otherwise the chosen folders are
    // scanned directly.
    if (frontend.Checked(kVerzeichnismode)) {
        for (const auto& folder : state.table.Dirs)
            ScanDirectories(folder, "*.mp3", CollectNewFolder(state.table.Dirliste, state.scan.Control),
                            state.scan.Control);
        // The loop runs over a copy, so it does not depend on Dirliste staying unchanged while
        // ScanSongFiles runs.
        const std::vector<std::string> collected = state.table.Dirliste;
        for (const auto& folder : collected) {
            // Cancel is checked only between folders; a folder already being scanned runs until
            // ScanSongFiles returns.
            if (cancelled()) break;
            ScanSongFiles(state.scan, folder);
        }
    } else {
        const std::vector<std::string> dirs = state.table.Dirs;
        for (const auto& folder : dirs) {
            if (cancelled()) break;
            ScanSongFiles(state.scan, folder);
        }
    }

    const int32_t added = state.table.Anzahl - before;
    double seconds = elapsed.Seconds();
    if (cancelled()) {
        // Cancel has saved the catalogue; the table stays in path order.
        reportCancelled(Fmt(Texts().AppendCancelled, {seconds, static_cast<long long>(added)}) + renamedLine() +
                        tooLongLine());
        return;
    }
    frontend.SetCaption(Fmt(Texts().NewSongsFoundCaption, {static_cast<long long>(added), seconds}));
    SaveCatalogue(state.table, frontend);
    if (state.scan.Umbenannt > 0)
        frontend.ShowMessage(
            TMsgKind::Information,
            Fmt(Texts().AppendFinishedRenamed,
                {seconds, static_cast<long long>(added), static_cast<long long>(state.scan.Umbenannt)}) +
                tooLongLine(),
            0);
    else
        frontend.ShowMessage(TMsgKind::Information,
                             Fmt(Texts().AppendFinished, {seconds, static_cast<long long>(added)}) + tooLongLine(), 0);
    ClearStatusPanels();
    RestoreSortMode(state.table, state.StoredSortMode);
}

// Re-reads the tags of record i (whose file is described by st) unless the size or
// time test says it is unchanged; counts it when title, album or artist changed.
void TMaintenanceCommands::rereadSong(int32_t i, const std::string& path, const TFileState& st, int& changed)
{
    // When stat did not find the file, the record's own size and time are used, so any enabled
    // test sees no change and the song is skipped.
    const Datenrecord& rec = state.table.Songs[i];
    const int64_t size = st.Found ? st.Size : rec.Dateilaenge;
    const TDateTime time = st.Found ? st.Time : rec.Datedatum;
    // Each enabled test alone can skip the song, so a reread needs every enabled test to see a
    // difference. For example, with both tests on, a size that went from 4000000 to 4000123 bytes
    // but an unchanged time still returns here; with both tests off, every song is reread.
    if (state.Usesize && size == rec.Dateilaenge) return;
    if (state.Usedate && time == rec.Datedatum) return;
    Datenrecord fresh;
    // Unreadable tags leave the record as it was and uncounted.
    if (!TagsToRecord(state.readers, path, fresh)) return;
    const bool isChanged =
        !SameBytes(fresh.Titel, rec.Titel) || !SameBytes(fresh.Album, rec.Album) || !SameBytes(fresh.Artist, rec.Artist);
    // The path is kept, and the size and time are refreshed so the next run's tests see the file
    // as unchanged.
    fresh.Dateiname = rec.Dateiname;
    fresh.Dateilaenge = size;
    fresh.Datedatum = time;
    state.table.Change(i, fresh);
    if (isChanged) ++changed;
}

// Synchronize runs in two phases: a compacting pass drops records whose files are missing and
// rereads the rest, then an append scan of the base folder adds new files and the catalogue is
// saved.
void TMaintenanceCommands::synchronize()
{
    state.Usesize = frontend.Checked(kUseFilesize);
    state.Usedate = frontend.Checked(kUseFiledate);
    state.scan.Control.ScanAborted = false;
    int changed = 0, deleted = 0;
    TElapsed elapsed;

    // Records [0, gapBegin) are done, [gapEnd, n) still to come; i is gapBegin.
    TTunarisCore::RemovalPass pass{state.table, 0, 0, state.table.Anzahl};
    {
        // The pass is published through core.removal_ while it runs; the ScopeExit calls settle
        // and clears the pointer on every way out of the block, including break and exceptions.
        core.removal_ = &pass;
        ScopeExit unregister([&] {
            pass.settle();
            core.removal_ = nullptr;
        });
        while (pass.gapEnd < pass.n) {
            const int32_t i = pass.gapBegin;
            // Since i is gapBegin and does not move on a deletion, a run of missing records
            // starting at a multiple of 100 refreshes the caption on every step; for example,
            // records 100 to 149 all missing give 50 updates at i = 100.
            if (i % 100 == 0) {
                frontend.SetCaption(Fmt(Texts().SyncProgress, {static_cast<long long>(i), static_cast<long long>(changed),
                                                               static_cast<long long>(deleted)}));
                // Pending events are where a Cancel click is handled; the abort test that follows
                // then ends the loop.
                frontend.ProcessPendingEvents();
            }
            if (state.scan.Control.ScanAborted) break;
            const std::string path(state.table.Songs[pass.gapEnd].Dateiname.Bytes());
            const TFileState st = StatSongFile(path);
            // A missing record is skipped by advancing gapEnd, which widens the hole by one while
            // the count shrinks; other stat failures keep the record.
            if (st.Missing) {
                ++pass.gapEnd;
                state.table.SetCount(state.table.Anzahl - 1);
                ++deleted;
                continue;
            }
            // A kept record slides down into the hole. For example, with 5 records and record 1
            // missing, the step at 1 deletes it (gapEnd becomes 2), and the next step copies
            // record 2 to slot 1 and rereads it as index 1.
            if (pass.gapEnd != pass.gapBegin) state.table.CopyRecord(pass.gapBegin, pass.gapEnd);
            ++pass.gapBegin;
            ++pass.gapEnd;
            rereadSong(i, path, st, changed);
        }
    }
    state.table.Truncate(state.table.Anzahl);

    int32_t added = 0;
    {
        // The player's position timer is paused only for the scan and the save, not for the
        // compacting pass.
        PositionTimerPause pause(frontend);
        state.scan.Renamefiles = frontend.Checked(kUmbenennen);
        state.scan.Appendmode = true;
        state.scan.TooLong = 0;
        const int32_t before = state.table.Anzahl;
        ScanSongFiles(state.scan, state.Mp3basedir);
        added = state.table.Anzahl - before;

        // The catalogue is saved before the cancel test, so a cancelled sync still keeps what both
        // phases did.
        SaveCatalogue(state.table, frontend);
        ClearStatusPanels();
    }
    double seconds = elapsed.Seconds();
    // The same four values fill the cancel message, the end message and the caption.
    std::initializer_list<FormatArg> args = {seconds, static_cast<long long>(changed), static_cast<long long>(deleted),
                                             static_cast<long long>(added)};
    if (cancelled()) {
        reportCancelled(Fmt(Texts().SyncCancelled, args) + tooLongLine());
        return;
    }
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().SyncFinished, args) + tooLongLine(), 0);
    frontend.SetCaption(Fmt(Texts().SyncFinishedCaption, args));
}

void TMaintenanceCommands::replaceTags()
{
    state.Usesize = frontend.Checked(kUseFilesize);
    state.Usedate = frontend.Checked(kUseFiledate);
    int choice = frontend.ChooseRadio(Texts().ApplicationTitle, Texts().ReplaceInstruction,
                                      Texts().ReplaceWholeOrFolders,
                                      {Texts().ReplaceWholeDatabase, Texts().ReplaceSelectFolders});
    if (choice == -1) return;
    // Any choice other than the first radio button means the selected folders.
    std::optional<std::vector<std::string>> folders = ScopeFolders(frontend, choice == 0 ? 0 : 1, state.Mp3basedir);
    if (!folders) return;
    state.scan.Control.ScanAborted = false;
    int changed = 0;
    TElapsed elapsed;

    for (int32_t i = 0; i < state.table.Anzahl; ++i) {
        if (i % 50 == 0) {
            frontend.SetCaption(Fmt(Texts().ReplaceProgress, {static_cast<long long>(i), static_cast<long long>(changed)}));
            frontend.ProcessPendingEvents();
        }
        if (state.scan.Control.ScanAborted) break;
        for (const auto& folder : *folders) {
            const std::string path(state.table.Songs[i].Dateiname.Bytes());
            if (!IsUnderFolder(path, folder)) continue;
            const TFileState st = StatSongFile(path);
            // Replace rereads tags but never removes a record; a missing file is just passed over.
            if (st.Missing) continue;
            rereadSong(i, path, st, changed);
        }
    }

    double seconds = elapsed.Seconds();
    if (cancelled()) {
        reportCancelled(Fmt(Texts().ReplaceCancelled, {seconds, static_cast<long long>(changed)}));
        // A cancelled Replace still saves, keeping the songs reread so far.
        SaveCatalogue(state.table, frontend);
        return;
    }
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().ReplaceFinished, {seconds, static_cast<long long>(changed)}), 0);
    frontend.SetCaption(Fmt(Texts().ReplaceFinishedCaption, {seconds, static_cast<long long>(changed)}));
    SaveCatalogue(state.table, frontend);
}

void TMaintenanceCommands::clearMissing()
{
    // Ctrl+C is a habitual copy key: a whole unplugged folder must not go unasked, nor
    // go with the Enter that habitually follows it.
    if (!frontend.Confirm(Texts().ClearMissingQuestion, 900, TDefaultAnswer::No)) return;
    state.scan.Control.ScanAborted = false;
    TElapsed elapsed;
    int deleted = 0;

    // Records [0, i] are still to come, [gapEnd, n) are kept; the holes lie between.
    TTunarisCore::RemovalPass pass{state.table, state.table.Anzahl, state.table.Anzahl, state.table.Anzahl};
    {
        core.removal_ = &pass;
        ScopeExit unregister([&] {
            pass.settle();
            core.removal_ = nullptr;
        });
        for (int32_t i = state.table.Anzahl - 1; i >= 0; --i) {
            // The caption and the cancel test run only at every 50th index, before the record at
            // that index is looked at.
            if (i % 50 == 0) {
                frontend.SetCaption(Fmt(Texts().ClearProgress, {static_cast<long long>(state.table.Anzahl - i),
                                                                static_cast<long long>(deleted)}));
                frontend.ProcessPendingEvents();
                // Cancel has saved the catalogue.
                if (cancelled()) break;
            }
            const std::string path(state.table.Songs[i].Dateiname.Bytes());
            if (StatSongFile(path).Missing) {
                // A missing record becomes part of the hole, because gapBegin moves down to i
                // while gapEnd stays.
                state.table.SetCount(state.table.Anzahl - 1);
                ++deleted;
            } else if (pass.gapEnd > pass.gapBegin) {
                state.table.CopyRecord(--pass.gapEnd, i);
            } else {
                pass.gapEnd = i;
            }
            pass.gapBegin = i;
        }
    }
    double seconds = elapsed.Seconds();
    // A cancelled Clear returns before Truncate and without saving here, because Cancel itself
    // saved the catalogue.
    if (cancelled()) {
        reportCancelled(Fmt(Texts().ClearCancelled, {seconds, static_cast<long long>(deleted)}));
        return;
    }
    state.table.Truncate(state.table.Anzahl);

    frontend.SetCaption(Fmt(Texts().ClearFinishedCaption, {seconds, static_cast<long long>(deleted)}));
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().ClearFinished, {seconds, static_cast<long long>(deleted)}), 0);
    ClearStatusPanels();
    SaveCatalogue(state.table, frontend);
}

void TMaintenanceCommands::LoadBaseFolder()
{
    TMemIniFile ini(context.IniFileName);
    // The setting falls back to the context's music folder, and the same folder also becomes the
    // folder dialog's starting path.
    state.Mp3basedir = ini.ReadString("Verzeichnisse", "LastUsed", context.MusicFolder);
    state.SelectdirPath = state.Mp3basedir;
}

void TMaintenanceCommands::SaveBaseFolder(const std::string& path)
{
    TMemIniFile ini(context.IniFileName);
    ini.WriteString("Verzeichnisse", "LastUsed", path);
    // State changes only after the write succeeds, so a throw leaves the old base folder in use.
    ini.UpdateFileOrThrow();
    state.Mp3basedir = path;
    state.SelectdirPath = path;
}

void TMaintenanceCommands::FolderMode1Click() { toggle(kVerzeichnismode); }
void TMaintenanceCommands::UseFilesizeClick() { toggle(kUseFilesize); }
void TMaintenanceCommands::UseFiledateClick() { toggle(kUseFiledate); }
void TMaintenanceCommands::UmbenennenClick() { toggle(kUmbenennen); }

void TMaintenanceCommands::ClearStatusPanels()
{
    // Clears the panels 0 to 5, the same six that the song details fill.
    for (int i = 0; i < 6; ++i) frontend.SetStatusPanel(i, "");
}

void TMaintenanceCommands::CanceladdfilesbuttonClick()
{
    // The running command sees this flag at its next progress point, once its ProcessPendingEvents
    // has delivered this click; the save here happens at once, whatever that command is doing.
    state.scan.Control.ScanAborted = true;
    SaveCatalogue(state.table, frontend);
    frontend.SetCaption(Fmt(Texts().SongCountCaption, {static_cast<long long>(state.table.Anzahl)}));
    // Cancel lowers `buildflag` through the command it stops: that command returns at its
    // next progress point, where its guard ends; Cancel itself leaves the count alone.
}
