#pragma once
// "Search Double Songs in a folder" of the Evaluation menu and the duplicate-mode
// question it shares with the other duplicate searches.
#include "core/command_group.h"

// 0 only the title, 1 title and artist (kDuplicateOnlyTitle, kDuplicateTitleAndArtist),
// -1 cancelled.
int AskDuplicateMode(TQuestionPort& questions);

class TDuplicateCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // Reads the MP3 files directly in the chosen folders afresh and lists in the result
    // grid every file whose title (or title and artist) an earlier one had.
    void SearchDoubleSongsinafolder1Click();
};
