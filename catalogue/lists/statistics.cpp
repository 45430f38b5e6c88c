/*
 * Groups the song table for the statistics and the folder summary. Both go through gatherByKey,
 * which walks records 0 to min(Anzahl, Songs.size())-1 once and keeps one group per distinct key,
 * in the order of each key's first song. Callers supply the key, how a new group starts and how a
 * song is added to it. Statistic groups are counted, then named and filtered by the minimum;
 * folder entries sum songs and seconds and give the depth range. Sorting is a separate later step
 * that runs the catalogue's Hoare quicksort with a comparison chosen by the order.
 */
#include "catalogue/lists/statistics.h"

#include "catalogue/search/soundex.h"
#include "catalogue/store/quick_sort.h"
#include "catalogue/store/song_fields.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Durations group by this prefix of FormatDuration's hh:mm:ss text, so "00:03:05" and "00:03:58"
// share the key "00:03".
constexpr size_t kDurationKeyLength = 5; // "hh:mm"

bool isSoundexKind(int kind)
{
    return kind == kStatisticArtist || kind == kStatisticGenre;
}

std::string_view fieldOf(int kind, const Datenrecord& r)
{
    switch (kind) {
    case kStatisticArtist: return r.Artist.Bytes();
    case kStatisticAlbum: return r.Album.Bytes();
    case kStatisticGenre: return r.Genre.Bytes();
    case kStatisticYear: return r.Jahr.Bytes();
    default: return {};
    }
}

// Builds the range name from the first five characters: the key "00:03:27" becomes "00:03:00 -
// 00:03:59".
std::string durationGroupName(std::string_view key)
{
    const std::string_view minute = key.substr(0, kDurationKeyLength);
    return std::string(minute) + ":00 - " + std::string(minute) + ":59";
}

// Gathers items first..end-1 into groups by key: runs of equal keys (the common case
// in a table sorted for the walk) cost one comparison per item, and a key seen before
// finds its group again through the map. keyOf(i) is valid until the next call.
template <class Group, class KeyOf, class NewGroup, class Add>
std::vector<Group> gatherByKey(int first, int end, const KeyOf& keyOf, const NewGroup& newGroup, const Add& add)
{
    std::vector<Group> groups;
    std::unordered_map<std::string, size_t> groupOf;
    std::string runKey;
    size_t run = 0;
    for (int i = first; i < end; ++i) {
        const std::string_view key = keyOf(i);
        // groups.empty() forces a lookup for the first item, whose key may equal the initially
        // empty runKey. The key is copied into runKey because keyOf's view is only valid until its
        // next call.
        if (groups.empty() || key != runKey) {
            runKey.assign(key);
            // try_emplace leaves an existing index untouched, so a key that returns after others
            // finds its old group: keys A, B, A give two groups, with two items and one item.
            auto [it, added] = groupOf.try_emplace(runKey, groups.size());
            if (added) groups.push_back(newGroup(i));
            run = it->second;
        }
        add(groups[run], i);
    }
    return groups;
}

int songCount(const TSongTable& table)
{
    // Guards against Anzahl exceeding the stored records, so the walks never index past Songs.
    return std::min<int>(table.Anzahl, static_cast<int>(table.Songs.size()));
}

} // namespace

int StatisticSortMode(int kind)
{
    switch (kind) {
    case kStatisticArtist: return 2;
    case kStatisticAlbum: return 1;
    case kStatisticGenre: return 7;
    case kStatisticYear: return 3;
    case kStatisticDuration: return 4;
    default: return -1;
    }
}

std::string StatisticKeyOf(int kind, const Datenrecord& rec)
{
    if (kind == kStatisticDuration) return FormatDuration(rec.Laenge);
    return AnsiToUtf8(fieldOf(kind, rec));
}

std::string StatisticKeyOf(const TSongTable& table, int kind, int index)
{
    return StatisticKeyOf(kind, table.Songs[static_cast<size_t>(index)]);
}

bool StatisticKeysEqual(std::string_view a, std::string_view b, int kind, bool soundex)
{
    // Only hh:mm is compared, so 00:03:05 and 00:03:58 are equal here, matching the grouping in
    // CollectStatisticGroups.
    if (kind == kStatisticDuration) return a.substr(0, kDurationKeyLength) == b.substr(0, kDurationKeyLength);
    if (soundex && isSoundexKind(kind))
        return Soundex(a, kSoundexStatisticLength) == Soundex(b, kSoundexStatisticLength);
    return a == b;
}

std::vector<Eintragrecord> CollectStatisticGroups(const TSongTable& table, int kind, int minimum, bool soundex)
{
    // An unknown kind gives no groups, which also keeps fieldOf's empty default from putting every
    // song into one group.
    if (StatisticSortMode(kind) < 0) return {};
    const auto& songs = table.Songs;
    const bool bySoundex = soundex && isSoundexKind(kind);
    // The same equality as StatisticKeysEqual, on the record's own bytes.
    std::string scratch;
    // scratch holds the key built for durations and Soundex, and the returned view points into it;
    // gatherByKey copies it before the next call. Soundex runs on the raw bytes through
    // SoundexAnsi, so no UTF-8 text is built per song.
    auto keyOf = [&](int i) -> std::string_view {
        const Datenrecord& r = songs[static_cast<size_t>(i)];
        if (kind == kStatisticDuration) {
            scratch = FormatDuration(r.Laenge);
            return std::string_view(scratch).substr(0, kDurationKeyLength);
        }
        if (bySoundex) {
            scratch = SoundexAnsi(fieldOf(kind, r), kSoundexStatisticLength);
            return scratch;
        }
        return fieldOf(kind, r);
    };
    // Names only for the groups that reach the minimum, from their first songs.
    std::vector<int> firstSong;
    // firstSong[g] is the index of the song that opened group g, kept in step with groups.
    auto newGroup = [&](int i) {
        firstSong.push_back(i);
        return Eintragrecord{};
    };
    auto groups = gatherByKey<Eintragrecord>(0, songCount(table), keyOf, newGroup,
                                             [](Eintragrecord& g, int) { ++g.Anzahl; });
    // Only groups reaching the minimum are named, so the UTF-8 conversion is spent on them alone.
    // With minimum 10, a group of 9 songs is never named.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].Anzahl < minimum) continue;
        std::string name = StatisticKeyOf(kind, songs[static_cast<size_t>(firstSong[g])]);
        groups[g].Name = kind == kStatisticDuration ? durationGroupName(name) : std::move(name);
    }
    // The filter runs after naming because firstSong is indexed by the unfiltered group positions.
    std::erase_if(groups, [&](const Eintragrecord& g) { return g.Anzahl < minimum; });
    return groups;
}

void QuickSortStatisticGroups(std::vector<Eintragrecord>& groups, int lo, int hi)
{
    HoareQuickSort(groups.data(), lo, hi,
                   [](const Eintragrecord& a, const Eintragrecord& b) { return a.Anzahl < b.Anzahl; });
}

void SortStatisticGroups(std::vector<Eintragrecord>& groups, int order)
{
    // Any order other than 1 keeps the collected order, and fewer than two groups need no sort; hi
    // is the last index, inclusive.
    if (order == 1 && groups.size() >= 2) QuickSortStatisticGroups(groups, 0, static_cast<int>(groups.size()) - 1);
}

std::vector<std::string_view> SplitFolderLevels(std::string_view name)
{
    std::vector<std::string_view> levels;
    for (size_t start = 0;;) {
        const size_t slash = name.find('/', start);
        levels.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return levels;
        start = slash + 1;
    }
}

TFolderSummary CollectFolderSummary(const TSongTable& table)
{
    const auto& songs = table.Songs;
    // The folder with its trailing '/' tells a song in "/" from one without any '/'.
    auto folderOf = [&](int i) -> std::string_view {
        // The key keeps the trailing slash: "/m/A/x.mp3" gives "/m/A/", "/x.mp3" gives "/", and
        // "x.mp3" gives an empty key.
        const std::string_view path = songs[static_cast<size_t>(i)].Dateiname.Bytes();
        const size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
    };
    auto newEntry = [&](int i) {
        const std::string_view folder = folderOf(i);
        FolderEintragrecord e;
        if (!folder.empty()) {
            // Name drops the slash and Depth is its slash count plus one: "/m/A" has two slashes,
            // so Depth 3; "/" becomes "" with Depth 1; an empty key keeps Depth 0.
            e.Name.assign(folder.substr(0, folder.size() - 1));
            e.Depth = static_cast<int32_t>(std::count(e.Name.begin(), e.Name.end(), '/')) + 1;
        }
        return e;
    };
    auto add = [&](FolderEintragrecord& e, int i) {
        ++e.Anzahl;
        e.Laenge += songs[static_cast<size_t>(i)].Laenge;
    };
    TFolderSummary summary;
    summary.Entries = gatherByKey<FolderEintragrecord>(0, songCount(table), folderOf, newEntry, add);
    for (const auto& e : summary.Entries) {
        // Because of Depth - 1, a song without a folder drives MinDepth to -1, which
        // HasSongWithoutFolder reports; the start value of 100 lets the first entry set the
        // minimum.
        summary.MinDepth = std::min(summary.MinDepth, e.Depth - 1);
        summary.MaxDepth = std::max(summary.MaxDepth, e.Depth - 1);
    }
    return summary;
}

bool FolderSummaryLess(const FolderEintragrecord& a, const FolderEintragrecord& b, int order)
{
    switch (order) {
    case kFolderOrderNumSongs: return a.Anzahl < b.Anzahl;
    case kFolderOrderTotalLength: return a.Laenge < b.Laenge;
    case kFolderOrderDepth: return a.Depth < b.Depth;
    default: return false;
    }
}

void QuickSortFolderSummary(std::vector<FolderEintragrecord>& entries, int lo, int hi, int order)
{
    HoareQuickSort(entries.data(), lo, hi, [order](const FolderEintragrecord& a, const FolderEintragrecord& b) {
        return FolderSummaryLess(a, b, order);
    });
}

void SortFolderSummary(std::vector<FolderEintragrecord>& entries, int order)
{
    // Order 1 and unknown orders skip the sort, since FolderSummaryLess gives false for every pair
    // under them.
    const bool sorted = order == kFolderOrderNumSongs || order == kFolderOrderTotalLength || order == kFolderOrderDepth;
    if (sorted && entries.size() >= 2)
        QuickSortFolderSummary(entries, 0, static_cast<int>(entries.size()) - 1, order);
}
