/*
 * Drives a TResultGridView bound to a TResultGrid and checks that the view mirrors the grid. Grid
 * row 0 holds the captions and becomes the bold horizontal header, so grid row r shows as model
 * row r - 1 and the model has one row fewer than the grid. Column widths, hidden columns, the
 * current row and the selection pass between the two. Clicks come back as grid coordinates, and
 * auto-fit measures cell text.
 */
#include "ui/window/result_grid_view.h"

#include "catalogue/search/search.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Fixture holding a grid and its view. The grid is declared first, so it is built before the view
// that takes it, and the view is shown so that geometry, clicks and grabs work.
struct GridView {
    TResultGrid grid;
    TResultGridView view{grid};
    GridView()
    {
        WriteGridCaptions(grid, "None");
        view.resize(800, 400);
        view.show();
    }
    QAbstractItemModel* model() { return view.model(); }
};

TEST(ResultGridView, CaptionRowIsTheBoldHeaderAndDataRowsFollowTheGrid)
{
    GridView g;
    EXPECT_EQ(g.view.objectName(), "erg");
    ResetResultGrid(g.grid);
    // One model row means the reset left a single data row under the captions, and its first cell
    // reads n/a.
    ASSERT_EQ(g.model()->rowCount(), 1);
    EXPECT_EQ(g.model()->data(g.model()->index(0, 0)).toString(), "n/a");
    EXPECT_EQ(g.model()->headerData(4, Qt::Horizontal).toString(), "Duration");
    EXPECT_TRUE(g.view.horizontalHeader()->font().bold());
    // Columns 3 and 4 right-align in both the data cell and the caption, while column 2 does not.
    for (int col : {3, 4}) {
        SCOPED_TRACE(col);
        auto a = g.model()->data(g.model()->index(0, col), Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_TRUE(a & Qt::AlignRight);
        a = g.model()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_TRUE(a & Qt::AlignRight);
    }
    EXPECT_FALSE(g.model()->data(g.model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // Cells written beyond the count appear once it is raised; captions follow too.
    g.grid.SetCells(0, 3, "third");
    // A grid count of 4 is one caption row plus three data rows, so the cell written at grid row 3
    // shows at model row 2.
    g.grid.SetRowCount(4);
    EXPECT_EQ(g.model()->rowCount(), 3);
    EXPECT_EQ(g.model()->data(g.model()->index(2, 0)).toString(), "third");
    g.grid.SetCells(5, 0, "Genre");
    EXPECT_EQ(g.model()->headerData(5, Qt::Horizontal).toString(), "Genre");
    EXPECT_TRUE(g.view.alternatingRowColors());
}

TEST(ResultGridView, DoubleClicksOnCaptionsAndCells)
{
    GridView g;
    g.grid.SetRowCount(3);
    g.grid.SetCells(0, 2, "song");
    QSignalSpy captions(&g.view, &TResultGridView::captionDoubleClicked);
    QSignalSpy cells(&g.view, &TResultGridView::cellDoubleClicked);
    QHeaderView* h = g.view.horizontalHeader();
    const QPoint onCaption(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, onCaption);
    ASSERT_EQ(captions.count(), 1);
    EXPECT_EQ(captions[0][0].toInt(), 2);
    const QRect cell = g.view.visualRect(g.model()->index(1, 0));
    // The single click makes the cell current first. The double-click then reports column 0 and
    // grid row 2, one below its model row 1.
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells[0][0].toInt(), 0);
    EXPECT_EQ(cells[0][1].toInt(), 2);
    EXPECT_EQ(g.grid.Row(), 2) << "the click made row 2 the current row";

    // Hovering a cell shows the grid's hint, not the cell's text.
    g.view.setToolTip("Search Result");
    QHelpEvent hover(QEvent::ToolTip, cell.center(), g.view.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(g.view.viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), "Search Result");
}

TEST(ResultGridView, ColumnsWidthsAndSelectionFollowTheGrid)
{
    GridView g;
    g.grid.HideColumn(1);
    g.grid.SetColWidths(2, 150);
    EXPECT_TRUE(g.view.isColumnHidden(1));
    EXPECT_EQ(g.view.columnWidth(2), 150);
    g.view.setColumnWidth(3, 90); // dragging a column border
    EXPECT_EQ(g.grid.ColWidths(3), 90);
    g.grid.SetRow(4);
    EXPECT_EQ(g.view.currentIndex().row(), 3);
    EXPECT_TRUE(g.view.selectionModel()->isRowSelected(3, {}));
    // Marking several rows with Shift: the grid's selection spans them.
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, Qt::ShiftModifier, g.view.visualRect(g.model()->index(5, 0)).center());
    // Current grid row 4 and the shift-clicked model row 5 (grid row 6) bound the selection.
    // Shift+Up then moves the last value to 5.
    EXPECT_EQ(g.grid.Selection(), (TGridRect{0, 4, 6, 6}));
    QTest::keyClick(&g.view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(g.grid.Selection(), (TGridRect{0, 4, 6, 5}));
    EXPECT_EQ(g.view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(ResultGridView, AutoFitSizesEachDisplayedColumnToItsWidestCell)
{
    GridView g;
    g.grid.SetRowCount(1); // captions only
    g.grid.HideColumn(1);
    g.grid.SetColWidths(1, 33);
    g.view.AutoSizeGridColumns();
    QFont bold = g.view.font();
    bold.setBold(true);
    // With only the caption row, column 0's width is its caption measured in the bold header font
    // plus 12 pixels.
    EXPECT_EQ(g.grid.ColWidths(0), QFontMetrics(bold).horizontalAdvance("Title") + 12);
    EXPECT_EQ(g.grid.ColWidths(1), 33) << "hidden columns keep their width";

    // 1999 data rows of paths. The test expects the 45-W path at row 777 to set column 6's width,
    // measured in the view's normal font plus 12.
    g.grid.SetRowCount(2000);
    for (int r = 1; r < 2000; ++r) g.grid.SetCells(6, r, "/m/" + std::string(r % 50, 'i') + ".mp3");
    g.grid.SetCells(6, 777, "/m/" + std::string(45, 'W') + ".mp3");
    g.view.AutoSizeGridColumns();
    const QFontMetrics fm(g.view.font());
    EXPECT_EQ(g.grid.ColWidths(6), fm.horizontalAdvance(QString("/m/") + QString(45, 'W') + ".mp3") + 12);
    EXPECT_EQ(g.view.columnWidth(6), g.grid.ColWidths(6));
}

TEST(ResultGridView, AMillionRows)
{
    GridView g;
    // 1000001 grid rows give 1000000 model rows. The last one, grid row 1000000, must still read
    // back after scrolling and keep the fixed row height.
    g.grid.SetRowCount(1000001);
    g.grid.SetCells(0, 1000000, "last");
    EXPECT_EQ(g.model()->rowCount(), 1000000);
    g.view.scrollToBottom();
    EXPECT_EQ(g.model()->data(g.model()->index(999999, 0)).toString(), "last");
    EXPECT_EQ(g.view.rowHeight(999999), TResultGridView::kRowHeight);
}

} // namespace
