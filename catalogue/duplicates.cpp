/*
 * Finds duplicate songs in two ways. The file way reads the tags of the MP3 files in chosen
 * folders and keeps every file whose upper-cased title, or title and artist, was already seen.
 * Those files are then written as rows under the grid's header row. The grouping way gathers songs
 * of equal title, either from the catalogue table or from the rows already in the result grid. It
 * returns groups of two or more, in the order of each group's first member.
 */
#include "catalogue/duplicates.h"

#include "catalogue/folder_scan.h"
#include "catalogue/song_fields.h"
#include "catalogue/song_row.h"
#include "catalogue/wildcard.h"
#include "platform/paths.h"
#include "tags/text_helpers.h"

#include <string_view>
#include <unordered_map>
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
// first member, members in item order.
template <class Key, class Make>
std::vector<TDuplicateTitleGroup> groupByKey(int first, int end, bool skipEmpty, Key key, Make make)
{
    // Count is the number of items with the key; Group is the index of its group in the result, or
    // -1 until the second pass reaches its first member.
    struct Seen {
        int Count = 0;
        int Group = -1;
    };
    // The keys are views into the items' own storage, so key(i) must return a view that stays
    // valid through both passes.
    std::unordered_map<std::string_view, Seen> seen;
    seen.reserve(static_cast<size_t>(end > first ? end - first : 0));
    for (int i = first; i < end; ++i) {
        std::string_view k = key(i);
        if (!(skipEmpty && k.empty())) ++seen[k].Count;
    }
    std::vector<TDuplicateTitleGroup> groups;
    // The second pass walks the items in order, so groups appear in the order of their first
    // member; for keys A, B, A, C, B it gives [0, 2] and [1, 4], and C, counted once, gives none.
    for (int i = first; i < end; ++i) {
        std::string_view k = key(i);
        if (skipEmpty && k.empty()) continue;
        // find always succeeds here, because the first pass counted every key that is not skipped.
        Seen& s = seen.find(k)->second;
        if (s.Count < 2) continue;
        if (s.Group < 0) {
            s.Group = static_cast<int>(groups.size());
            groups.emplace_back().reserve(static_cast<size_t>(s.Count));
        }
        groups[static_cast<size_t>(s.Group)].push_back(make(i));
    }
    return groups;
}

} // namespace

// Returns folder plus delimiter plus name for each "*.mp3" match, folder by folder, in ListFiles
// order.
std::vector<std::string> DuplicateCandidates(const std::vector<std::string>& folders)
{
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        const std::string f = IncludeTrailingPathDelimiter(folder);
        for (const std::string& name : ListFiles(folder, "*.mp3")) paths.push_back(f + name);
    }
    return paths;
}

// Only the second and later files of a key are reported: three files with one title give the last
// two. Files that cannot be read, or whose title or artist is blank after trimming, are skipped in
// both modes. Any mode other than kDuplicateTitleAndArtist keys on the title alone.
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
        // A successful insert means a first sighting, which is kept as the reference and not
        // reported.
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

// Row 0 is the header, so a row below 1 is ignored; the grid grows one row as needed, and zeile
// advances past the written row.
void PutDuplicateInGrid(TResultGrid& grid, int& zeile, const TDuplicateFile& file)
{
    if (zeile < 1) return;
    if (zeile >= grid.RowCount()) grid.SetRowCount(zeile + 1);
    WriteSongRow(grid, zeile++, file.Rec, "", file.Path);
}

// Returns the next free row, which is files.size() + 1 after the fill.
int WriteDuplicateRows(TResultGrid& grid, const std::vector<TDuplicateFile>& files)
{
    TGridUpdate update(grid);
    grid.ClearNormalCells();
    grid.SetRowCount(static_cast<int>(files.size()) + 1);
    int zeile = 1;
    for (const TDuplicateFile& f : files) PutDuplicateInGrid(grid, zeile, f);
    return zeile;
}

// Groups rows 0..Anzahl-1 on the raw title bytes, so the match is case-sensitive; empty titles are
// left out.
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

// Rows from 1 to the end are grouped on column 0, empty titles included; columns 0, 2, 1 and 6
// fill the entry's title, artist, album and file.
std::vector<TDuplicateTitleGroup> CollectDuplicateTitleGroups(const TResultGrid& grid)
{
    return groupByKey(
        1, grid.RowCount(), false, [&](int row) { return grid.CellView(0, row); },
        [&](int row) {
            return TDuplicateTitleEntry{grid.Cells(0, row), grid.Cells(2, row), grid.Cells(1, row), grid.Cells(6, row)};
        });
}

// The total of all group members, where a group of three counts as 3.
size_t DuplicateTitleCount(const std::vector<TDuplicateTitleGroup>& groups)
{
    size_t n = 0;
    for (const auto& g : groups) n += g.size();
    return n;
}
