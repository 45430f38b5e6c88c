#pragma once
// The Sort menu: the result sorts ("Sort Results ...") and the catalogue sorts ("Sort
// whole Database ...", refused while a catalogue command runs).
#include "catalogue/commands/command_group.h"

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
    // Named as the design names it, without the item's "1Click".
    void SortbyFilename();
    void SortbyUserfield1Click();

    void ByTitle1Click();
    void ByAlbum1Click();
    void ByArtist1Click();
    void ByDuration1Click();
    void ByDate1Click();
    void ByFilename1Click();

private:
    void sortMenu(int mode);
};
