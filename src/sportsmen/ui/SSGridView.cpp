/*
 * Puts the grid table on screen and turns mouse and keys into grid commands. The model reads cells
 * straight from the grid and, as its listener, passes the grid's changes on as Qt signals. The
 * view and the grid keep one cursor between them: currentChanged writes it to the grid, and
 * SyncCursor brings it back after a reset. Heading clicks go from the header as signals to the
 * grid's sort, while editing is left to the grid's own methods.
 */
#include "sportsmen/ui/SSGridView.h"

#include "base/TextFile.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

// The model: table row r + 1 is model row r; row 0 of the table is the heading.

TSportsmenModel::TSportsmenModel(TKelGrid* grid, QObject* parent) : QAbstractTableModel(parent), Grid(grid) {
    // The grid has room for one listener, so a later model on the same grid takes the place of
    // this one.
    Grid->Listener = this;
}

TSportsmenModel::~TSportsmenModel() {
    // Clears the slot only if it is still ours, so a newer model stays connected. The grid must
    // outlive the model, since it is read here.
    if (Grid->Listener == this) Grid->Listener = nullptr;
}

int TSportsmenModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a cell, and a flat table has none. The heading row
    // is taken off the count.
    return parent.isValid() ? 0 : Grid->RowCount() - 1;
}

int TSportsmenModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSportsmenModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return QVariant();
    // An index kept from before rows were removed may point past the end of the table.
    if (index.row() + 1 >= Grid->RowCount()) return QVariant();
    return Grid->DisplayCell(index.column(), index.row() + 1);
}

QVariant TSportsmenModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) return Grid->Cell(section, 0);
    return section + 1;
}

void TSportsmenModel::GridReset() {
    beginResetModel();
    endResetModel();
}

void TSportsmenModel::GridCellChanged(int row, int col) {
    // The headings are no model rows: index(-1, col) would be invalid, so a heading change goes
    // out as a header signal.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

void TSportsmenModel::GridColumnsResized() {
    emit ColumnsResized();
}

// The heading.

TSSHeader::TSSHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A left press inside a heading is kept from Qt and remembered in Pressed until the release;
// presses at the edges go on to Qt for resizing.
void TSSHeader::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        emit RightPressed(e->globalPosition().toPoint());
        return;
    }
    if (e->button() == Qt::LeftButton) {
        // A press near a section edge resizes the column as usual.
        const int s = logicalIndexAt(e->position().toPoint());
        const int x = e->position().toPoint().x();
        // For a section at 100 that is 80 wide, presses at 100 to 103 and 177 to 179 count as on
        // the edge.
        const bool onEdge = s >= 0 && (std::abs(x - (sectionViewportPosition(s) + sectionSize(s))) < 4 ||
                                       std::abs(x - sectionViewportPosition(s)) < 4);
        if (!onEdge && s >= 0) {
            Pressed = s;
            viewport()->update();
            return;
        }
    }
    QHeaderView::mousePressEvent(e);
}

void TSSHeader::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && Pressed >= 0) {
        Pressed = -1;
        viewport()->update();
        const int s = logicalIndexAt(e->position().toPoint());
        // The column is the one under the pointer at release, not the one pressed; a release
        // beyond the last heading sorts nothing.
        if (s >= 0) emit SortRequested(s);
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
}

void TSSHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex == Pressed) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, painter, this);
    }
}

// The view.

TSSGridView::TSSGridView(TKelStrGrid* grid, QWidget* parent) : QTableView(parent), Grid(grid) {
    Model = new TSportsmenModel(grid, this);
    Header = new TSSHeader(this);
    setHorizontalHeader(Header);
    setModel(Model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(grid->DefaultRowHeight);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    // Cells are not edited in place; changes go through the card opened by EditSportsman.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    Grid->Font = font();
    connect(Model, &TSportsmenModel::ColumnsResized, this, [this] { ApplyColumnWidths(); });
    connect(Header, &TSSHeader::SortRequested, this, [this](int column) { Grid->SortByColumn(column); });
    connect(Header, &TSSHeader::RightPressed, this, [this](QPoint p) {
        // Row 0 records that the pop-up was opened from the headings and not from a sportsman's
        // row.
        LastPressRow = 0;
        if (PopupMenu) PopupMenu->popup(p);
    });
    // Connected after setModel, so the view's own reset handler, which drops the current index,
    // has already run when the cursor is put back.
    connect(Model, &QAbstractItemModel::modelReset, this, [this] {
        ApplyColumnWidths();
        SyncCursor();
    });
}

void TSSGridView::ApplyColumnWidths() {
    // A width of 0 or less leaves the section as it is.
    for (int c = 0; c < ColumnCount; ++c)
        if (Grid->ColWidths[c] > 0) horizontalHeader()->resizeSection(c, Grid->ColWidths[c]);
}

void TSSGridView::SyncCursor() {
    // With five table rows, a cursor at 9 is clamped to 4, model row 3. With only the heading left
    // the clamp gives 1, whose model index is invalid, and nothing is selected.
    const int row = std::clamp(Grid->CursorRow, 1, std::max(1, Grid->RowCount() - 1));
    const QModelIndex i = Model->index(row - 1, std::max(0, currentIndex().column()));
    if (i.isValid() && i != currentIndex()) setCurrentIndex(i);
}

void TSSGridView::ApplyFont(const QFont& f) {
    setFont(f);
    Grid->Font = f;
    // The row height follows the font: 8 points give 20 pixels. The font must be sized in points,
    // because pointSize returns -1 for one sized in pixels. The grid has the new font before its
    // columns are measured.
    Grid->DefaultRowHeight = f.pointSize() + 12;
    verticalHeader()->setDefaultSectionSize(Grid->DefaultRowHeight);
    Grid->AutoSizeColumns();
}

void TSSGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) Grid->SetCursorRow(current.row() + 1);
}

void TSSGridView::mousePressEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    LastPressRow = i.isValid() ? i.row() + 1 : -1;
    LastPressCol = i.isValid() ? i.column() : -1;
    if (e->button() == Qt::RightButton) {
        // The cursor moves to the pressed row before the pop-up opens, so its commands meet that
        // row as the current one.
        if (i.isValid()) setCurrentIndex(i);
        if (PopupMenu) PopupMenu->popup(e->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(e);
}

void TSSGridView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The card's dictionaries and the tournament file, told once.
    const Text::WriteFailureScope writes(Grid->FileState());
    const QModelIndex i = indexAt(e->position().toPoint());
    // LastPressRow comes from the first press of the pair, which must have hit a row too.
    if (e->button() == Qt::LeftButton && i.isValid() && LastPressRow > 0) {
        Grid->SetCursorRow(i.row() + 1);
        Grid->EditSportsman();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void TSSGridView::keyPressEvent(QKeyEvent* e) {
    // A named object, so that it lasts until the handler returns and covers whatever the commands
    // below write.
    const Text::WriteFailureScope writes(Grid->FileState());
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Opening by key records the cursor row as if it had been pressed with the mouse.
        LastPressRow = Grid->CursorRow;
        Grid->EditSportsman();
        return;
    case Qt::Key_Escape:
        Grid->ResetQuery();
        return;
    case Qt::Key_Down:
        // On the last row, and in a table with only the heading, Down starts a new sportsman
        // instead of moving.
        if (Grid->CursorRow >= Grid->RowCount() - 1) {
            Grid->AddSportsman();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (ctrl)
            Grid->InsertSportsman();
        else
            Grid->AddSportsman();
        return;
    case Qt::Key_Delete:
        if (ctrl) {
            Grid->DeleteSportsman();
            return;
        }
        // Delete without Ctrl removes nobody; it goes on to the table view like any other key.
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}
