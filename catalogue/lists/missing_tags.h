#pragma once
// Songs whose title, artist or album is missing: the test of one song and the lines
// of the missing-tags list, one per song or one per folder.
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/song_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which tags the list asks for (the dialog's "Titel", "Artist" and "Album").
struct TMissingTagSwitches {
    bool Title = false;
    bool Artist = false;
    bool Album = false;
};

// What the missing-tags dialog asks for.
struct TMissingTagsChoice {
    TMissingTagSwitches Switches;
    bool WholeDatabase = true; // else the rows of the result grid
    bool FolderMode = true;    // one line per folder with its count
};

// The title a song's file name stands for: the name after the last '/' (extension
// included) cleaned as for an export, as Windows-1252 bytes cut to a tag's 50.
std::string FileNameTitle(std::string_view path);

// A title is missing when it is blank (nothing left after trimming control characters
// and blanks) or equals the song's FileNameTitle; an artist or album when blank.
bool IsTagMissing(const Datenrecord& rec, const TMissingTagSwitches& switches);
bool IsTagMissing(const TSongTable& table, int index, const TMissingTagSwitches& switches);
// A data row of the result grid: path in column 6, title 0, album 1, artist 2. A row
// whose path is not absolute (the "n/a" row of an empty result) is no song: false.
bool IsTagMissing(const TResultGrid& grid, int row, const TMissingTagSwitches& switches);

// One line of the list, its texts as UTF-8.
struct TMissingTagLine {
    std::string Path; // the song's path, or in folder mode its folder (ending with '/')
    std::string Title;
    std::string Album;
    std::string Artist;
    int32_t Count = 0; // folder mode: the folder's incomplete songs
};

struct TMissingTagList {
    bool FolderMode = false;
    int32_t Count = 0; // incomplete songs over all lines
    std::vector<TMissingTagLine> Lines;
};

// The list's first line: the captions of the grid's columns 6 and 0, "Album" (the
// same in every language) and column 2's caption.
std::array<std::string, 4> MissingTagsHeader(const TResultGrid& grid);

// Takes the lines one at a time; the line is reused for the next, so keep none.
using TMissingTagSink = std::function<void(const TMissingTagLine&)>;

// Lines for the records 0..Anzahl-1 in table order. In folder mode each folder with
// incomplete songs gives one line, wherever its songs lie in the table, in the order
// of its first incomplete song, whose texts the line carries.
TMissingTagList CollectMissingTagsOfCatalogue(const TSongTable& table, const TMissingTagSwitches& switches,
                                              bool folderMode);
// The same over the grid's data rows 1..RowCount-1 in display order.
TMissingTagList CollectMissingTagsOfSelection(const TResultGrid& grid, const TMissingTagSwitches& switches,
                                              bool folderMode);

// The same lines handed to sink as they are found, for writing them without holding
// them all (in folder mode at the end, when the folders' counts are known). Return
// the incomplete songs.
int32_t EmitMissingTagsOfCatalogue(const TSongTable& table, const TMissingTagSwitches& switches, bool folderMode,
                                   const TMissingTagSink& sink);
int32_t EmitMissingTagsOfSelection(const TResultGrid& grid, const TMissingTagSwitches& switches, bool folderMode,
                                   const TMissingTagSink& sink);
