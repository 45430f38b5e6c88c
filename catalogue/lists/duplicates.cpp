/*
 * Finds duplicate songs in two ways. The file way reads the tags of the MP3 files in chosen
 * folders and reports every file whose upper-cased title, or title and artist, was seen before.
 * Those files are written as grid rows under the header. The grouping way gathers equal titles
 * from the catalogue table or the grid, using an open-addressed hash table with one chain of
 * members per key. It returns groups of two or more in the order of their first member.
 */
#include "catalogue/lists/duplicates.h"

#include "catalogue/lists/song_row.h"
#include "catalogue/scan/folder_scan.h"
#include "catalogue/search/wildcard.h"
#include "catalogue/store/song_fields.h"
#include "platform/paths.h"
#include "tags/text_helpers.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace {

// Title and artist as one key; the length byte keeps ("ab", "c") apart from ("a", "bc").
std::string pairKey(const Datenrecord& r)
{
    std::string k = AnsiUpperText(r.Titel.Bytes());
    k.insert(k.begin(), static_cast<char>(k.size()));
    k += AnsiUpperText(r.Artist.Bytes());
    return k;
}

// Items first..end-1 grouped by key: the groups of two or more, in the order of their
// first member, members in item order. One pass finds each item's first member in an
// open-addressed table of hashes (no allocation per item, each key hashed once) and
// links the members of a key; a second walks the links of every first member.
template <class Key, class Make>
std::vector<TDuplicateTitleGroup> groupByKey(int first, int end, bool skipEmpty, Key key, Make make)
{
    // Marks both an empty slot and the end of a member chain.
    constexpr uint32_t kNone = UINT32_MAX;
    const uint32_t n = end > first ? static_cast<uint32_t>(end - first) : 0;
    // A power of two at least twice the item count keeps the table at most half full, so probing
    // always finds a slot and masking replaces modulo; for 20 items, 16 doubles to 32 and then to
    // 64.
    size_t capacity = 16;
    while (capacity < 2 * static_cast<size_t>(n)) capacity *= 2;
    std::vector<uint32_t> slotItem(capacity, kNone); // the first item of the slot's key
    // The stored hash is compared first, so key() is re-read only on a hash match; key(i) must
    // therefore return the same text on every call.
    std::vector<size_t> slotHash(capacity);
    // Only a first member's count is set; later members and skipped items stay 0 and are passed
    // over in the second pass.
    std::vector<uint32_t> count(n, 0); // of a first member: the items of its key
    // last holds the tail of a first member's chain so each new member is linked in constant time;
    // next holds the links.
    std::vector<uint32_t> last(n), next(n, kNone);
    for (uint32_t k = 0; k < n; ++k) {
        const std::string_view s = key(first + static_cast<int>(k));
        // Skipped items get no slot and are never linked.
        if (skipEmpty && s.empty()) continue;
        const size_t h = std::hash<std::string_view>{}(s);
        size_t slot = h & (capacity - 1);
        // Linear probing: move to the next slot until an empty one or the same key is found.
        while (slotItem[slot] != kNone &&
               (slotHash[slot] != h || key(first + static_cast<int>(slotItem[slot])) != s))
            slot = (slot + 1) & (capacity - 1);
        if (slotItem[slot] == kNone) {
            slotItem[slot] = k;
            slotHash[slot] = h;
            count[k] = 1;
            last[k] = k;
            continue;
        }
        // A key already seen: count it at its first member and append this item to that member's
        // chain.
        const uint32_t f = slotItem[slot];
        ++count[f];
        next[last[f]] = k;
        last[f] = k;
    }
    std::vector<TDuplicateTitleGroup> groups;
    // For keys A, B, A, C, B the chains are 0→2 and 1→4, giving groups [0, 2] and [1, 4]; C,
    // counted once, gives none.
    for (uint32_t k = 0; k < n; ++k) {
        if (count[k] < 2) continue;
        TDuplicateTitleGroup& group = groups.emplace_back();
        group.reserve(count[k]);
        for (uint32_t j = k; j != kNone; j = next[j]) group.push_back(make(first + static_cast<int>(j)));
    }
    return groups;
}

} // namespace

std::vector<std::string> DuplicateCandidates(const std::vector<std::string>& folders)
{
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        const std::string f = IncludeTrailingPathDelimiter(folder);
        for (const std::string& name : ListFiles(folder, "*.mp3")) paths.push_back(f + name);
    }
    return paths;
}

// Only second and later files of a key are reported; unreadable files or those with a blank title
// or artist are skipped. Any mode other than kDuplicateTitleAndArtist keys on the title alone.
std::vector<TDuplicateFile> FindDuplicateFiles(const std::vector<std::string>& paths, int mode, const TReadSong& read)
{
    std::vector<TDuplicateFile> found;
    std::unordered_set<std::string> seen;
    TDuplicateFile file;
    for (const std::string& path : paths) {
        if (!read(path, file.Rec)) continue;
        const Datenrecord& r = file.Rec;
        if (TrimControl(r.Titel.Bytes()).empty() || TrimControl(r.Artist.Bytes()).empty()) continue;
        std::string key = mode == kDuplicateTitleAndArtist ? pairKey(r) : AnsiUpperText(r.Titel.Bytes());
        if (seen.insert(std::move(key)).second) continue;
        file.Path = path;
        found.push_back(file);
    }
    return found;
}

std::vector<TDuplicateFile> FindDuplicateFiles(const std::vector<std::string>& paths, int mode, TReaders& readers)
{
    return FindDuplicateFiles(paths, mode, [&readers](const std::string& path, Datenrecord& rec) {
        return TagsToRecord(readers, path, rec);
    });
}

// Row 0 is the header, so zeile below 1 is ignored; the grid grows as needed and zeile advances.
void PutDuplicateInGrid(TResultGrid& grid, int& zeile, const TDuplicateFile& file)
{
    if (zeile < 1) return;
    if (zeile >= grid.RowCount()) grid.SetRowCount(zeile + 1);
    WriteSongRow(grid, zeile++, file.Rec, "", file.Path);
}

// Returns the next free row, files.size() + 1.
int WriteDuplicateRows(TResultGrid& grid, const std::vector<TDuplicateFile>& files)
{
    TGridUpdate update(grid);
    grid.ClearNormalCells();
    grid.SetRowCount(static_cast<int>(files.size()) + 1);
    int zeile = 1;
    for (const TDuplicateFile& f : files) PutDuplicateInGrid(grid, zeile, f);
    return zeile;
}

// Case-sensitive on raw title bytes; empty titles are left out.
std::vector<TDuplicateTitleGroup> CollectDuplicateTitleGroups(const TSongTable& table)
{
    const auto& songs = table.Songs;
    return groupByKey(
        0, table.Anzahl, true, [&](int i) { return songs[static_cast<size_t>(i)].Titel.Bytes(); },
        [&](int i) {
            const Datenrecord& r = songs[static_cast<size_t>(i)];
            return TDuplicateTitleEntry{RecordText(r.Titel), RecordText(r.Artist), RecordText(r.Album),
                                        std::string(r.Dateiname.Bytes())};
        });
}

// Rows 1 to the end, empty titles included; columns 0, 2, 1 and 6 give title, artist, album and
// file.
std::vector<TDuplicateTitleGroup> CollectDuplicateTitleGroups(const TResultGrid& grid)
{
    return groupByKey(
        1, grid.RowCount(), false, [&](int row) { return grid.CellView(0, row); },
        [&](int row) {
            return TDuplicateTitleEntry{grid.Cells(0, row), grid.Cells(2, row), grid.Cells(1, row), grid.Cells(6, row)};
        });
}

// Sums all members, so groups of 2 and 3 give 5.
size_t DuplicateTitleCount(const std::vector<TDuplicateTitleGroup>& groups)
{
    size_t n = 0;
    for (const auto& g : groups) n += g.size();
    return n;
}
