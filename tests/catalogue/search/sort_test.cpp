/*
 * Checks QuickSortSongs against literalQuickSort, a reference kept in this file, in every mode and
 * in each available locale. The check covers the exact permutation, including where equal keys
 * land, and the records byte for byte. The reference orders by collated Soundex codes for title,
 * artist and genre, by raw bytes for album, year and path, and numerically by duration. Further
 * tests cover hand-traced orders, the menu sort's message, the stored sort mode in an ini file,
 * lookup by file name in a path-sorted table, and sorting one column of the result grid.
 */
#include "catalogue/search/sort.h"

#include "catalogue/search/soundex.h"
#include "catalogue/store/ini_file.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <random>
#include <sstream>

using ::testing::ElementsAre;

namespace {

// The sort as first written: one record comparison per step, Soundex codes built
// anew for every comparison, whole records swapped through a copy.
bool literalLess(const Datenrecord& a, const Datenrecord& b, int mode, const TCollation& collation)
{
    // Codes of length 250 are built from the field converted to UTF-8 and then compared by the
    // collation.
    auto soundex = [](const auto& f) { return Soundex(AnsiToUtf8(f.Bytes()), 250); };
    // std::string's < compares bytes as unsigned char, so high Windows-1252 bytes sort after
    // ASCII.
    auto bytes = [](const auto& f) { return std::string(f.Bytes()); };
    switch (mode) {
    case 0: return collation.Compare(soundex(a.Titel), soundex(b.Titel)) < 0;
    case 1: return bytes(a.Album) < bytes(b.Album);
    case 2: return collation.Compare(soundex(a.Artist), soundex(b.Artist)) < 0;
    case 3: return bytes(a.Jahr) < bytes(b.Jahr);
    case 4: return a.Laenge < b.Laenge;
    case 5:
    // Modes 5 and 6 both order by path bytes.
    case 6: return bytes(a.Dateiname) < bytes(b.Dateiname);
    case 7: return collation.Compare(soundex(a.Genre), soundex(b.Genre)) < 0;
    // Any other mode never finds one record smaller than another, so partitioning only swaps.
    default: return false;
    }
}

// Partitions around the middle record and recurses into both halves. The sort is not stable, so
// records with equal keys may be reordered.
void literalQuickSort(std::vector<Datenrecord>& s, int lo, int hi, int mode, const TCollation& collation)
{
    int i = lo, j = hi;
    // The pivot is copied, because swaps can move the record at the middle index.
    const Datenrecord pivot = s[(lo + hi) / 2];
    do {
        while (literalLess(s[i], pivot, mode, collation)) ++i;
        while (literalLess(pivot, s[j], mode, collation)) --j;
        // When i == j a record swaps with itself, but both indices still move, which ends the
        // loop.
        if (i <= j) {
            Datenrecord t = s[i];
            s[i] = s[j];
            s[j] = t;
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) literalQuickSort(s, lo, j, mode, collation);
    if (i < hi) literalQuickSort(s, i, hi, mode, collation);
}

// Each record carries its original place in Dateilaenge.
template <class Songs>
std::vector<int64_t> order(const Songs& songs, int n)
{
    std::vector<int64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(songs[i].Dateilaenge);
    return out;
}

// Few distinct values, so that classes of equal keys are large; first characters
// that a linguistic collation treats alike (É and E, blanks, digits).
std::vector<Datenrecord> randomTable(std::mt19937& rng, int n)
{
    static const std::vector<std::string> words = {
        "Robert", "Rupert", "Roberta", "Tim", "Tina", "", "abc", "ABC", "Abc", "Été", "été", "Ete", "1999",
        "0815", " x", "(live)", "-b", "b", "B", "Zebra", "zebra", "ÿ", "Œuvre", "Straße", "Strasse",
        "Ölfass", "Olfass", "É", "E", "7", "Waterloo"};
    // Draws from the first bound words; a bound of 100 exceeds the list and allows every word.
    auto pick = [&](int bound) -> const std::string& { return words[rng() % std::min<size_t>(bound, words.size())]; };
    std::vector<Datenrecord> t;
    for (int i = 0; i < n; ++i) {
        Datenrecord r{};
        SetRecordText(r.Titel, pick(100));
        SetRecordText(r.Artist, pick(8));
        SetRecordText(r.Album, pick(6));
        SetRecordText(r.Jahr, std::to_string(1990 + rng() % 4));
        SetRecordText(r.Genre, pick(100));
        // Paths come from the first five words only, so many records share one.
        r.Dateiname.SetBytes("/m/" + pick(5) + ".mp3");
        // Durations range over -1..3, a negative one included.
        r.Laenge = static_cast<int32_t>(rng() % 5) - 1;
        if (rng() % 40 == 0) r.Titel.SetBytes(std::string("\0ab", 3)); // a code that begins with NUL
        // Records each record's starting index for order().
        r.Dateilaenge = i;
        t.push_back(r);
    }
    return t;
}

TEST(CatalogueSort, SameOrderAsTheLiteralQuicksortInEveryModeAndLocale)
{
    int locales = 0;
    // Locales missing on the machine are skipped, but at least one must be valid.
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
        const TCollation collation(locale);
        if (!collation.Valid()) continue;
        ++locales;
        std::mt19937 rng(42);
        // Mode 8 is outside the reference's cases and tests the path where nothing is ordered.
        for (int mode = 0; mode <= 8; ++mode)
            for (int round = 0; round < 6; ++round) {
                SCOPED_TRACE(std::string(locale) + " mode " + std::to_string(mode) + " round " + std::to_string(round));
                const int n = 1 + static_cast<int>(rng() % 400);
                TSongTable table;
                std::vector<Datenrecord> expected = randomTable(rng, n);
                for (const Datenrecord& r : expected) table.Add(r);
                table.HasPath(""); // builds the path table, which the sort must renumber
                // The reference is skipped for a single record, while QuickSortSongs still gets hi
                // 0.
                if (n > 1) literalQuickSort(expected, 0, n - 1, mode, collation);
                QuickSortSongs(table, 0, n - 1, mode, collation);
                ASSERT_EQ(order(table.Songs, n), order(expected, n));
                // Whole records must match byte for byte, not only their order.
                EXPECT_EQ(0, std::memcmp(table.Songs.data(), expected.data(), n * sizeof(Datenrecord)));
                // An empty string means the table, its renumbered path table included, is
                // consistent.
                EXPECT_EQ(table.CheckConsistency(), "");
            }
    }
    EXPECT_GE(locales, 1);
}

// Sorts a small table under the C.UTF-8 collation and returns the titles in their new order.
std::vector<std::string> sortedTitles(std::vector<SongSpec> songs, int mode)
{
    TSongTable t;
    SetSongs(t, songs);
    QuickSortSongs(t, 0, t.Anzahl - 1, mode, TCollation("C.UTF-8"));
    std::vector<std::string> out;
    for (int i = 0; i < t.Anzahl; ++i) out.push_back(RecordText(t.Songs[i].Titel));
    return out;
}

TEST(CatalogueSort, HandWorkedOrders)
{
    // Durations 3 1 2 1 3: the pivot C, one swap A<->D, then the halves.
    EXPECT_THAT(sortedTitles({{"A", "", "", 3}, {"B", "", "", 1}, {"C", "", "", 2}, {"D", "", "", 1}, {"E", "", "", 3}}, 4),
                ElementsAre("B", "D", "C", "E", "A"));
    // Robert and Rupert share a code: byte-equal titles end up apart.
    EXPECT_THAT(sortedTitles({{"Robert"}, {"Rupert"}, {"Robert", "2"}}, 0), ElementsAre("Robert", "Rupert", "Robert"));
    // Byte order: empty first, upper case before lower case.
    std::vector<SongSpec> albums = {{"1", "", "b"}, {"2", "", "B"}, {"3", "", "a"}, {"4", "", "Z"}, {"5", "", ""}};
    EXPECT_THAT(sortedTitles(albums, 1), ElementsAre("5", "2", "4", "3", "1"));
    EXPECT_THAT(sortedTitles({{"long", "", "", 600}, {"short", "", "", 59}}, 4), ElementsAre("short", "long"));
    // A mode outside 0..7 never finds one record before another; the swaps still run.
    EXPECT_THAT(sortedTitles({{"A"}, {"B"}, {"C"}}, 9), ElementsAre("C", "B", "A"));
}

class SortCommandTest : public CoreFixture {};

TEST_F(SortCommandTest, MessageOnlyForTheMenuSort)
{
    context().DecimalSeparator = ',';
    // The menu sort reports its time using the context's comma separator and one decimal digit.
    core->sort.ByTitle1Click();
    ASSERT_EQ(fe.messages().size(), 1u);
    EXPECT_THAT(fe.messages()[0], ::testing::MatchesRegex("Datebase was sorted in [0-9]+,[0-9] s"));
    { // a command's silent sort and its restore
        // Sorts by mode 2 for the block's lifetime; neither the sort nor the restore adds a
        // message.
        TWalkSort sorted(core->state.table, 2, core->state.StoredSortMode, fe);
    }
    EXPECT_EQ(fe.messages().size(), 1u);
}

TEST(CatalogueSort, StoredModeIsWrittenAndReadAsOneSection)
{
    TempFolder tmp;
    const std::string ini = tmp / "tunaris.ini";
    EXPECT_EQ(ReadSortMode(TMemIniFile(ini)), 0); // nothing stored: title order
    // Writes to the file path directly; reading it back needs a fresh TMemIniFile.
    SaveSortMode(ini, 4);
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(), ::testing::HasSubstr("[Sortmode]"));
    EXPECT_EQ(ReadSortMode(TMemIniFile(ini)), 4);
}

TEST(CatalogueSort, FindSongByFileName)
{
    TSongTable t;
    SetSongs(t, {{"", "", "", 1, "/m/b.mp3"}, {"", "", "", 1, "/m/a.mp3"}, {"", "", "", 1, "/m/C.mp3"}});
    EXPECT_EQ(FindSongByFileName(t, "/m/a.mp3"), 1) << "not in path order: found by luck";
    // After sorting by path, each path is found at its own index.
    SortDatabase(t, 6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FindSongByFileName(t, t.Songs[i].Dateiname.Bytes()), i);
    // The match is exact and case-sensitive: neither /m/A.mp3 nor the shorter /m/a.mp is found.
    EXPECT_EQ(FindSongByFileName(t, "/m/A.mp3"), -1);
    EXPECT_EQ(FindSongByFileName(t, "/m/a.mp"), -1);
    t.Truncate(0);
    EXPECT_EQ(FindSongByFileName(t, "/m/a.mp3"), -1);
}

TEST(ResultSort, OrdinalTextOrderOfOneColumn)
{
    TResultGrid g;
    const std::vector<std::string> values = {"64", "n/a", "128", "1999", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80", "64"};
    g.SetRowCount(static_cast<int>(values.size()) + 1);
    for (size_t k = 0; k < values.size(); ++k) {
        // Column 5 holds the values and column 0 the starting index, which shows that whole rows
        // move together.
        g.SetCells(5, static_cast<int>(k) + 1, values[k]);
        g.SetCells(0, static_cast<int>(k) + 1, std::to_string(k));
    }
    // An in/out argument that the sort sets to the chosen column.
    int sortmodus = -1;
    SortResults(g, 5, sortmodus);
    EXPECT_EQ(sortmodus, 5);
    std::vector<std::string> col5, col0;
    for (int r = 1; r < g.RowCount(); ++r) {
        col5.push_back(g.Cells(5, r));
        col0.push_back(g.Cells(0, r));
    }
    // U+1F600 is a surrogate pair and sorts below U+FFFD; the two 64 rows swap.
    EXPECT_THAT(col5, ElementsAre("128", "1999", "64", "64", "n/a", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"));
    EXPECT_THAT(col0, ElementsAre("2", "3", "6", "0", "1", "5", "4"));
}

TEST(ResultSort, FewerThanTwoDataRowsStayAsTheyAre)
{
    // One row is row 0 only, and two rows hold a single data row. Neither is reordered, but
    // sortmodus is still set.
    for (int rows : {1, 2}) {
        TResultGrid g;
        g.SetRowCount(rows);
        g.SetCells(0, 1, "n/a");
        int sortmodus = 0;
        SortResults(g, 3, sortmodus);
        EXPECT_EQ(g.RowCount(), rows);
        EXPECT_EQ(g.Cells(0, 1), "n/a");
        EXPECT_EQ(sortmodus, 3);
    }
}

} // namespace
