// The catalogue sort and the result sort as the Sort menu runs them.
#include "catalogue/commands/sort_commands.h"

#include "catalogue/commands/core_internal.h"
#include "catalogue/search/sort.h"

// The leading :: calls the free sort over state.erg. Without it, the name resolves to this member
// and the call would recurse.
void TSortCommands::SortResults(int column)
{
    ::SortResults(state.erg, column, state.Sortmodus);
}

// Each handler passes its column number, which does not follow the menu order: date is 3, duration
// 4, user field 5, file name 6.
void TSortCommands::SortbyTitle1Click() { SortResults(0); }
void TSortCommands::SortbyAlbum1Click() { SortResults(1); }
void TSortCommands::SortbyArtist1Click() { SortResults(2); }
void TSortCommands::SortbyDuration1Click() { SortResults(4); }
void TSortCommands::SortbyDate2Click() { SortResults(3); }
void TSortCommands::SortbyFilename() { SortResults(6); }
void TSortCommands::SortbyUserfield1Click() { SortResults(5); }

void TSortCommands::sortMenu(int mode)
{
    // Refused while a catalogue command runs. Otherwise the sort also receives the ini file name,
    // the stored sort mode and the decimal separator.
    if (core.RefuseWhileOperation()) return;
    SortDatabaseCommand(state.table, mode, frontend, context.IniFileName, state.StoredSortMode,
                        context.DecimalSeparator);
}

// Catalogue sort modes use the same numbers as the result columns.
void TSortCommands::ByTitle1Click() { sortMenu(0); }
void TSortCommands::ByAlbum1Click() { sortMenu(1); }
void TSortCommands::ByArtist1Click() { sortMenu(2); }
void TSortCommands::ByDuration1Click() { sortMenu(4); }
void TSortCommands::ByDate1Click() { sortMenu(3); }
void TSortCommands::ByFilename1Click() { sortMenu(6); }
