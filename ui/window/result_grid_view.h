#pragma once
// The result grid `erg` on screen: a table view over the core's TResultGrid.
// Row 0 of the grid is the view's header; data rows are the view's rows.
#include "catalogue/lists/result_grid.h"

#include <QAbstractTableModel>
#include <QTableView>

class TResultGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TResultGridModel(TResultGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Brings the view up to date with a change of the grid.
    void GridChanged(const TGridChange& change);

private:
    TResultGrid& grid_;
    int shownRows_; // the data rows the view knows of
};

class TResultGridView : public QTableView {
    Q_OBJECT
public:
    // Row height of data rows and of the caption row, in pixels.
    static constexpr int kRowHeight = 24;

    explicit TResultGridView(TResultGrid& grid, QWidget* parent = nullptr);
    ~TResultGridView() override;

    TResultGrid& Grid() { return grid_; }
    TResultGridModel* Model() const { return model_; }

    // Column auto-fit: a cell's text width plus 4 (row 0 bold), a column's widest
    // cell (at least 4) plus 8; every displayed column is set to its width.
    int GetCellTextWidth(int col, int row) const;
    int GetColumnTextWidth(int col) const;
    void AutoSizeGridColumns();

signals:
    // A double click on a caption (sorts the results by that column).
    void captionDoubleClicked(int col);
    // A double click on a data cell, in grid numbering (rows from 1).
    void cellDoubleClicked(int col, int row);
    // The current cell changed by the user, in grid numbering.
    void cellSelected(int col, int row);

private:
    void onGridChanged(const TGridChange& change);
    void applyColumns();
    void applySelection();
    void syncSelectionToGrid();

    TResultGrid& grid_;
    TResultGridModel* model_;
    bool syncing_ = false;
};
