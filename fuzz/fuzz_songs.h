#pragma once
// The catalogue of the export fuzz programs: songs whose fields come from the input, as
// a catalogue file from elsewhere can hold any bytes in any field.
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/store/song_table.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// The input's fields, split at zero bytes; 0x01 stands for a zero byte inside a field.
inline std::vector<std::string> SplitFields(std::string_view s)
{
    std::vector<std::string> out = SplitAt(s, '\0');
    for (std::string& f : out) std::replace(f.begin(), f.end(), '\x01', '\0');
    return out;
}

// Up to 16 songs of fifteen pieces each: title to original lyricist, then the file name
// (under "/m/<song>/"). `plain` puts an 'x' for each byte, which leaves every empty field
// empty and writes no character a page or a CSV line treats apart.
inline TSongTable FuzzSongTable(const std::vector<std::string>& pieces, bool plain = false)
{
    constexpr int kPieces = 15;
    TSongTable table;
    for (size_t at = 0; at + kPieces <= pieces.size() && table.Anzahl < 16; at += kPieces) {
        auto piece = [&](int k) { return plain ? std::string(pieces[at + k].size(), 'x') : pieces[at + k]; };
        Datenrecord r{};
        r.Titel.SetBytes(piece(0)), r.Album.SetBytes(piece(1)), r.Artist.SetBytes(piece(2)), r.Jahr.SetBytes(piece(3));
        r.Genre.SetBytes(piece(4)), r.Composer.SetBytes(piece(5)), r.Publisher.SetBytes(piece(6));
        r.Track.SetBytes(piece(7)), r.Copyright.SetBytes(piece(8)), r.Comment.SetBytes(piece(9));
        r.OrigArtist.SetBytes(piece(10)), r.OrigAlbumTitel.SetBytes(piece(11)), r.OrigReleaseYear.SetBytes(piece(12));
        r.OrigLyricst.SetBytes(piece(13));
        r.Dateiname.SetBytes("/m/" + std::to_string(table.Anzahl) + "/" + piece(14));
        r.Laenge = static_cast<int32_t>(pieces[at + 14].size() * 977);
        r.BitRate = static_cast<int32_t>(pieces[at].size());
        table.Add(r);
    }
    return table;
}

// The result grid of every song of the table, as a search shows them.
inline TResultGrid FuzzResultGrid(const TSongTable& table, int userField)
{
    TResultGrid grid;
    WriteGridCaptions(grid, UserFieldCaption(userField));
    grid.SetRowCount(table.Anzahl + 1);
    for (int i = 0; i < table.Anzahl; ++i) WriteSongRow(grid, i + 1, table.Songs[static_cast<size_t>(i)], userField);
    return grid;
}
