#include "catalogue/search/cover_search.h"

#include "catalogue/search/sort.h"
#include "catalogue/store/search_columns.h"

namespace {

bool sameTitleBytes(const Datenrecord& a, const Datenrecord& b)
{
    return a.Titel.Len == b.Titel.Len && a.Titel.Bytes() == b.Titel.Bytes();
}

// Titles equal once the ASCII letters a to z are upper-cased.
bool sameTitleAsciiUpper(const Datenrecord& a, const Datenrecord& b)
{
    std::string_view x = a.Titel.Bytes(), y = b.Titel.Bytes();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (UpperAscii(x[i]) != UpperAscii(y[i])) return false;
    return true;
}

// Writes only the runs of exactly equal neighbouring titles, then finishes.
void fillDuplicateRows(TSearchRun& run, bool restoreSort)
{
    const int count = run.Count();
    if (count == 0) {
        run.ReportNothingFound();
        return;
    }
    TSearchContext& ctx = run.Context();
    if (restoreSort) {
        // The results are places in the catalogue: copy them before it moves.
        run.Materialize();
        RestoreSortMode(ctx.Table, ctx.StoredSortMode);
    }
    int row = 1;
    {
        TGridUpdate update(ctx.Grid);
        ctx.Grid.SetRowCount(count + 1);
        int k = 0;
        while (k < count - 1) {
            if (run.ResultTitle(k) == run.ResultTitle(k + 1)) {
                do {
                    run.WriteResultRow(row, k); // every song of a run of equal titles
                    ++k;
                } while (k < count && run.ResultTitle(k - 1) == run.ResultTitle(k));
            } else {
                ++k;
            }
        }
        ctx.Grid.SetRowCount(row > 1 ? row : 2);
    }
    if (row > 1) run.FinishSearch();
    else run.ReportNothingFound();
}

} // namespace

void FillDuplicateRows(TSearchRun& run)
{
    fillDuplicateRows(run, false);
}

void FillDuplicateRowsAndRestoreSort(TSearchRun& run)
{
    fillDuplicateRows(run, true);
}

bool AddResultOnePerArtist(TSearchRun& run, int index, bool firstOfGroup)
{
    if (!firstOfGroup && run.ArtistListed(index)) return true;
    if (run.Collect(index)) {
        FillDuplicateRowsAndRestoreSort(run);
        return false;
    }
    return true;
}

void SearchTitleCovers(TSearchRun& run)
{
    TSearchContext& ctx = run.Context();
    SortDatabase(ctx.Table, 0);
    const auto& songs = ctx.Table.Songs;
    const int n = ctx.Table.Anzahl;
    int i = 0;
    while (i < n) {
        if (!run.TitleMatches(i)) {
            ++i;
            continue;
        }
        // Members after the matching record join its group by title alone.
        const int g = i++;
        while (i < n && sameTitleBytes(songs[i], songs[g])) {
            if (i == g + 1 && !AddResultOnePerArtist(run, g, true)) return;
            if (!AddResultOnePerArtist(run, i, false)) return;
            ++i;
        }
    }
    FillDuplicateRowsAndRestoreSort(run);
}

void SearchArtistCovers(TSearchRun& run)
{
    TSearchContext& ctx = run.Context();
    SortDatabase(ctx.Table, 0);
    const auto& songs = ctx.Table.Songs;
    const int n = ctx.Table.Anzahl;
    // A title group is visited once: visiting it again for a further matching member
    // could only offer title and artist pairs that are listed already.
    int visitedHi = -1;
    for (int i = 0; i < n; ++i) {
        if (!run.ArtistMatches(i) || i <= visitedHi) continue;
        int lo = i, hi = i;
        while (lo > 0 && sameTitleAsciiUpper(songs[lo - 1], songs[i])) --lo;
        while (hi < n - 1 && sameTitleAsciiUpper(songs[hi + 1], songs[i])) ++hi;
        visitedHi = hi;
        for (int j = lo; j <= hi; ++j)
            if (!run.ArtistMatches(j) && !run.AddResult(j)) return;
    }
    FillDuplicateRowsAndRestoreSort(run);
    RestoreSortMode(ctx.Table, ctx.StoredSortMode);
}

void SearchArtistDuplicateTitles(TSearchRun& run)
{
    TSearchContext& ctx = run.Context();
    SortDatabase(ctx.Table, 0);
    const int n = ctx.Table.Anzahl;
    for (int i = 0; i < n; ++i)
        if (run.ArtistMatches(i) && !run.AddResult(i)) return;
    FillDuplicateRows(run);
    RestoreSortMode(ctx.Table, ctx.StoredSortMode);
}
