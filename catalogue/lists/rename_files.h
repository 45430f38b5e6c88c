#pragma once
// Renaming audio files after their tags: the name a pattern gives, the one safe move
// of a catalogued file, and the pass over the songs of one folder.
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/song_table.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// The pattern with %t title, %a artist, %r album, %d year and %n track replaced by the
// record's texts (UTF-8). One pass from left to right: a replacement is never read as a
// pattern again, and any other "%" stays as it is.
std::string ExpandRenamePattern(std::string_view pattern, const Datenrecord& record);

// The folder part of path + the cleaned name + the extension of path. The name loses
// the characters a file name may not hold and its leading dots (which would hide the
// file); "" when nothing of it is left.
std::string RenameTarget(std::string_view path, std::string_view name);

// Moves a catalogued file to a new name in the same folder without ever replacing
// anything: EEXIST when the target exists. Only a regular file, or a link to one (the
// link itself is renamed), is moved; anything else at path is left as it is.
// ENAMETOOLONG for a target longer than a record holds, EINVAL for an empty one.
std::error_code MoveSongFile(const std::string& from, const std::string& to);

// Points record index at path: Dateiname and the table's path set follow (old out,
// new in).
void SetSongPath(TSongTable& table, int index, const std::string& path);

// Column 6 cells holding a moved path (first of each pair) take the new one (second).
void ReplaceGridPaths(TResultGrid& grid, const std::vector<std::pair<std::string, std::string>>& moves);

// Counters and lists of a rename run, kept across its folders.
struct TRenameRun {
    int32_t Renamed = 0;
    int32_t Unchanged = 0;
    int32_t WithoutTags = 0;
    int32_t Errors = 0;
    std::vector<std::string> Failures;                      // old paths, in failure order
    std::vector<std::pair<std::string, std::string>> Moves; // old and new path, in move order
};

enum class TRenameOutcome {
    Renamed,
    Unchanged,
    WithoutTags,
    Failed
};

using TMoveFile = std::function<std::error_code(const std::string& from, const std::string& to)>;

// One song: without title or artist it is left alone; otherwise its write bit comes
// back, and a name that differs is moved (move, default MoveSongFile) with the record
// following. Counts the outcome into run.
TRenameOutcome RenameSong(TSongTable& table, int index, std::string_view pattern, TRenameRun& run,
                          const TMoveFile& move = {});

// What a folder pass reports on the way.
struct TRenameHooks {
    // Before each song of the folder whose index is a multiple of 100.
    std::function<void(const TRenameRun&)> Progress;
    // Replaces MoveSongFile (tests inject failures here).
    TMoveFile Move;
};

// Renames every song of the table lying in folder (on component boundaries: /m/Music
// takes no /m/Music2; an empty folder takes every song), in table order.
void RenameFolderSongs(TSongTable& table, const std::string& folder, std::string_view pattern, TRenameRun& run,
                       const TRenameHooks& hooks = {});
