/*
 * Shows the core's TResultGrid in a Qt table view. TResultGridModel maps grid row r (counted from
 * 1) to view row r - 1 and grid row 0 to the horizontal header, reading cell text straight from
 * the grid. The view mirrors the grid's column widths, hidden columns and row selection in both
 * directions. Grid changes arrive through the listener set in the constructor and go first to the
 * model, then to applyColumns and applySelection. User resizes and selections are written back to
 * the grid, and syncing_ stops each direction from echoing the other. Auto-fit estimates every
 * cell's width cheaply and measures exactly only the cells near the widest.
 */
#include "ui/window/result_grid_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

QString qtext(std::string_view s)
{
    // The length comes from the view, so the text needs no terminating zero.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool rightAligned(int col)
{
    // The same two columns are right-aligned in the cells and in the captions.
    return col == 3 || col == 4;
}

// Text widths from cached character advances: close to the shaped width, and cheap
// enough to run over every cell of a large result.
class AdvanceEstimate {
public:
    explicit AdvanceEstimate(const QFontMetrics& fm) : fm_(fm)
    {
        // The first 256 code points are measured once, up front; every other character is measured
        // the first time width meets it.
        for (int c = 0; c < 256; ++c) latin_[c] = fm_.horizontalAdvance(QChar(c));
    }
    int width(std::string_view s)
    {
        int w = 0;
        for (size_t i = 0; i < s.size();) {
            unsigned char b = static_cast<unsigned char>(s[i]);
            if (b < 0x80) {
                w += latin_[b];
                ++i;
                continue;
            }
            // The lead byte sets the sequence length: 0xF0 and above is 4 bytes, 0xE0 and above is
            // 3, and any other byte from 0x80 on is taken as 2.
            size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3
                                                   : 2;
            // The mask keeps the lead byte's payload bits. For "é" (C3 A9), len is 2 and the mask
            // 0x1F gives 0x03; the loop below then makes (0x03 << 6) | 0x29 = 0xE9, which is read
            // from latin_.
            char32_t cp = b & (0xFF >> (len + 1));
            // A sequence cut short by the end of the text is decoded from the bytes that are
            // there.
            for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            i += len;
            if (cp < 256) {
                w += latin_[cp];
                continue;
            }
            // Advances above 255 are cached per code point for the life of this estimate.
            auto it = other_.find(cp);
            if (it == other_.end()) {
                char32_t one[1] = {cp};
                it = other_.emplace(cp, fm_.horizontalAdvance(QString::fromUcs4(one, 1))).first;
            }
            w += it->second;
        }
        return w;
    }

private:
    // Held by reference, so an estimate must not outlive the metrics it was made from; in
    // GetColumnTextWidth both are locals of the same scope.
    const QFontMetrics& fm_;
    int latin_[256];
    std::unordered_map<char32_t, int> other_;
};

} // namespace

// Row 0 is the caption row, so a grid of 11 rows shows 10 data rows; an empty grid gives 0, not
// -1.
TResultGridModel::TResultGridModel(TResultGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), shownRows_(std::max(0, grid.RowCount() - 1))
{
}

int TResultGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : shownRows_;
}

int TResultGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TResultGrid::kColumns;
}

QVariant TResultGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    // No tool tip of its own: the grid's hint shows over every cell.
    case Qt::DisplayRole: return qtext(grid_.CellView(index.column(), index.row() + 1));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant TResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header carries text; the view hides the vertical one.
    if (orientation != Qt::Horizontal) return {};
    switch (role) {
    // Captions are grid row 0.
    case Qt::DisplayRole: return qtext(grid_.CellView(section, 0));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((rightAligned(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default: return {};
    }
}

void TResultGridModel::GridChanged(const TGridChange& change)
{
    // The count is taken from the grid again rather than from the change, so a row count that
    // moved without the Rows flag still resets the view.
    const int rows = std::max(0, grid_.RowCount() - 1);
    if (change.Rows || rows != shownRows_) {
        // A reset makes the view drop its rows, selection and current index; onGridChanged
        // restores the selection right after.
        beginResetModel();
        shownRows_ = rows;
        endResetModel();
    } else if (change.FirstRow >= 1 && change.FirstRow <= shownRows_) {
        // Grid rows map to view rows one lower: with 10 rows shown, a change of rows 3 to 20
        // refreshes view rows 2 to 9. A change of the caption row alone refreshes no cell.
        const int last = std::min(change.LastRow, shownRows_);
        emit dataChanged(index(change.FirstRow - 1, 0), index(last - 1, TResultGrid::kColumns - 1));
    }
    if (change.Captions) emit headerDataChanged(Qt::Horizontal, 0, TResultGrid::kColumns - 1);
}

TResultGridView::TResultGridView(TResultGrid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new TResultGridModel(grid, this))
{
    setObjectName("erg");
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selections are gapless row ranges, matching the single rectangle the grid keeps.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setMouseTracking(true);
    // Banding: odd data rows in the window colour, even ones in the button face.
    setAlternatingRowColors(true);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, p.color(QPalette::Button));
    setPalette(p);
    setToolTip(tr("Search Result"));

    // Fixed row heights: the view never measures rows, so a million stay smooth.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* h = horizontalHeader();
    QFont bold = h->font();
    bold.setBold(true);
    h->setFont(bold);
    h->setFixedHeight(kRowHeight);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    // A column can be narrowed down to zero width.
    h->setMinimumSectionSize(0);
    connect(h, &QHeaderView::sectionDoubleClicked, this, [this](int col) { emit captionDoubleClicked(col); });
    connect(h, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Widths the user drags go to the grid. Widths that applyColumns sets raise the same
        // signal, but they are skipped while syncing_ is set.
        if (!syncing_) grid_.SetColWidths(col, size);
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.column(), i.row() + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        // Changes made by applySelection are not written back, and a cleared current index sends
        // nothing.
        if (syncing_ || !cur.isValid()) return;
        syncSelectionToGrid();
        emit cellSelected(cur.column(), cur.row() + 1);
    });
    // A drag or Shift marks several rows: the grid's selection spans them.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!syncing_) syncSelectionToGrid();
    });

    // The grid calls the view on every change until the destructor clears this listener.
    grid_.SetListener([this](const TGridChange& c) { onGridChanged(c); });
    applyColumns();
}

TResultGridView::~TResultGridView()
{
    // The grid outlives the view, so the listener that points at the view must go first.
    grid_.SetListener(nullptr);
}

void TResultGridView::onGridChanged(const TGridChange& change)
{
    // The model is updated first, so applySelection sees the new row count.
    model_->GridChanged(change);
    if (change.Columns) applyColumns();
    if (change.Selection || change.Rows) applySelection();
}

void TResultGridView::applyColumns()
{
    syncing_ = true;
    for (int c = 0; c < TResultGrid::kColumns; ++c) {
        setColumnHidden(c, grid_.IsHiddenColumn(c));
        // Only widths that differ are set, so columns that already match raise no resize signal.
        if (columnWidth(c) != grid_.ColWidths(c)) setColumnWidth(c, grid_.ColWidths(c));
    }
    syncing_ = false;
}

void TResultGridView::syncSelectionToGrid()
{
    const QModelIndex cur = currentIndex();
    int top = -1, bottom = -1;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        // The first range sets top; each later range can only widen the span, in whatever order
        // the ranges come.
        top = top < 0 ? r.top() : std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    // The current row outside the marked rows (the selection follows it in a moment).
    if (cur.isValid() && (top < 0 || cur.row() < top || cur.row() > bottom)) top = bottom = cur.row();
    // With no marked rows and no current cell, the grid's selection stays as it was.
    if (top < 0) return;
    syncing_ = true;
    // The grid always gets whole rows, from column 0 to the last, in its own row numbering.
    grid_.SetSelection(TGridRect{0, top + 1, TResultGrid::kColumns - 1, bottom + 1});
    if (cur.isValid()) grid_.SetCol(cur.column());
    syncing_ = false;
}

void TResultGridView::applySelection()
{
    // A call made while syncSelectionToGrid is writing to the grid does nothing.
    if (syncing_) return;
    syncing_ = true;
    const TGridRect s = grid_.Selection();
    QItemSelectionModel* sm = selectionModel();
    const int rows = model_->rowCount();
    if (s.Top >= 1 && s.Top <= rows) {
        // Bottom is clamped into the shown rows. With 10 rows and a grid selection from 3 to 15,
        // view rows 2 to 9 are marked, and view row 2 becomes current.
        const int bottom = std::clamp(s.Bottom, s.Top, rows);
        QItemSelection sel(model_->index(s.Top - 1, 0), model_->index(bottom - 1, TResultGrid::kColumns - 1));
        // The current cell moves first without touching the selection; then the selection is
        // replaced in one step.
        sm->setCurrentIndex(model_->index(s.Top - 1, std::clamp(grid_.Col(), 0, TResultGrid::kColumns - 1)),
                            QItemSelectionModel::NoUpdate);
        sm->select(sel, QItemSelectionModel::ClearAndSelect);
    } else {
        // The caption row is selected: nothing of the data rows is marked.
        sm->clearSelection();
    }
    syncing_ = false;
}

int TResultGridView::GetCellTextWidth(int col, int row) const
{
    QFont f = font();
    // Captions are drawn in the header's bold font, so they are measured bold.
    if (row == 0) f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(qtext(grid_.CellView(col, row))) + 4;
}

int TResultGridView::GetColumnTextWidth(int col) const
{
    const int rows = grid_.RowCount();
    int widest = 4;
    // A grid with only the caption row is measured by its caption alone; an empty grid gives 4 + 8
    // = 12.
    if (rows > 0) widest = std::max(widest, GetCellTextWidth(col, 0));
    if (rows > 1) {
        // Estimate every data cell, then measure exactly those that could be the widest.
        QFontMetrics fm(font());
        AdvanceEstimate estimate(fm);
        // Indexed by grid row; slot 0 stays unused.
        std::vector<int> widths(rows);
        int most = 0;
        for (int r = 1; r < rows; ++r) most = std::max(most, widths[r] = estimate.width(grid_.CellView(col, r)));
        // The margin is a tenth of the widest estimate, but at least 8: a widest of 200 gives a
        // threshold of 180, and a widest of 50 gives 42.
        const int threshold = most - std::max(8, most / 10);
        // Identical texts are measured exactly only once.
        std::unordered_set<std::string_view> measured;
        for (int r = 1; r < rows; ++r) {
            if (widths[r] < threshold) continue;
            std::string_view text = grid_.CellView(col, r);
            if (measured.insert(text).second) widest = std::max(widest, fm.horizontalAdvance(qtext(text)) + 4);
        }
    }
    return widest + 8;
}

void TResultGridView::AutoSizeGridColumns()
{
    // The update object lives across the whole loop, so every width change falls inside it.
    TGridUpdate update(grid_);
    // Hidden columns keep the widths they have.
    for (int c = 0; c < TResultGrid::kColumns; ++c)
        if (!grid_.IsHiddenColumn(c)) grid_.SetColWidths(c, GetColumnTextWidth(c));
}
