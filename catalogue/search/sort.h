#pragma once
// The catalogue sort in eight modes, the stored sort mode, the path look-up and
// the sort of the result grid's data rows.
#include "catalogue/search/soundex.h"
#include "catalogue/store/datenrecord.h"
#include "catalogue/ports/frontend.h"
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/song_table.h"

#include <string>
#include <string_view>

class TMemIniFile;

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

// Sorts records 0..Anzahl-1; unless silent, reports the time through ui.
void SortDatabase(TSongTable& table, int mode, bool silent, Frontend* ui = nullptr, char decimalSeparator = '.');

// The stored mode: written to [Sortmode] "Mode", read from [SortMode] "Mode" (one
// section; the settings file ignores case). The program reads it once at its start and
// keeps it in its state; the commands restore from that copy, so an unreadable settings
// file never stops a command halfway.
int ReadSortMode(const TMemIniFile& ini);
void SaveSortMode(const std::string& iniFile, int mode);
// Sorts silently by the stored mode.
void RestoreSortMode(TSongTable& table, int storedMode);

// The catalogue sorted silently by one mode for a command's walk; the stored order comes
// back on every way out. A restore that fails is shown, never thrown out of the destructor.
class TWalkSort {
public:
    TWalkSort(TSongTable& table, int mode, int storedMode, Frontend& frontend);
    ~TWalkSort();
    TWalkSort(const TWalkSort&) = delete;
    TWalkSort& operator=(const TWalkSort&) = delete;

private:
    void restore() noexcept;

    TSongTable& table_;
    int storedMode_;
    Frontend& frontend_;
};

// A database-sort menu item: sort (not silent), then store the mode (storedMode takes it
// first: the session keeps the user's choice even when the file cannot be written).
void SortDatabaseCommand(TSongTable& table, int mode, Frontend& ui, const std::string& iniFile, int& storedMode,
                         char decimalSeparator = '.');

// Binary search over a table in path order; -1 when not found.
int FindSongByFileName(const TSongTable& table, std::string_view path);

// Cell `column` of two rows in ordinal order (UTF-16 code units, then length).
bool RowLess(const TResultGrid& grid, int rowA, int rowB, int column);

// Sorts the data rows by one column (0..6) and sets Sortmodus. A grid with fewer
// than two data rows is left as it is.
void SortResults(TResultGrid& grid, int column, int& Sortmodus);
