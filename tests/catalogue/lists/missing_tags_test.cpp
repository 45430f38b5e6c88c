/*
 * Checks which songs count as lacking a title, artist or album under each switch, and how
 * missing-tag lists are built from the catalogue table or from the result grid's rows. Each case
 * is run on a record and on a grid row filled from that record, so the two entry points must
 * agree. In folder mode the tests expect one line per folder. That line takes the texts of the
 * folder's first incomplete song and the number of its incomplete songs. Count holds the total
 * number of incomplete songs in either mode.
 */
#include "catalogue/lists/missing_tags.h"

#include "catalogue/search/search.h"
#include "support/song_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Plain copy of one list line, so that whole lists can be compared with ElementsAre; the defaulted
// == compares every field.
struct Line {
    std::string Path, Title, Album, Artist;
    int32_t Count;
    bool operator==(const Line&) const = default;
};

std::vector<Line> lines(const TMissingTagList& list)
{
    std::vector<Line> out;
    // Fields are copied in the order Path, Title, Album, Artist, Count, which is the order the
    // expected Line literals below use.
    for (const auto& l : list.Lines) out.push_back({l.Path, l.Title, l.Album, l.Artist, l.Count});
    return out;
}

// Lets gtest print a mismatching Line as pipe-separated fields.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << l.Path << "|" << l.Title << "|" << l.Album << "|" << l.Artist << "|" << l.Count;
}

// The switches are positional; the cases below show the first as the title check, the second as
// the artist check and the third as the album check.
constexpr TMissingTagSwitches kTitle{true, false, false};
constexpr TMissingTagSwitches kArtist{false, true, false};
constexpr TMissingTagSwitches kAlbum{false, false, true};
constexpr TMissingTagSwitches kAll{true, true, true};

TEST(MissingTags, WhichSongsAreIncomplete)
{
    // SongSpec reads title, artist, album, a number, then the path. The title check compares the
    // title with the path's file name, extension and letter case included. Before comparing,
    // double quotes become single quotes, control characters and surrounding blanks go, and the
    // name is cut to 50 bytes in code page 1252. With é as one byte there, 49 'e' plus "éé.mp3"
    // cuts to 49 'e' and one 'é'. A blank title counts as empty.
    struct Case {
        const char* name;
        SongSpec song;
        TMissingTagSwitches switches;
        bool missing;
    } cases[] = {
        {"no switch", {"", "", ""}, {}, false},
        {"title equals the file name", {"Track 01.mp3", "A", "B", 1, "/m/x/Track 01.mp3"}, kTitle, true},
        {"title without the extension", {"Track 01", "A", "B", 1, "/m/x/Track 01.mp3"}, kTitle, false},
        {"title compared with letter case", {"track 01.mp3", "A", "B", 1, "/m/x/Track 01.mp3"}, kTitle, false},
        {"empty title", {"", "A", "B", 1, "/m/x/a.mp3"}, kTitle, true},
        {"blank title", {" \t ", "A", "B", 1, "/m/x/a.mp3"}, kTitle, true},
        {"title switch ignores the artist", {"T", "", "", 1, "/m/x/a.mp3"}, kTitle, false},
        {"file name cleaned: quote and control", {"'a' b.mp3", "A", "B", 1, "/m/x/ \"a\"\tb.mp3 "}, kTitle, true},
        {"file name cut to 50", {std::string(50, 'n'), "A", "B", 1, "/m/x/" + std::string(60, 'n') + ".mp3"}, kTitle, true},
        {"non-ASCII file name", {"Café.mp3", "A", "B", 1, "/m/x/Café.mp3"}, kTitle, true},
        {"non-ASCII name cut in 1252 bytes", {std::string(49, 'e') + "é", "A", "B", 1, "/m/x/" + std::string(49, 'e') + "éé.mp3"}, kTitle, true},
        {"empty artist", {"T", "", "B", 1, "/m/x/a.mp3"}, kArtist, true},
        {"blank artist", {"T", "  ", "B", 1, "/m/x/a.mp3"}, kArtist, true},
        {"artist present", {"T", "A", "", 1, "/m/x/a.mp3"}, kArtist, false},
        {"empty album", {"T", "A", "", 1, "/m/x/a.mp3"}, kAlbum, true},
        {"all present", {"T", "A", "B", 1, "/m/x/a.mp3"}, kAll, false},
    };
    // Row 0 takes the captions and row 1 is reused for every case's song.
    TResultGrid grid;
    WriteGridCaptions(grid, "None");
    grid.SetRowCount(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record check is the first entry point; the grid row below is the second.
        const Datenrecord rec = MakeSong(c.song);
        EXPECT_EQ(IsTagMissing(rec, c.switches), c.missing);
        // The same song as a row of the result grid.
        grid.SetCells(0, 1, RecordText(rec.Titel));
        // Text columns are filled through RecordText, so the grid holds the record's text.
        grid.SetCells(1, 1, RecordText(rec.Album));
        grid.SetCells(2, 1, RecordText(rec.Artist));
        // Column 6 holds the path as the record's raw bytes.
        grid.SetCells(6, 1, rec.Dateiname.Bytes());
        EXPECT_EQ(IsTagMissing(grid, 1, c.switches), c.missing);
    }
}

// ResetResultGrid leaves "n/a" in every cell of row 1. Such a placeholder row is not a song, so
// even with every switch on it yields no line and a count of 0.
TEST(MissingTags, ThePlaceholderRowIsNoSong)
{
    TResultGrid grid;
    WriteGridCaptions(grid, "None");
    ResetResultGrid(grid);
    ASSERT_EQ(grid.Cells(0, 1), "n/a");
    EXPECT_FALSE(IsTagMissing(grid, 1, kAll));
    EXPECT_EQ(CollectMissingTagsOfSelection(grid, kAll, false).Count, 0);
    EXPECT_EQ(CollectMissingTagsOfSelection(grid, kAll, true).Lines.size(), 0u);
}

// Row 0 holds the captions, so song k goes to row k+1 and the row count is the number of songs
// plus one.
class MissingTagsList : public SongFixture {
protected:
    void rows(const std::vector<SongSpec>& songs)
    {
        grid.SetRowCount(static_cast<int>(songs.size()) + 1);
        for (size_t k = 0; k < songs.size(); ++k) {
            const int row = static_cast<int>(k) + 1;
            const Datenrecord r = MakeSong(songs[k]);
            grid.SetCells(0, row, songs[k].Title);
            grid.SetCells(1, row, songs[k].Album);
            grid.SetCells(2, row, songs[k].Artist);
            // The path cell comes from the built record, so it has the form a record stores.
            grid.SetCells(6, row, r.Dateiname.Bytes());
        }
    }
};

// In per-song mode each line is one song's path with a line Count of 0. With every switch off,
// nothing is missing.
TEST_F(MissingTagsList, OneLinePerSong)
{
    SetSongs(table, {{"One", "A", "X", 1, "/m/a/1.mp3"}, {"Two", "", "X", 1, "/m/a/2.mp3"}, {"Three", "C", "X", 1, "/m/a/3.mp3"}});
    TMissingTagList list = CollectMissingTagsOfCatalogue(table, kArtist, false);
    EXPECT_FALSE(list.FolderMode);
    EXPECT_EQ(list.Count, 1);
    EXPECT_THAT(lines(list), ElementsAre(Line{"/m/a/2.mp3", "Two", "X", "", 0}));

    list = CollectMissingTagsOfCatalogue(table, {}, false);
    EXPECT_EQ(list.Count, 0);
    EXPECT_TRUE(list.Lines.empty());
}

TEST_F(MissingTagsList, FolderLinesGatherEveryIncompleteSongOfTheFolder)
{
    // A's songs are split by B's, as a sort by title leaves them; the last folder is incomplete.
    SetSongs(table, {{"1", "R", "", 1, "/m/A/1.mp3"},
                     {"2", "R", "Al", 1, "/m/A/2.mp3"},
                     {"b1", "S", "", 1, "/m/B/b1.mp3"},
                     {"3", "R", "", 1, "/m/A/3.mp3"},
                     {"c1", "T", "Al", 1, "/m/C/c1.mp3"},
                     {"d1", "U", "", 1, "/m/D/d1.mp3"}});
    // A's incomplete songs 1 and 3 merge into one line with count 2, even though b1 lies between
    // them. C is complete and gets no line. Lines keep first-seen order A, B, D, and each Path is
    // the folder with a trailing slash. The list Count is 2 + 1 + 1 = 4 songs, not 3 lines.
    const TMissingTagList list = CollectMissingTagsOfCatalogue(table, kAlbum, true);
    EXPECT_TRUE(list.FolderMode);
    EXPECT_EQ(list.Count, 4);
    EXPECT_THAT(lines(list), ElementsAre(Line{"/m/A/", "1", "", "R", 2}, Line{"/m/B/", "b1", "", "S", 1},
                                         Line{"/m/D/", "d1", "", "U", 1}));
}

// Song 1 is complete, so the folder line carries song 2's title and artist, while Count is 2 for
// songs 2 and 3.
TEST_F(MissingTagsList, TheFolderLineTakesTheFirstIncompleteSongsTexts)
{
    SetSongs(table, {{"1", "R", "Al", 1, "/m/A/1.mp3"}, {"2", "Q", "", 1, "/m/A/2.mp3"}, {"3", "P", "", 1, "/m/A/3.mp3"}});
    EXPECT_THAT(lines(CollectMissingTagsOfCatalogue(table, kAlbum, true)), ElementsAre(Line{"/m/A/", "2", "", "Q", 2}));
}

// Rows are taken in grid order, not path order. In folder mode z joins the A line that x opened,
// so the result is A (2) then B (1), and Count stays 3.
TEST_F(MissingTagsList, SelectionRowsInDisplayOrder)
{
    rows({{"x", "", "Al", 1, "/m/A/x.mp3"},
          {"y", "", "Al", 1, "/m/B/y.mp3"},
          {"z", "", "Al", 1, "/m/A/z.mp3"},
          {"w", "W", "Al", 1, "/m/C/w.mp3"}});
    TMissingTagList list = CollectMissingTagsOfSelection(grid, kArtist, false);
    EXPECT_EQ(list.Count, 3);
    EXPECT_THAT(lines(list), ElementsAre(Line{"/m/A/x.mp3", "x", "Al", "", 0}, Line{"/m/B/y.mp3", "y", "Al", "", 0},
                                         Line{"/m/A/z.mp3", "z", "Al", "", 0}));
    list = CollectMissingTagsOfSelection(grid, kArtist, true);
    EXPECT_EQ(list.Count, 3);
    EXPECT_THAT(lines(list), ElementsAre(Line{"/m/A/", "x", "Al", "", 2}, Line{"/m/B/", "y", "Al", "", 1}));
}

// Non-ASCII tags and paths come back unchanged as UTF-8.
TEST_F(MissingTagsList, LinesCarryTheSongsTextsAsUtf8)
{
    SetSongs(table, {{"Grüße", "Motörhead", "", 1, "/m/Ä/g.mp3"}});
    EXPECT_THAT(lines(CollectMissingTagsOfCatalogue(table, kAlbum, false)),
                ElementsAre(Line{"/m/Ä/g.mp3", "Grüße", "", "Motörhead", 0}));
}

// The header names do not come from the caption cells: changing caption (1,0) leaves them as they
// were.
TEST(MissingTags, HeaderFromTheGridCaptions)
{
    TResultGrid grid;
    WriteGridCaptions(grid, "None");
    EXPECT_THAT(MissingTagsHeader(grid), ElementsAre("Filename", "Title", "Album", "Artist"));
    grid.SetCells(1, 0, "Changed");
    EXPECT_THAT(MissingTagsHeader(grid), ElementsAre("Filename", "Title", "Album", "Artist"));
}

} // namespace
