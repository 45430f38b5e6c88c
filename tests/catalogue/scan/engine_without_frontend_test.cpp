// The scan and the search engine run with no frontend at all, as the developers'
// console and the benchmarks run them.
#include "catalogue/scan/file_to_record.h"
#include "catalogue/scan/folder_scan.h"
#include "catalogue/search/search.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EngineWithoutFrontend, ScanThenSearch)
{
    TempFolder tmp;
    const std::string song = ReadFileBytes(TUNARIS_TEST_DATA "/id3v11.mp3");
    tmp.write("m/a/one.mp3", song);
    tmp.write("m/b/two.mp3", song);
    tmp.write("m/b/notes.txt", "x");
    tmp.write("m/c.wma", ReadFileBytes(TUNARIS_TEST_DATA "/tagged.wma"));

    TSongTable table;
    auto readers = std::make_unique<TReaders>();
    TAddFileContext scan{table, *readers};
    ScanFiles(tmp / "m", "*.mp3", AddFileForNewDatabase(scan), scan.Control);
    ScanFiles(tmp / "m", "*.wma", AddFileForNewDatabase(scan), scan.Control);
    ASSERT_EQ(table.Anzahl, 3);

    TResultGrid grid;
    TSearchState state;
    TSearchOptions options;
    options.SearchinFilenametoo = true;
    TSearchContext ctx{table, grid, state, options, 0, '.', [] { return 0.0; }};
    TSearchOutcome found = Search(ctx, "two", "", "", "", 10); // only the file name holds it
    EXPECT_EQ(found.Kind, TSearchOutcome::Found);
    EXPECT_EQ(found.Count, 1);
    EXPECT_FALSE(found.LimitReached);
    EXPECT_EQ(grid.Cells(6, 1), tmp / "m/b/two.mp3");

    ctx.Options.SearchatanyPosition = false; // "WO" is inside "two" only
    EXPECT_EQ(Search(ctx, "WO", "", "", "", 10).Kind, TSearchOutcome::NothingFound);
    EXPECT_EQ(Search(ctx, "x", "", "", "", 0).Kind, TSearchOutcome::NotRun);

    // Cancel raised before a walk leaves the catalogue as it is.
    scan.Control.ScanAborted = true;
    tmp.write("m/d/late.mp3", song);
    ScanFiles(tmp / "m", "*.mp3", AddFileCallback(scan), scan.Control);
    EXPECT_EQ(table.Anzahl, 3);
}
