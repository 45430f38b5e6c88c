#pragma once
// The state the main window's commands share: the song table, the result grid, the
// flags, the search state, the readers and the scan's state. Plain data; the core owns
// one and every command group works on it.
#include "catalogue/lists/result_grid.h"
#include "catalogue/scan/file_to_record.h"
#include "catalogue/search/search_run.h"
#include "catalogue/store/song_table.h"
#include "core/busy_guard.h"

#include <string>

struct TCatalogueState {
    TCatalogueState() = default;
    TCatalogueState(const TCatalogueState&) = delete;
    TCatalogueState& operator=(const TCatalogueState&) = delete;

    TSongTable table;             // Songs, Anzahl, the search columns and path table, Dirs, Dirliste, Datenbank
    TResultGrid erg;              // the result grid
    TSearchState searchState;     // Searchmode, the last Soundex choice, the duration range
    TSearchOptions searchOptions; // the Search menu's check marks, read at the start and on each toggle
    TBuildflag buildflag;         // a command holds the catalogue busy (TBusyGuard)
    std::string Mp3basedir;       // the base music folder
    std::string SelectdirPath;    // start path of the folder browser `Selectdir`
    TReaders readers;             // Mp3info, Mp3idv1tag, MpegInfo, Wmainfo
    // ScanAborted, Appendmode, Renamefiles (copy of `Umbenennen`), Umbenannt and Oldpath.
    TAddFileContext scan{table, readers};
    bool Usesize = false;         // copy of `UseFilesize`
    bool Usedate = false;         // copy of `UseFiledate`
    int Ntypeahead = 10;          // type-ahead limit: 0, 10, 20, 50, 100, 200 or 500
    int Sortmodus = 0;            // the column the result grid was last sorted by
    int StoredSortMode = 0;       // [SortMode] "Mode": read at the start, set by the sort menu
    int tracknr = 0;              // the grid row the player plays (the play list steps on from it)
    int Lautstaerke = 500;        // the player's volume, 0..1000
    int Lautstaerkeposition = 50; // the volume bar's position, in the bar's units
    int zeile = 1;                // the next grid row the folder duplicate search writes
};
