#pragma once
// The catalogue sort in eight modes, the restore of the stored sort mode, the path
// look-up and the sort of the result grid's data rows. No message, no settings file:
// the sort commands show and store what the user sees.
#include "catalogue/lists/result_grid.h"
#include "catalogue/search/soundex.h"
#include "catalogue/store/datenrecord.h"
#include "catalogue/store/song_table.h"

#include <string_view>

// Sort modes: 0 title, 1 album, 2 artist, 3 year, 4 duration, 5 and 6 path, 7 genre.
// Titles, artists and genres compare by their Soundex codes of length 250, in the
// user's collation unless another is given.
constexpr int kSoundexSortLength = 250;

// True when record a comes strictly before record b in the mode; any other mode
// never gives true.
bool SongLess(const Datenrecord& a, const Datenrecord& b, int mode, const TCollation& collation = UserCollation());

// Sorts records lo..hi in the exact order of the catalogue's quicksort (equal keys
// end up where its pivot, scan and swap steps put them).
void QuickSortSongs(TSongTable& table, int lo, int hi, int mode, const TCollation& collation = UserCollation());

// Sorts records 0..Anzahl-1 and answers the seconds it took (the sort command shows
// them; every other caller sorts silently).
double SortDatabase(TSongTable& table, int mode);

// Sorts silently by the stored mode (read once at the start and kept in the state).
void RestoreSortMode(TSongTable& table, int storedMode);

// Binary search over a table in path order; -1 when not found.
int FindSongByFileName(const TSongTable& table, std::string_view path);

// Cell `column` of two rows in ordinal order (UTF-16 code units, then length).
bool RowLess(const TResultGrid& grid, int rowA, int rowB, int column);

// Sorts the data rows by one column (0..6) and sets Sortmodus. A grid with fewer
// than two data rows is left as it is.
void SortResults(TResultGrid& grid, int column, int& Sortmodus);
