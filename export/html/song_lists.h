#pragma once
// The album track list and the lists of songs by artist or genre, as HTML pages.
#include "catalogue/store/song_table.h"

#include <cstdint>
#include <string>
#include <vector>

class THtmlPage;

// Tag of the artist and genre list items.
inline constexpr int kListByArtist = 1;
inline constexpr int kListByGenre = 2;

// The values the list offers, from a catalogue in the list's sort order: each value
// once (letter case of a to z ignored), in the case met first; leading empty values
// are skipped.
std::vector<std::string> ArtistGenreCandidates(const TSongTable& table, int tag);

// The page's body for the chosen entries: per entry a heading, a caption row of the
// marked fields and one row per song whose value equals the entry (a to z without
// case), in catalogue order. Returns the song rows written.
int WriteArtistGenreTables(THtmlPage& page, const TSongTable& table, int tag, const std::vector<std::string>& entries,
                           const std::vector<int>& fields);

// The album track list of the given songs: those with an album that is not blank, in
// album and track order, a table per album; the style sheet beside it. Returns the
// song rows written.
int WriteAlbumTrackList(const std::string& path, const TSongTable& table, std::vector<int32_t> songs);
// The page of the artist or genre list: WriteArtistGenreTables between the report
// head and the page's end; the style sheet beside it. Returns the song rows written.
int WriteArtistGenrePage(const std::string& path, const TSongTable& table, int tag,
                         const std::vector<std::string>& entries, const std::vector<int>& fields);
