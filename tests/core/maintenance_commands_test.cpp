// New Database, Append, Synchronize, Replace, Clear and Cancel through the fake frontend.
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/texts/german_texts.h"
#include "catalogue/texts/texts.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"
#include "support/core_fixture.h"
#include "support/unprivileged.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

namespace {

// The refusal text each catalogue command or sort shows while another catalogue command is still
// running.
const std::string kWait = "Please wait until Database Operation is finished!";

// Applies WithoutSeconds to every string, so reports with an elapsed time compare against texts
// that read "S s".
std::vector<std::string> WithoutSecondsAll(const std::vector<std::string>& v)
{
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(WithoutSeconds(s));
    return out;
}

} // namespace

class Maintenance : public CoreFixture {
protected:
    // New Database over the music folder, the browser answering as a dialog does (no final '/').
    void newDatabase()
    {
        fe.folderAnswers.push_back(ExcludeTrailingPathDelimiter(music));
        core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
    }
    // Clears the recorded calls, captions and pending-events hooks and resets the pending-events
    // counter, so a hook keyed by call number counts from the next command.
    void resetCalls()
    {
        fe.calls.clear();
        fe.captions.clear();
        fe.onPendingEvents.clear();
        fe.pendingEventsCount = 0;
    }
    // The songs' paths the path look-up finds (the dispatcher's check compares it with the records).
    std::set<std::string> filenames() const
    {
        std::set<std::string> out;
        for (const std::string& p : paths())
            if (core->state.table.HasPath(p)) out.insert(p);
        return out;
    }
};

TEST_F(Maintenance, NewDatabaseCancelledInTheBrowserChangesNothing)
{
    // The table holds a record outside the music folder; a cancelled browse must leave it, the
    // base folder and the settings file untouched.
    push("/elsewhere/a.mp3");
    fe.folderAnswers.push_back(std::nullopt);
    core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
    EXPECT_EQ(paths(), std::vector<std::string>{"/elsewhere/a.mp3"});
    EXPECT_EQ(core->state.Mp3basedir, music);
    EXPECT_FALSE(core->state.buildflag);
    EXPECT_FALSE(FileExists(iniFile()));
    // The browser is the only call: no scan, caption or message follows a cancel.
    EXPECT_EQ(fe.calls, std::vector<std::string>{"BrowseFolder(Search ...): Choose MP3 Start Folder | " + music});
}

TEST_F(Maintenance, NewDatabaseWalksMp3ThenWmaSavesAndReports)
{
    const std::string b2 = song("b/2.mp3"), w1 = song("a/1.wma", "tagged.wma"), a3 = song("a/3.mp3", "cbr64.mp3");
    // A file with another extension is not catalogued.
    tmp.write("Music/b/notes.txt", "x");
    // New Database replaces the table, so this old record must be gone afterwards.
    push("/elsewhere/old.mp3");
    newDatabase();

    // MP3 files come first in path order (a/3 then b/2), then the WMA file, so a3, b2, w1.
    EXPECT_EQ(paths(), (std::vector<std::string>{a3, b2, w1}));
    EXPECT_EQ(filenames(), (std::set<std::string>{a3, b2, w1}));
    EXPECT_EQ(title(1), "Short Title");
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Scan finished after S s.\n3 new songs catalogized."});
    EXPECT_EQ(fe.captions.front(), "Tunaris - New Scan");
    EXPECT_EQ(fe.captions.back(), "Tunaris - 3 Songs");
    // The wait note stands while the catalogue is written, before the report.
    auto note = std::find(fe.calls.begin(), fe.calls.end(), "ShowWaitNote: Wait until the Database is written to the disk ...");
    // The wait note must be shown and then hidden right after it, before the report.
    ASSERT_NE(note, fe.calls.end());
    EXPECT_EQ(*(note + 1), "HideWaitNote");
    EXPECT_EQ(dbRecords(), 3);
    // The base folder is stored as the browser returned it, without the final delimiter, both in
    // the state and under Verzeichnisse/LastUsed.
    EXPECT_EQ(core->state.Mp3basedir, ExcludeTrailingPathDelimiter(music));
    EXPECT_EQ(TMemIniFile(iniFile()).ReadString("Verzeichnisse", "LastUsed", ""), ExcludeTrailingPathDelimiter(music));
    // The player's position timer runs again once the scan has ended.
    EXPECT_TRUE(fe.positionTimer);
    EXPECT_FALSE(core->state.buildflag);
    // Every status panel is left empty after the scan.
    for (const auto& [i, text] : fe.statusPanels) EXPECT_EQ(text, "") << i;
}

// A catalogue the start-up could not load is still the user's: the message says where it
// will be kept, and the first save moves it there before writing the new catalogue.
TEST_F(Maintenance, FailedStartUpLoadKeepsTheOldFileAsideFromTheFirstSave)
{
    const std::string db = settingsFolder() + "mp3.db";
    // One record's size; a catalogue file that is not a multiple of it counts as the wrong size.
    constexpr int64_t kRecord = sizeof(Datenrecord);
    struct Case {
        const char* name;
        int64_t size;      // of a sparse file; 0: 1368 bytes of 'x' the user cannot read
        std::string shown; // the message before its last line
        bool asNobody = false;
        rlim_t addressSpace = RLIM_INFINITY;
    };
    // Four ways to fail: one byte too many, a file the child running as another user cannot open,
    // one record more than INT32_MAX, and six million records under a 4 GiB address-space limit.
    const std::vector<Case> cases = {
        {"wrong size", kRecord + 1, "ShowMessage(Information,0): " + Texts().RecordSizeDiffers},
        {"unreadable", 0, "ShowMessage(Error,0): Cannot open file \"" + db + "\": Permission denied", true},
        {"more records than a count holds", (int64_t(INT32_MAX) + 1) * kRecord,
         "ShowMessage(Error,0): " + Format(Texts().CatalogueTooLarge, {static_cast<long long>(INT32_MAX) + 1, db})},
        {"more records than memory holds", 6'000'000 * kRecord,
         "ShowMessage(Error,0): " + Format(Texts().CatalogueTooLarge, {6'000'000ll, db}), false, rlim_t(4) << 30},
    };
    const std::string first = song("a.mp3");
    // Opens the folders to everyone so a child that runs as another user can still reach the
    // catalogue and the music.
    for (const std::string& folder : {tmp.path(), settingsFolder(), music})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' allocators end the process rather than fail an allocation.
        if (c.addressSpace != RLIM_INFINITY) continue;
#endif
        // Empties the settings folder so an aside file or catalogue left by the previous case is
        // not counted.
        for (const auto& e : std::filesystem::directory_iterator(settingsFolder())) std::filesystem::remove(e.path());
        std::string old;
        if (c.size == 0) {
            old = std::string(kRecord, 'x');
            tmp.write("data/mp3.db", old);
            ::chmod(db.c_str(), 0);
        } else {
            // An empty file extended by resize_file gives a sparse file of the case's size without
            // writing its bytes.
            tmp.write("data/mp3.db", "");
            std::error_code ec;
            std::filesystem::resize_file(db, static_cast<uintmax_t>(c.size), ec);
            if (ec) {
                std::cout << "skipped: the file system has no sparse file of " << c.size << " bytes\n";
                continue;
            }
            // Only files under 1 MiB are read whole for the byte comparison; larger ones are
            // checked by inode and size alone.
            if (c.size < 1 << 20) old = ReadFileBytes(db);
        }
        // The inode before start-up lets the check below tell a rename from a copy.
        struct stat before {};
        ASSERT_EQ(::stat(db.c_str(), &before), 0);
        fe.calls.clear();
        // A fresh core on the same context, so Start loads the catalogue again for this case.
        core = std::make_unique<TTunarisCore>(fe, core->context);
        core->state.Mp3basedir = music;
        // The child process carries the address-space limit and the user switch, so neither
        // touches the test process; its exit code is decoded below.
        const int code = RunInChild(
            [&] {
                const rlimit limit{c.addressSpace, c.addressSpace};
                // Code 10 means the limit could not be set.
                if (::setrlimit(RLIMIT_AS, &limit) != 0) return 10;
                // Start returning true means the catalogue loaded, which none of the cases allows.
                if (core->Start(TMemIniFile(iniFile()))) return 1;
                const std::string& aside = core->state.table.DatenbankAside;
                // The aside name must be the catalogue's name with ".unreadable-" and something
                // after it, and no file may exist there yet: the move waits for the first save.
                if (aside.rfind(db + ".unreadable-", 0) != 0 || ::access(aside.c_str(), F_OK) == 0) return 2;
                // Exactly one message: the reason, a line break, then the text saying where the
                // catalogue will be kept.
                if (fe.messages().size() != 1 || fe.calls[0] != c.shown + "\n" + Format(Texts().CatalogueKeptAside, {aside}))
                    return 3;
                // The first save, by New Database, moves the old file aside and writes the one new
                // song.
                newDatabase();
                const std::vector<std::string> shown = fe.messages();
                if (shown.size() != 2 || shown[1].rfind("Scan finished", 0) != 0 || paths() != std::vector<std::string>{first})
                    return 4;
                return 0;
            },
            c.asNobody);
        EXPECT_EQ(code, 0) << "1 loaded, 2 aside name or moved early, 3 message, 4 no save";
        std::vector<std::string> asides;
        // Back in the test process, exactly one aside file must exist in the settings folder.
        for (const auto& e : std::filesystem::directory_iterator(settingsFolder()))
            if (e.path().filename().string().rfind("mp3.db.unreadable-", 0) == 0) asides.push_back(e.path());
        ASSERT_EQ(asides.size(), 1u);
        struct stat after {};
        ASSERT_EQ(::stat(asides[0].c_str(), &after), 0);
        // Same inode and size: the old file was renamed, not copied or cut short.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        if (!old.empty()) {
            EXPECT_EQ(ReadFileBytes(asides[0]), old);
        }
        // The new catalogue holds exactly one record, the song a.mp3.
        EXPECT_EQ(std::filesystem::file_size(db), uintmax_t(kRecord)) << "the new catalogue";
        std::filesystem::remove(asides[0]);
    }
}

TEST_F(Maintenance, NewDatabaseOfAnEmptyFolderKeepsThePreviousFile)
{
    push("/elsewhere/old.mp3");
    // Writes a one-record file first, so the check below can see whether the empty scan overwrote
    // it.
    SaveCatalogue(core->state.table, fe);
    newDatabase();
    EXPECT_EQ(core->state.table.Anzahl, 0);
    // The in-memory table is emptied even though the file keeps the old record.
    EXPECT_FALSE(core->state.table.HasPath("/elsewhere/old.mp3"));
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Scan finished after S s.\n0 new songs catalogized."});
    // With nothing to write the save leaves the previous one-record file in place.
    EXPECT_EQ(dbRecords(), 1);
}

TEST_F(Maintenance, NewDatabaseCancelledMidWalkSavesAndSaysWhatItFound)
{
    const std::string a1 = song("a/1.mp3");
    song("a/2.mp3");
    song("b/3.mp3");
    song("c/4.wma", "tagged.wma");
    // The first pending-events call re-enters the dispatcher with Cancel while the walk is inside
    // its first folder, so only a/1 is catalogued.
    fe.onPendingEvents[1] = [&] { core->Dispatch([&] { core->maintenance.CanceladdfilesbuttonClick(); }); };
    newDatabase();
    EXPECT_EQ(paths(), std::vector<std::string>{a1});
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"New Database cancelled after S s.\n1 new songs catalogized until then."});
    // The cancelled scan still saves what it found: one record.
    EXPECT_EQ(dbRecords(), 1);
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(Maintenance, AppendWithNothingNewReportsZeroAndReappliesTheStoredSortMode)
{
    // By name vbr_xing plays longer than cbr64; path order puts the longer song first.
    const std::string longer = song("a.mp3", "vbr_xing.mp3"), shorter = song("b.mp3", "cbr64.mp3");
    newDatabase();
    ASSERT_EQ(paths(), (std::vector<std::string>{longer, shorter}));
    // Sorting by duration stores mode 4 in the settings file.
    core->Dispatch([&] { core->sort.ByDuration1Click(); });
    EXPECT_EQ(TMemIniFile(iniFile()).ReadInteger("SortMode", "Mode", -1), 4);
    resetCalls();

    // Answer 0 chooses the whole database.
    fe.radioAnswers.push_back(0);
    core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
    EXPECT_EQ(fe.calls.front(), "ChooseRadio(Tunaris): Process the Database | Parse the whole Database or manual "
                                "selected Folders? | Whole Database | Let me select the Folders to parse");
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Search after S s finished.\n0 new Songs found."});
    EXPECT_EQ(fe.captions.front(), "Tunaris - searching new files ....");
    EXPECT_EQ(WithoutSeconds(fe.captions.back()), "Tunaris - 0 new Songs in S s found");
    // With nothing new the table ends in the stored duration order, shorter first, not in path
    // order.
    EXPECT_EQ(paths(), (std::vector<std::string>{shorter, longer}));
    EXPECT_EQ(dbRecords(), 2);
    EXPECT_TRUE(fe.positionTimer);
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(Maintenance, AppendInFolderModeScansTheSubfoldersOfTheChosenFolders)
{
    const std::string old = song("x/old.mp3");
    newDatabase();
    const std::string fresh = song("x/new/n.mp3"), wma = song("x/new/w.wma", "tagged.wma");
    song("y/other.mp3");
    resetCalls();

    // Folder mode is checked and answer 1 chooses selected folders, so only x and its subfolder
    // x/new are scanned and y/other is left out.
    fe.checks["Verzeichnismode"] = true;
    fe.radioAnswers.push_back(1);
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music + "x"});
    core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
    // calls[0] is the mode dialog; the folder dialog starts at the base folder without the final
    // delimiter.
    EXPECT_EQ(fe.calls[1], "SelectFolders: " + ExcludeTrailingPathDelimiter(music));
    const auto now = paths();
    EXPECT_EQ(std::set<std::string>(now.begin(), now.end()), (std::set<std::string>{old, fresh, wma}));
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Search after S s finished.\n2 new Songs found."});
}

TEST_F(Maintenance, AppendCancelledInItsDialogsDoesNothing)
{
    // Answer -1 cancels the mode dialog; the second run cancels the folder dialog instead.
    fe.radioAnswers.push_back(-1);
    core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
    fe.radioAnswers.push_back(1);
    fe.selectFoldersAnswers.push_back(std::nullopt);
    core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
    EXPECT_TRUE(fe.messages().empty());
    EXPECT_FALSE(core->state.buildflag);
    // Neither run saves, so no catalogue file is created.
    EXPECT_FALSE(FileExists(core->state.table.Datenbank));
}

TEST_F(Maintenance, AppendCancelledMidWalkSaysWhatItFoundAndStaysInPathOrder)
{
    const std::string z = song("z.mp3");
    const std::string a = song("a.mp3", "cbr64.mp3");
    push(z);
    push(a); // the table is not in path order
    song("b/1.mp3");
    song("c/2.mp3");
    fe.radioAnswers.push_back(1);
    // Chooses folders b and c; the cancel fires at the first pending-events call, after b/1 has
    // been added.
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music + "b", music + "c"});
    fe.onPendingEvents[1] = [&] { core->Dispatch([&] { core->maintenance.CanceladdfilesbuttonClick(); }); };
    core->Dispatch([&] { core->maintenance.AppendToDatabase(); });

    // The two old records come back with a before z and the new b/1 after them.
    EXPECT_EQ(paths(), (std::vector<std::string>{a, z, music + "b/1.mp3"}));
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Append to Database cancelled after S s.\n1 new Songs found until then."});
    // Cancel, not the interrupted Append, writes the three records.
    EXPECT_EQ(dbRecords(), 3); // written by Cancel
    EXPECT_EQ(fe.caption, "Tunaris - 3 Songs");
    EXPECT_TRUE(fe.positionTimer); // the player's position goes on
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(Maintenance, SynchronizeRereadsAsTheSizeAndDateTogglesSay)
{
    const std::string p = song("s.mp3");
    newDatabase();
    // The file's real size and time stamp, against which each row sets a matching or differing
    // record value.
    const int64_t size = core->state.table.Songs[0].Dateilaenge;
    const double date = core->state.table.Songs[0].Datedatum;
    struct Row {
        // useSize and useDate are the toggles, sameSize and sameDate whether the record matches
        // the file, reread the expected outcome.
        bool useSize, useDate, sameSize, sameDate, reread;
    } rows[] = {
        {true, true, true, true, false},
        {true, true, false, true, false},
        {true, true, true, false, false},
        {true, true, false, false, true},
        {true, false, true, false, false},
        {true, false, false, true, true},
        {false, true, false, true, false},
        {false, true, true, false, true},
        {false, false, true, true, true},
    };
    // The rows trace one rule: each toggle that is on must see a difference, and with both off
    // every song is re-read; for example both on with only the size differing keeps "Stale".
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.useSize << r.useDate << r.sameSize << r.sameDate);
        resetCalls();
        // Puts a stale title and the row's size and date into the record so a re-read is visible
        // in the title.
        EditSong(core->state.table, 0, [&](Datenrecord& rec) {
            rec.Titel.SetBytes("Stale");
            rec.Dateilaenge = r.sameSize ? size : size + 1;
            rec.Datedatum = r.sameDate ? date : date - 1;
        });
        fe.checks["UseFilesize"] = r.useSize;
        fe.checks["UseFiledate"] = r.useDate;
        core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
        ASSERT_EQ(core->state.table.Anzahl, 1);
        EXPECT_EQ(title(0), r.reread ? "Short Title" : "Stale");
        EXPECT_EQ(WithoutSecondsAll(fe.messages()),
                  std::vector<std::string>{std::string("Synchronize finished after S sec\n") + (r.reread ? "1" : "0") +
                                           " entrys replaced\n0 Titles deleted\n0 Titles added"});
        if (r.reread) {
            // A re-read song keeps its path and takes the file's size and time stamp.
            EXPECT_EQ(paths()[0], p);
            EXPECT_EQ(core->state.table.Songs[0].Dateilaenge, size);
            EXPECT_EQ(core->state.table.Songs[0].Datedatum, date);
        }
    }
}

TEST_F(Maintenance, SynchronizeDropsVanishedSongsAndAddsNewOnes)
{
    const std::string a = song("a.mp3"), b = song("b.mp3"), gone = song("gone.mp3"), last = song("last.mp3");
    newDatabase();
    // A path that cannot be examined (a link to itself) is no missing file.
    const std::string loop = music + "zloop.mp3";
    // The link to itself makes any attempt to follow it fail, unlike a missing file.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    push(loop);
    core->state.table.Reorder(3, {1, 0}); // the vanished song last
    // gone and last vanish and c appears, giving 2 deleted and 1 added below.
    std::filesystem::remove(gone);
    std::filesystem::remove(last);
    const std::string c = song("c.mp3");
    resetCalls();

    core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
    // Survivors keep their order and the new song c is added at the end.
    EXPECT_EQ(paths(), (std::vector<std::string>{a, b, loop, c}));
    EXPECT_EQ(filenames(), (std::set<std::string>{a, b, loop, c}));
    EXPECT_FALSE(core->state.table.HasPath(gone));
    EXPECT_FALSE(core->state.table.HasPath(last));
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Synchronize finished after S sec\n0 entrys replaced\n2 Titles deleted\n1 Titles added"});
    EXPECT_EQ(WithoutSeconds(fe.caption),
              "Synchronize finished after S sec, 0 entrys replaced, 2 Titles deleted, 1 Titles added");
    // The first progress caption is shown at index 0, before anything is processed.
    EXPECT_EQ(fe.captions.front(), "0 Songs processed, 0 changed 0 deleted");
    // The saved file matches the table: a, b, the link and c.
    EXPECT_EQ(dbRecords(), 4);
    EXPECT_FALSE(core->state.buildflag);

    // A removed song that comes back is catalogued again.
    song("last.mp3");
    resetCalls();
    core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
    // Synchronize appends the returning song at the end of the table.
    EXPECT_EQ(paths().back(), last);
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Synchronize finished after S sec\n0 entrys replaced\n0 Titles deleted\n1 Titles added"});
}

TEST_F(Maintenance, ReplaceRereadsSongsUnderTheChosenFoldersOnly)
{
    song("A/1.mp3");
    song("A2/2.mp3");
    song("B/3.mp3");
    newDatabase();
    // With both toggles off every song under the chosen folders is re-read, as the Synchronize
    // rows show.
    fe.checks["UseFilesize"] = fe.checks["UseFiledate"] = false;
    auto stale = [&] {
        // Marks every title stale so a re-read is visible by its title.
        for (int i = 0; i < core->state.table.Anzahl; ++i)
            EditSong(core->state.table, i, [](Datenrecord& r) { r.Titel.SetBytes("Stale"); });
    };
    stale();
    resetCalls();

    // Answer 1 chooses selected folders; only folder A is chosen.
    fe.radioAnswers.push_back(1);
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music + "A"});
    core->Dispatch([&] { core->maintenance.ReplaceTagsClick(); });
    EXPECT_EQ(fe.calls.front(), "ChooseRadio(Tunaris): Replace Database Information with Actual Tags | Parse the whole "
                                "Database or manual selected Folders? | Whole Database | Let me select the Folders to parse");
    // A/1 only: the sibling folder A2 is not inside A.
    EXPECT_EQ(title(0), "Short Title");
    EXPECT_EQ(title(1), "Stale");
    EXPECT_EQ(title(2), "Stale");
    EXPECT_EQ(WithoutSecondsAll(fe.messages()), std::vector<std::string>{"Replace finished after S sec\n1 entrys replaced"});
    EXPECT_EQ(WithoutSeconds(fe.caption), "Replace finished after S sec, 1 entrys replaced");
    EXPECT_FALSE(core->state.buildflag);

    // The whole catalogue; a missing file is neither re-read nor removed.
    std::filesystem::remove(music + "B/3.mp3");
    stale();
    resetCalls();
    fe.radioAnswers.push_back(0);
    core->Dispatch([&] { core->maintenance.ReplaceTagsClick(); });
    // Replace removes no record, so the count stays 3 and two entries are replaced.
    EXPECT_EQ(core->state.table.Anzahl, 3);
    EXPECT_EQ(title(0), "Short Title");
    EXPECT_EQ(title(1), "Short Title");
    EXPECT_EQ(title(2), "Stale");
    EXPECT_EQ(WithoutSecondsAll(fe.messages()), std::vector<std::string>{"Replace finished after S sec\n2 entrys replaced"});
    EXPECT_EQ(dbRecords(), 3);
}

TEST_F(Maintenance, ClearRemovesMissingSongs)
{
    const std::string here = song("here.mp3");
    struct Row {
        const char* name;
        int records;
        int every; // every n-th record is missing (1: all, 0: none)
    } rows[] = {{"none", 120, 0}, {"some", 120, 3}, {"all", 120, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Resets the fixture for each row, since every row builds its own catalogue.
        SetUp();
        song("here.mp3");
        push("/elsewhere/old.mp3");
        // Saves a one-record file and then starts an empty table, so a row that removes everything
        // shows whether the previous file is kept.
        SaveCatalogue(core->state.table, fe);
        core->state.table = TSongTable{};
        core->state.table.Datenbank = settingsFolder() + "mp3.db";
        std::vector<std::string> kept;
        int missing = 0;
        for (int i = 0; i < r.records; ++i) {
            // With every 3, indices 0, 3, ..., 117 are missing: 40 of 120, leaving 80 titles.
            bool gone = r.every > 0 && i % r.every == 0;
            std::string p = gone ? music + "gone/" + std::to_string(i) + ".mp3" : here;
            // The title is the index, so the kept titles show which records survived and in what
            // order.
            push(p, std::to_string(i));
            if (gone) ++missing;
            else kept.push_back(std::to_string(i));
        }
        resetCalls();
        // Yes to the confirmation, so the pass runs.
        fe.confirmAnswers = {true};
        core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
        std::vector<std::string> titles;
        for (int i = 0; i < core->state.table.Anzahl; ++i) titles.push_back(title(i));
        EXPECT_EQ(titles, kept);
        EXPECT_EQ(filenames(), kept.empty() ? std::set<std::string>{} : std::set<std::string>{here});
        const std::string n = std::to_string(missing);
        EXPECT_EQ(WithoutSecondsAll(fe.messages()),
                  std::vector<std::string>{"Database was optimized in S s.\n" + n + " Songs deleted."});
        EXPECT_EQ(WithoutSeconds(fe.caption), "Database was optimized in S s.  " + n + " Songs deleted.");
        // Nothing left: the save writes nothing and the previous file stays.
        EXPECT_EQ(dbRecords(), kept.empty() ? 1 : static_cast<long>(kept.size()));
        EXPECT_FALSE(core->state.buildflag);
    }
}

TEST_F(Maintenance, ClearAsksFirstAndNoChangesNothing)
{
    const std::string here = song("here.mp3");
    push(here, "kept");
    push(music + "unplugged/a.mp3", "gone");
    SaveCatalogue(core->state.table, fe);
    const std::string before = dbBytes();
    resetCalls();
    core->state.scan.Control.ScanAborted = true; // left by an earlier Cancel: No leaves it too

    fe.confirmAnswers = {false};
    core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
    // The only call is the confirmation, whose default answer is No.
    EXPECT_EQ(fe.calls, std::vector<std::string>{
                            "Confirm(900,No): Remove the songs whose files are missing from the catalogue?"});
    EXPECT_EQ(paths(), (std::vector<std::string>{here, music + "unplugged/a.mp3"}));
    EXPECT_EQ(filenames(), (std::set<std::string>{here, music + "unplugged/a.mp3"}));
    // No means no pass and no save: the file's bytes are unchanged.
    EXPECT_EQ(dbBytes(), before);
    EXPECT_TRUE(fe.captions.empty());
    EXPECT_TRUE(core->state.scan.Control.ScanAborted);
    EXPECT_FALSE(core->state.buildflag);

    // Yes: asked once, before the pass.
    resetCalls();
    fe.confirmAnswers = {true};
    core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
    ASSERT_FALSE(fe.calls.empty());
    EXPECT_EQ(fe.calls.front(), "Confirm(900,No): Remove the songs whose files are missing from the catalogue?");
    // Exactly one confirmation, asked before the pass begins.
    EXPECT_EQ(std::count_if(fe.calls.begin(), fe.calls.end(), [](auto& c) { return c.rfind("Confirm", 0) == 0; }), 1);
    EXPECT_EQ(paths(), std::vector<std::string>{here});
    EXPECT_EQ(dbRecords(), 1);
}

TEST_F(Maintenance, ClearCancelledSaysWhatItDeletedAndLeavesTheSaveToCancel)
{
    // 120 missing songs titled 0 to 119.
    for (int i = 0; i < 120; ++i) push(music + "gone/" + std::to_string(i) + ".mp3", std::to_string(i));
    // Progress at i = 100 and i = 50; Cancel at the second.
    fe.onPendingEvents[2] = [&] { core->Dispatch([&] { core->maintenance.CanceladdfilesbuttonClick(); }); };
    fe.confirmAnswers = {true};
    core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
    std::vector<std::string> titles;
    for (int i = 0; i < core->state.table.Anzahl; ++i) titles.push_back(title(i));
    std::vector<std::string> expected;
    for (int i = 0; i <= 50; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Clear from Songs missing cancelled after S s.\n69 Songs deleted."});
    // Two progress captions, at indices 100 and 50, then the song-count caption set by the
    // command's end and again by Cancel's save.
    EXPECT_EQ(fe.captions, (std::vector<std::string>{"1 Songs processed, 19 deleted", "1 Songs processed, 69 deleted",
                                                     "Tunaris - 51 Songs", "Tunaris - 51 Songs"}));
    // 51 records remain, indices 0 to 50.
    EXPECT_EQ(dbRecords(), 51); // written by Cancel
    EXPECT_FALSE(core->state.buildflag);
}

// A command that Cancel Add Files stops says so, with what it did until then, in
// either language; none of them reports a finished run.
TEST_F(Maintenance, CancelledCommandsSaySoWithWhatTheyDidUntilThen)
{
    // Schedules Cancel at the given pending-events call of the next command.
    auto cancelAt = [&](int pendingEventsCall) {
        fe.onPendingEvents[pendingEventsCall] = [&] {
            core->Dispatch([&] { core->maintenance.CanceladdfilesbuttonClick(); });
        };
    };
    // Adds n records whose files do not exist, titled by index.
    auto missing = [&](int n) {
        for (int i = 0; i < n; ++i) push(music + "gone/" + std::to_string(i) + ".mp3", std::to_string(i));
    };
    struct Case {
        const char* name;
        std::function<void()> arrange; // songs, answers and the moment of the cancel
        // The command is a member of TMaintenanceCommands, called through the pointer on
        // core->maintenance.
        void (TMaintenanceCommands::*command)();
        const char* english;
        const char* german;
    } cases[] = {
        {"New Database",
         [&] {
             song("a/1.mp3"), song("b/2.mp3"), song("c/3.mp3");
             fe.folderAnswers.push_back(ExcludeTrailingPathDelimiter(music));
             cancelAt(1); // the first song's folder
         },
         &TMaintenanceCommands::NewDatabaseClick, "New Database cancelled after S s.\n1 new songs catalogized until then.",
         "Neue Datenbank abgebrochen nach S s.\n1 neue Lieder bis dahin katalogisiert."},
        {"Append",
         [&] {
             // Folders apart from New Database's: progress shows at a folder unlike the last one shown.
             song("d/1.mp3"), song("e/2.mp3"), song("f/3.mp3");
             fe.radioAnswers.push_back(0);
             cancelAt(1);
         },
         &TMaintenanceCommands::AppendToDatabase, "Append to Database cancelled after S s.\n1 new Songs found until then.",
         "Anhängen an die Datenbank abgebrochen nach S s.\n1 neue Lieder bis dahin gefunden."},
        {"Synchronize",
         [&] {
             missing(150);
             cancelAt(3); // index 0 is shown again after each removal
         },
         &TMaintenanceCommands::Synchronize1Click,
         "Synchronize cancelled after S sec\n0 entrys replaced\n2 Titles deleted\n0 Titles added",
         "Synchronisieren abgebrochen nach S sec\n0 Einträge ersetzt\n2 Titel gelöscht\n0 Lieder hinzugefügt"},
        {"Replace",
         [&] {
             push(song("a/1.mp3"), "old title");
             missing(119);
             fe.radioAnswers.push_back(0);
             cancelAt(2); // at index 50
         },
         &TMaintenanceCommands::ReplaceTagsClick, "Replace cancelled after S sec\n1 entrys replaced",
         "Ersetzen abgebrochen nach S sec\n1 Tag-Informationen aktualisiert"},
        {"Clear",
         [&] {
             missing(120);
             fe.confirmAnswers = {true};
             cancelAt(2); // at index 50, from the end
         },
         &TMaintenanceCommands::CleardeletedfilesbuttonClick,
         "Clear from Songs missing cancelled after S s.\n69 Songs deleted.",
         "Bereinigen abgebrochen nach S s.\n69 verwaiste Einträge gelöscht."},
    };
    // Restores the default texts when the test ends, even if an assertion has stopped it early.
    ScopeExit english([] { InstallTexts({}); });
    for (const bool german : {false, true}) {
        InstallTexts(german ? GermanTexts() : TTexts{});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (german ? " (German)" : ""));
            // Each case starts with an empty music folder and an empty table so earlier cases
            // leave no songs.
            std::filesystem::remove_all(music);
            std::filesystem::create_directories(music);
            core->state.table.Clear();
            resetCalls();
            c.arrange();
            core->Dispatch([&] { (core->maintenance.*c.command)(); });
            EXPECT_EQ(WithoutSecondsAll(fe.messages()), std::vector<std::string>{german ? c.german : c.english});
            // After a cancel the caption is the song count in the installed language.
            EXPECT_EQ(fe.caption, Format(Texts().SongCountCaption, {static_cast<long long>(core->state.table.Anzahl)}));
            // The saved file always matches the table in memory.
            EXPECT_EQ(dbRecords(), core->state.table.Anzahl);
            EXPECT_FALSE(core->state.buildflag);
        }
    }
}

TEST_F(Maintenance, CancelWhileIdleSavesAndShowsTheCount)
{
    push("/elsewhere/a.mp3");
    push("/elsewhere/b.mp3");
    core->Dispatch([&] { core->maintenance.CanceladdfilesbuttonClick(); });
    EXPECT_EQ(dbRecords(), 2);
    EXPECT_EQ(fe.caption, "Tunaris - 2 Songs");
    // Cancel while idle still sets the aborted flag.
    EXPECT_TRUE(core->state.scan.Control.ScanAborted);
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(Maintenance, CatalogueCommandsAndSortsAreRefusedWhileOneRuns)
{
    song("a.mp3");
    newDatabase();
    resetCalls();
    // While Synchronize processes its first events, seven commands and sorts are dispatched; each
    // must be refused.
    fe.onPendingEvents[1] = [&] {
        core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
        core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
        core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
        core->Dispatch([&] { core->maintenance.ReplaceTagsClick(); });
        core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
        core->Dispatch([&] { core->sort.ByTitle1Click(); });
        core->Dispatch([&] { core->sort.ByFilename1Click(); });
    };
    core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
    auto msgs = fe.messages();
    // Seven refusals and Synchronize's own report, in that order.
    ASSERT_EQ(msgs.size(), 8u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(msgs[i], kWait) << i;
    EXPECT_EQ(WithoutSeconds(msgs[7]), "Synchronize finished after S sec\n0 entrys replaced\n0 Titles deleted\n0 Titles added");
    // Every call is a message, so no refused command opened a dialog or confirmation.
    for (const auto& c : fe.calls) EXPECT_TRUE(c.rfind("ShowMessage", 0) == 0) << c;

    // Once it has ended, the next command runs.
    resetCalls();
    fe.confirmAnswers = {true};
    core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
    // Clear is accepted again and runs its pass.
    EXPECT_EQ(WithoutSecondsAll(fe.messages()), std::vector<std::string>{"Database was optimized in S s.\n0 Songs deleted."});
}

TEST_F(Maintenance, ClosingDuringACommandWaitsUntilItHasReturned)
{
    for (int i = 0; i < 250; ++i) push(music + "gone/" + std::to_string(i) + ".mp3");
    bool mayClose = true;
    // A close request arrives in the middle of the pass; it is refused and the window is not
    // closed yet.
    fe.onPendingEvents[1] = [&] {
        mayClose = core->FormCloseQuery();
        EXPECT_EQ(fe.closeMainWindowCount, 0);
    };
    core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
    EXPECT_FALSE(mayClose);
    // The window closes once, after the command has returned.
    EXPECT_EQ(fe.closeMainWindowCount, 1);
    EXPECT_EQ(core->state.table.Anzahl, 250); // the pass stopped at its next test of the flag
    EXPECT_EQ(fe.messages().size(), 1u);      // and reported before the window closed
    // With nothing running, a later close request is allowed and does not close the window again.
    EXPECT_TRUE(core->FormCloseQuery());
    EXPECT_EQ(fe.closeMainWindowCount, 1);
}

// The removal passes move each record once, yet whatever runs while they process
// events sees the table as if every removal had moved the records behind it.
TEST_F(Maintenance, RemovalPassesShowTheTableOfTheBlockMovesAtEveryStep)
{
    const std::string here = song("here.mp3");
    struct stat sb {};
    ASSERT_EQ(::stat(here.c_str(), &sb), 0);
    // A scattered set of indices plus the block 120 to 259 are missing.
    auto isGone = [](int i) { return (i * 7) % 11 < 4 || (i >= 120 && i < 260); };
    // Rebuilds a table of 400 records titled by index; missing ones point into a folder that does
    // not exist.
    auto fill = [&] {
        core->state.table = TSongTable{};
        core->state.table.Datenbank = settingsFolder() + "mp3.db";
        for (int i = 0; i < 400; ++i) {
            push(isGone(i) ? music + "gone/" + std::to_string(i) : here, std::to_string(i));
            EditSong(core->state.table, i, [&](Datenrecord& r) { r.Dateilaenge = sb.st_size; }); // unchanged: not re-read
        }
    };
    auto titles = [&] {
        std::vector<std::string> t;
        for (int i = 0; i < core->state.table.Anzahl; ++i) t.push_back(title(i));
        return t;
    };
    std::vector<std::string> start;
    for (int i = 0; i < 400; ++i) start.push_back(std::to_string(i));
    // Tells from a title whether its record was missing.
    auto gone = [&](const std::string& t) { return isGone(std::stoi(t)); };

    std::vector<std::vector<std::string>> seen, expected;
    // Every pending-events call records the titles as the dispatcher sees them at that moment.
    fe.everyPendingEvent = [&](int) { core->Dispatch([&] { seen.push_back(titles()); }); };

    // Synchronize: forward, every 100 records.
    {
        std::vector<std::string> t = start;
        for (size_t i = 0; i < t.size();) {
            // The model snapshots whenever the current index is a multiple of 100; a removal
            // leaves i in place, so such an index can be snapshotted again after each removal
            // there.
            if (i % 100 == 0) expected.push_back(t);
            if (gone(t[i])) t.erase(t.begin() + i);
            else ++i;
        }
        fill();
        core->Dispatch([&] { core->maintenance.Synchronize1Click(); });
        // The final table is the model's list without the missing records.
        EXPECT_EQ(titles(), t);
        EXPECT_EQ(seen, expected);
    }
    // Clear: backward, every 50 records.
    seen.clear();
    expected.clear();
    {
        std::vector<std::string> t = start;
        for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i) {
            // Going backward, a removal never shifts a lower index, so each multiple of 50 is
            // snapshotted once.
            if (i % 50 == 0) expected.push_back(t);
            if (gone(t[i])) t.erase(t.begin() + i);
        }
        fill();
        fe.confirmAnswers = {true};
        core->Dispatch([&] { core->maintenance.CleardeletedfilesbuttonClick(); });
        EXPECT_EQ(titles(), t);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(Maintenance, BaseFolderDefaultsToTheMusicFolderAndFollowsNewDatabase)
{
    // With no stored folder, the base folder and the folder dialog's path both fall back to the
    // context's music folder.
    core->maintenance.LoadBaseFolder();
    EXPECT_EQ(core->state.Mp3basedir, context().MusicFolder);
    EXPECT_EQ(core->state.SelectdirPath, context().MusicFolder);
    const std::string chosen = tmp.mkdir("Other");
    fe.folderAnswers.push_back(chosen);
    core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
    // A new core on the same context reads the folder that New Database stored.
    TTunarisCore restarted(fe, context());
    restarted.maintenance.LoadBaseFolder();
    EXPECT_EQ(restarted.state.Mp3basedir, chosen);
    EXPECT_EQ(restarted.state.SelectdirPath, chosen);

    // The four toggles only flip their check marks.
    for (auto [click, item] : {std::pair{&TMaintenanceCommands::FolderMode1Click, "Verzeichnismode"},
                               std::pair{&TMaintenanceCommands::UseFilesizeClick, "UseFilesize"},
                               std::pair{&TMaintenanceCommands::UseFiledateClick, "UseFiledate"},
                               std::pair{&TMaintenanceCommands::UmbenennenClick, "Umbenennen"}}) {
        const bool before = fe.Checked(item);
        (core->maintenance.*click)();
        EXPECT_EQ(fe.Checked(item), !before) << item;
    }
}

TEST_F(Maintenance, PathsTooLongForARecordAreCountedInTheEndMessages)
{
    // Two paths of 300 bytes and more beside normal ones; the scans sort "deep" first.
    const std::string deep = "deep/" + std::string(150, 'd') + "/";
    // Sized so music + deep + tail + ".mp3" is exactly 300 bytes; the second file is one byte
    // longer.
    const std::string tail(300 - music.size() - deep.size() - 4, 'n');
    const std::string first = song(deep + tail + ".mp3");
    ASSERT_EQ(first.size(), 300u);
    song(deep + tail + "n.mp3");
    // Both long files are counted in every report.
    const std::string kLine = "\n2 files not catalogued: path longer than 255 bytes";

    struct Case {
        const char* command;
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {"New Database", [&] { newDatabase(); }, "Scan finished after S s.\n1 new songs catalogized." + kLine},
        {"Append", [&] {
             song("b/new.mp3");
             fe.radioAnswers = {0};
             core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
         },
         "Search after S s finished.\n1 new Songs found." + kLine},
        {"Synchronize", [&] { core->Dispatch([&] { core->maintenance.Synchronize1Click(); }); }, "Synchronize finished after S sec\n0 entrys replaced\n0 Titles deleted\n0 Titles added" + kLine},
    };
    // Created before the first case, so New Database catalogues it alongside the two long files.
    song("a/1.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        resetCalls();
        // Captures the standard error so the line naming the skipped path can be checked.
        testing::internal::CaptureStderr();
        c.run();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(WithoutSecondsAll(fe.messages()), std::vector<std::string>{c.message});
        EXPECT_EQ(err, "tunaris: not catalogued, path longer than 255 bytes: " + first + "\n");
        // No catalogued path exceeds 255 bytes.
        for (const std::string& p : paths()) EXPECT_LE(p.size(), 255u) << p;
    }
    // After all three commands only the two short paths remain catalogued.
    EXPECT_EQ(filenames(), (std::set<std::string>{music + "a/1.mp3", music + "b/new.mp3"}));
    EXPECT_EQ(core->state.table.Anzahl, 2);
}

TEST_F(Maintenance, RenamedFilesAreCountedInTheReports)
{
    song(" lead.mp3");
    // Renaming is checked, so the leading space is removed from the file name.
    fe.checks["Umbenennen"] = true;
    newDatabase();
    // The record holds the renamed path.
    EXPECT_EQ(paths(), std::vector<std::string>{music + "lead.mp3"});
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Scan finished after S s.\n1 new songs catalogized.\n1 files were renamed."});

    song(" two.mp3");
    resetCalls();
    fe.radioAnswers.push_back(0);
    core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
    const auto now = paths();
    EXPECT_EQ(std::set<std::string>(now.begin(), now.end()), (std::set<std::string>{music + "lead.mp3", music + "two.mp3"}));
    EXPECT_EQ(WithoutSecondsAll(fe.messages()),
              std::vector<std::string>{"Search after S s finished.\n1 new Songs found.\n1 Files renamed"});
}

// A save that fails names the catalogue and the system's reason; only a file that is
// busy (a mount point, which no rename replaces) gets the in-use text.
TEST_F(Maintenance, FailedSaveNamesTheCatalogueAndTheReasonUnlessTheFileIsInUse)
{
    push("/elsewhere/a.mp3");
    const std::string db = core->state.table.Datenbank;
    const std::string data = settingsFolder();
    // The old catalogue's bytes, which every failed save must leave in place.
    const std::string old = std::string(1368, 'o');
    std::ofstream(db, std::ios::binary) << old;
    const std::string other = tmp.write("other.db", "busy");
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(data.c_str(), 0555);
    // A private mount namespace keeps the child's mounts from reaching the test process or the
    // host.
    auto privateMounts = [] {
        return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    };
    struct Case {
        const char* name;
        bool dropRoot;
        std::function<bool()> prepare;
        std::string shown;
    } cases[] = {
        {"read-only folder", true, [] { return ::geteuid() != 0; }, db + ": Permission denied"},
        {"full disk", false,
         [&] {
             // A 64k tmpfs over the settings folder, filled page by page until a write or flush
             // fails, leaves no room for the new file.
             if (::geteuid() != 0 || !privateMounts() || ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0)
                 return false;
             std::ofstream filler(data + "filler", std::ios::binary);
             const std::string page(4096, 'f');
             while (filler.write(page.data(), long(page.size())) && filler.flush()) {
             }
             return true;
         },
         db + ": No space left on device"},
        {"file in use", false,
         [&] { return ::geteuid() == 0 && privateMounts() && ::mount(other.c_str(), db.c_str(), nullptr, MS_BIND, nullptr) == 0; },
         Texts().FileInUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = RunInChild(
            [&] {
                // 99 marks a case this machine cannot arrange.
                if (!c.prepare()) return 99;
                fe.calls.clear();
                // Cancel while idle saves the catalogue, which is where the failure shows.
                core->Dispatch([&] { core->maintenance.CanceladdfilesbuttonClick(); });
                // The only call must be the error naming the catalogue and its reason, or the
                // in-use text.
                if (fe.calls == std::vector<std::string>{"ShowMessage(Error,900): " + c.shown}) return 0;
                for (const std::string& call : fe.calls) std::fprintf(stderr, "%s\n", call.c_str());
                return 1;
            },
            c.dropRoot);
        if (code == 99) {
            std::printf("skipped: %s cannot be arranged here\n", c.name);
            continue;
        }
        EXPECT_EQ(code, 0);
        // In the test process the catalogue still holds its old bytes.
        EXPECT_EQ(ReadFileBytes(db), old);
    }
    ::chmod(data.c_str(), 0755);
}

// Settings that cannot be written name the settings file and the system's reason.
TEST_F(Maintenance, SettingsThatCannotBeWrittenNameTheFileAndTheReason)
{
    push("/elsewhere/b.mp3");
    push("/elsewhere/a.mp3");
    // A stored sort mode, which must survive each failed write unchanged.
    std::ofstream(iniFile()) << "[Sortmode]\r\nMode=3\r\n";
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(settingsFolder().c_str(), 0555);
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"user field", [&] { fe.listAnswers = {1}; core->Dispatch([&] { core->userField.UserField1Click(); }); }},
        {"sort mode", [&] { core->Dispatch([&] { core->sort.ByTitle1Click(); }); }},
        {"base folder", [&] { newDatabase(); }},
    };
    const std::string expected = "ShowMessage(Error,900): " + iniFile() + ": Permission denied";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = RunInChild([&] {
            // Root would ignore the read-only folder, so the case is skipped.
            if (::geteuid() == 0) return 99;
            fe.calls.clear();
            c.run();
            std::vector<std::string> errors;
            for (const std::string& call : fe.calls)
                if (call.rfind("ShowMessage(Error", 0) == 0) errors.push_back(call);
            // New Database had stopped the player's position timer before the failure.
            if (errors == std::vector<std::string>{expected} && fe.positionTimer) return 0;
            // Prints the calls to standard error to show what went wrong.
            if (!fe.positionTimer) std::fprintf(stderr, "the position timer stays off\n");
            for (const std::string& call : fe.calls) std::fprintf(stderr, "%s\n", call.c_str());
            return 1;
        });
        if (code == 99) GTEST_SKIP() << "cannot run as another user here";
        EXPECT_EQ(code, 0);
    }
    ::chmod(settingsFolder().c_str(), 0755);
    // Every failed write left the settings file exactly as it was.
    EXPECT_EQ(ReadFileBytes(iniFile()), "[Sortmode]\r\nMode=3\r\n");
}
