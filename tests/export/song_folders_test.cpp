/*
 * Tests choosing songs by folder and sorting track lists. SongsInFolders returns the indexes of
 * the table's songs that lie under any of the given folders, each song once, in song-major or
 * folder-major order. SongInFolder matches whole path components. TrackRowLess orders rows by
 * album, then by the number TrackNumber reads from the track text, then by that text.
 * SortTrackRows and SortTrackSongs must leave rows and song indexes in the same places that
 * HoareQuickSort leaves them with that comparison, and the tests use HoareQuickSort as their
 * reference.
 */
#include "catalogue/store/quick_sort.h"
#include "catalogue/store/song_fields.h"
#include "export/html/track_list.h"
#include "export/song_folders.h"

#include <gtest/gtest.h>

namespace {

// Builds a table with one record per path, with only the file name set, so song i has paths[i].
TSongTable TableOf(const std::vector<std::string>& paths)
{
    TSongTable t;
    for (const auto& p : paths) {
        Datenrecord r{};
        r.Dateiname.SetBytes(p);
        t.Add(r);
    }
    return t;
}

TEST(SongFolders, MembershipAndEachSongOnce)
{
    // By index the songs are: 0 Tracks/a, 1 Tracks-Old/b, 2 Rock/c, 3 d directly in /m, 4
    // /other/e, 5 Rock/Live/f.
    const TSongTable t = TableOf({"/m/Tracks/a.mp3", "/m/Tracks-Old/b.mp3", "/m/Rock/c.mp3", "/m/d.mp3",
                                  "/other/e.mp3", "/m/Rock/Live/f.mp3"});
    // Song-major lists the matching songs in table order. Folder-major lists the first folder's
    // songs first, then the songs each later folder adds: for {"/m/Rock", "/m"}, /m/Rock gives 2
    // and 5, then /m adds 0, 1 and 3. A folder given twice, with or without its trailing slash,
    // lists its songs once. /m/Tracks does not match /m/Tracks-Old/b.mp3.
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<int32_t> songMajor, folderMajor;
    } cases[] = {
        {"component boundary", {"/m/Tracks"}, {0}, {0}},
        {"trailing slash", {"/m/Tracks/"}, {0}, {0}},
        {"empty folder takes all", {""}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"nested folders", {"/m/Rock", "/m"}, {0, 1, 2, 3, 5}, {2, 5, 0, 1, 3}},
        {"parent first", {"/m", "/m/Rock"}, {0, 1, 2, 3, 5}, {0, 1, 2, 3, 5}},
        {"a folder twice", {"/m/Rock", "/m/Rock/"}, {2, 5}, {2, 5}},
        {"folder order", {"/other", "/m/Tracks-Old"}, {1, 4}, {4, 1}},
        {"no folder", {}, {}, {}},
        {"nothing there", {"/m/Jazz"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SongsInFolders(t, c.folders, TFolderOrder::SongMajor), c.songMajor);
        EXPECT_EQ(SongsInFolders(t, c.folders, TFolderOrder::FolderMajor), c.folderMajor);
    }
    EXPECT_TRUE(SongInFolder("/m/Tracks/a.mp3", "/m/Tracks"));
    EXPECT_FALSE(SongInFolder("/m/Tracks-Old/a.mp3", "/m/Tracks"));
    // An empty folder matches every path.
    EXPECT_TRUE(SongInFolder("/anything.mp3", ""));

    // Songs beyond Anzahl are not in use.
    TSongTable shorter = TableOf({"/m/a.mp3", "/m/b.mp3"});
    // SetCount(1) leaves the second record stored but outside the count, so only index 0 comes
    // back although both paths lie under /m.
    shorter.SetCount(1);
    EXPECT_EQ(SongsInFolders(shorter, {"/m"}, TFolderOrder::FolderMajor), std::vector<int32_t>{0});
}

// Sorts a copy of the rows and reduces each row to "Album|Track", so a case can state the expected
// order as text.
std::vector<std::string> SortedKeys(std::vector<TrackRow> rows)
{
    SortTrackRows(rows);
    std::vector<std::string> keys;
    for (const auto& r : rows) keys.push_back(r.Album + "|" + r.Track);
    return keys;
}

TEST(TrackList, OrderIsAlbumThenTrackNumberThenTrackText)
{
    // Builds rows that differ only in album and track. Album is the first field and track the
    // last, with title, artist and duration fixed between them.
    auto rows = [](std::vector<std::pair<std::string, std::string>> albumTrack) {
        std::vector<TrackRow> out;
        for (auto& [a, t] : albumTrack) out.push_back({a, "title", "artist", "00:03:00", t});
        return out;
    };
    // Upper case comes before lower case, as in byte order. Rows whose track has no number come
    // first, ordered by text. Rows with the same number are ordered by text, so " 1" < "01" < "1"
    // because the space byte is below '0'. An album is compared as a whole, so "Best" with track
    // 123 still comes before "Best 1".
    struct Case {
        const char* name;
        std::vector<TrackRow> in;
        std::vector<std::string> out;
    } cases[] = {
        {"numbers, not text", rows({{"A", "10"}, {"A", "2"}, {"A", "1"}}), {"A|1", "A|2", "A|10"}},
        {"n of twelve",
         rows({{"A", "12/12"}, {"A", "3/12"}, {"A", "1/12"}, {"A", "10/12"}, {"A", "2/12"}}),
         {"A|1/12", "A|2/12", "A|3/12", "A|10/12", "A|12/12"}},
        {"album that continues another",
         rows({{"Best 1", "2"}, {"Best", "123"}, {"Best", "5"}}),
         {"Best|5", "Best|123", "Best 1|2"}},
        {"past three digits", rows({{"A", "1000"}, {"A", "999"}}), {"A|999", "A|1000"}},
        {"letter case makes two albums", rows({{"abba", "1"}, {"ABBA", "2"}, {"Abba", "1"}}), {"ABBA|2", "Abba|1", "abba|1"}},
        {"no number first, then equal numbers by text",
         rows({{"A", "01"}, {"A", "x"}, {"A", "1"}, {"A", ""}, {"A", " 1"}}),
         {"A|", "A|x", "A| 1", "A|01", "A|1"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortedKeys(c.in), c.out);
    }

    struct Number {
        const char* track;
        int64_t n;
    } numbers[] = {{"7", 7}, {" 12 ", 12}, {"3/12", 3}, {"/12", -1}, {"", -1}, {"A1", -1}, {"4a", 4}, {"99999999999999999999999", INT64_MAX}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.track);
        EXPECT_EQ(TrackNumber(n.track), n.n);
    }
}

TEST(TrackList, SortsLargeListsLikeAStableReference)
{
    // Rows with equal keys differ only in title; the key order must match a plain sort.
    std::vector<TrackRow> rows;
    // A linear congruential step with a fixed seed gives the same 20000 rows on every run: albums
    // from 50 values, track texts from 30 values, and each title the row's own index, so the
    // titles are unique.
    uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        rows.push_back({"Album " + std::to_string(seed % 50), std::to_string(i), "a", "00:00:01", std::to_string((seed >> 8) % 30)});
    }
    std::vector<TrackRow> reference = rows;
    // stable_sort checks only the order of the keys. Rows with equal keys may stand elsewhere in
    // this reference than in the sorted list.
    std::stable_sort(reference.begin(), reference.end(), TrackRowLess);
    // Rows of equal keys stay where the quicksort's own steps on the rows put them.
    std::vector<TrackRow> steps = rows;
    // Running HoareQuickSort on the same rows gives the expected place of each row, including rows
    // with equal keys, and the unique titles show which row stands where.
    HoareQuickSort(steps.data(), 0, static_cast<int>(steps.size()) - 1, TrackRowLess);
    SortTrackRows(rows);
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].Title, steps[i].Title) << i;
    for (size_t i = 0; i < rows.size(); ++i) {
        // At each position neither key is less than the other, so the keys there are equivalent.
        ASSERT_FALSE(TrackRowLess(rows[i], reference[i]) || TrackRowLess(reference[i], rows[i])) << i;
    }
    // Already sorted and all-equal input stays within the stack.
    std::vector<TrackRow> same(50000, TrackRow{"A", "t", "a", "00:00:01", "1"});
    SortTrackRows(same);
    SortTrackRows(reference);
    EXPECT_EQ(same.size(), 50000u);
}

TEST(TrackList, SongsSortFromTheRecordsAsTheirRows)
{
    // Windows-1252 bytes whose UTF-8 order differs from their own, albums and track texts
    // around the lengths the sort keys hold, equal keys.
    const std::vector<std::string> albums = {"A", "A\x80", "A\xE9", "A\x9F", "A\xFF", "A\x81", "Best", "Best 1",
                                             "abba", "ABBA", "0123456789abcdef", "0123456789abcdef\xE9",
                                             "0123456789abcde\xE9", "Greatest Hits of the Year 1999",
                                             "Greatest Hits of the Year 2000", "Greatest Hits of the Year",
                                             "Greatest Hits of the Year \x80", "Greatest Hits of the Year \xE9", ""};
    const std::vector<std::string> tracks = {"1", "01", " 1", "x", "", "3/12", "10", "12345678", "123456789",
                                             "7 long track text a", "7 long track text b", "7 long track \x80",
                                             "7 long track \xE9", "\x80", "\xE9", "7\x80"};
    TSongTable table;
    uint32_t seed = 11;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        Datenrecord r{};
        r.Album.SetBytes(albums[(seed >> 4) % albums.size()]);
        r.Track.SetBytes(tracks[(seed >> 12) % tracks.size()]);
        r.Titel.SetBytes(std::to_string(i));
        table.Add(r);
    }
    std::vector<int32_t> songs;
    std::vector<TrackRow> rows;
    // Steps of 1 and 2 in turn pick songs 0, 1, 3, 4, 6, 7 and so on, so the chosen indexes are
    // not one contiguous range.
    for (int32_t i = 0; i < table.Anzahl; i += 1 + i % 3) {
        songs.push_back(i);
        const Datenrecord& r = table.Songs[static_cast<size_t>(i)];
        // Record fields 1, 0 and 8 fill album, title and track, in the order of the songs list.
        // Each title is the song's own index as text.
        rows.push_back({FieldValue(1, r), FieldValue(0, r), "", "", FieldValue(8, r)});
    }
    std::vector<TrackRow> steps = rows;
    HoareQuickSort(steps.data(), 0, static_cast<int>(steps.size()) - 1, TrackRowLess);
    SortTrackRows(rows);
    // SortTrackSongs reads the keys from the records themselves. The song it puts at position k
    // must be the song whose title the row sort puts at k.
    SortTrackSongs(table, songs);
    ASSERT_EQ(songs.size(), steps.size());
    for (size_t k = 0; k < steps.size(); ++k) {
        ASSERT_EQ(rows[k].Title, steps[k].Title) << k;
        ASSERT_EQ(std::to_string(songs[k]), steps[k].Title) << k;
    }
}

} // namespace
