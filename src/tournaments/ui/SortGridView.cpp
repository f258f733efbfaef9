/*
 * Shows a TKelSortGrid through a table model that reads each cell straight from the grid and keeps
 * no copy. The grid's row 0 supplies the headings, so model row 0 is grid row 1. Changes flow both
 * ways: the grid's Changed signal resets the model and restores widths and cursor, while the
 * user's cursor moves are written into the grid.
 */
#include "tournaments/ui/SortGridView.h"

#include "tournaments/SortGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

TSortGridModel::TSortGridModel(TKelSortGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), Grid(grid) {}

// A valid parent is a cell, and cells of a flat table have no children. The heading row is left
// out: 4 grid rows give 3 entries.
int TSortGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Grid.RowCount() - 1;
}

int TSortGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Grid.ColCount();
}

QVariant TSortGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    return Grid.Cell(index.column(), index.row() + 1);
}

QVariant TSortGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QVariant();
    return Grid.Cell(section, 0);
}

// A reset makes the attached views drop their current index and selection, so the view has to set
// the cursor again afterwards.
void TSortGridModel::Refresh() {
    beginResetModel();
    endResetModel();
}

TSortGridView::TSortGridView(TKelSortGrid& grid, QWidget* parent)
    : QTableView(parent), Grid(grid), Model(new TSortGridModel(grid, this)) {
    // Must come before the connection to selectionModel() below, because setting the model creates
    // the selection model.
    setModel(Model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionsClickable(false);
    // A header receives its mouse events on its viewport, so the filter has to sit there and not
    // on the header itself.
    horizontalHeader()->viewport()->installEventFilter(this);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // Tab and Shift+Tab leave the table for the buttons instead of moving the cursor.
    setTabKeyNavigation(false);
    Grid.Font = font();
    connect(&Grid, &TKelSortGrid::Changed, this, &TSortGridView::Refresh);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // During a refresh the current row moves because of the reset, not the user;
                // without the flag such moves would be written back as the grid's cursor.
                if (!Refreshing && current.isValid()) Grid.SetCursorRow(current.row() + 1);
            });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit EntryDoubleClicked();
    });
    // A child hidden explicitly stays hidden when its parent is shown, so the table appears only
    // once its owner makes it visible.
    setVisible(false);
    Refresh();
}

TSortGridView::~TSortGridView() = default;

void TSortGridView::Refresh() {
    Refreshing = true;
    Model->Refresh();
    // Widths start at 0, which leaves the column at the width it has.
    for (int c = 0; c < Grid.ColCount(); ++c)
        if (Grid.ColWidths[c] > 0) setColumnWidth(c, Grid.ColWidths[c]);
    const QModelIndex current = Model->index(Grid.CursorRow - 1, 0);
    if (current.isValid()) {
        selectionModel()->setCurrentIndex(current,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(current);
    }
    Refreshing = false;
}

void TSortGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The key is not passed to the base class, from where Enter could go on to the dialog and
        // press its default button as well.
        emit OpenKey();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // With scrolling per column, the scroll bar's value is the first visible column.
        QScrollBar* bar = horizontalScrollBar();
        // The scroll bar clamps its value, so Left at the first column does nothing.
        bar->setValue(bar->value() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    default:
        QTableView::keyPressEvent(event);
    }
}

bool TSortGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // The press is only noted and still reaches the header; a release counts only when the
            // press began on the headings.
            if (m->button() == Qt::LeftButton) HeadingPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton && HeadingPressed) {
                HeadingPressed = false;
                // The column under the mouse at release is sorted, even if the press was on
                // another; right of the last heading the index is -1 and nothing is sorted.
                const int column = horizontalHeader()->logicalIndexAt(m->position().toPoint());
                if (column >= 0) Grid.SortByColumn(column);
                return true;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}
