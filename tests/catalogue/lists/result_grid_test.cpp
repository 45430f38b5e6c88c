/*
 * Pins down TResultGrid: its default of 8 rows by 7 columns of width 64, and how the row count
 * keeps or drops cells. Further tests cover cell storage under many overwrites, hidden columns,
 * clearing, reset to a placeholder row and change notices batched by TGridUpdate. Row permutation
 * is covered too. Row 0 holds the captions and data rows start at 1.
 */
#include "catalogue/lists/result_grid.h"

#include "catalogue/search/search.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultGrid, InitialState)
{
    TResultGrid g;
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(g.AllColCount(), 7);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g.ColWidths(c), 64);
    EXPECT_EQ(g.Cells(3, 5), "");
}

// A cell written beyond the row count survives until the count shrinks below its row. Shrinking
// drops rows for good, and writes to column 7 or row -1 are ignored.
TEST(ResultGrid, RowCountDropsRowsBeyondItAndKeepsCellsWrittenAhead)
{
    TResultGrid g;
    g.SetRowCount(3);
    g.SetCells(0, 1, "one");
    g.SetCells(0, 2, "two");
    g.SetCells(0, 5, "ahead"); // beyond the count, as the folder listing writes
    EXPECT_EQ(g.Cells(0, 5), "ahead");
    g.SetRowCount(6);
    EXPECT_EQ(g.Cells(0, 5), "ahead");
    EXPECT_EQ(g.Cells(0, 3), "");
    g.SetRowCount(2);
    EXPECT_EQ(g.Cells(0, 1), "one");
    EXPECT_EQ(g.Cells(0, 2), "");
    g.SetRowCount(6);
    EXPECT_EQ(g.Cells(0, 5), "") << "dropped rows do not come back";
    g.SetCells(7, 1, "x");
    g.SetCells(0, -1, "x");
    EXPECT_EQ(g.Cells(7, 1), "");
}

// The last write wins: round 299 writes 100 + 299 % 50 = 149 letters followed by "299".
TEST(ResultGrid, OverwritesAndCompactionKeepEveryCell)
{
    TResultGrid g;
    g.SetRowCount(101);
    for (int round = 0; round < 300; ++round)
        for (int r = 1; r <= 100; ++r) g.SetCells(r % 7, r, std::string(100 + round % 50, 'a' + r % 26) + std::to_string(round));
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(g.Cells(r % 7, r), std::string(100 + 299 % 50, 'a' + r % 26) + "299");
}

// Hiding all seven columns leaves column 6 shown. Unhiding twice counts as once, so only column 1
// comes back.
TEST(ResultGrid, HiddenColumnsAndWidths)
{
    TResultGrid g;
    g.SetCells(1, 1, "album");
    for (int c = 0; c < 7; ++c) g.HideColumn(c);
    EXPECT_EQ(g.ColCount(), 1) << "the last displayed column is never hidden";
    EXPECT_FALSE(g.IsHiddenColumn(6));
    EXPECT_EQ(g.Cells(1, 1), "album") << "hiding keeps the cells";
    g.HideColumn(1);
    g.UnHideColumn(1);
    g.UnHideColumn(1);
    EXPECT_EQ(g.ColCount(), 2);
    g.SetColWidths(2, 120);
    EXPECT_EQ(g.GetAllColWidths(2), 120) << "hidden columns keep their widths";
}

TEST(ResultGrid, ClearNormalCellsKeepsCaptionsAndRowCount)
{
    TResultGrid g;
    WriteGridCaptions(g, "None");
    g.SetCells(0, 1, "x");
    g.SetCells(6, 7, "y");
    g.ClearNormalCells();
    EXPECT_EQ(g.Cells(0, 1), "");
    EXPECT_EQ(g.Cells(6, 7), "");
    EXPECT_EQ(g.RowCount(), 8);
    const char* captions[] = {"Title", "Album", "Artist", "Year", "Duration", "None", "Filename"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g.Cells(c, 0), captions[c]);
}

// SetRow selects the whole row from column 0 to 6. The reset leaves two rows filled with "n/a" and
// an empty selection, and the current row clamps to 1.
TEST(ResultGrid, ResetStateAndSelection)
{
    TResultGrid g;
    g.SetCells(5, 1, "stale");
    g.SetRow(3);
    EXPECT_EQ(g.Selection(), (TGridRect{0, 3, 6, 3}));
    ResetResultGrid(g);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Selection(), (TGridRect{0, 0, 0, 0}));
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g.Cells(c, 1), "n/a") << c;
    g.SetRow(0);
    EXPECT_EQ(g.Row(), 1) << "the current row stays on a data row";
    g.SetRow(9);
    EXPECT_EQ(g.Row(), 1);
}

// Outside an update each SetCells sends its own notice. Inside a TGridUpdate, changes merge into
// one notice sent at scope end, covering rows 3 to 5 with Columns set by HideColumn and Rows unset
// because the row count did not change.
TEST(ResultGrid, UpdatesAreGatheredIntoOneNotice)
{
    TResultGrid g;
    std::vector<TGridChange> notices;
    g.SetListener([&](const TGridChange& c) { notices.push_back(c); });
    g.SetCells(0, 2, "a");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].FirstRow, 2);
    {
        TGridUpdate u(g);
        g.SetCells(0, 3, "b");
        g.SetCells(0, 5, "c");
        g.HideColumn(2);
        EXPECT_EQ(notices.size(), 1u);
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].FirstRow, 3);
    EXPECT_EQ(notices[1].LastRow, 5);
    EXPECT_TRUE(notices[1].Columns);
    EXPECT_FALSE(notices[1].Rows);
}

TEST(ResultGrid, PermuteRowsMovesWholeRows)
{
    TResultGrid g;
    g.SetRowCount(4);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 7; ++c) g.SetCells(c, r, std::to_string(r * 10 + c));
    // New row 1 + i takes old row 1 + p[i]: old row 3 goes to 1, row 1 to 2 and row 2 to 3.
    g.PermuteRows(1, {2, 0, 1});
    EXPECT_EQ(g.Cells(0, 1), "30");
    EXPECT_EQ(g.Cells(6, 1), "36");
    EXPECT_EQ(g.Cells(3, 2), "13");
    EXPECT_EQ(g.Cells(5, 3), "25");
}

} // namespace
