#pragma once
// The Search menu's cover and duplicate-title searches: the empty-term question, the
// busy refusal, then the search in the walk's mode.
#include "core/command_group.h"
#include "catalogue/search/search_run.h"

#include <string>

// The four box texts (UTF-8) and the limit of `MaxErg`.
struct TSearchBoxes {
    std::string Titel;
    std::string Artist;
    std::string Album;
    std::string Userfeldcombo;
    int MaxErg = 10;
};

// The three commands over a given search context.
void SearchCoversClick(Frontend& frontend, TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes);
void SearchCoversbyArtist1Click(Frontend& frontend, TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes);
void SearchDuplicateTitlesofanArtist1Click(Frontend& frontend, TSearchContext& ctx, bool buildflag,
                                           const TSearchBoxes& boxes);

class TCoverSearchCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // "Search Covers by Title" (the item is `SearchCovers1`).
    void SearchCoversClick();
    void SearchCoversbyArtist1Click();
    void SearchDuplicateTitlesofanArtist1Click();

private:
    void run(void (*command)(Frontend&, TSearchContext&, bool, const TSearchBoxes&));
};
