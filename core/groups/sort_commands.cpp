// The catalogue sort and the result sort as the Sort menu runs them.
#include "core/groups/sort_commands.h"

#include "catalogue/search/sort.h"
#include "catalogue/store/ini_file.h"
#include "core/core_internal.h"

#include <exception>

int ReadSortMode(const TMemIniFile& ini) { return ini.ReadInteger("SortMode", "Mode", 0); }

void SaveSortMode(const std::string& iniFile, int mode)
{
    TMemIniFile ini(iniFile);
    ini.WriteInteger("Sortmode", "Mode", mode);
    ini.UpdateFileOrThrow();
}

// SortDatabase runs inside the constructor, so on a throw the destructor will not run; the stored
// order is restored here before the error is rethrown.
TWalkSort::TWalkSort(TSongTable& table, int mode, int storedMode, TQuestionPort& questions)
    : table_(table), storedMode_(storedMode), questions_(questions)
{
    try {
        SortDatabase(table_, mode);
    } catch (...) {
        restore();
        throw;
    }
}

// Each way out of a completed construction brings the stored sort mode back.
TWalkSort::~TWalkSort() { restore(); }

void TWalkSort::restore() noexcept
{
    // The outer catch covers ShowMessage throwing as well; in a noexcept function that throw would
    // end the program.
    try {
        try {
            RestoreSortMode(table_, storedMode_);
        } catch (const std::exception& e) {
            questions_.ShowMessage(TMsgKind::Error, e.what(), 0);
        } catch (...) {
            questions_.ShowMessage(TMsgKind::Error, "Unknown error", 0);
        }
    } catch (...) {
    }
}

// The global SortResults does the work; the member only adds the stored sort mode.
void TSortCommands::SortResults(int column)
{
    ::SortResults(state.erg, column, state.Sortmodus);
}

void TSortCommands::SortbyTitle1Click() { SortResults(0); }
void TSortCommands::SortbyAlbum1Click() { SortResults(1); }
void TSortCommands::SortbyArtist1Click() { SortResults(2); }
void TSortCommands::SortbyDuration1Click() { SortResults(4); }
// Date is column 3 and duration column 4, so these two items do not follow the menu order.
void TSortCommands::SortbyDate2Click() { SortResults(3); }
void TSortCommands::SortbyFilename() { SortResults(6); }
void TSortCommands::SortbyUserfield1Click() { SortResults(5); }

void TSortCommands::sortMenu(int mode)
{
    if (core.RefuseWhileOperation()) return;
    // The mode is stored only after a successful sort; SaveSortMode may throw after the state has
    // already taken the mode.
    const double seconds = SortDatabase(state.table, mode);
    frontend.ShowMessage(TMsgKind::Information, Fmt(Texts().DatabaseSorted, {seconds}), 0);
    state.StoredSortMode = mode;
    SaveSortMode(context.IniFileName, mode);
}

void TSortCommands::ByTitle1Click() { sortMenu(0); }
void TSortCommands::ByAlbum1Click() { sortMenu(1); }
void TSortCommands::ByArtist1Click() { sortMenu(2); }
void TSortCommands::ByDuration1Click() { sortMenu(4); }
void TSortCommands::ByDate1Click() { sortMenu(3); }
void TSortCommands::ByFilename1Click() { sortMenu(6); }
