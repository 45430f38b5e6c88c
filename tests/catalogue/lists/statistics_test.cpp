/*
 * Checks how catalogue statistics group songs by a key for each kind, with optional Soundex
 * matching and a minimum group size, and how groups and folder summaries are sorted. Most
 * statistic cases build a TSongTable from SongSpec rows and sort it with the mode
 * StatisticSortMode gives. They then collect groups and flatten them to name/count pairs.
 * Randomised cases compare CollectStatisticGroups with literalGroups, a record-by-record
 * reference. Random sort checks test only for ascending keys and the same members, since where
 * ties land is pinned by hand-worked cases. Folder summaries come from paths sorted with mode 6
 * and are compared through the Folder struct.
 */
#include "catalogue/lists/statistics.h"

#include "catalogue/search/sort.h"
#include "catalogue/search/soundex.h"
#include "support/song_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// Flattens groups to (Name, Anzahl) pairs in their given order, so gmock's Pair matchers and
// std::sort can work on them.
std::vector<std::pair<std::string, int>> pairs(const std::vector<Eintragrecord>& groups)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& g : groups) out.emplace_back(g.Name, g.Anzahl);
    return out;
}

// The groups as the catalogue sorted for the kind gives them.
std::vector<std::pair<std::string, int>> statistic(const std::vector<SongSpec>& songs, int kind, int minimum,
                                                   bool soundex = false)
{
    // The sort decides which group comes first; grouping itself also joins records that are not
    // adjacent, as AnArtistSplitInTheTableIsOneGroup shows.
    TSongTable t;
    SetSongs(t, songs);
    SortDatabase(t, StatisticSortMode(kind));
    return pairs(CollectStatisticGroups(t, kind, minimum, soundex));
}

// n songs titled T0 to T(n-1), all by one artist, so that artist's group counts exactly n.
std::vector<SongSpec> artistSongs(const std::string& artist, int n)
{
    std::vector<SongSpec> out;
    for (int k = 0; k < n; ++k) out.push_back({"T" + std::to_string(k), artist});
    return out;
}

class Statistics : public ::testing::Test {};

TEST_F(Statistics, KeysAndTheirEquality)
{
    // Fields as used here are title, artist, album, seconds, path, year and genre; 245 s is 4 min
    // 5 s, hence the key 00:04:05.
    const Datenrecord r = MakeSong({"T", "Motörhead", "Ace", 245, "/m/a.mp3", "1980", "Rock"});
    EXPECT_EQ(StatisticKeyOf(kStatisticArtist, r), "Motörhead");
    EXPECT_EQ(StatisticKeyOf(kStatisticAlbum, r), "Ace");
    EXPECT_EQ(StatisticKeyOf(kStatisticGenre, r), "Rock");
    EXPECT_EQ(StatisticKeyOf(kStatisticYear, r), "1980");
    EXPECT_EQ(StatisticKeyOf(kStatisticDuration, r), "00:04:05");
    // A kind outside the known ones yields an empty key.
    EXPECT_EQ(StatisticKeyOf(9, r), "");

    // Soundex joins names only for artist and genre, even across case, and never for album or
    // year; durations match within one minute, so 00:03:05 equals 00:03:59 but 00:03:59 does not
    // equal 00:04:00.
    struct Case {
        std::string a, b;
        int kind;
        bool soundex, equal;
    } cases[] = {
        {"Meier", "Mayer", kStatisticArtist, true, true},
        {"Meier", "Mayer", kStatisticArtist, false, false},
        {"meier", "Mayer", kStatisticGenre, true, true},
        {"Meier", "Mayer", kStatisticAlbum, true, false},
        {"Rock", "rock", kStatisticYear, true, false},
        {"Rock", "Rock", kStatisticAlbum, false, true},
        {"00:03:05", "00:03:59", kStatisticDuration, false, true},
        {"00:03:59", "00:04:00", kStatisticDuration, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " " + c.b + " kind " + std::to_string(c.kind));
        EXPECT_EQ(StatisticKeysEqual(c.a, c.b, c.kind, c.soundex), c.equal);
    }
    // Kinds 1 to 5 map to sort modes 2, 1, 7, 3 and 4; kind 0 gives -1.
    EXPECT_THAT((std::vector<int>{StatisticSortMode(1), StatisticSortMode(2), StatisticSortMode(3),
                                  StatisticSortMode(4), StatisticSortMode(5), StatisticSortMode(0)}),
                ElementsAre(2, 1, 7, 3, 4, -1));
}

TEST_F(Statistics, MinimumCountAppliesToTheWholeGroup)
{
    // The minimum is inclusive and compared with the whole group's count: 10 keeps only Ten, 0 and
    // 1 keep both groups, and 20 drops both.
    std::vector<SongSpec> songs = artistSongs("Nine", 9);
    for (auto& s : artistSongs("Ten", 10)) songs.push_back(s);
    EXPECT_THAT(statistic(songs, kStatisticArtist, 10), ElementsAre(Pair("Ten", 10)));
    EXPECT_THAT(statistic(songs, kStatisticArtist, 1), ElementsAre(Pair("Nine", 9), Pair("Ten", 10)));
    EXPECT_THAT(statistic(songs, kStatisticArtist, 0), ElementsAre(Pair("Nine", 9), Pair("Ten", 10)));
    EXPECT_THAT(statistic(songs, kStatisticArtist, 20), ElementsAre());
}

TEST_F(Statistics, DurationsGroupByTheMinute)
{
    // 185 s (00:03:05) and 239 s (00:03:59) share one minute, and 240 s starts the next; 3*3600+5
    // = 10805 s is 03:00:05, so it is labelled 03:00:00 - 03:00:59.
    EXPECT_THAT(statistic({{"a", "", "", 185}, {"b", "", "", 239}, {"c", "", "", 240}, {"d", "", "", 3 * 3600 + 5}},
                          kStatisticDuration, 0),
                ElementsAre(Pair("00:03:00 - 00:03:59", 2), Pair("00:04:00 - 00:04:59", 1),
                            Pair("03:00:00 - 03:00:59", 1)));
}

TEST_F(Statistics, SoundexJoinsMeierAndMayerUnderTheFirstName)
{
    const std::vector<SongSpec> songs = {{"a", "Meier"}, {"b", "Mayer"}, {"c", "Meier"}, {"d", "Abel"}};
    // With Soundex, Meier and Mayer form one group of 3, named after whichever record the sort put
    // first, so either name is accepted.
    auto groups = statistic(songs, kStatisticArtist, 0, true);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], std::make_pair(std::string("Abel"), 1));
    EXPECT_EQ(groups[1].second, 3);
    EXPECT_TRUE(groups[1].first == "Meier" || groups[1].first == "Mayer");
    // Without Soundex the sort still mixes both (equal codes), yet each keeps all its songs.
    groups = statistic(songs, kStatisticArtist, 0, false);
    // Sorted here because the table sort interleaves Meier and Mayer, which leaves the order of
    // the groups open.
    std::sort(groups.begin(), groups.end());
    EXPECT_THAT(groups, ElementsAre(Pair("Abel", 1), Pair("Mayer", 1), Pair("Meier", 2)));
}

TEST_F(Statistics, AnArtistSplitInTheTableIsOneGroup)
{
    TSongTable t;
    // No SortDatabase here: the records alternate Meier and Mayer, yet each name still forms one
    // group, in order of first appearance.
    SetSongs(t, {{"a", "Meier"}, {"b", "Mayer"}, {"c", "Meier"}, {"d", "Mayer"}, {"e", "Meier"}});
    EXPECT_THAT(pairs(CollectStatisticGroups(t, kStatisticArtist, 0, false)),
                ElementsAre(Pair("Meier", 3), Pair("Mayer", 2)));
    EXPECT_THAT(pairs(CollectStatisticGroups(t, kStatisticArtist, 3, false)), ElementsAre(Pair("Meier", 3)));
    // Soundex joins all five records under Meier, the first record's key.
    EXPECT_THAT(pairs(CollectStatisticGroups(t, kStatisticArtist, 0, true)), ElementsAre(Pair("Meier", 5)));
}

// Gathering by StatisticKeysEqual, record by record, as a reference.
std::vector<std::pair<std::string, int>> literalGroups(const TSongTable& t, int kind, int minimum, bool soundex)
{
    // keys holds each group's first key, and every later record is compared only against those, so
    // a group's label and its matching both come from its first member.
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, int>> groups;
    for (int i = 0; i < t.Anzahl; ++i) {
        const std::string key = StatisticKeyOf(t, kind, i);
        size_t g = 0;
        while (g < keys.size() && !StatisticKeysEqual(keys[g], key, kind, soundex)) ++g;
        if (g == keys.size()) {
            keys.push_back(key);
            // Duration labels use the key's first five characters, HH:MM; for example 00:03:05
            // gives 00:03:00 - 00:03:59.
            groups.emplace_back(kind == kStatisticDuration ? key.substr(0, 5) + ":00 - " + key.substr(0, 5) + ":59" : key, 0);
        }
        ++groups[g].second;
    }
    // The minimum is applied after counting, so it drops whole groups.
    std::erase_if(groups, [&](const auto& g) { return g.second < minimum; });
    return groups;
}

TEST_F(Statistics, GroupsAgreeWithGatheringByTheKeyRule)
{
    // A fixed seed keeps the random rounds reproducible.
    std::mt19937 rng(7);
    // The names include case variants, Soundex-equal pairs, a non-ASCII name and an empty string,
    // and the years include empty and three-digit values, so edge keys come up.
    const char* names[] = {"Meier", "Mayer", "meier", "Abba", "Ärzte", "", "Smith", "Smyth", "Rock", "Pop"};
    const char* years[] = {"1980", "1981", "", "198"};
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + static_cast<int>(rng() % 120);
        std::vector<SongSpec> songs;
        for (int k = 0; k < n; ++k)
            songs.push_back({"t", names[rng() % 10], names[rng() % 10], static_cast<int32_t>(rng() % 400), "/m/x.mp3",
                             years[rng() % 4], names[rng() % 10]});
        // The table stays unsorted, so the grouping cannot rely on adjacent records.
        TSongTable t;
        SetSongs(t, songs);
        for (int kind = 1; kind <= 5; ++kind)
            for (bool soundex : {false, true}) {
                SCOPED_TRACE("round " + std::to_string(round) + " kind " + std::to_string(kind));
                // Each kind and Soundex setting gets its own minimum from 0 to 3.
                const int minimum = static_cast<int>(rng() % 4);
                EXPECT_EQ(pairs(CollectStatisticGroups(t, kind, minimum, soundex)), literalGroups(t, kind, minimum, soundex));
            }
    }
}

TEST_F(Statistics, ByCountSortsSmallestFirstWithTiesWhereTheQuicksortPutsThem)
{
    // Counts 3 1 2 1 3: the pivot C, one swap A<->D, then the halves.
    std::vector<Eintragrecord> groups = {{"A", 3}, {"B", 1}, {"C", 2}, {"D", 1}, {"E", 3}};
    // By count, 3 1 2 1 3 ends as B D C E A: equal counts sit where the quicksort's swaps leave
    // them, not in input order.
    SortStatisticGroups(groups, 1);
    EXPECT_THAT(pairs(groups), ElementsAre(Pair("B", 1), Pair("D", 1), Pair("C", 2), Pair("E", 3), Pair("A", 3)));

    // Counts 2 1 2 1 2 1 2, worked through by hand: equal groups swap with each other too.
    std::vector<Eintragrecord> ties = {{"A", 2}, {"B", 1}, {"C", 2}, {"D", 1}, {"E", 2}, {"F", 1}, {"G", 2}};
    // Equal counts take part in swaps too, so the 1s end as D F B and the 2s as A G C E.
    SortStatisticGroups(ties, 1);
    EXPECT_THAT(pairs(ties), ElementsAre(Pair("D", 1), Pair("F", 1), Pair("B", 1), Pair("A", 2), Pair("G", 2),
                                         Pair("C", 2), Pair("E", 2)));

    std::vector<Eintragrecord> byName = {{"A", 3}, {"B", 1}};
    // With order 0 the counts do not decide, so B, which has the smaller count, stays after A.
    SortStatisticGroups(byName, 0);
    EXPECT_THAT(pairs(byName), ElementsAre(Pair("A", 3), Pair("B", 1)));

    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        // Counts from 0 to 5 over up to 301 groups give many ties.
        const int n = 2 + static_cast<int>(rng() % 300);
        std::vector<Eintragrecord> g;
        for (int k = 0; k < n; ++k) g.push_back({std::to_string(k), static_cast<int32_t>(rng() % 6)});
        // Counts ascending, and the same groups: where ties land is the hand-worked case's.
        const auto before = pairs(g);
        SortStatisticGroups(g, 1);
        const auto after = pairs(g);
        ASSERT_TRUE(std::ranges::is_sorted(after, {}, [](const auto& p) { return p.second; })) << "round " << round;
        ASSERT_TRUE(std::ranges::is_permutation(after, before)) << "round " << round;
    }
}

// Copy of FolderEintragrecord's fields with defaulted equality, so whole entries can be matched
// with ElementsAre.
struct Folder {
    std::string Name;
    int Anzahl;
    int64_t Laenge;
    int Depth;
    bool operator==(const Folder&) const = default;
};

// gtest calls this to print a Folder in failure messages, as Name|Anzahl|Laenge|Depth.
void PrintTo(const Folder& f, std::ostream* os)
{
    *os << f.Name << "|" << f.Anzahl << "|" << f.Laenge << "|" << f.Depth;
}

std::vector<Folder> folders(const std::vector<FolderEintragrecord>& entries)
{
    std::vector<Folder> out;
    for (const auto& e : entries) out.push_back({e.Name, e.Anzahl, e.Laenge, e.Depth});
    return out;
}

// Each song lasts 100 s unless seconds gives its length.
TFolderSummary summaryOf(const std::vector<std::string>& paths, const std::vector<int32_t>& seconds = {})
{
    std::vector<SongSpec> songs;
    for (size_t k = 0; k < paths.size(); ++k)
        songs.push_back({"t", "a", "b", k < seconds.size() ? seconds[k] : 100, paths[k]});
    TSongTable t;
    SetSongs(t, songs);
    SortDatabase(t, 6);
    return CollectFolderSummary(t);
}

TEST(FolderSummary, LevelsSplitWithTheRootAsEmptyFirstPart)
{
    // The leading slash gives an empty first part and a double slash an empty middle part, so a
    // depth counts the root as one part.
    EXPECT_THAT(SplitFolderLevels("/m/A"), ElementsAre("", "m", "A"));
    EXPECT_THAT(SplitFolderLevels(""), ElementsAre(""));
    EXPECT_THAT(SplitFolderLevels("/m//my folder"), ElementsAre("", "m", "", "my folder"));
}

TEST(FolderSummary, FoldersWithTheirSongsLengthsAndDepths)
{
    const TFolderSummary s = summaryOf({"/m/A/B/x.mp3", "/m/A/a.mp3", "/m/A/c.mp3"}, {10, 20, 30});
    // Path order: "/m/A/B/x.mp3" sorts before "/m/A/a.mp3".
    EXPECT_THAT(folders(s.Entries), ElementsAre(Folder{"/m/A/B", 1, 10, 4}, Folder{"/m/A", 2, 50, 3}));
    // Entry depths count SplitFolderLevels parts, 4 for /m/A/B and 3 for /m/A, while MinDepth and
    // MaxDepth come out one lower at 2 and 3; /m/A sums 20 + 30 = 50 s.
    EXPECT_EQ(s.MinDepth, 2);
    EXPECT_EQ(s.MaxDepth, 3);
    EXPECT_FALSE(s.HasSongWithoutFolder());
}

TEST(FolderSummary, AFolderSplitBySubfolderInPathOrderIsOneEntry)
{
    // In path order /m/A/B/ lies between /m/A/A.mp3 and /m/A/z.mp3.
    const TFolderSummary s = summaryOf({"/m/A/z.mp3", "/m/A/B/x.mp3", "/m/A/A.mp3"}, {1, 2, 3});
    // Sorted, the paths run A.mp3, B/x.mp3, z.mp3, so /m/A lies on both sides of its subfolder yet
    // is one entry with 2 songs and 3 + 1 = 4 s, listed first.
    EXPECT_THAT(folders(s.Entries), ElementsAre(Folder{"/m/A", 2, 4, 3}, Folder{"/m/A/B", 1, 2, 4}));
}

TEST(FolderSummary, RootAndPathsWithoutFolder)
{
    TFolderSummary s = summaryOf({"/a.mp3", "/m/b.mp3"});
    // A file at the root forms an entry with an empty name and depth 1.
    EXPECT_THAT(folders(s.Entries), ElementsAre(Folder{"", 1, 100, 1}, Folder{"/m", 1, 100, 2}));
    EXPECT_EQ(s.MinDepth, 0);
    EXPECT_EQ(s.MaxDepth, 1);

    // '/' sorts before 'a', so /a.mp3 comes first; the bare name gets depth 0 and an entry of its
    // own despite the same empty name.
    s = summaryOf({"a.mp3", "/a.mp3"});
    EXPECT_THAT(folders(s.Entries), ElementsAre(Folder{"", 1, 100, 1}, Folder{"", 1, 100, 0}));
    EXPECT_TRUE(s.HasSongWithoutFolder());
}

TEST(FolderSummary, EmptyCatalogue)
{
    const TFolderSummary s = summaryOf({});
    EXPECT_TRUE(s.Entries.empty());
    // With no songs the bounds keep their start values, 100 and 0.
    EXPECT_EQ(s.MinDepth, 100);
    EXPECT_EQ(s.MaxDepth, 0);
}

TEST(FolderSummary, LengthsBeyond32Bits)
{
    const int32_t big = 2'000'000'000;
    // 2e9 + 2e9 + 7 = 4000000007 does not fit in int32, so Laenge must be summed in 64 bits.
    const TFolderSummary s = summaryOf({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}, {big, big, 7});
    ASSERT_EQ(s.Entries.size(), 1u);
    EXPECT_EQ(s.Entries[0].Laenge, 4'000'000'007);
    // 4000000007 s is 1111111 h (3999999600 s) plus 407 s, or 6 min 47 s; the hours field grows
    // past two digits.
    EXPECT_EQ(FormatDuration(s.Entries[0].Laenge), "1111111:06:47");
}

TEST(FolderSummary, TheFourOrders)
{
    // Songs, lengths and depths that differ per order, with ties.
    const TFolderSummary s = summaryOf({"/m/A/1.mp3", "/m/A/2.mp3", "/m/A/3.mp3", "/m/B/C/1.mp3", "/m/D/1.mp3",
                                        "/m/D/2.mp3", "/m/E/F/G/1.mp3"},
                                       {10, 10, 10, 500, 1, 2, 30});
    // Sorts a copy, so each order starts from the summary's own entry order.
    auto sorted = [&](int order) {
        auto entries = s.Entries;
        SortFolderSummary(entries, order);
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.Name);
        return names;
    };
    // Order 1 gives back the path order the summary already has.
    EXPECT_THAT(sorted(1), ElementsAre("/m/A", "/m/B/C", "/m/D", "/m/E/F/G"));
    // Counts 3 1 2 1: pivot B/C (1), swap A<->E/F/G, ...
    EXPECT_THAT(sorted(2), ElementsAre("/m/E/F/G", "/m/B/C", "/m/D", "/m/A"));
    // Equal lengths and depths end up as the quicksort's steps leave them.
    EXPECT_THAT(sorted(3), ElementsAre("/m/D", "/m/E/F/G", "/m/A", "/m/B/C"));
    // Depths are 3, 4, 3, 5 and lengths 30, 500, 3, 30 s, so /m/D and /m/A tie in depth and /m/A
    // and /m/E/F/G tie in length.
    EXPECT_THAT(sorted(4), ElementsAre("/m/D", "/m/A", "/m/B/C", "/m/E/F/G"));

    std::mt19937 rng(5);
    // Only orders 2 to 4 are checked, and the key lambda picks the field each of them sorts by.
    for (int order = 2; order <= 4; ++order)
        for (int round = 0; round < 30; ++round) {
            const int n = 2 + static_cast<int>(rng() % 200);
            std::vector<FolderEintragrecord> e;
            for (int k = 0; k < n; ++k)
                e.push_back({std::to_string(k), static_cast<int32_t>(rng() % 5), static_cast<int64_t>(rng() % 5),
                             static_cast<int32_t>(rng() % 5)});
            // Ascending by the order's field, and the same folders; ties as worked above.
            const auto before = folders(e);
            SortFolderSummary(e, order);
            const auto after = folders(e);
            const auto key = [order](const Folder& f) {
                return order == kFolderOrderNumSongs ? f.Anzahl : order == kFolderOrderTotalLength ? f.Laenge
                                                                                                   : f.Depth;
            };
            ASSERT_TRUE(std::ranges::is_sorted(after, {}, key)) << "order " << order << " round " << round;
            ASSERT_TRUE(std::ranges::is_permutation(after, before)) << "order " << order << " round " << round;
        }
}

} // namespace
