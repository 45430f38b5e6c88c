/*
 * Keeps data cells as offset and length pairs into one shared text buffer, while captions live in
 * their own strings. A write that fits overwrites its cell in place; a longer one is appended, and
 * the old bytes stay as waste until compactIfWasteful rebuilds the buffer. Every change goes
 * through changed, which calls the listener at once or, between BeginUpdate and EndUpdate, merges
 * into one pending notice that the outermost EndUpdate delivers. Stored rows and the row count are
 * kept apart, so rows_ may reach past rowCount_.
 */
#include "catalogue/lists/result_grid.h"

#include <algorithm>

TResultGrid::TResultGrid()
{
    widths_.fill(kInitialColWidth);
}

void TResultGrid::changed(const TGridChange& c)
{
    if (!hasPending_) {
        pending_ = c;
        hasPending_ = true;
    } else {
        // Flags are merged by OR; a row range widens to cover both, so pending 5..5 plus 2..3
        // gives 2..5, and a notice with FirstRow -1 leaves the range as it is.
        pending_.Rows |= c.Rows;
        pending_.Captions |= c.Captions;
        pending_.Columns |= c.Columns;
        pending_.Selection |= c.Selection;
        if (c.FirstRow >= 0) {
            pending_.FirstRow = pending_.FirstRow < 0 ? c.FirstRow : std::min(pending_.FirstRow, c.FirstRow);
            pending_.LastRow = std::max(pending_.LastRow, c.LastRow);
        }
    }
    if (updateDepth_ == 0) {
        // The pending notice is cleared even without a listener, so a notice with nobody to hear
        // it is dropped.
        hasPending_ = false;
        if (listener_) listener_(pending_);
    }
}

void TResultGrid::EndUpdate()
{
    // Nested updates deliver only when the outermost ends; an EndUpdate at depth 0 does nothing.
    if (updateDepth_ > 0 && --updateDepth_ == 0 && hasPending_) {
        hasPending_ = false;
        if (listener_) listener_(pending_);
    }
}

void TResultGrid::SetRowCount(int n)
{
    if (n < 1) n = 1;
    if (n == rowCount_) return;
    // Rows beyond the new count are dropped, including cells written beyond the old one.
    const size_t keep = static_cast<size_t>(n - 1);
    if (rows_.size() > keep) {
        for (size_t r = keep; r < rows_.size(); ++r)
            for (const CellRef& c : rows_[r]) liveBytes_ -= c.Length;
        rows_.resize(keep);
    }
    rowCount_ = n;
    if (rows_.empty()) {
        text_.clear();
        liveBytes_ = 0;
    }
    // Pulls the current row back onto the last data row, or onto 1 when none is left.
    if (row_ >= rowCount_) row_ = std::max(1, rowCount_ - 1);
    changed(TGridChange{.Rows = true});
}

std::string_view TResultGrid::CellView(int col, int row) const
{
    if (col < 0 || col >= kColumns || row < 0) return {};
    if (row == 0) return captions_[col];
    // A row within the count that was never written reads as "".
    if (static_cast<size_t>(row - 1) >= rows_.size()) return {};
    const CellRef& c = rows_[row - 1][col];
    return std::string_view(text_.data() + c.Offset, c.Length);
}

void TResultGrid::SetCells(int col, int row, std::string_view text)
{
    if (col < 0 || col >= kColumns || row < 0) return;
    if (row == 0) {
        captions_[col].assign(text);
        changed(TGridChange{.Captions = true});
        return;
    }
    // Resizing to row makes index row-1 valid; new cells have length 0.
    if (static_cast<size_t>(row) > rows_.size()) rows_.resize(row);
    CellRef& c = rows_[row - 1][col];
    liveBytes_ -= c.Length;
    // A shorter text leaves the rest of its old bytes as waste.
    if (text.size() <= c.Length) {
        // Shorter or equal text overwrites in place.
        std::copy(text.begin(), text.end(), text_.begin() + c.Offset);
    } else {
        c.Offset = static_cast<uint32_t>(text_.size());
        text_.append(text);
    }
    c.Length = static_cast<uint32_t>(text.size());
    liveBytes_ += c.Length;
    compactIfWasteful();
    // A write at or past the row count is stored without a notice.
    if (row < rowCount_) changed(TGridChange{.FirstRow = row, .LastRow = row});
}

void TResultGrid::compactIfWasteful()
{
    // Compacts only a buffer of at least 1 MiB holding four times its live bytes or more: 2 MiB
    // with 400 KiB live is compacted, with 600 KiB it is not.
    if (text_.size() < (1u << 20) || text_.size() < 4 * liveBytes_) return;
    std::string fresh;
    // Twice the live size leaves room for later appends.
    fresh.reserve(liveBytes_ * 2);
    for (RowRefs& r : rows_)
        for (CellRef& c : r) {
            uint32_t off = static_cast<uint32_t>(fresh.size());
            fresh.append(text_, c.Offset, c.Length);
            c.Offset = off;
        }
    text_.swap(fresh);
}

int TResultGrid::ColCount() const
{
    return static_cast<int>(std::count(hidden_.begin(), hidden_.end(), false));
}

void TResultGrid::HideColumn(int col)
{
    // Refuses when only one column is still shown.
    if (col < 0 || col >= kColumns || hidden_[col] || ColCount() <= 1) return;
    hidden_[col] = true;
    changed(TGridChange{.Columns = true});
}

void TResultGrid::UnHideColumn(int col)
{
    if (col < 0 || col >= kColumns || !hidden_[col]) return;
    hidden_[col] = false;
    changed(TGridChange{.Columns = true});
}

bool TResultGrid::IsHiddenColumn(int col) const
{
    return col >= 0 && col < kColumns && hidden_[col];
}

int TResultGrid::ColWidths(int col) const
{
    return col >= 0 && col < kColumns ? widths_[col] : 0;
}

void TResultGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= kColumns || widths_[col] == width) return;
    widths_[col] = std::max(0, width);
    changed(TGridChange{.Columns = true});
}

void TResultGrid::ClearNormalCells()
{
    rows_.clear();
    text_.clear();
    liveBytes_ = 0;
    changed(TGridChange{.Rows = true});
}

void TResultGrid::SetRow(int row)
{
    // With only the caption row left the row still becomes 1.
    row = std::clamp(row, 1, std::max(1, rowCount_ - 1));
    row_ = row;
    selection_ = TGridRect{0, row, kColumns - 1, row};
    changed(TGridChange{.Selection = true});
}

void TResultGrid::SetCol(int col)
{
    col_ = std::clamp(col, 0, kColumns - 1);
    changed(TGridChange{.Selection = true});
}

void TResultGrid::SetSelection(const TGridRect& r)
{
    // Taken unclamped; the current cell moves to its top-left corner.
    selection_ = r;
    row_ = r.Top;
    col_ = r.Left;
    changed(TGridChange{.Selection = true});
}

void TResultGrid::PermuteRows(int first, const std::vector<int32_t>& perm)
{
    if (first < 1 || perm.empty()) return;
    const size_t need = static_cast<size_t>(first - 1) + perm.size();
    if (rows_.size() < need) rows_.resize(need);
    std::vector<RowRefs> moved(perm.size());
    // Copies into moved first, so a row that is overwritten early is still read with its old
    // content; with first 1 and perm {2,0,1}, row 1 gets old row 3, row 2 old row 1 and row 3 old
    // row 2.
    for (size_t k = 0; k < perm.size(); ++k) moved[k] = rows_[first - 1 + perm[k]];
    std::copy(moved.begin(), moved.end(), rows_.begin() + (first - 1));
    changed(TGridChange{.FirstRow = first, .LastRow = static_cast<int>(first + perm.size() - 1)});
}
