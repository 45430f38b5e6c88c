#pragma once
// The catalogue's statistics (songs per artist, album, genre, year or minute of
// duration) and its folder summary (songs and playing time per folder). Both walk
// the song table in the order the caller sorted it into and return plain entries.
#include "catalogue/store/song_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Statistic kinds, as the menu items' tags number them.
inline constexpr int kStatisticArtist = 1;
inline constexpr int kStatisticAlbum = 2;
inline constexpr int kStatisticGenre = 3;
inline constexpr int kStatisticYear = 4;
inline constexpr int kStatisticDuration = 5;

// Artists and genres compare by Soundex codes of this length when Soundex is on.
inline constexpr int kSoundexStatisticLength = 4;

// What the statistics dialog asks for.
struct TStatisticsChoice {
    int Order = 1;    // 0 by name, 1 by count
    int Minimum = 10; // smallest group listed
};

// The catalogue sort mode the kind's walk runs over (2, 1, 7, 3, 4); -1 for no kind.
int StatisticSortMode(int kind);

// One group of the statistics.
struct Eintragrecord {
    std::string Name; // UTF-8; for durations "hh:mm:00 - hh:mm:59"
    int32_t Anzahl = 0;
};

// The kind's key of a song as UTF-8 text: artist, album, genre, year, or the duration
// as hh:mm:ss. Empty for no kind.
std::string StatisticKeyOf(int kind, const Datenrecord& rec);
std::string StatisticKeyOf(const TSongTable& table, int kind, int index);
// Artists and genres: equal Soundex codes when soundex is on, else the same text;
// albums and years the same text; durations the same first five characters (hh:mm).
bool StatisticKeysEqual(std::string_view a, std::string_view b, int kind, bool soundex);

// Every song of records 0..Anzahl-1 joins the group of its key, whichever songs lie
// between; groups come in the order of their first song, which names them. Groups
// with fewer than minimum songs are left out.
std::vector<Eintragrecord> CollectStatisticGroups(const TSongTable& table, int kind, int minimum, bool soundex);

// Ascending by Anzahl with the catalogue's quicksort; equal counts keep no order of
// their own but the one its steps give.
void QuickSortStatisticGroups(std::vector<Eintragrecord>& groups, int lo, int hi);
// Order 1 ("By Count") sorts by count; 0 ("By Name") keeps the collected order.
void SortStatisticGroups(std::vector<Eintragrecord>& groups, int order);

// Folder summary orders, as the menu items' tags number them.
inline constexpr int kFolderOrderAlphabetical = 1;
inline constexpr int kFolderOrderNumSongs = 2;
inline constexpr int kFolderOrderTotalLength = 3;
inline constexpr int kFolderOrderDepth = 4;

// One folder of the summary.
struct FolderEintragrecord {
    std::string Name;   // the folder without its trailing '/': "/m/A"; "" for the root
    int32_t Anzahl = 0; // songs in the folder itself
    int64_t Laenge = 0; // their seconds
    int32_t Depth = 0;  // components of Name (SplitFolderLevels); 0 for a path without '/'
};

struct TFolderSummary {
    std::vector<FolderEintragrecord> Entries;
    // Over all entries, each counted as Depth - 1.
    int MinDepth = 100;
    int MaxDepth = 0;
    // A song path without any '/' gives Depth 0: the summary has no folders to show.
    bool HasSongWithoutFolder() const { return MinDepth < 0; }
};

// A folder name split at '/', empty parts kept; the root is the empty first part:
// "/m/A" gives "", "m", "A" and "" (a song directly in "/") gives one empty part.
std::vector<std::string_view> SplitFolderLevels(std::string_view name);

// Every song of records 0..Anzahl-1 joins the entry of its folder, whichever songs lie
// between; entries come in the order of their first song.
TFolderSummary CollectFolderSummary(const TSongTable& table);

// Order 2 compares Anzahl, 3 Laenge, 4 Depth; any other order never gives true.
bool FolderSummaryLess(const FolderEintragrecord& a, const FolderEintragrecord& b, int order);
void QuickSortFolderSummary(std::vector<FolderEintragrecord>& entries, int lo, int hi, int order);
// Orders 2 to 4 sort ascending with the catalogue's quicksort; 1 keeps the collected order.
void SortFolderSummary(std::vector<FolderEintragrecord>& entries, int order);
