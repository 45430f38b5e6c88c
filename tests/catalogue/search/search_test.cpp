/*
 * Runs the catalogue search end to end through SongFixture. Each test sets options in fe.checks,
 * state or ctx, calls search or runSearch, and then reads the result grid, the caption, the
 * histories or a thrown ESearchError. Row 0 of the grid sits above the data rows. titles() and
 * column() read the data rows, and a search that finds nothing leaves a single "n/a" row.
 * fe.checks keeps its entries from one call to the next within a test, so later searches inherit
 * earlier settings unless they are overwritten.
 */
#include "catalogue/search/search.h"

#include "support/song_fixture.h"

#include "catalogue/search/wildcard.h"
#include "tags/codepage.h"

#include <gmock/gmock.h>

#include <random>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Builds the caption for n hits. The expected text fixes the time at 0.000 s with the default
// decimal point; LimitAndCaptions switches the separator to a comma.
std::string found(int n)
{
    return "Search finished in 0.000 s, " + std::to_string(n) + " files found";
}
// Appended to found(n) when the hits reach the limit: 10 hits of 25 under limit 10 get it, while
// 11 hits under limit 100 do not.
const std::string kMore = ". There might be more Songs. Refine your search or increase the limit of displayed songs";
const std::string kNothing = "Search finished in 0.000 s, nothing found";

class SearchTest : public SongFixture {
protected:
    void SetUp() override
    {
        SongFixture::SetUp();
        // Table order matters, because results come out in this order and EditSong picks songs by
        // index (0 is Lovesong, 2 is GLOVES). Robert, Rupert and Roberta share a Soundex code, and
        // so do Tim and Tina. The two wall titles differ only in case, Été tests non-ASCII
        // letters, the durations 180, 209, 240 and 241 test the range bounds, and only Unplugged
        // has an explicit path.
        SetSongs(table, {
                            {"Lovesong", "The Cure", "Disintegration", 209, "", "1989"},
                            {"I Love You", "Jones", "Hits", 180},
                            {"GLOVES", "Smith", "Hands", 240},
                            {"Rupert", "Bear", "Kids", 241},
                            {"Roberta", "Bear", "Kids", 100},
                            {"Robert Smith", "Bear", "Kids", 100},
                            {"Tim", "Tam", "Tom", 100},
                            {"Tina", "Tam", "Tom", 100},
                            {"the wall", "Floyd", "Wall", 100},
                            {"The Wall", "Floyd", "Wall", 100},
                            {"Été", "Été", "Été", 100},
                            {"Unplugged", "Band", "Album", 100, "/m/Live Recordings/unplugged.mp3"},
                        });
    }
};

TEST_F(SearchTest, PlainMatchersIgnoreOnlyAsciiCase)
{
    // ÉTÉ finds nothing because plain matchers upper-case a..z only, so the é in the stored Été is
    // never folded to É.
    struct Case {
        const char* name;
        bool anyPosition;
        std::string title;
        std::vector<std::string> expected;
    } cases[] = {
        {"any position", true, "love", {"Lovesong", "I Love You", "GLOVES"}},
        {"starts with", false, "love", {"Lovesong"}},
        {"blanks trimmed", true, "  wall\t", {"the wall", "The Wall"}},
        {"accented upper-case term does not find lower case", true, "ÉTÉ", {"n/a"}},
        {"accented term as stored", true, "Été", {"Été"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every case, since an earlier case's value would otherwise carry over.
        fe.checks["SearchatanyPosition"] = c.anyPosition;
        search(c.title);
        EXPECT_EQ(titles(), c.expected);
    }
}

TEST_F(SearchTest, SoundexFallbackComparesWholeFieldCodes)
{
    fe.checks["SoundexSearch"] = true;
    // Roberta and Robert Smith contain ROBERT and are plain hits; Rupert is found only through its
    // code, which equals that of ROBERT.
    search("ROBERT");
    EXPECT_THAT(titles(), ElementsAre("Rupert", "Roberta", "Robert Smith"));
    fe.checks["SearchatanyPosition"] = false; // no primary hit for Robert Smith
    // Neither Rupert nor Roberta starts with ROBERTO, so both come in by a whole-field code equal
    // to that of ROBERTO. The blank in Robert Smith gives that title a different code.
    search("ROBERTO");
    EXPECT_THAT(titles(), ElementsAre("Rupert", "Roberta"));
    // Tim and Tina are Soundex hits only, since neither title starts with TIME.
    search("TIME");
    EXPECT_THAT(titles(), ElementsAre("Tim", "Tina"));
}

TEST_F(SearchTest, WildcardsMatchTheWholeFieldIgnoringCase)
{
    // Stays on for every case. A mask must span the whole title, so "love" without stars finds
    // nothing.
    fe.checks["Wildcards"] = true;
    struct Case {
        std::string mask;
        std::vector<std::string> expected;
    } cases[] = {
        {"*love*", {"Lovesong", "I Love You", "GLOVES"}},
        {"love*", {"Lovesong"}},
        {"love", {"n/a"}},
        {"t?m", {"Tim"}},
        {"ÉTÉ", {"Été"}}, // full case mapping in wildcard mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        search(c.mask);
        EXPECT_EQ(titles(), c.expected);
    }
}

TEST_F(SearchTest, ErrorsLeaveTheGridInItsNaStateAndTheSearchingCaption)
{
    struct Case {
        const char* name;
        const char* option;
        std::string term;
        std::string message;
    } cases[] = {
        {"nine stars", "Wildcards", "*********", "CompareWildString(*********, LOVESONG)\r\ntoo many levels of '*'"},
        {"unbalanced bracket", "Regularexpression", "(love", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces all checks so the previous case's option does not linger; any-position lets the
        // first search find Lovesong.
        fe.checks = {{"SearchatanyPosition", true}, {c.option, true}};
        search("Lovesong"); // a result first, so the reset is visible
        try {
            // The nine-star mask throws on the first record, and its message carries LOVESONG
            // upper-cased. For the bracket case only the exception type is checked.
            search(c.term);
            ADD_FAILURE() << "no error";
        } catch (const ESearchError& e) {
            if (!c.message.empty()) { EXPECT_EQ(e.what(), c.message); }
        }
        // After the failure the caption keeps its searching text and the grid is back to the
        // single n/a row, so the earlier hit is gone.
        EXPECT_EQ(fe.caption, "Tunaris: Searching ...");
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_THAT(column(0), ElementsAre("n/a"));
    }
}

TEST_F(SearchTest, NinthStarRaisesOnlyWhereTheTextGetsThatFar)
{
    fe.checks["Wildcards"] = true;
    SetSongs(table, {{"xyz", "A"}, {"abcdefgh", "B"}});
    // xyz fails before the first star, abcdefgh lacks the i before the ninth.
    search("a*b*c*d*e*f*g*h*i*");
    EXPECT_EQ(fe.caption, kNothing);
    // The added leading star gives the mask ten stars, and this time matching gets deep enough on
    // some record to throw.
    EXPECT_THROW(search("*a*b*c*d*e*f*g*h*i*"), ESearchError);
}

TEST_F(SearchTest, RegularExpressionsKeepCaseAndAreCheckedOnlyWhenTested)
{
    fe.checks["Regularexpression"] = true;
    // Case is kept, so ^the matches "the wall" but not "The Wall".
    search("^the");
    EXPECT_THAT(titles(), ElementsAre("the wall"));
    // The expression runs on the title as UTF-8, so ^Ét matches Été.
    search("^G.OVES$|^Ét");
    EXPECT_THAT(titles(), ElementsAre("GLOVES", "Été"));
    // A bad expression that no record reaches is no error.
    table.Truncate(0);
    search("(bad");
    EXPECT_EQ(fe.caption, kNothing);
}

TEST_F(SearchTest, LimitAndCaptions)
{
    std::vector<SongSpec> many;
    // Titles Song 0 to Song 24 all contain "song".
    for (int i = 0; i < 25; ++i) many.push_back({"Song " + std::to_string(i), "A"});
    SetSongs(table, many);
    // Ten data rows plus row 0 make 11. Row 10 holds the tenth hit, Song 9, and reaching the limit
    // adds kMore.
    search("song", "", "", "", 10);
    EXPECT_EQ(grid.RowCount(), 11);
    EXPECT_EQ(grid.Cells(0, 10), "Song 9");
    EXPECT_EQ(fe.caption, found(10) + kMore);
    search("song 1", "", "", "", 100); // Song 1, Song 10..19
    EXPECT_EQ(fe.caption, found(11));
    // A completed search leaves the position timer and the player buttons on.
    EXPECT_TRUE(fe.positionTimer);
    EXPECT_TRUE(fe.playerButtons);
    // The caption formats the seconds with ctx.DecimalSeparator.
    ctx.DecimalSeparator = ',';
    search("nothing");
    EXPECT_EQ(fe.caption, "Search finished in 0,000 s, nothing found");
}

TEST_F(SearchTest, EmptyTermsListTheFirstSongsWhateverTheDuration)
{
    // Bounds of 1000 to 2000 s exclude every fixture song, yet empty terms still list them.
    state.Useduration = true;
    state.Startlength = 1000;
    state.Endlength = 2000;
    // Limit 3 stops after the first three songs in table order, and the caption adds kMore.
    search("", "", "", "", 3);
    EXPECT_THAT(titles(), ElementsAre("Lovesong", "I Love You", "GLOVES"));
    EXPECT_EQ(fe.caption, found(3) + kMore);
    // Nothing found: the n/a row, its user-field cell too.
    grid.SetCells(5, 1, "stale");
    table.Truncate(0);
    // On the emptied table even a blank term finds nothing.
    search(" ", "", "", "", 3);
    EXPECT_EQ(grid.Cells(5, 1), "n/a");
    EXPECT_EQ(fe.caption, kNothing);
}

TEST_F(SearchTest, DurationBoundsAreIncluded)
{
    state.Useduration = true;
    state.Startlength = 180;
    state.Endlength = 240;
    // Thirteen rows: all twelve songs plus row 0.
    search("", "", "", "", 100);
    EXPECT_EQ(grid.RowCount(), 13); // empty terms skip the range
    search("e");                    // Rupert (241 s) is out, Lovesong 209, I Love You 180, GLOVES 240 are in
    EXPECT_THAT(titles(), ElementsAre("Lovesong", "I Love You", "GLOVES"));
}

TEST_F(SearchTest, OnlyOneTitlePerArtistLooksUpTitleAndArtistSeparately)
{
    fe.checks["OnlyoneTitleperArtist1"] = true;
    // a/y is dropped although no earlier song pairs a with y. Ignoring case, its title matches the
    // A of the first song and its artist the Y of the second. A/Z stays because Z is a new artist.
    SetSongs(table, {{"A", "X"}, {"B", "Y"}, {"a", "y"}, {"A", "Z"}});
    search("", "", "", "", 10);
    EXPECT_THAT(titles(), ElementsAre("A", "B", "A"));
    EXPECT_THAT(column(2), ElementsAre("X", "Y", "Z"));
}

TEST_F(SearchTest, UserFieldTerm)
{
    // With UserFieldNumber at its default, no user-field term finds anything.
    search("", "", "", "1", 10);
    EXPECT_EQ(fe.caption, kNothing) << "user field None finds nothing";
    ctx.Options.UserFieldNumber = 13; // bitrate
    EditSong(table, 2, [](Datenrecord& r) { r.BitRate = 192; });
    // GLOVES is the only song given a bitrate, so "19" finds it through 192, which column 5 shows.
    search("", "", "", "19", 10);
    EXPECT_THAT(titles(), ElementsAre("GLOVES"));
    EXPECT_THAT(column(5), ElementsAre("192"));
    ctx.Options.UserFieldNumber = 7; // duration text
    // GLOVES is the only song at 240 s; Rupert's 241 s gives different text.
    search("", "", "", "00:04:00", 10);
    EXPECT_THAT(titles(), ElementsAre("GLOVES"));
}

TEST_F(SearchTest, FileNameIsTriedForTheTitleOnly)
{
    // Without the option the path is not searched, and no title contains LIVE.
    search("LIVE");
    EXPECT_EQ(fe.caption, kNothing);
    fe.checks["SearchinFilenametoo1"] = true;
    search("LIVE");
    EXPECT_THAT(titles(), ElementsAre("Unplugged"));
    EXPECT_THAT(column(6), ElementsAre("/m/Live Recordings/unplugged.mp3"));
    // The third argument is the album term, and the file name is not tried for it.
    search("", "", "LIVE");
    EXPECT_EQ(fe.caption, kNothing);
}

TEST_F(SearchTest, NothingFoundResetsAllSevenCellsOfTheNaRow)
{
    ctx.Options.UserFieldNumber = 1;
    EditSong(table, 0, [](Datenrecord& r) { r.Genre.SetBytes("Jazz"); });
    // With UserFieldNumber 1 the user field is the genre, shown in column 5.
    search("Lovesong");
    EXPECT_EQ(grid.Cells(5, 1), "Jazz");
    search("nothing at all");
    EXPECT_EQ(grid.RowCount(), 2);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(grid.Cells(c, 1), "n/a") << c;
}

TEST_F(SearchTest, RowsHoldAllSevenColumns)
{
    ctx.Options.UserFieldNumber = 1;
    EditSong(table, 0, [](Datenrecord& r) { r.Genre.SetBytes("Wave"); });
    search("lovesong");
    // Column order: title, album, artist, year, duration as hh:mm:ss (209 s gives 00:03:29), user
    // field, path.
    EXPECT_THAT(std::vector<std::string>({grid.Cells(0, 1), grid.Cells(1, 1), grid.Cells(2, 1), grid.Cells(3, 1),
                                          grid.Cells(4, 1), grid.Cells(5, 1), grid.Cells(6, 1)}),
                ElementsAre("Lovesong", "Disintegration", "The Cure", "1989", "00:03:29", "Wave",
                            "/m/The Cure/Lovesong.mp3"));
    // One search lays out the results once.
    EXPECT_EQ(fe.layoutResultsCount, 1);
}

TEST_F(SearchTest, NoLimitDoesNothingAndHistoriesTakeTheTermsAsTyped)
{
    fe.caption = "before";
    // Limit 0 returns before touching the caption or the histories.
    search("love", "", "", "", 0);
    EXPECT_EQ(fe.caption, "before");
    EXPECT_TRUE(fe.History(TSearchBox::Titel).empty());
    // Histories record each term as typed, the leading blank and the empty album term included.
    search(" love", "x", "", "", 10);
    EXPECT_THAT(fe.History(TSearchBox::Titel), ElementsAre(" love"));
    EXPECT_THAT(fe.History(TSearchBox::Artist), ElementsAre("x"));
    EXPECT_THAT(fe.History(TSearchBox::Album), ElementsAre(""));
}

TEST_F(SearchTest, ListLookUpTakesOneSongThatStartsWithTheTerms)
{
    fe.checks["Wildcards"] = true; // ignored for list look-ups
    state.Searchmode = Searchforlist;
    // Title and artist must each start with their term, case ignored, and the Wildcards check has
    // no effect.
    runSearch("i love", "jones", "", "", 50);
    EXPECT_THAT(titles(), ElementsAre("I Love You"));
    EXPECT_EQ(fe.caption, found(1));
    EXPECT_TRUE(fe.History(TSearchBox::Titel).empty());
    // At the start of the field, though the options search at any position.
    runSearch("love", "jones", "", "", 50);
    EXPECT_EQ(fe.caption, kNothing);
}

TEST_F(SearchTest, ListLookUpKeepsTheSoundexChoiceOfTheLastSearch)
{
    // Rupert comes before Roberta and is found for ROBERT by its Soundex code only.
    state.Searchmode = Searchforlist;
    // Without Soundex, the first song whose title starts with robert is Roberta.
    runSearch("robert", "", "", "", 1);
    EXPECT_THAT(titles(), ElementsAre("Roberta"));
    fe.checks["SoundexSearch"] = true;
    // A normal search with Soundex on leaves that choice for later list look-ups, although the
    // check is cleared right after.
    search("ROBERT");
    fe.checks["SoundexSearch"] = false;
    state.Searchmode = Searchforlist;
    runSearch("robert", "", "", "", 1);
    EXPECT_THAT(titles(), ElementsAre("Rupert"));
}

TEST_F(SearchTest, FastMatchersAgreeWithPlainDefinitions)
{
    // Bytes around the case bit of the letters ('@' and '`'), accented letters, blanks.
    const std::vector<std::string> alphabet = {"a", "A", "b", "B", "@", "`", "é", "É", " ", "?"};
    // A fixed seed makes every failure reproducible.
    std::mt19937 rng(11);
    auto text = [&](int maxLen) {
        std::string t;
        // Each text has 1 to maxLen symbols, some of which become two bytes in UTF-8.
        for (int k = 1 + static_cast<int>(rng() % maxLen); k > 0; --k) t += alphabet[rng() % alphabet.size()];
        return t;
    };
    std::vector<SongSpec> specs;
    for (int i = 0; i < 300; ++i) specs.push_back({text(20), "x"});
    SetSongs(table, specs);
    // Reference folding: a..z only, the same rule the plain matchers use.
    auto asciiUpper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c -= 32;
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        // Odd rounds insert up to three stars and compare as masks; even rounds compare as
        // substrings.
        const bool wild = round % 2;
        std::string term = text(4);
        if (wild)
            for (int k = static_cast<int>(rng() % 4); k > 0; --k) term.insert(rng() % (term.size() + 1), "*");
        // Skips blank terms and terms that start or end with a blank, because the search trims
        // blanks and the reference does not.
        if (term.find_first_not_of(' ') == std::string::npos || term.front() == ' ' || term.back() == ' ') continue;
        SCOPED_TRACE(term);
        std::vector<std::string> expected;
        for (const SongSpec& sp : specs) {
            // Both sides go to Windows-1252, the bytes the matchers see in records.
            const std::string field = Utf8ToAnsi(sp.Title), t = Utf8ToAnsi(term);
            if (wild ? CompareWildText(t, field) : asciiUpper(field).find(asciiUpper(t)) != std::string::npos)
                expected.push_back(sp.Title);
        }
        fe.checks["Wildcards"] = wild;
        // Limit 1000 is above the 300 songs, so every hit is listed.
        search(term, "", "", "", 1000);
        if (expected.empty()) expected.push_back("n/a");
        ASSERT_EQ(titles(), expected);
    }
}

} // namespace
