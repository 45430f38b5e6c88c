#pragma once
// The cover and duplicate-title searches: the same title sung more than once.
#include "catalogue/search/search_run.h"

// The walks, run by Search (search.h) for TitleCovers, ArtistCovers and ArtistDuplicateTitles.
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
