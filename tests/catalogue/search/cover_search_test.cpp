/*
 * Tests the cover searches through the core's dispatcher, and the artist-cover walk on its own.
 * CoverSearchTest fills a catalogue whose paths run backwards from the order the songs are given,
 * then sorts it by path, which is the stored mode 6. After a search, inPathOrder and inTitleOrder
 * show whether the walk restored the stored order or left the title order (mode 0) behind. Results
 * are read from the grid column by column, and captions are compared with the seconds replaced.
 * CoverSearchWalk checks SearchArtistCovers against a literal rescan on random catalogues, grid
 * and final table order alike.
 */
#include "catalogue/search/cover_search.h"
#include "catalogue/search/sort.h"
#include "catalogue/search/soundex.h"
#include "core/busy_guard.h"
#include "core/groups/cover_search_commands.h"
#include "core/groups/search_commands.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <gmock/gmock.h>

#include <random>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Captions as caption() gives them, after WithoutSeconds has replaced the elapsed time with "S".
const std::string kNothing = "Search finished in S s, nothing found";

std::string found(int n)
{
    return "Search finished in S s, " + std::to_string(n) + " files found";
}

// The cover commands through the core's dispatcher, with the four boxes and the limit
// as the user filled them in. The stored sort mode is the path order; paths run against
// the title order, so the table shows which order a walk left behind.
class CoverSearchTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // With search at any position, "smith" matches "The Smiths".
        fe.checks = {{kSearchatanyPosition, true}};
        core->search.ReadSearchOptions();
        core->state.StoredSortMode = 6;
    }

    void songs(std::vector<SongSpec> specs)
    {
        for (size_t k = 0; k < specs.size(); ++k)
            specs[k].Path = "/m/" + std::string(1, static_cast<char>('z' - k)) + ".mp3";
        SetSongs(core->state.table, specs);
        // Starts every search from the stored path order.
        SortDatabase(core->state.table, 6);
    }

    void cover(void (TCoverSearchCommands::*command)(), const std::string& title, const std::string& artist, int max = 10)
    {
        fe.searchTexts[static_cast<int>(TSearchBox::Titel)] = title;
        fe.searchTexts[static_cast<int>(TSearchBox::Artist)] = artist;
        fe.maxErg = max;
        // Runs the command through the dispatcher, after filling the Titel and Artist boxes and
        // the row limit.
        run([&] { (core->covers.*command)(); });
    }
    void byTitle(const std::string& title, int max = 10) { cover(&TCoverSearchCommands::SearchCoversClick, title, "", max); }
    void byArtist(const std::string& artist) { cover(&TCoverSearchCommands::SearchCoversbyArtist1Click, "", artist); }
    void duplicateTitles(const std::string& artist, int max = 10)
    {
        cover(&TCoverSearchCommands::SearchDuplicateTitlesofanArtist1Click, "", artist, max);
    }

    std::string caption() const { return WithoutSeconds(fe.caption); }
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> out;
        // Row 0 is the grid's header row, so the results start at row 1 and rows() is one more
        // than their count.
        for (int r = 1; r < core->state.erg.RowCount(); ++r) out.push_back(core->state.erg.Cells(c, r));
        return out;
    }
    std::vector<std::string> titles() const { return column(0); }
    int rows() const { return core->state.erg.RowCount(); }

    bool inPathOrder() const
    {
        const TSongTable& table = core->state.table;
        for (int i = 1; i < table.Anzahl; ++i)
            if (table.Songs[i - 1].Dateiname.Bytes() > table.Songs[i].Dateiname.Bytes()) return false;
        return true;
    }
    bool inTitleOrder() const
    {
        const TSongTable& table = core->state.table;
        for (int i = 1; i < table.Anzahl; ++i)
            if (SongLess(table.Songs[i], table.Songs[i - 1], 0)) return false;
        return true;
    }
};

TEST_F(CoverSearchTest, TitleCoversListOneSongPerArtistOfTitlesThatOccurTwice)
{
    // "Yesterday" appears three times by A, A and B, and is listed once per artist. "Yesterday
    // Once More" appears once, so it is not a cover.
    songs({{"Yesterday", "A"}, {"Yesterday Once More", "C"}, {"Yesterday", "A"}, {"Yesterday", "B"}, {"Zebra", "D"}});
    byTitle("yesterday");
    EXPECT_THAT(titles(), ElementsAre("Yesterday", "Yesterday"));
    EXPECT_THAT(column(2), UnorderedElementsAre("A", "B"));
    EXPECT_EQ(caption(), found(2));
    EXPECT_TRUE(inPathOrder());
}

TEST_F(CoverSearchTest, TitleCoversListNeighbouringGroups)
{
    songs({{"Love Me Do", "A"}, {"Love Me Tender", "C"}, {"Love Me Do", "B"}, {"Love Me Tender", "D"}});
    byTitle("love");
    // Two groups of two artists each give four result rows plus the header.
    EXPECT_EQ(rows(), 5);
    EXPECT_THAT(column(2), UnorderedElementsAre("A", "B", "C", "D"));
}

TEST_F(CoverSearchTest, TitleCoversThatCollectNothingKeepTheTitleOrder)
{
    songs({{"Alpha", "A"}, {"Beta", "B"}, {"Gamma", "C"}});
    byTitle("a");
    EXPECT_EQ(caption(), kNothing);
    // When nothing is collected, the table is left in title order rather than the stored path
    // order.
    EXPECT_TRUE(inTitleOrder());
    EXPECT_FALSE(inPathOrder());
}

TEST_F(CoverSearchTest, ArtistCoversNeedTwoOtherVersionsOfOneSpelling)
{
    songs({{"Yesterday", "The Smiths"}, {"Yesterday", "Jones"}, {"Other", "X"}});
    byArtist("smith");
    // Only one other artist sings "Yesterday", and that is not enough for a result.
    EXPECT_EQ(caption(), kNothing) << "Jones alone is a run of one";
    EXPECT_TRUE(inPathOrder());

    songs({{"Yesterday", "The Smiths"}, {"Yesterday", "Jones"}, {"Other", "X"}, {"Yesterday", "Brown"}});
    byArtist("smith");
    EXPECT_THAT(column(2), UnorderedElementsAre("Jones", "Brown"));
    EXPECT_TRUE(inPathOrder());

    songs({{"Yesterday", "The Smiths"}, {"Yesterday", "Jones"}, {"YESTERDAY", "Brown"}});
    byArtist("smith");
    // YESTERDAY lands in the same group as Yesterday, but a different spelling does not count as
    // another version of it.
    EXPECT_EQ(caption(), kNothing) << "grouped without case, filtered with it";
}

TEST_F(CoverSearchTest, ArtistCoversWithAnEmptyTermAskFirst)
{
    songs({{"Yesterday", "A"}, {"Yesterday", "B"}});
    fe.confirmAnswers = {false};
    fe.caption = "before";
    // A term of only blanks counts as empty. Declining the question leaves the caption untouched.
    byArtist("  ");
    EXPECT_EQ(fe.caption, "before");
    fe.confirmAnswers = {true};
    byArtist("");
    EXPECT_EQ(fe.calls.back(), "Confirm(0,Yes): " + Texts().ArtistFieldEmpty);
    // The walk still restores the path order when nothing is found.
    EXPECT_EQ(caption(), kNothing) << "every record matches the empty term, so none is collected";
    EXPECT_TRUE(inPathOrder());
}

TEST_F(CoverSearchTest, DuplicateTitlesOfAnArtist)
{
    songs({{"Waterloo", "The Smiths"}, {"Fernando", "The Smiths"}, {"Waterloo", "The Smiths"}, {"Waterloo", "Abba"}});
    duplicateTitles("smith");
    // Only the title this artist sings twice is listed. Fernando appears once, and Abba's Waterloo
    // does not match the artist.
    EXPECT_THAT(titles(), ElementsAre("Waterloo", "Waterloo"));
    EXPECT_THAT(column(2), ElementsAre("The Smiths", "The Smiths"));
    EXPECT_TRUE(inPathOrder());
}

TEST_F(CoverSearchTest, LimitReachedShowsTheFirstSongsUnfilteredInTitleOrder)
{
    std::vector<SongSpec> specs;
    for (char c : std::string("ABCDEFGH")) specs.push_back({std::string(1, c), "Smith"});
    songs(specs);
    duplicateTitles("smith", 5);
    // At the limit, the first songs in title order are shown as they are, though none is a
    // duplicate, and the table stays in title order.
    EXPECT_THAT(titles(), ElementsAre("A", "B", "C", "D", "E"));
    EXPECT_EQ(caption(), found(5) + ". There might be more Songs. Refine your search or increase the limit of displayed songs");
    EXPECT_TRUE(inTitleOrder());
    EXPECT_FALSE(inPathOrder());

    // The title-cover walk restores the stored order at its limit too.
    songs({{"A", "1"}, {"A", "2"}, {"A", "3"}, {"B", "1"}});
    byTitle("a", 2);
    EXPECT_THAT(titles(), ElementsAre("A", "A"));
    EXPECT_TRUE(inPathOrder());
}

TEST_F(CoverSearchTest, BusyCatalogueIsRefused)
{
    songs({{"Yesterday", "A"}, {"Yesterday", "B"}});
    fe.caption = "before";
    TBusyGuard busy(*core);
    byTitle("yesterday");
    // With a database operation running, the search shows only the error; the caption and the
    // table order stay unchanged.
    EXPECT_THAT(fe.messages(), ElementsAre("Please wait until Database Operation is finished!"));
    EXPECT_EQ(fe.calls.back(), "ShowMessage(Error,900): Please wait until Database Operation is finished!");
    EXPECT_EQ(fe.caption, "before");
    EXPECT_TRUE(inPathOrder());
}

// The artist-cover walk as first written, rescanning the title group around every
// matching record.
void literalArtistCovers(TSearchRun& run)
{
    // Sorts by title (mode 0). For each matching record, it widens lo and hi over neighbours whose
    // titles are equal after ASCII upper-casing, then offers every non-matching record of that
    // group. A false result from AddResult ends the walk at once.
    TSearchContext& ctx = run.Context();
    SortDatabase(ctx.Table, 0);
    auto upper = [&](int i) {
        std::string t(ctx.Table.Songs[i].Titel.Bytes());
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c -= 32;
        return t;
    };
    const int n = ctx.Table.Anzahl;
    for (int i = 0; i < n; ++i) {
        if (!run.ArtistMatches(i)) continue;
        const std::string t = upper(i);
        int lo = i, hi = i;
        while (lo > 0 && upper(lo - 1) == t) --lo;
        while (hi < n - 1 && upper(hi + 1) == t) ++hi;
        for (int j = lo; j <= hi; ++j)
            if (!run.ArtistMatches(j) && !run.AddResult(j)) return;
    }
    // Fills the grid and puts the table back in the stored mode, as the walk under test must also
    // do.
    FillDuplicateRowsAndRestoreSort(run);
    RestoreSortMode(ctx.Table, ctx.StoredSortMode);
}

// The walk itself over a plain search context, against a literal rescan.
class CoverSearchWalk : public SongFixture {
protected:
    void SetUp() override
    {
        SongFixture::SetUp();
        ctx.StoredSortMode = 6;
    }

    void songs(std::vector<SongSpec> specs)
    {
        for (size_t k = 0; k < specs.size(); ++k)
            specs[k].Path = "/m/" + std::string(1, static_cast<char>('z' - k)) + ".mp3";
        SetSongs(table, specs);
        SortDatabase(table, 6);
    }
};

TEST_F(CoverSearchWalk, ArtistCoversVisitEachGroupOnceWithTheSameResult)
{
    const std::vector<std::string> titles = {"Yesterday", "YESTERDAY", "Help", "help", "Hell", "Waterloo", "Rupert", "Robert"};
    const std::vector<std::string> artists = {"Smith", "Smithers", "Jones", "Brown", "Abba", "smith"};
    // A fixed seed makes the 60 random catalogues the same on every run.
    std::mt19937 rng(3);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<SongSpec> specs;
        const int n = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) specs.push_back({titles[rng() % titles.size()], artists[rng() % artists.size()]});
        // Every third round uses a limit of 3, so the walks are also compared at the limit.
        const int limit = round % 3 == 0 ? 3 : 1000;
        std::vector<std::vector<std::string>> grids[2];
        std::string captions[2];
        for (int pass = 0; pass < 2; ++pass) {
            // The table is rebuilt for each pass, because each walk leaves its own order behind.
            songs(specs);
            state.Searchmode = ArtistCovers;
            {
                TSearchRun run(ctx, limit, limit);
                run.SetTerms("", "SMITH", "", "");
                ResetResultGrid(grid);
                if (pass == 0) SearchArtistCovers(run);
                else literalArtistCovers(run);
                captions[pass] = SearchCaption(run.Outcome(), '.');
            }
            // Compares the seven grid columns and the table's final path order after each walk.
            for (int c = 0; c < 7; ++c) grids[pass].push_back(column(c));
            for (int i = 0; i < table.Anzahl; ++i) grids[pass].push_back({std::string(table.Songs[i].Dateiname.Bytes())});
        }
        EXPECT_EQ(grids[0], grids[1]);
        EXPECT_EQ(captions[0], captions[1]);
    }
}

} // namespace
