#pragma once
// The catalogue file "mp3.db": the records of the song table back to back, no header.
#include "catalogue/store/song_table.h"
#include "platform/files.h"

#include <string>
#include <system_error>

class TQuestionPort;

// Writes Songs[0..Count-1] to FileName through a temporary file in the same folder
// that replaces the old file only when it is complete; a missing folder is created.
// Count 0 or less writes nothing and keeps the old file. False when the file could not
// be written; the old file is then untouched.
bool SaveDatabase(const std::string& FileName, int32_t Count, const TSongTable& table);
// The same with the system's reason of a failure.
std::error_code WriteCatalogueFile(const std::string& FileName, int32_t Count, const TSongTable& table);

// A catalogue write made ready before the change it records: Prepare creates a missing
// folder, checks the target and takes the room for Count records, so that a catalogue
// that cannot be written is known before anything changes; Commit then writes
// Songs[0..Count-1] in place of the old file (Count 0 or less writes nothing).
class TCatalogueWrite {
public:
    [[nodiscard]] std::error_code Prepare(const std::string& FileName, int32_t Count);
    [[nodiscard]] std::error_code Commit(const TSongTable& table);

private:
    TPreparedWrite write_;
    int32_t count_ = 0;
};

// SaveDatabase(table.Datenbank, table.Anzahl) with the error message on failure. After a
// failed start-up load the old file first moves to table.DatenbankAside (never replacing
// anything; no save when it cannot).
void SaveCatalogue(TSongTable& table, TQuestionPort& messages);

enum class TLoadResult {
    Loaded,
    Missing,
    WrongSize
};

// Reads a whole catalogue file into table (Songs, Anzahl, search columns). The table changes
// only when every record was read: Missing and WrongSize leave it as it was, an
// unreadable file throws std::system_error and one too large for memory
// std::runtime_error (naming the file and its record count), the table untouched.
TLoadResult LoadDatabase(const std::string& FileName, TSongTable& table);

// The start-up load of table.Datenbank. A missing file leaves the catalogue empty. A file
// of the wrong size, unreadable or too large shows its message, with a last line naming
// table.DatenbankAside, where it goes before the first save over it; then false
// (start-up ends there).
bool LoadCatalogue(TSongTable& table, TQuestionPort& messages);
