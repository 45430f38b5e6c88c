#pragma once
// The Search menu's cover and duplicate-title searches: the empty-term question, the
// busy refusal, then the search in the walk's mode.
#include "catalogue/search/search_run.h"
#include "core/command_group.h"

class TCoverSearchCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // "Search Covers by Title" (the item is `SearchCovers1`).
    void SearchCoversClick();
    void SearchCoversbyArtist1Click();
    void SearchDuplicateTitlesofanArtist1Click();

private:
    void run(TSearchmode mode);
};
