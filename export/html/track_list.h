#pragma once
// Rows of the album track list and their order: album, then track number, then track text.
#include "catalogue/store/song_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TrackRow {
    std::string Album;
    std::string Title;
    std::string Artist;
    std::string Duration; // "hh:mm:ss"
    std::string Track;
};

// The number a track text starts with: the part before any "/", blanks trimmed, its
// leading digits as an integer ("3/12" is 3); -1 when it starts with no digit.
int64_t TrackNumber(std::string_view track);

// Album by byte order (letter case counts), then track number, then the track text.
bool TrackRowLess(const TrackRow& a, const TrackRow& b);
// Sorts rows lo..hi in place (middle pivot, Hoare partition).
void QuickSortTrackRows(std::vector<TrackRow>& rows, int lo, int hi);
void SortTrackRows(std::vector<TrackRow>& rows);
// The same order for the songs' rows, sorted from the records without making the rows.
void SortTrackSongs(const TSongTable& table, std::vector<int32_t>& songs);
