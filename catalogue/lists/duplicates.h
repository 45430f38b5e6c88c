#pragma once
// Songs that are there more than once: the folder search over files read afresh from
// disk, and the groups of equal titles that the duplicate-titles file lists.
#include "catalogue/lists/result_grid.h"
#include "catalogue/scan/file_to_record.h"
#include "catalogue/store/song_table.h"

#include <functional>
#include <string>
#include <vector>

// The duplicate modes by the index the mode question answers.
constexpr int kDuplicateOnlyTitle = 0;
constexpr int kDuplicateTitleAndArtist = 1;

// The "*.mp3" files (letters without case) directly in each folder, folder by folder,
// each folder read whole and in the walks' order; subfolders are not entered.
std::vector<std::string> DuplicateCandidates(const std::vector<std::string>& folders);

struct TDuplicateFile {
    std::string Path;
    Datenrecord Rec; // as read from the file; Dateiname is not set
};

using TReadSong = std::function<bool(const std::string& path, Datenrecord& rec)>;

// The files among paths (in their order) whose title, or in mode kDuplicateTitleAndArtist
// whose title and artist together, an earlier file had; letters compare as AnsiUpper
// folds them. A file that cannot be read, or whose title or artist is blank, is skipped.
std::vector<TDuplicateFile> FindDuplicateFiles(const std::vector<std::string>& paths, int mode, const TReadSong& read);
std::vector<TDuplicateFile> FindDuplicateFiles(const std::vector<std::string>& paths, int mode, TReaders& readers);

// Row zeile := title, album, artist, year, duration, "", path; zeile moves on. The grid
// grows to hold the row.
void PutDuplicateInGrid(TResultGrid& grid, int& zeile, const TDuplicateFile& file);
// The grid's data becomes one row per file after the caption row (the caption row
// alone when there are none). Returns the row after the last one written.
int WriteDuplicateRows(TResultGrid& grid, const std::vector<TDuplicateFile>& files);

// One song of a duplicate-titles group, as the file shows it (UTF-8; the path as stored).
struct TDuplicateTitleEntry {
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string Path;
};
using TDuplicateTitleGroup = std::vector<TDuplicateTitleEntry>;

// Every set of two or more songs 0..Anzahl-1 with one byte-equal, non-empty title;
// groups in the order of their first member, members in table order.
std::vector<TDuplicateTitleGroup> CollectDuplicateTitleGroups(const TSongTable& table);
// The same over the grid's data rows and the exact texts of column 0, the empty text
// included; an entry takes columns 0, 2, 1 and 6.
std::vector<TDuplicateTitleGroup> CollectDuplicateTitleGroups(const TResultGrid& grid);
// Entries of all groups.
size_t DuplicateTitleCount(const std::vector<TDuplicateTitleGroup>& groups);
