// The commands that build the catalogue and bring it in line with the disk.
#include "catalogue/catalogue_file.h"
#include "catalogue/core_internal.h"
#include "catalogue/core_texts.h"
#include "catalogue/folder_scan.h"
#include "catalogue/scope_question.h"
#include "platform/paths.h"

#include <cerrno>
#include <sys/stat.h>

// Missing is set only when stat fails with ENOENT or ENOTDIR. Any other failure, such as a denied
// permission, leaves both Found and Missing false, so the callers below neither drop the record
// nor use disk values for it.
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
    st.Time = FileTimeToDateTime(sb.st_mtim);
    return st;
}

namespace {

// Compares raw tag bytes, so any byte difference, including case, counts as a change.
bool SameBytes(const Tagstring& a, const Tagstring& b) { return a.Bytes() == b.Bytes(); }

// Hides the wait note on every way out.
class WaitNote {
public:
    WaitNote(Frontend& fe, const std::string& text) : fe_(fe) { fe_.ShowWaitNote(text); }
    ~WaitNote() { fe_.HideWaitNote(); }

private:
    Frontend& fe_;
};

// The end message's line on files a record cannot hold, when a scan met any.
std::string tooLongLine(const TAddFileContext& scan)
{
    if (scan.TooLong < 1) return {};
    return "\n" + Fmt(TextPathsTooLong, {static_cast<long long>(scan.TooLong)});
}

} // namespace

// Runs a command body through Dispatch. Nothing happens while another operation is running, and
// the body runs while an OperationScope on this core is alive.
void TTunarisCore::runCatalogueCommand(void (TTunarisCore::*body)())
{
    Dispatch([this, body] {
        if (RefuseWhileOperation()) return;
        OperationScope scope(*this);
        (this->*body)();
    });
}

void TTunarisCore::NewDatabaseClick() { runCatalogueCommand(&TTunarisCore::newDatabase); }
void TTunarisCore::AppendToDatabase() { runCatalogueCommand(&TTunarisCore::appendToDatabase); }
void TTunarisCore::Synchronize1Click() { runCatalogueCommand(&TTunarisCore::synchronize); }
void TTunarisCore::ReplaceTagsClick() { runCatalogueCommand(&TTunarisCore::replaceTags); }
void TTunarisCore::CleardeletedfilesbuttonClick() { runCatalogueCommand(&TTunarisCore::clearMissing); }

// Discards the table and rebuilds it from a folder the user picks. Records, file names and
// counters are reset, then .mp3 and .wma files are scanned and the catalogue is saved. Cancelling
// the folder dialog returns before buildflag is set.
void TTunarisCore::newDatabase()
{
    scan.Renamefiles = frontend.Checked("Umbenennen");
    std::optional<std::string> folder = frontend.BrowseFolder(TextBrowseWindowTitle, TextChooseStartFolder, Mp3basedir);
    if (!folder) return;
    frontend.SetPositionTimer(false);
    buildflag = true;
    SaveBaseFolder(*folder);
    ScanAborted = false;
    scan.Appendmode = false;
    table.Anzahl = 0;
    scan.Umbenannt = 0;
    scan.TooLong = 0;
    // Swapping with an empty vector releases the old records' storage, which clear() would keep.
    std::vector<Datenrecord>().swap(table.Songs);
    table.Filenames.clear();
    frontend.SetCaption(TextNewScan);
    TElapsed elapsed;
    // .mp3 files are scanned before .wma files, so records come in that order.
    ScanFiles(Mp3basedir, "*.mp3", AddFileForNewDatabase(scan));
    ScanFiles(Mp3basedir, "*.wma", AddFileForNewDatabase(scan));
    frontend.SetCaption(Fmt(TextSongCountCaption, {static_cast<long long>(table.Anzahl)}));
    {
        WaitNote note(frontend, TextWaitDatabaseWritten);
        SaveCatalogue(table, frontend);
    }
    double seconds = elapsed.Seconds();
    if (scan.Umbenannt < 1)
        frontend.ShowMessage(TMsgKind::Information,
                             Fmt(TextScanFinished, {seconds, static_cast<long long>(table.Anzahl)}) + tooLongLine(scan),
                             0);
    else
        frontend.ShowMessage(
            TMsgKind::Information,
            Fmt(TextScanFinishedRenamed,
                {seconds, static_cast<long long>(table.Anzahl), static_cast<long long>(scan.Umbenannt)}) +
                tooLongLine(scan),
            0);
    ClearStatusPanels();
    frontend.SetPositionTimer(true);
    buildflag = false;
}

// Adds files under the whole base folder or under chosen folders to the existing table. The table
// is sorted silently in mode 6 before the scans, and restoreSortMode at the end puts the previous
// order back.
void TTunarisCore::appendToDatabase()
{
    scan.Renamefiles = frontend.Checked("Umbenennen");
    int choice = AskWholeDatabaseOrFolders(frontend);
    if (choice == -1) return;
    buildflag = true;
    std::optional<std::vector<std::string>> folders = ScopeFolders(frontend, choice, Mp3basedir);
    if (!folders) return;

    TElapsed elapsed;
    frontend.SetPositionTimer(false);
    sortDatabaseSilent(6);
    ScanAborted = false;
    scan.Appendmode = true;
    // The record count before the scans gives the number added, reported in the caption and
    // message.
    const int32_t before = table.Anzahl;
    scan.Umbenannt = 0;
    scan.TooLong = 0;
    frontend.SetCaption(TextSearchingNewFiles);

    // PrepareScanFolders
    table.Dirliste.clear();
    table.Dirs = *folders;

    auto scanBoth = [this](const std::string& folder) {
        ScanFiles(folder, "*.mp3", AddFileCallback(scan));
        ScanFiles(folder, "*.wma", AddFileCallback(scan));
    };
    // In folder mode, ScanDirectories first fills Dirliste through CollectNewFolder and each
    // collected folder is then scanned; otherwise each chosen folder is scanned directly.
    if (frontend.Checked("Verzeichnismode")) {
        for (const auto& folder : table.Dirs) ScanDirectories(folder, "*.mp3", CollectNewFolder(table.Dirliste));
        // The loops walk copies, so changes to table.Dirliste or table.Dirs during a scan do not
        // change the folders visited.
        const std::vector<std::string> collected = table.Dirliste;
        for (const auto& folder : collected) {
            if (ScanAborted) return; // Cancel has saved the catalogue
            scanBoth(folder);
        }
    } else {
        const std::vector<std::string> dirs = table.Dirs;
        for (const auto& folder : dirs) {
            if (ScanAborted) return;
            scanBoth(folder);
        }
    }

    const int32_t added = table.Anzahl - before;
    double seconds = elapsed.Seconds();
    frontend.SetCaption(Fmt(TextNewSongsFoundCaption, {static_cast<long long>(added), seconds}));
    SaveCatalogue(table, frontend);
    if (scan.Umbenannt > 0)
        frontend.ShowMessage(
            TMsgKind::Information,
            Fmt(TextAppendFinishedRenamed, {seconds, static_cast<long long>(added), static_cast<long long>(scan.Umbenannt)}) +
                tooLongLine(scan),
            0);
    else
        frontend.ShowMessage(TMsgKind::Information,
                             Fmt(TextAppendFinished, {seconds, static_cast<long long>(added)}) + tooLongLine(scan), 0);
    ClearStatusPanels();
    restoreSortMode();
    frontend.SetPositionTimer(true);
}

// Re-reads the tags of record rec (whose file is described by st) unless the size or
// time test says it is unchanged; counts it when title, album or artist changed.
void TTunarisCore::rereadSong(Datenrecord& rec, const std::string& path, const TFileState& st, int& changed)
{
    // When stat found nothing, the record's own size and time are used. With either test on, such
    // a song then counts as unchanged and is skipped.
    const int64_t size = st.Found ? st.Size : rec.Dateilaenge;
    const TDateTime time = st.Found ? st.Time : rec.Datedatum;
    // Either test alone is enough to skip: with both on, a file whose size matches is skipped even
    // if its time changed.
    if (Usesize && size == rec.Dateilaenge) return;
    if (Usedate && time == rec.Datedatum) return;
    Datenrecord fresh;
    // A failed tag read leaves the record as it was.
    if (!TagsToRecord(readers, path, fresh)) return;
    const bool isChanged =
        !SameBytes(fresh.Titel, rec.Titel) || !SameBytes(fresh.Album, rec.Album) || !SameBytes(fresh.Artist, rec.Artist);
    // The fresh tags replace the record, which keeps its file name and takes the new size and
    // time. The count looks only at title, album and artist, so a new genre or year is stored
    // without being counted.
    fresh.Dateiname = rec.Dateiname;
    fresh.Dateilaenge = size;
    fresh.Datedatum = time;
    rec = fresh;
    if (isChanged) ++changed;
}


// Brings the table in line with the disk. One forward pass drops the records whose files are gone,
// slides the remaining records down over the gap and rereads their tags; then the base folder is
// scanned for new files and the catalogue is saved.
void TTunarisCore::synchronize()
{
    Usesize = frontend.Checked("UseFilesize");
    Usedate = frontend.Checked("UseFiledate");
    buildflag = true;
    ScanAborted = false;
    int changed = 0, deleted = 0;
    TElapsed elapsed;

    // Records [0, gapBegin) are done, [gapEnd, n) still to come; i is gapBegin.
    RemovalPass pass{table, 0, 0, table.Anzahl};
    {
        // removal_ points at the pass while it runs; the ScopeExit calls settle and clears the
        // pointer on every way out of the block, including the break on abort.
        removal_ = &pass;
        ScopeExit unregister([&] {
            pass.settle();
            removal_ = nullptr;
        });
        // Reads at gapEnd and writes at gapBegin, and a missing file only advances gapEnd. E.g. A,
        // B (missing), C: A stays at 0, B is skipped, C moves to 1, and Anzahl goes from 3 to 2.
        while (pass.gapEnd < pass.n) {
            const int32_t i = pass.gapBegin;
            // i counts the records kept so far, so the caption and pending events are handled
            // every 100 kept records. Consecutive deletions at such an i repeat the update.
            if (i % 100 == 0) {
                frontend.SetCaption(Fmt(TextSyncProgress, {static_cast<long long>(i), static_cast<long long>(changed),
                                                           static_cast<long long>(deleted)}));
                frontend.ProcessPendingEvents();
            }
            if (ScanAborted) break;
            const std::string path(table.Songs[pass.gapEnd].Dateiname.Bytes());
            const TFileState st = StatSongFile(path);
            if (st.Missing) {
                // The name leaves Filenames too, keeping the set in step with the records.
                table.Filenames.erase(path);
                ++pass.gapEnd;
                --table.Anzahl;
                ++deleted;
                continue;
            }
            if (pass.gapEnd != pass.gapBegin) table.Songs[pass.gapBegin] = table.Songs[pass.gapEnd];
            ++pass.gapBegin;
            ++pass.gapEnd;
            // Tags are reread in slot i, where the record has just been moved.
            rereadSong(table.Songs[i], path, st, changed);
        }
    }
    table.Songs.resize(table.Anzahl);

    frontend.SetPositionTimer(false);
    scan.Renamefiles = frontend.Checked("Umbenennen");
    scan.Appendmode = true;
    scan.TooLong = 0;
    const int32_t before = table.Anzahl;
    ScanFiles(Mp3basedir, "*.mp3", AddFileCallback(scan));
    ScanFiles(Mp3basedir, "*.wma", AddFileCallback(scan));
    const int32_t added = table.Anzahl - before;

    SaveCatalogue(table, frontend);
    ClearStatusPanels();
    frontend.SetPositionTimer(true);
    buildflag = false;
    double seconds = elapsed.Seconds();
    // One argument list feeds both the final message and the caption.
    std::initializer_list<FormatArg> args = {seconds, static_cast<long long>(changed), static_cast<long long>(deleted),
                                             static_cast<long long>(added)};
    frontend.ShowMessage(TMsgKind::Information, Fmt(TextSyncFinished, args) + tooLongLine(scan), 0);
    frontend.SetCaption(Fmt(TextSyncFinishedCaption, args));
}

// Rereads the tags of every record whose file lies under a chosen folder, subject to the size and
// date tests. Missing files are skipped and no record is removed.
void TTunarisCore::replaceTags()
{
    Usesize = frontend.Checked("UseFilesize");
    Usedate = frontend.Checked("UseFiledate");
    int choice = frontend.ChooseRadio(TextApplicationTitle, TextReplaceInstruction, TextWholeOrFolders,
                                      {TextWholeDatabase, TextSelectFolders});
    if (choice == -1) return;
    buildflag = true;
    // Answer 0 is the whole database; any other answer asks for folders.
    std::optional<std::vector<std::string>> folders = ScopeFolders(frontend, choice == 0 ? 0 : 1, Mp3basedir);
    if (!folders) return;
    ScanAborted = false;
    int changed = 0;
    TElapsed elapsed;

    for (int32_t i = 0; i < table.Anzahl; ++i) {
        if (i % 50 == 0) {
            frontend.SetCaption(Fmt(TextReplaceProgress, {static_cast<long long>(i), static_cast<long long>(changed)}));
            frontend.ProcessPendingEvents();
        }
        if (ScanAborted) break;
        // A record under two chosen nested folders is visited once per folder. With either test
        // on, the second visit returns early because the stored size and time now match; with
        // neither test on, it reads the same tags and counts no change.
        for (const auto& folder : *folders) {
            const std::string path(table.Songs[i].Dateiname.Bytes());
            if (!IsUnderFolder(path, folder)) continue;
            const TFileState st = StatSongFile(path);
            if (st.Missing) continue;
            rereadSong(table.Songs[i], path, st, changed);
        }
    }

    buildflag = false;
    double seconds = elapsed.Seconds();
    frontend.ShowMessage(TMsgKind::Information, Fmt(TextReplaceFinished, {seconds, static_cast<long long>(changed)}), 0);
    frontend.SetCaption(Fmt(TextReplaceFinishedCaption, {seconds, static_cast<long long>(changed)}));
    SaveCatalogue(table, frontend);
}

// Drops the records whose files are gone, walking backwards from the last record. Kept records are
// packed into a block ending at the old count, and the Filenames set is rebuilt afterwards.
void TTunarisCore::clearMissing()
{
    // Ctrl+C is a habitual copy key: a whole unplugged folder must not go unasked.
    if (!frontend.Confirm(TextClearMissingQuestion, 900)) return;
    ScanAborted = false;
    TElapsed elapsed;
    int deleted = 0;
    buildflag = true;

    // Records [0, i] are still to come, [gapEnd, n) are kept; the holes lie between.
    RemovalPass pass{table, table.Anzahl, table.Anzahl, table.Anzahl};
    {
        removal_ = &pass;
        ScopeExit unregister([&] {
            pass.settle();
            removal_ = nullptr;
        });
        for (int32_t i = table.Anzahl - 1; i >= 0; --i) {
            if (i % 50 == 0) {
                frontend.SetCaption(Fmt(TextClearProgress, {static_cast<long long>(table.Anzahl - i),
                                                            static_cast<long long>(deleted)}));
                frontend.ProcessPendingEvents();
                if (ScanAborted) return; // Cancel has saved the catalogue and cleared buildflag
            }
            const std::string path(table.Songs[i].Dateiname.Bytes());
            // A kept record is copied only when a deleted one lies between it and the kept block;
            // until the first deletion, gapEnd simply follows i. E.g. A, B (missing), C: C stays
            // at 2, B is dropped, A is copied to 1, so the kept records are [1, 3).
            if (StatSongFile(path).Missing) {
                table.Filenames.erase(path);
                --table.Anzahl;
                ++deleted;
            } else if (pass.gapEnd > pass.gapBegin) {
                table.Songs[--pass.gapEnd] = table.Songs[i];
            } else {
                pass.gapEnd = i;
            }
            pass.gapBegin = i;
        }
    }
    table.Songs.resize(table.Anzahl);
    // Filenames is rebuilt from the records left in 0..Anzahl-1, so it matches them after the
    // removals.
    table.Filenames.clear();
    for (int32_t i = 0; i < table.Anzahl; ++i) table.Filenames.emplace(table.Songs[i].Dateiname.Bytes());

    buildflag = false;
    double seconds = elapsed.Seconds();
    frontend.SetCaption(Fmt(TextClearFinishedCaption, {seconds, static_cast<long long>(deleted)}));
    frontend.ShowMessage(TMsgKind::Information, Fmt(TextClearFinished, {seconds, static_cast<long long>(deleted)}), 0);
    ClearStatusPanels();
    SaveCatalogue(table, frontend);
}
