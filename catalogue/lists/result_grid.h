#pragma once
// The result grid `erg` as a model: seven columns of UTF-8 text addressed by
// column and row, row 0 holding the captions. The Qt view shows it; commands
// read and write it without a window.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

// What changed since the last notice; a view refreshes that much.
struct TGridChange {
    bool Rows = false; // row count or whole data area changed
    int FirstRow = -1; // cells changed in FirstRow..LastRow (when !Rows)
    int LastRow = -1;
    bool Captions = false; // a cell of row 0 changed
    bool Columns = false;  // hidden columns or widths changed
    bool Selection = false;
};

class TResultGrid {
public:
    static constexpr int kColumns = 7;
    static constexpr int kInitialRows = 8;
    static constexpr int kInitialColWidth = 64;

    TResultGrid();

    // Number of rows including row 0. Setting it drops the rows beyond the new
    // count; cells written beyond the count are kept and show once it is raised.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);

    // Cells by column 0..6 (hidden ones included) and row; outside the grid a read
    // gives "" and a write to a column outside 0..6 or a negative row is ignored.
    std::string Cells(int col, int row) const { return std::string(CellView(col, row)); }
    // Valid until the next write to the grid.
    std::string_view CellView(int col, int row) const;
    void SetCells(int col, int row, std::string_view text);

    int ColCount() const; // displayed columns
    int AllColCount() const { return kColumns; }
    void HideColumn(int col); // the last displayed column is never hidden
    void UnHideColumn(int col);
    bool IsHiddenColumn(int col) const;

    int ColWidths(int col) const; // by column number, hidden ones included
    void SetColWidths(int col, int width);
    int GetAllColWidths(int col) const { return ColWidths(col); }

    // Every cell outside row 0 becomes empty; the row count stays.
    void ClearNormalCells();

    // The current cell and the marked rectangle. SetRow keeps the current row on a
    // data row (1..RowCount-1) and marks that whole row; SetSelection takes any rectangle.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    TGridRect Selection() const { return selection_; }
    void SetSelection(const TGridRect& r);

    // Reorders data rows: row first+k receives what row first+perm[k] held.
    void PermuteRows(int first, const std::vector<int32_t>& perm);

    // Change notices; inside BeginUpdate/EndUpdate they are gathered into one.
    using Listener = std::function<void(const TGridChange&)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

private:
    struct CellRef {
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    using RowRefs = std::array<CellRef, kColumns>;

    void changed(const TGridChange& c);
    void compactIfWasteful();

    int rowCount_ = kInitialRows;
    std::array<std::string, kColumns> captions_;
    std::vector<RowRefs> rows_; // data rows 1..; may reach beyond rowCount_
    std::string text_;          // the texts of data cells, back to back
    size_t liveBytes_ = 0;
    std::array<bool, kColumns> hidden_{};
    std::array<int, kColumns> widths_;
    int row_ = 1;
    int col_ = 0;
    TGridRect selection_{0, 1, kColumns - 1, 1};
    Listener listener_;
    int updateDepth_ = 0;
    TGridChange pending_;
    bool hasPending_ = false;
};

// Gathers the notices of a block of grid writes into one.
class TGridUpdate {
public:
    explicit TGridUpdate(TResultGrid& g) : g_(g) { g_.BeginUpdate(); }
    ~TGridUpdate() { g_.EndUpdate(); }
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;

private:
    TResultGrid& g_;
};
