/*
 * Fills one grid row from a song record in columns 0 to 6. The short form looks up the user-field
 * text and takes the path from the record's own bytes, then hands both to the long form. The long
 * form reserves one buffer and reuses it for the four tag columns.
 */
#include "catalogue/lists/song_row.h"

#include "catalogue/store/song_fields.h"

#include <string>
#include <string_view>

void WriteSongRow(TResultGrid& grid, int row, const Datenrecord& rec, int userField)
{
    WriteSongRow(grid, row, rec, UserFieldValue(rec, userField), std::string(rec.Dateiname.Bytes()));
}

void WriteSongRow(TResultGrid& grid, int row, const Datenrecord& rec, const std::string& userFieldText,
                  const std::string& path)
{
    std::string buf;
    buf.reserve(256);
    const std::string_view texts[4] = {rec.Titel.Bytes(), rec.Album.Bytes(), rec.Artist.Bytes(), rec.Jahr.Bytes()};
    for (int c = 0; c < 4; ++c) {
        AnsiToUtf8Into(buf, texts[c]);
        grid.SetCells(c, row, buf);
    }
    grid.SetCells(4, row, FormatDuration(rec.Laenge));
    grid.SetCells(5, row, userFieldText);
    grid.SetCells(6, row, path);
}
