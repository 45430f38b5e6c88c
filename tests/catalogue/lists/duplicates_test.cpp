/*
 * Tests two duplicate searches. FindDuplicateFiles reads tags for candidate paths that
 * DuplicateCandidates collected from folders. It reports each later file whose title, or title and
 * artist, matches an earlier one. CollectDuplicateTitleGroups groups the entries of a song table
 * or result grid by exact title. fakeReader serves tags from a map so matching rules can be
 * checked without files, and the folder test uses real mp3s through TReaders and
 * WriteDuplicateRows.
 */
#include "catalogue/lists/duplicates.h"

#include "catalogue/search/sort.h"
#include "catalogue/store/song_fields.h"
#include "support/mp3_builder.h"
#include "support/song_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace {

struct Tags {
    std::string Title;
    std::string Artist;
};

// Reads from a map of path to tags; a path missing from it cannot be read.
TReadSong fakeReader(const std::map<std::string, Tags>& files)
{
    // The map is copied into the reader. The record is reset first, so a failed read leaves no
    // earlier tags.
    return [files](const std::string& path, Datenrecord& rec) {
        rec = Datenrecord{};
        auto it = files.find(path);
        if (it == files.end()) return false;
        SetRecordText(rec.Titel, it->second.Title);
        SetRecordText(rec.Artist, it->second.Artist);
        return true;
    };
}

std::vector<std::string> pathsOf(const std::vector<TDuplicateFile>& found)
{
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.Path);
    return out;
}

TEST(DuplicateFiles, ModesCaseAndBlankTags)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Tags>> files;
        int mode;
        std::vector<std::string> expected;
    } cases[] = {
        {"pair seen together", {{"A", {"X", "P"}}, {"B", {"Y", "Q"}}, {"C", {"X", "Q"}}, {"D", {"X", "P"}}}, kDuplicateTitleAndArtist, {"D"}},
        {"title only", {{"A", {"X", "P"}}, {"B", {"Y", "Q"}}, {"C", {"X", "Q"}}, {"D", {"X", "P"}}}, kDuplicateOnlyTitle, {"C", "D"}},
        {"letter case", {{"1", {"X", "a"}}, {"2", {"x", "b"}}, {"3", {"X", "c"}}}, kDuplicateOnlyTitle, {"2", "3"}},
        {"accented letters fold", {{"1", {"Élan", "a"}}, {"2", {"élan", "A"}}}, kDuplicateTitleAndArtist, {"2"}},
        {"pair keys do not run together", {{"1", {"ab", "c"}}, {"2", {"a", "bc"}}}, kDuplicateTitleAndArtist, {}},
        {"blank title skipped", {{"1", {"  ", "a"}}, {"2", {"  ", "a"}}, {"3", {" \t", "a"}}}, kDuplicateOnlyTitle, {}},
        {"blank artist skipped", {{"1", {"X", ""}}, {"2", {"X", " "}}}, kDuplicateOnlyTitle, {}},
        // Untrimmed texts are compared: a blank at the end makes another title.
        {"untrimmed", {{"1", {"X", "a"}}, {"2", {"X ", "a"}}}, kDuplicateOnlyTitle, {}},
        {"unreadable skipped", {{"1", {"X", "a"}}, {"unreadable", {"X", "a"}}}, kDuplicateOnlyTitle, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, Tags> files;
        std::vector<std::string> paths;
        for (const auto& [p, t] : c.files) {
            paths.push_back(p);
            // The path unreadable is kept out of the map, so the reader fails for it.
            if (p != "unreadable") files[p] = t;
        }
        EXPECT_EQ(pathsOf(FindDuplicateFiles(paths, c.mode, fakeReader(files))), c.expected);
    }
}

TEST(DuplicateFiles, FolderSearchOverRealFiles)
{
    TempFolder tmp;
    auto song = [&](const std::string& rel, const std::string& title, const std::string& artist) {
        Mp3Builder().frames(MpegHeader{}, 3).id3v1(title, artist, "Album", "2001").writeTo(tmp / rel);
    };
    tmp.mkdir("F/sub");
    tmp.mkdir("G");
    song("F/a.mp3", "X", "P");
    song("F/b.mp3", "Y", "Q");
    song("F/sub/c.mp3", "X", "P");       // subfolders are not entered
    song("F/Y.MP3", "X", "P");           // the mask ignores letter case
    song("F/d.mp", "X", "P");            // another extension
    song("G/e.mp3", "y", "Q");           // the seen titles run on across folders
    tmp.write("F/trunc.mp3", "ID3\x03"); // a file cut inside its tag
    tmp.write("F/blank.mp3", "");
    tmp.mkdir("F/folder.mp3");
    ::mkfifo((tmp / "F/fifo.mp3").c_str(), 0600);
    // A missing folder and a trailing slash are both accepted. Only regular files ending .mp3 in
    // any case are listed, folder by folder, sorted without regard to case.
    const auto paths = DuplicateCandidates({tmp / "F", tmp / "G/", tmp / "missing"});
    EXPECT_EQ(paths, (std::vector<std::string>{tmp / "F/a.mp3", tmp / "F/b.mp3", tmp / "F/blank.mp3",
                                               tmp / "F/trunc.mp3", tmp / "F/Y.MP3", tmp / "G/e.mp3"}));
    TReaders readers;
    // Y.MP3 repeats a.mp3's title X, and e.mp3's title y matches b.mp3's Y across folders and
    // case. The blank and cut files give nothing to match.
    const auto found = FindDuplicateFiles(paths, kDuplicateOnlyTitle, readers);
    ASSERT_EQ(pathsOf(found), (std::vector<std::string>{tmp / "F/Y.MP3", tmp / "G/e.mp3"}));

    TResultGrid grid;
    WriteGridCaptions(grid, "Genre");
    grid.SetRowCount(9);
    grid.SetCells(0, 7, "old");
    // The result counts the caption row plus one row per found file, 1 + 2 = 3; the surplus old
    // rows are dropped.
    EXPECT_EQ(WriteDuplicateRows(grid, found), 3);
    EXPECT_EQ(grid.RowCount(), 3);
    const std::vector<std::string> row1 = {"X", "Album", "P", "2001", "00:00:00", "", tmp / "F/Y.MP3"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(grid.Cells(c, 1), row1[c]) << c;
    EXPECT_EQ(grid.Cells(0, 2), "y");
    EXPECT_EQ(grid.Cells(0, 0), "Title");

    // None found: the caption row alone.
    EXPECT_EQ(WriteDuplicateRows(grid, {}), 1);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(0, 0), "Title");
    // Growing the grid again shows an emptied row 1, not the earlier content.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cells(0, 1), "");
}

std::vector<std::vector<std::string>> groupPaths(const std::vector<TDuplicateTitleGroup>& groups)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& g : groups) {
        out.emplace_back();
        for (const auto& e : g) out.back().push_back(e.Path);
    }
    return out;
}

TEST(DuplicateTitleGroups, WholeCatalogueGroupsEqualTitles)
{
    TSongTable table;
    SetSongs(table, {
                        {"Song", "A", "", 1, "/0"},
                        {"song", "B", "", 1, "/1"}, // letter case differs: no group
                        {"Other", "C", "", 1, "/2"},
                        {"", "D", "", 1, "/3"}, // empty titles never group
                        {"Song", "E", "Alb", 1, "/4"},
                        {"", "F", "", 1, "/5"},
                        {"Other", "G", "", 1, "/6"},
                        {"Song", "H", "", 1, "/7"},
                        {"Lone", "I", "", 1, "/8"},
                    });
    const auto groups = CollectDuplicateTitleGroups(table);
    // Groups keep table order and are ordered by their first member. The count sums the members, 3
    // + 2 = 5.
    EXPECT_EQ(groupPaths(groups), (std::vector<std::vector<std::string>>{{"/0", "/4", "/7"}, {"/2", "/6"}}));
    EXPECT_EQ(groups[0][1].Title, "Song");
    EXPECT_EQ(groups[0][1].Artist, "E");
    EXPECT_EQ(groups[0][1].Album, "Alb");
    EXPECT_EQ(DuplicateTitleCount(groups), 5u);
    // The first four songs hold no repeated non-empty title.
    table.SetCount(4); // only songs in use count
    EXPECT_TRUE(CollectDuplicateTitleGroups(table).empty());
}

TEST(DuplicateTitleGroups, SoundexEqualTitleBetweenTwinsKeepsThemTogether)
{
    TSongTable table;
    // The trailing blank makes "Smith " a title of its own, so only the two exact "Smith" entries
    // group.
    SetSongs(table, {{"Smith", "A", "", 1, "/a"}, {"Smyth", "B", "", 1, "/b"}, {"Smith", "C", "", 1, "/c"}, {"Smith ", "D", "", 1, "/d"}});
    // The title sort sees one Soundex code and may leave "Smyth" between the twins.
    SortDatabase(table, 0);
    const auto groups = CollectDuplicateTitleGroups(table);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0].Title, "Smith");
    EXPECT_EQ(groups[0][1].Title, "Smith");
}

TEST(DuplicateTitleGroups, GridRowsGroupAnyEqualText)
{
    TResultGrid grid;
    WriteGridCaptions(grid, "Genre");
    const std::vector<std::vector<std::string>> rows = {
        {"B", "alb1", "art1", "", "", "", "/1"},
        {"", "", "", "", "", "", "/2"},
        {"B", "alb3", "art3", "", "", "", "/3"},
        {"b", "", "", "", "", "", "/4"},
        {"", "", "", "", "", "", "/5"},
        {"A", "", "", "", "", "", "/6"},
    };
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 7; ++c) grid.SetCells(c, static_cast<int>(r) + 1, rows[r][c]);
    const auto groups = CollectDuplicateTitleGroups(grid);
    // Unlike the table, the grid groups empty titles (/2 and /5); B and b stay apart.
    EXPECT_EQ(groupPaths(groups), (std::vector<std::vector<std::string>>{{"/1", "/3"}, {"/2", "/5"}}));
    EXPECT_EQ(groups[0][1].Album, "alb3");
    EXPECT_EQ(groups[0][1].Artist, "art3");
}

TEST(DuplicateTitleGroups, ManySongsGroupAsAPlainMapGroupsThem)
{
    // Titles from a small set (letter case, blanks and the empty title among them), so
    // that most keys repeat and the table's slots fill; checked against a plain map.
    const std::vector<std::string> titles = {"", "Song", "song", "Song ", "S", "Other", "A much longer title text"};
    TSongTable table;
    TResultGrid grid;
    WriteGridCaptions(grid, "Genre");
    std::vector<std::string> keys;
    // A fixed-seed linear congruential step makes the 30000 keys repeat from run to run. Picks 0
    // to 6 take the special titles, and the rest take one of 400 T-names.
    uint32_t seed = 3;
    for (int i = 0; i < 30000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int pick = static_cast<int>((seed >> 8) % 1000);
        keys.push_back(pick < 7 ? titles[static_cast<size_t>(pick)] : "T" + std::to_string(pick % 400));
        Datenrecord r{};
        r.Titel.SetBytes(keys.back());
        r.Dateiname.SetBytes("/" + std::to_string(i));
        table.Add(r);
    }
    grid.SetRowCount(static_cast<int>(keys.size()) + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        grid.SetCells(0, static_cast<int>(i) + 1, keys[i]);
        grid.SetCells(6, static_cast<int>(i) + 1, "/" + std::to_string(i));
    }
    auto expected = [&](bool skipEmpty) {
        std::map<std::string, std::vector<std::string>> members;
        std::vector<std::string> order;
        for (size_t i = 0; i < keys.size(); ++i) {
            // The table skips empty titles and the grid groups them, so the reference is built
            // both ways.
            if (skipEmpty && keys[i].empty()) continue;
            auto& m = members[keys[i]];
            if (m.empty()) order.push_back(keys[i]);
            m.push_back("/" + std::to_string(i));
        }
        std::vector<std::vector<std::string>> out;
        for (const auto& k : order)
            if (members[k].size() > 1) out.push_back(members[k]);
        return out;
    };
    EXPECT_EQ(groupPaths(CollectDuplicateTitleGroups(table)), expected(true));
    EXPECT_EQ(groupPaths(CollectDuplicateTitleGroups(grid)), expected(false));
}

} // namespace
