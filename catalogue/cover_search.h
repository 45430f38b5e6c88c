#pragma once
// The cover and duplicate-title searches: the same title sung more than once.
#include "catalogue/search.h"

#include <string>

// The walks, run by Search for TitleCovers, ArtistCovers and ArtistDuplicateTitles.
void SearchTitleCovers(TSearchRun& run);
void SearchArtistCovers(TSearchRun& run);
void SearchArtistDuplicateTitles(TSearchRun& run);

// The four box texts (UTF-8) and the limit of `MaxErg`.
struct TSearchBoxes {
    std::string Titel;
    std::string Artist;
    std::string Album;
    std::string Userfeldcombo;
    int MaxErg = 10;
};

// The three Search-menu commands: empty-term question, busy refusal, then Search.
void SearchCoversClick(TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes);
void SearchCoversbyArtist1Click(TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes);
void SearchDuplicateTitlesofanArtist1Click(TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes);
