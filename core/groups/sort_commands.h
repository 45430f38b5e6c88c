#pragma once
// The Sort menu: the result sorts ("Sort Results ...") and the catalogue sorts ("Sort
// whole Database ...", refused while a catalogue command runs); the stored sort mode
// and the silent sort of a command's walk.
#include "catalogue/ports/frontend.h"
#include "catalogue/store/song_table.h"
#include "core/command_group.h"

#include <string>

class TMemIniFile;

// The stored mode: written to [Sortmode] "Mode", read from [SortMode] "Mode" (one
// section; the settings file ignores case). The program reads it once at its start and
// keeps it in its state; the commands restore from that copy, so an unreadable settings
// file never stops a command halfway.
int ReadSortMode(const TMemIniFile& ini);
void SaveSortMode(const std::string& iniFile, int mode);

// The catalogue sorted silently by one mode for a command's walk; the stored order comes
// back on every way out. A restore that fails is shown, never thrown out of the destructor.
class TWalkSort {
public:
    TWalkSort(TSongTable& table, int mode, int storedMode, TQuestionPort& questions);
    ~TWalkSort();
    TWalkSort(const TWalkSort&) = delete;
    TWalkSort& operator=(const TWalkSort&) = delete;

private:
    void restore() noexcept;

    TSongTable& table_;
    int storedMode_;
    TQuestionPort& questions_;
};

class TSortCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // The result grid by one column 0..6 (also a double click on a column caption).
    void SortResults(int column);
    void SortbyTitle1Click();
    void SortbyAlbum1Click();
    void SortbyArtist1Click();
    void SortbyDuration1Click();
    void SortbyDate2Click();
    // Sort by file name; unlike its neighbours the name has no "1Click".
    void SortbyFilename();
    void SortbyUserfield1Click();

    void ByTitle1Click();
    void ByAlbum1Click();
    void ByArtist1Click();
    void ByDuration1Click();
    void ByDate1Click();
    void ByFilename1Click();

private:
    // A database-sort item: sort, show the time, then store the mode (the state takes it
    // first: the session keeps the user's choice even when the file cannot be written).
    void sortMenu(int mode);
};
