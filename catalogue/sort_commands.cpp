// The catalogue sort as the commands use it, and its menu items.
#include "catalogue/core_internal.h"
#include "catalogue/data_folder.h"
#include "catalogue/sort.h"

void TTunarisCore::sortDatabaseSilent(int mode) { SortDatabase(table, mode, true); }

void TTunarisCore::restoreSortMode() { RestoreSortMode(table, IniFileName); }

void TTunarisCore::sortMenu(int mode)
{
    // The sort runs through Dispatch and does nothing while RefuseWhileOperation reports an
    // operation.
    Dispatch([this, mode] {
        if (RefuseWhileOperation()) return;
        SortDatabaseCommand(table, mode, frontend, IniFileName, UserDecimalSeparator);
    });
}

// Sort modes: title 0, album 1, artist 2, date 3, duration 4, filename 6.
void TTunarisCore::ByTitle1Click() { sortMenu(0); }
void TTunarisCore::ByAlbum1Click() { sortMenu(1); }
void TTunarisCore::ByArtist1Click() { sortMenu(2); }
void TTunarisCore::ByDuration1Click() { sortMenu(4); }
void TTunarisCore::ByDate1Click() { sortMenu(3); }
void TTunarisCore::ByFilename1Click() { sortMenu(6); }
