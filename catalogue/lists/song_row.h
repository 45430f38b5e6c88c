#pragma once
// One song as a row of the result grid: the one writer every listing of songs uses
// (search results, a folder's songs, the start-up preview).
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/datenrecord.h"

#include <string>

// Columns: title, album, artist, year, duration, the value of user field `userField`
// (empty for 0) and the path. Tag texts are decoded from Windows-1252; the path is
// shown from its own bytes.
void WriteSongRow(TResultGrid& grid, int row, const Datenrecord& rec, int userField = 0);
// The same with the user-field cell and the path given (a file read but not catalogued).
void WriteSongRow(TResultGrid& grid, int row, const Datenrecord& rec, const std::string& userFieldText,
                  const std::string& path);
