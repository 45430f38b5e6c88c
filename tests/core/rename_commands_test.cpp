/*
 * Tests for the command that renames song files after their tags. Each test creates files with
 * their records, queues the fake frontend's answers for the rename dialog, folder tree, confirm
 * and save prompts, and then runs the command through the core's dispatcher. The checks cover the
 * table's paths, the frontend's calls and messages, the result grid, file modes and the catalogue
 * file on disk.
 */
#include "catalogue/lists/song_row.h"
#include "catalogue/store/catalogue_file.h"
#include "core/groups/rename_commands.h"
#include "platform/files.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The message shown when a rename is asked for while another catalogue command is still running.
const std::string kWait = "Please wait until Database Operation is finished!";

// Creates any missing parent folders first, so a path in a new subfolder can be written; binary
// mode stores the bytes unchanged.
void writeBytes(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Adds helpers that create a song file with its record, run the rename command with one queued
// dialog answer, and compare the saved catalogue with the table.
class RenameCommand : public CoreFixture {
protected:
    // A file of its own bytes at music/rel, and its record.
    void add(const std::string& rel, const std::string& title, const std::string& artist)
    {
        const std::string path = music + rel;
        // The bytes name the file, so no two test files have the same contents.
        writeBytes(path, "bytes of " + rel);
        // The title and artist are what the patterns read: with "%t - %a", title Morning and
        // artist Lake give "Morning - Lake.mp3".
        core->state.table.Add(MakeSong({title, artist, "", 200, path}));
    }

    void run(TRenameChoice choice)
    {
        // The choice is queued before the command runs, because the command takes it as the rename
        // dialog's answer.
        fe.renameAnswers.push_back(choice);
        core->Dispatch([&] { core->rename.ReplaceFilenamewithTagInformations1Click(); });
    }

    // The catalogue file holds exactly the table's paths, and each names a file.
    void expectDiskMatchesFiles()
    {
        TSongTable loaded;
        ASSERT_EQ(LoadDatabase(core->state.table.Datenbank, loaded), TLoadResult::Loaded);
        ASSERT_EQ(loaded.Anzahl, core->state.table.Anzahl);
        for (int i = 0; i < loaded.Anzahl; ++i) {
            const std::string p(loaded.Songs[i].Dateiname.Bytes());
            // Entries are compared by index, so the file must keep the table's order as well as
            // its paths.
            EXPECT_EQ(p, paths()[i]);
            EXPECT_TRUE(fs::is_regular_file(p)) << p;
        }
    }
};

TEST_F(RenameCommand, TwoFoldersShareCountersSummariesAndTheFailureList)
{
    add("A/Track01.mp3", "Morning", "Lake");
    add("A/untagged.mp3", "Only title", "");
    add("B/1.mp3", "Same", "One");
    add("B/2.mp3", "Same", "One");
    add("Other/x.mp3", "Away", "Far");
    core->state.erg.SetRowCount(2);
    // The grid row holds an old path, so the test can check that a rename updates the grid cell
    // too.
    core->state.erg.SetCells(6, 1, music + "A/Track01.mp3");
    // Only A and B are renamed; Other is the tree's directory but is not in the list, so x.mp3
    // keeps its name.
    fe.folderTreeAnswers.push_back(TFolderSelection{{music + "A", music + "B"}, music + "Other"});
    fe.confirmAnswers = {true};
    const std::string list = tmp / "failures.txt";
    fe.saveAnswers = {list};
    // untagged.mp3 has no artist, so it counts as without tags. B/2.mp3 would take the name
    // B/1.mp3 just got ("Same - One.mp3"), so it is the one error.
    run({"%t - %a", 0, 1});

    EXPECT_EQ(paths(), (std::vector<std::string>{music + "A/Morning - Lake.mp3", music + "A/untagged.mp3",
                                                 music + "B/Same - One.mp3", music + "B/2.mp3", music + "Other/x.mp3"}));
    // Each folder ends with a summary of running totals. The final summary has an error, so it is
    // a confirm offering to save the failure list instead of a plain message.
    EXPECT_EQ(fe.calls, (std::vector<std::string>{
                            "AskRename",
                            "SelectFoldersWithTree: " + music,
                            "ShowMessage(Information,910): 1 files renamed\n1 files without Tag informations\n0 files "
                            "gave Errors",
                            "Confirm(910,Yes): 2 files renamed\n0 files unchanged\n1 files without Tag informations\n1 "
                            "files gave Errors\nDo you wanna save the result to disk?",
                            "SaveDialog(txt,1)",
                        }));
    // The failure list holds one path per line, each ending in CRLF.
    EXPECT_EQ(ReadFileBytes(list), music + "B/2.mp3\r\n");
    EXPECT_EQ(fe.captions.front(), "0 Songs renamed, 0 without Tags, 0 with errrors");
    // The caption ends on the final counts, not on the last multiple of 100.
    EXPECT_EQ(fe.captions.back(), "2 Songs renamed, 1 without Tags, 1 with errrors");
    EXPECT_EQ(core->state.erg.Cells(6, 1), music + "A/Morning - Lake.mp3");
    EXPECT_TRUE(core->state.table.HasPath(music + "A/Morning - Lake.mp3"));
    EXPECT_FALSE(core->state.table.HasPath(music + "A/Track01.mp3"));
    expectDiskMatchesFiles();
}

TEST_F(RenameCommand, WriteBitsChangeOnlyOnFilesRenamedAndNeverThroughALink)
{
    // Files outside the chosen folder, each named by a link in it.
    const std::string kept = tmp.write("elsewhere/kept.mp3", "k"), moved = tmp.write("elsewhere/moved.mp3", "m");
    fs::create_directories(music + "A");
    fs::create_symlink(kept, music + "A/Kept - Lake.mp3"); // named after its tags already
    fs::create_symlink(moved, music + "A/link.mp3");
    core->state.table.Add(MakeSong({"Kept", "Lake", "", 200, music + "A/Kept - Lake.mp3"}));
    core->state.table.Add(MakeSong({"Moved", "Lake", "", 200, music + "A/link.mp3"}));
    add("A/Plain - Lake.mp3", "Plain", "Lake");
    add("A/old.mp3", "Renamed", "Lake");
    // All four start read-only. Only old.mp3, a plain file that gets renamed, ends at 0644; the
    // link targets and the file already named after its tags keep 0444.
    for (const std::string& f : {kept, moved, music + "A/Plain - Lake.mp3", music + "A/old.mp3"}) ::chmod(f.c_str(), 0444);
    fe.folderTreeAnswers.push_back(TFolderSelection{{music + "A"}, music});
    run({"%t - %a", 0, 1});

    EXPECT_EQ(fe.messages().back(), "2 files renamed\n0 files without Tag informations\n0 files gave Errors");
    EXPECT_TRUE(fs::is_symlink(music + "A/Moved - Lake.mp3")) << "the link itself is renamed";
    const struct {
        std::string path;
        unsigned mode;
    } expected[] = {{kept, 0444}, {moved, 0444}, {music + "A/Plain - Lake.mp3", 0444}, {music + "A/Renamed - Lake.mp3", 0644}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        struct stat st {};
        // stat follows links, so the kept and moved entries check the link targets, not the links.
        ASSERT_EQ(::stat(e.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, e.mode);
    }
}

TEST_F(RenameCommand, ScopeAndEndingChoices)
{
    struct Case {
        const char* name;
        TRenameChoice choice;
        std::optional<TFolderSelection> folders; // asked only for Selektion 1
        std::vector<std::string> expected;       // the file names afterwards
        std::string message;                     // "" when the run ends silently
        std::string base = "base";               // "" for an empty base folder
    };
    const std::string summary1 = "1 files renamed\n0 files without Tag informations\n0 files gave Errors";
    const std::vector<std::string> untouched = {"In/a.mp3", "In2/b.mp3"};
    const std::vector<Case> cases = {
        {"whole database takes the base folder", {"%t", 0, 0}, {}, {"In/A.mp3", "In2/B.mp3"}, "2 files renamed\n0 files without Tag informations\n0 files gave Errors"},
        {"an empty list takes the tree's folder", {"%t", 0, 1}, TFolderSelection{{}, "In"}, {"In/A.mp3", "In2/b.mp3"}, summary1},
        {"no mode selected", {"%t", -1, 1}, {}, untouched, "Please select a Mode for Rename the files"},
        {"folder dialog cancelled", {"%t", 0, 1}, std::nullopt, untouched, ""},
        {"no scope selected", {"%t", 0, -1}, {}, untouched, ""},
        {"an empty base folder takes every song", {"%t", 0, 0}, {}, {"In/A.mp3", "In2/B.mp3"}, "2 files renamed\n0 files without Tag informations\n0 files gave Errors", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh frontend, an empty table, no catalogue file and an empty
        // music folder, so no case sees another case's files.
        fe = FakeFrontend();
        core->state.table = TSongTable();
        core->state.table.Datenbank = settingsFolder() + "mp3.db";
        fs::remove(core->state.table.Datenbank);
        fs::remove_all(music);
        add("In/a.mp3", "A", "X");
        add("In2/b.mp3", "B", "X");
        core->state.Mp3basedir = c.base.empty() ? "" : music;
        // The folder tree is asked only for scope 1 with a valid mode, so an answer is queued only
        // then; nullopt acts as a cancelled dialog.
        if (c.choice.Selektion == 1 && c.choice.Modus >= 0) {
            std::optional<TFolderSelection> f = c.folders;
            // Tree directories are given relative to music in the cases and are made absolute
            // here.
            if (f && !f->Directory.empty()) f->Directory = music + f->Directory;
            fe.folderTreeAnswers.push_back(f);
        }
        run(c.choice);
        std::vector<std::string> names;
        for (const std::string& p : paths()) names.push_back(p.substr(music.size()));
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(fe.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        // The catalogue is saved only when the run ends with a message and a mode was chosen; the
        // "no mode selected" case shows a message but saves nothing.
        EXPECT_EQ(fs::exists(core->state.table.Datenbank), !c.message.empty() && c.choice.Modus >= 0);
    }
}

TEST_F(RenameCommand, CancelledDialogLeavesEverything)
{
    add("a.mp3", "A", "X");
    writeBytes(core->state.table.Datenbank, "old");
    // nullopt cancels the rename dialog, so no folder is asked for, no file is moved and the
    // catalogue keeps its old bytes.
    fe.renameAnswers.push_back(std::nullopt);
    core->Dispatch([&] { core->rename.ReplaceFilenamewithTagInformations1Click(); });
    EXPECT_EQ(fe.calls, std::vector<std::string>{"AskRename"});
    EXPECT_EQ(dbBytes(), "old");
    EXPECT_TRUE(fs::exists(music + "a.mp3"));
}

TEST_F(RenameCommand, FailedSaveIsShownAndTheRunGoesOn)
{
    add("A/a.mp3", "A", "X");
    add("B/b.mp3", "B", "X");
    // The catalogue's folder is a file: every save fails.
    writeBytes(tmp / "blocker", "");
    core->state.table.Datenbank = tmp / "blocker/mp3.db";
    fe.folderTreeAnswers.push_back(TFolderSelection{{music + "A", music + "B"}, ""});
    run({"%t", 0, 1});
    const std::string failed = core->state.table.Datenbank + ": Not a directory";
    // A save is tried after each folder, and its failure is reported before that folder's summary;
    // the second folder is still renamed.
    EXPECT_EQ(fe.messages(), (std::vector<std::string>{
                                 failed,
                                 "1 files renamed\n0 files without Tag informations\n0 files gave Errors",
                                 failed,
                                 "2 files renamed\n0 files without Tag informations\n0 files gave Errors",
                             }));
    EXPECT_EQ(paths(), (std::vector<std::string>{music + "A/A.mp3", music + "B/B.mp3"}));
}

TEST_F(RenameCommand, AnErrorInTheThirdMoveLeavesTheCatalogueFileTrue)
{
    for (const char* n : {"a", "b", "c", "d"}) add(std::string("F/") + n + ".mp3", std::string("T") + n, "X");
    writeBytes(core->state.table.Datenbank, "old");
    int moves = 0;
    core->rename.MoveHook = [&](const std::string& from, const std::string& to) {
        // The first two moves succeed (a to Ta, b to Tb), and the third throws. Its text becomes
        // the only message, and c and d keep their names.
        if (++moves == 3) throw std::runtime_error("disk gone");
        // Every other move goes through RenameNoReplace.
        return RenameNoReplace(from, to);
    };
    fe.folderTreeAnswers.push_back(TFolderSelection{{music + "F"}, ""});
    run({"%t", 0, 1});
    EXPECT_EQ(fe.messages(), std::vector<std::string>{"disk gone"});
    EXPECT_EQ(paths(), (std::vector<std::string>{music + "F/Ta.mp3", music + "F/Tb.mp3", music + "F/c.mp3",
                                                 music + "F/d.mp3"}));
    // The catalogue held "old" before the run; afterwards it must list the two moved paths and the
    // two unmoved ones, each naming an existing file.
    expectDiskMatchesFiles();
}

TEST_F(RenameCommand, RefusedWhileACatalogueCommandRuns)
{
    song("a.mp3");
    fe.folderAnswers = {music};
    // This callback dispatches the rename while NewDatabaseClick is still running.
    fe.onPendingEvents[1] = [&] { core->Dispatch([&] { core->rename.ReplaceFilenamewithTagInformations1Click(); }); };
    core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
    ASSERT_FALSE(fe.messages().empty());
    EXPECT_EQ(fe.messages().front(), kWait);
    // The rename is refused before its dialog, so AskRename never appears among the frontend's
    // calls.
    for (const auto& c : fe.calls) EXPECT_NE(c, "AskRename");
}

} // namespace
