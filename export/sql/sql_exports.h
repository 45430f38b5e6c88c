#pragma once
// The SQL exports: a script another SQL tool can replay and, built from the same
// statements at once, an SQLite database of the same name.
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/song_table.h"

#include <functional>
#include <string>
#include <vector>

// The script P, its database (P with ".db") and the error file (P with ".errror").
struct TSqlFiles {
    std::string Script, Database, Errors;
};
TSqlFiles SqlFilesFor(const std::string& script);
// False when two of the names lead to one file (equal names, or one file on disk).
bool SqlFilesDistinct(const TSqlFiles& files);

struct TSqlExportResult {
    int Missing = 0; // songs left out for an empty title
    int Errors = 0;  // statements SQLite refused
};

// The catalogue table's definition line (checked export fields 0..14, missing ones false).
std::string CatalogueTableDefinition(const TSongTable& table, const std::vector<bool>& fields);
// Every song with a title into table TunarisComplete: script and database are checked
// first, the script with the rights its rename will have (EWriteFailure, nothing
// written), the database is opened (ESqliteError when it cannot be), then script and
// refused lines are written (EReportFileError) and synced before the database commits,
// so that only their renames follow the commit. A statement the database refuses for
// its file (another program's lock, a full disk) throws EWriteFailure naming it, and the
// database rolls back. progress(i, Anzahl) is called at each 100th song written.
TSqlExportResult WriteCatalogueSql(const TSongTable& table, const std::vector<bool>& fields, const TSqlFiles& files,
                                   const std::function<void(int, int)>& progress = {});

// The data rows of the grid into table TunarisSelection, with the user-field column
// when userFieldName is not empty. Blank year and duration cells become "0" in the
// grid. Both names are checked first and the script is written and synced before the
// database is opened; it replaces the old one when the database cannot be opened (not
// when another program holds it) or has committed. Returns the errors; a failure of the
// database's file throws as above and keeps the old script.
int WriteSelectionSql(TResultGrid& grid, const std::string& userFieldName, const TSqlFiles& files);
