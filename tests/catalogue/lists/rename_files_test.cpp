/*
 * Checks renaming song files from their tags: pattern expansion, building a target name inside the
 * song's own folder, and RenameFolderSongs. RenameFolderSongs moves the files under a folder,
 * updates the records and the table's path index, and counts each outcome in a TRenameRun. The
 * fixture writes a real file with its own bytes for each record in a temporary folder. After runs
 * it checks that each record names an existing file and that the path table matches the records.
 * Collisions, unchanged names, missing tags, long paths, non-file entries, injected failures with
 * progress, grid path updates and long random runs are covered.
 */
#include "catalogue/lists/rename_files.h"

#include "catalogue/scan/file_to_record.h"
#include "catalogue/store/catalogue_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fake_frontend.h"
#include "support/song_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One song for a case: a file name and its tags; Album defaults to empty so cases can leave it
// out.
struct FileSong {
    std::string File; // name in the folder; "" for a record without a file
    std::string Title;
    std::string Artist;
    std::string Album = "";
};

// Sorted so that comparisons do not depend on directory iteration order.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class RenameTest : public ::testing::Test {
protected:
    TempFolder tmp;
    TSongTable table;
    // One run shared by a test, so its counters add up over several RenameFolderSongs calls.
    TRenameRun run;

    // A file with its own bytes for each song in tmp/rel, and its record.
    void add(const std::string& rel, const FileSong& s)
    {
        // Writing "bytes of <name>" makes each file's content unique, so a lost or swapped file
        // shows up.
        const std::string path = tmp / (rel + s.File);
        tmp.write(rel + s.File, "bytes of " + s.File);
        table.Add(MakeSong({s.Title, s.Artist, s.Album, 200, path}));
        EXPECT_TRUE(table.HasPath(path)); // the path table is built from here on and kept by the renames
    }

    // Read afresh on each call, because renames rewrite the record's path.
    std::string path(int i) const { return std::string(table.Songs[i].Dateiname.Bytes()); }

    // Every record names an existing file, and the path table holds exactly the records' paths.
    void expectRecordsFollowFiles() const
    {
        for (int i = 0; i < table.Anzahl; ++i) EXPECT_TRUE(fs::is_regular_file(path(i))) << path(i);
        expectPathTableIsTheRecords(table);
    }

    // CheckConsistency returns "" when the table's index and records agree; static so it can check
    // any table.
    static void expectPathTableIsTheRecords(const TSongTable& t)
    {
        for (int i = 0; i < t.Anzahl; ++i) EXPECT_TRUE(t.HasPath(t.Songs[i].Dateiname.Bytes()));
        EXPECT_EQ(t.CheckConsistency(), "");
    }
};

// %t, %a, %r, %n and %d take title, artist, album, track and year (the record is "50%a", Lake,
// Blue, year 1999). Expansion is one pass, so the "%a" inside the title stays literal. A % not
// followed by one of these lower-case letters stays as written, so "%%t" keeps the first % and
// expands the second.
TEST(RenamePattern, PlaceholdersInOnePass)
{
    Datenrecord r = MakeSong({"50%a", "Lake", "Blue", 200, "/m/x.mp3", "1999"});
    SetRecordText(r.Track, "3/12");
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%t - %a", "50%a - Lake"},
        {"%a - %t", "Lake - 50%a"},
        {"%n. %t (%r, %d)", "3/12. 50%a (Blue, 1999)"},
        {"%%t", "%50%a"},
        {"100% %x %", "100% %x %"},
        {"%T%A", "%T%A"},
        {"fixed", "fixed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(ExpandRenamePattern(c.pattern, r), c.expected);
    }
    SetRecordText(r.Titel, "Café");
    EXPECT_EQ(ExpandRenamePattern("%t", r), "Café"); // UTF-8 out of the record's code page
}

// The folder and the extension come from the old path; "/m/a.b/c" has no extension because the dot
// is in a folder name. Forbidden and control characters are removed, trailing blanks and leading
// dots and blanks are stripped ("...Hidden" becomes "Hidden"). If nothing is left, the result is
// "", which means no target.
TEST(RenamePattern, TargetKeepsFolderAndExtension)
{
    struct Case {
        const char* path;
        const char* name;
        const char* expected;
    } cases[] = {
        {"/m/Songs/Track01.mp3", "Morning - Lake", "/m/Songs/Morning - Lake.mp3"},
        {"/m/Songs/a.MP3", "Wh?at/Now", "/m/Songs/WhatNow.MP3"},
        {"/m/Songs/noext", "x", "/m/Songs/x"},
        {"/m/a.b/c", "x", "/m/a.b/x"},
        {"/m/Songs/a.mp3", "...Hidden", "/m/Songs/Hidden.mp3"},
        {"/m/Songs/a.mp3", ". . x", "/m/Songs/x.mp3"},
        {"/m/Songs/a.mp3", "a\tb ", "/m/Songs/ab.mp3"},
        {"/m/Songs/a.mp3", "?*//", ""},
        {"/m/Songs/a.mp3", "...", ""},
        {"/m/Songs/a.mp3", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.name);
        EXPECT_EQ(RenameTarget(c.path, c.name), c.expected);
    }
}

// "failed" holds indices of songs whose pre-run paths must appear in Failures. A taken target is
// an error, not an overwrite: in "no placeholders" the first song gets same.mp3 and the other two
// fail. An empty title or artist counts as without tags, even when the pattern does not use it. A
// case-only change counts as renamed; an identical name counts as unchanged.
TEST_F(RenameTest, FolderCases)
{
    struct Case {
        const char* name;
        std::vector<FileSong> songs;
        const char* pattern;
        std::vector<std::string> filesAfter;
        int renamed, unchanged, withoutTags, errors;
        std::vector<int> failed; // songs listed as failures, in order
    } cases[] = {
        {"tags to name", {{"Track01.mp3", "Morning", "Lake"}}, "%t - %a", {"Morning - Lake.mp3"}, 1, 0, 0, 0},
        {"forbidden characters", {{"1.mp3", "Wh?at/Now", "A*B"}}, "%t - %a", {"WhatNow - AB.mp3"}, 1, 0, 0, 0},
        {"collision is listed",
         {{"1.mp3", "X", "Y"}, {"2.mp3", "X", "Y"}},
         "%t - %a",
         {"2.mp3", "X - Y.mp3"},
         1,
         0,
         0,
         1,
         {1}},
        {"case only", {{"morning - lake.mp3", "Morning", "Lake"}}, "%t - %a", {"Morning - Lake.mp3"}, 1, 0, 0, 0},
        {"already named", {{"Morning - Lake.mp3", "Morning", "Lake"}}, "%t - %a", {"Morning - Lake.mp3"}, 0, 1, 0, 0},
        {"empty artist, pattern without it", {{"1.mp3", "T", "", "Album"}}, "%r", {"1.mp3"}, 0, 0, 1, 0},
        {"empty title", {{"1.mp3", "", "A"}}, "%a", {"1.mp3"}, 0, 0, 1, 0},
        {"no placeholders",
         {{"1.mp3", "A", "B"}, {"2.mp3", "C", "D"}, {"3.mp3", "E", "F"}},
         "same",
         {"2.mp3", "3.mp3", "same.mp3"},
         1,
         0,
         0,
         2,
         {1, 2}},
        {"leading dots dropped", {{"1.mp3", "..hidden", "A"}}, "%t", {"hidden.mp3"}, 1, 0, 0, 0},
        {"empty name is not moved", {{"1.mp3", "???", "A"}}, "%t", {"1.mp3"}, 0, 0, 0, 1, {0}},
        {"placeholder inside a title", {{"1.mp3", "50%a", "Cent"}}, "%t - %a", {"50%a - Cent.mp3"}, 1, 0, 0, 0},
        {"record without file", {{"", "X", "Y"}}, "%t", {}, 0, 0, 0, 1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        // Each case starts with a fresh table and run in its own temporary folder.
        table = {};
        run = {};
        int n = 0;
        for (const auto& s : c.songs) {
            // A record without a file still gets a path of its own.
            const std::string file = s.File.empty() ? "missing" + std::to_string(n) + ".mp3" : s.File;
            const std::string p = t / ("Songs/" + file);
            if (!s.File.empty()) t.write("Songs/" + file, "bytes " + std::to_string(n));
            else t.mkdir("Songs");
            table.Add(MakeSong({s.Title, s.Artist, s.Album, 200, p}));
            EXPECT_TRUE(table.HasPath(p));
            ++n;
        }
        // The paths are captured before the run, because moved records are rewritten.
        const std::vector<std::string> before = [&] {
            std::vector<std::string> v;
            for (int i = 0; i < n; ++i) v.push_back(path(i));
            return v;
        }();
        RenameFolderSongs(table, t / "Songs", c.pattern, run);
        EXPECT_EQ(namesIn(t / "Songs"), c.filesAfter);
        EXPECT_EQ(run.Renamed, c.renamed);
        EXPECT_EQ(run.Unchanged, c.unchanged);
        EXPECT_EQ(run.WithoutTags, c.withoutTags);
        EXPECT_EQ(run.Errors, c.errors);
        std::vector<std::string> failed;
        for (int i : c.failed) failed.push_back(before[i]);
        EXPECT_EQ(run.Failures, failed);
        // Each rename must record exactly one move from the old path to the new one.
        EXPECT_EQ(run.Moves.size(), static_cast<size_t>(c.renamed));
        for (int i = 0; i < n; ++i) {
            // A song counts as moved when some Move starts at its old path.
            const bool moved = std::any_of(run.Moves.begin(), run.Moves.end(), [&](auto& m) { return m.first == before[i]; });
            // A song that did not move keeps its record; a moved one names its new file.
            if (!moved) {
                EXPECT_EQ(path(i), before[i]);
            } else {
                EXPECT_TRUE(fs::is_regular_file(path(i)));
            }
            // File bytes travel with the name.
            if (!c.songs[i].File.empty()) {
                // Checking the bytes proves that each record follows its own file and not a
                // swapped one.
                EXPECT_EQ(ReadFileBytes(path(i)), "bytes " + std::to_string(i));
            }
        }
        expectPathTableIsTheRecords(table);
        // After a move, the old path may stay in the path table only if some record still names
        // it.
        for (const auto& move : run.Moves)
            EXPECT_EQ(table.HasPath(move.first), std::find(before.begin(), before.end(), move.first) != before.end() &&
                                                     std::any_of(table.Songs.begin(), table.Songs.end(), [&](const Datenrecord& r) {
                                                         return r.Dateiname.Bytes() == move.first;
                                                     }));
    }
}

// Both files are made read-only. The one whose name already fits stays 0444; the renamed one is
// expected to end at 0644.
TEST_F(RenameTest, OnlyARenamedFileGetsItsWriteBitBack)
{
    add("Songs/", {"Morning - Lake.mp3", "Morning", "Lake"});
    add("Songs/", {"b.mp3", "Other", "Lake"});
    ::chmod(path(0).c_str(), 0444);
    ::chmod(path(1).c_str(), 0444);
    RenameFolderSongs(table, tmp / "Songs", "%t - %a", run);
    EXPECT_EQ(run.Unchanged, 1);
    EXPECT_EQ(run.Renamed, 1);
    struct stat st {};
    ASSERT_EQ(::stat(path(0).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_EQ(::stat(path(1).c_str(), &st), 0);
    EXPECT_EQ(path(1), tmp / "Songs/Other - Lake.mp3");
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Folders match on whole path components: Music covers Music/sub but not Music2.
TEST_F(RenameTest, FolderOnComponentBoundariesWithSubfolders)
{
    add("m/Music/", {"1.mp3", "A", "B"});
    add("m/Music/sub/", {"2.mp3", "C", "D"});
    add("m/Music2/", {"3.mp3", "E", "F"});
    RenameFolderSongs(table, tmp / "m/Music", "%t", run);
    EXPECT_EQ(path(0), tmp / "m/Music/A.mp3");
    EXPECT_EQ(path(1), tmp / "m/Music/sub/C.mp3");
    EXPECT_EQ(path(2), tmp / "m/Music2/3.mp3");
    EXPECT_EQ(run.Renamed, 2);
    // Counters run on across folders.
    RenameFolderSongs(table, tmp / "m/Music2/", "%t", run);
    EXPECT_EQ(run.Renamed, 3);
    // An empty folder takes every song.
    RenameFolderSongs(table, "", "%a", run);
    EXPECT_EQ(run.Renamed, 6);
    expectRecordsFollowFiles();
}

TEST_F(RenameTest, PathLongerThanARecordHoldsIsAnErrorBeforeTheMove)
{
    // Folder and extension take a fixed share; the title fills the rest to 255 or 256 bytes.
    std::string deep = "Songs/";
    while ((tmp / deep).size() < 150) deep += "dddddddddddddddddddd/";
    add(deep, {"a.mp3", "", "Artist"});
    add(deep, {"b.mp3", "", "Artist"});
    // The 4 counts the bytes of ".mp3"; the folder is at least 150 bytes, so the name part stays
    // within the three 50-character fields.
    const size_t fixed = (tmp / deep).size() + 4; // ".mp3"
    // A title field holds 50 characters: spread the name over title, album and artist.
    auto fill = [&](int i, size_t total) {
        const std::string name(total - fixed, 'n');
        auto slice = [&](size_t at) { return at < name.size() ? name.substr(at, 50) : std::string(); };
        EditSong(table, i, [&](Datenrecord& r) {
            SetRecordText(r.Titel, slice(0));
            SetRecordText(r.Album, slice(50));
            SetRecordText(r.Track, slice(100));
        });
        return name.size();
    };
    ASSERT_LE(fill(0, 255), 150u);
    ASSERT_LE(fill(1, 256), 150u);
    RenameFolderSongs(table, tmp / "Songs", "%t%r%n", run);
    // The 255-byte target moves. The 256-byte one is counted as an error before any move, and its
    // file and record stay.
    EXPECT_EQ(path(0).size(), 255u);
    EXPECT_TRUE(fs::is_regular_file(path(0)));
    EXPECT_EQ(run.Renamed, 1);
    EXPECT_EQ(run.Errors, 1);
    EXPECT_EQ(path(1), tmp / (deep + "b.mp3"));
    EXPECT_TRUE(fs::is_regular_file(path(1)));
    // MoveSongFile itself reports filename_too_long for an over-long target.
    EXPECT_EQ(MoveSongFile(path(1), path(1) + std::string(256, 'x')), std::errc::filename_too_long);
}

// A folder named like a song and a dangling link both fail. A link to a file is renamed as a link
// while its target stays put. The folder is made 0555 so that any change to it by the run would
// show.
TEST_F(RenameTest, OnlyFilesAndLinksToFilesMove)
{
    add("Songs/", {"file.mp3", "F", "A"});
    tmp.mkdir("Songs/folder.mp3");
    tmp.write("Songs/folder.mp3/inside", "x");
    ::chmod((tmp / "Songs/folder.mp3").c_str(), 0555);
    tmp.write("elsewhere/target.mp3", "target bytes");
    ASSERT_EQ(::symlink((tmp / "elsewhere/target.mp3").c_str(), (tmp / "Songs/link.mp3").c_str()), 0);
    ASSERT_EQ(::symlink((tmp / "nowhere.mp3").c_str(), (tmp / "Songs/dangling.mp3").c_str()), 0);
    for (const std::string f : {"folder", "link", "dangling"}) {
        const std::string p = tmp / ("Songs/" + f + ".mp3");
        table.Add(MakeSong({"T " + f, "A", "", 200, p}));
    }
    RenameFolderSongs(table, tmp / "Songs", "%t", run);
    EXPECT_EQ(run.Renamed, 2);
    EXPECT_EQ(run.Errors, 2);
    EXPECT_EQ(run.Failures, (std::vector<std::string>{tmp / "Songs/folder.mp3", tmp / "Songs/dangling.mp3"}));
    // The folder stands as it was, write protection included.
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "Songs/folder.mp3").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0555u);
    // The link itself took the new name and still names its file, which stayed.
    EXPECT_TRUE(fs::is_symlink(tmp / "Songs/T link.mp3"));
    EXPECT_EQ(fs::read_symlink(tmp / "Songs/T link.mp3"), tmp / "elsewhere/target.mp3");
    EXPECT_EQ(ReadFileBytes(tmp / "elsewhere/target.mp3"), "target bytes");
    // Records were added in order file, folder, link, dangling, so record 2 is the link.
    EXPECT_EQ(path(2), tmp / "Songs/T link.mp3");
    EXPECT_EQ(MoveSongFile(tmp / "Songs/folder.mp3", tmp / "Songs/x.mp3"), std::errc::is_a_directory);
}

// The hook fails the third move with io_error and otherwise moves without replacing. Songs are
// taken in table order, so f2 fails, keeps its record and is the only failure. Progress sees
// Renamed + Errors at 0, 100 and 200: once before the first song and after each hundred.
TEST_F(RenameTest, InjectedMoveFailureChangesNothingAndProgressEveryHundred)
{
    for (int i = 0; i < 250; ++i) add("Songs/", {"f" + std::to_string(i) + ".mp3", "T" + std::to_string(i), "A"});
    std::vector<int32_t> progressAt;
    int moves = 0;
    TRenameHooks hooks;
    hooks.Progress = [&](const TRenameRun& r) { progressAt.push_back(r.Renamed + r.Errors); };
    hooks.Move = [&](const std::string& from, const std::string& to) {
        if (++moves == 3) return std::make_error_code(std::errc::io_error);
        return RenameNoReplace(from, to);
    };
    RenameFolderSongs(table, tmp / "Songs", "%t", run, hooks);
    EXPECT_EQ(progressAt, (std::vector<int32_t>{0, 100, 200}));
    EXPECT_EQ(run.Renamed, 249);
    EXPECT_EQ(run.Failures, std::vector<std::string>{tmp / "Songs/f2.mp3"});
    EXPECT_EQ(path(2), tmp / "Songs/f2.mp3");
    expectRecordsFollowFiles();
}

TEST(RenameGrid, MovedPathsFollowInTheGrid)
{
    TResultGrid grid;
    grid.SetRowCount(5);
    const char* cells[] = {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/c.mp3"};
    for (int r = 1; r <= 4; ++r) grid.SetCells(6, r, cells[r - 1]);
    grid.SetCells(0, 1, "/m/a.mp3");
    // The pairs apply in list order, each to the result of the earlier ones. "/m/a.mp3" goes to A
    // and then to AA, while c becomes a with no later pair to move it. Only column 6 changes.
    ReplaceGridPaths(grid, {{"/m/a.mp3", "/m/A.mp3"}, {"/m/A.mp3", "/m/AA.mp3"}, {"/m/c.mp3", "/m/a.mp3"}});
    EXPECT_EQ(grid.Cells(6, 1), "/m/AA.mp3");
    EXPECT_EQ(grid.Cells(6, 2), "/m/b.mp3");
    EXPECT_EQ(grid.Cells(6, 3), "/m/AA.mp3");
    EXPECT_EQ(grid.Cells(6, 4), "/m/a.mp3");
    EXPECT_EQ(grid.Cells(0, 1), "/m/a.mp3"); // only the path column
}

// Random tags, names and patterns over a tree: no file is ever lost or overwritten,
// and the catalogue keeps naming every file in its own folder.
TEST_F(RenameTest, RandomRunsLoseNoFileAndKeepTheCatalogueTrue)
{
    // The pieces include separators, dots, %, control characters, reserved characters and
    // non-ASCII text, so names often clean to nothing or collide. The fixed seed makes every run
    // the same.
    const std::vector<std::string> pieces = {"/", "..", ".", "%t", "%a", "%", "?", "\x01", "\x1f", "\t", " ",
                                             "é", "€", "日本", "a", "B", "x", "Mix", "\\", ":", "*", "\""};
    const std::vector<std::string> patterns = {"%t - %a", "%a - %t", "%t", "%r", "%n %t", "x", "%d", ".%t", "%t/%a"};
    const std::vector<std::string> folders = {"A/", "A/sub/", "A2/", "B/"};
    std::mt19937 rng(19);
    auto pick = [&](const auto& v) { return v[rng() % v.size()]; };
    auto text = [&] {
        std::string s;
        for (int k = static_cast<int>(rng() % 5); k > 0; --k) s += pick(pieces);
        return s;
    };
    // Every file's content is unique, so an equal sorted list of contents means no file was lost,
    // duplicated or overwritten.
    auto treeContents = [&] {
        std::vector<std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(tmp / "Music"))
            if (e.is_regular_file()) all.push_back(ReadFileBytes(e.path().string()));
        std::sort(all.begin(), all.end());
        return all;
    };
    for (int i = 0; i < 60; ++i) {
        const std::string folder = "Music/" + pick(folders);
        // Every seventh file, i divisible by 7, gets an upper-case extension.
        add(folder, {"f" + std::to_string(i) + (i % 7 ? ".mp3" : ".MP3"), text(), text(), text()});
    }
    const auto contents = treeContents();
    std::vector<std::string> homes;
    // Each song's folder at the start; a rename must never move a song into another folder.
    for (int i = 0; i < table.Anzahl; ++i) homes.push_back(ExtractFilePath(path(i)));
    TReaders readers;
    FakeFrontend fe;
    int32_t renamed = 0, errors = 0;
    // Each round retags every song, then renames in one random folder and then over the whole tree
    // with random patterns.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < table.Anzahl; ++i) {
            EditSong(table, i, [&](Datenrecord& r) {
                SetRecordText(r.Titel, text());
                SetRecordText(r.Artist, text());
                SetRecordText(r.Album, text());
            });
        }
        TRenameRun r;
        RenameFolderSongs(table, tmp / ("Music/" + pick(folders)), pick(patterns), r);
        RenameFolderSongs(table, tmp / "Music", pick(patterns), r);
        renamed += r.Renamed;
        errors += r.Errors;
        EXPECT_EQ(treeContents(), contents);
        expectRecordsFollowFiles();
        for (int i = 0; i < table.Anzahl; ++i) EXPECT_EQ(ExtractFilePath(path(i)), homes[i]);
        // What is saved is what is in memory.
        ASSERT_TRUE(SaveDatabase(tmp / "mp3.db", table.Anzahl, table));
        TSongTable loaded;
        ASSERT_EQ(LoadDatabase(tmp / "mp3.db", loaded), TLoadResult::Loaded);
        ASSERT_EQ(loaded.Anzahl, table.Anzahl);
        EXPECT_EQ(0, std::memcmp(loaded.Songs.data(), table.Songs.data(), sizeof(Datenrecord) * table.Anzahl));
        // An append finds nothing new.
        TAddFileContext ctx{table, readers, &fe};
        ctx.Appendmode = true;
        const int32_t before = table.Anzahl;
        ScanFiles(tmp / "Music", "*.mp3", AddFileCallback(ctx));
        EXPECT_EQ(table.Anzahl, before);
    }
    // The runs did move files, and met collisions and empty names on the way.
    EXPECT_GT(renamed, 100);
    // Guards against a run that skips every song and still passes the checks above.
    EXPECT_GT(errors, 10);
}

} // namespace
