#pragma once
// The catalogue file "mp3.db": the records of the song table back to back, no header.
#include "catalogue/song_table.h"

#include <string>
#include <system_error>

class Frontend;

// Writes Songs[0..Count-1] to FileName through a temporary file in the same folder
// that replaces the old file only when it is complete; a missing folder is created.
// Count 0 or less writes nothing and keeps the old file. False when the file could not
// be written; the old file is then untouched.
bool SaveDatabase(const std::string& FileName, int32_t Count, const TSongTable& table);
bool SaveDatabase(const std::string& FileName, int32_t Count, const TSongTable& table, std::error_code& ec);

// SaveDatabase(table.Datenbank, table.Anzahl) with the error message on failure.
void SaveCatalogue(const TSongTable& table, Frontend& frontend);

enum class TLoadResult { Loaded, Missing, WrongSize };

// Reads a whole catalogue file into table (Songs, Anzahl, search columns). The table changes
// only when every record was read: Missing and WrongSize leave it as it was, and an
// unreadable file throws std::system_error with the table untouched.
TLoadResult LoadDatabase(const std::string& FileName, TSongTable& table);

// The start-up load of table.Datenbank: false only for a file whose size is not a
// multiple of the record size, after showing the size message (start-up ends there).
// A missing file leaves the catalogue empty; read errors throw.
bool LoadCatalogue(TSongTable& table, Frontend& frontend);
