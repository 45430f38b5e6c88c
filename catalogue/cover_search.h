#pragma once
// The cover and duplicate-title searches: the same title sung more than once.
#include "catalogue/search.h"

#include <string>

// The walks, run by Search for TitleCovers, ArtistCovers and ArtistDuplicateTitles.
void SearchTitleCovers(TSearchRun& run);
void SearchArtistCovers(TSearchRun& run);
void SearchArtistDuplicateTitles(TSearchRun& run);

// Collects a record for the title-cover walk (its first member unconditionally,
// later ones unless their artist is listed); false once the limit is reached and
// the grid has been written.
bool AddResultOnePerArtist(TSearchRun& run, int index, bool firstOfGroup);
// Writes only the runs of exactly equal neighbouring titles, then finishes; the
// second form first restores the stored catalogue order.
void FillDuplicateRows(TSearchRun& run);
void FillDuplicateRowsAndRestoreSort(TSearchRun& run);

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
