#pragma once
// "Create Duplicate Titles File as CSV" and "... in HTML" of the Files menu, told apart
// by the menu item's tag.
#include "core/command_group.h"

constexpr int kDuplicateTitlesCsv = 0;
constexpr int kDuplicateTitlesHtml = 1;

class TDuplicateTitleCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // The save dialog, then the scope (whole catalogue or the result grid's rows); the
    // groups of equal titles are gathered first and the file is written once, whole.
    // Refused while a catalogue command runs.
    void CreateDuplicateTitlesFile1Click(int tag);
};
