#pragma once
// The sportsmen view on screen: a table view over the view table's rows through a model (no item object per
// cell), with the heading-click sort, the right-press pop-up and the keys of the desk.
#include "sportsmen/SSGrids.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

class QMenu;

class TSportsmenModel : public QAbstractTableModel, public IGridListener {
    Q_OBJECT
public:
    explicit TSportsmenModel(TKelGrid* grid, QObject* parent = nullptr);
    ~TSportsmenModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void GridReset() override;
    void GridCellChanged(int row, int col) override;
    void GridColumnsResized() override;

signals:
    void ColumnsResized();

private:
    TKelGrid* Grid;
};

// The heading row: a left press draws a focus rectangle round the heading cell; the release sorts by the
// column under the pointer.
class TSSHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TSSHeader(QWidget* parent = nullptr);
    int PressedSection() const { return Pressed; }

signals:
    void SortRequested(int column);
    void RightPressed(QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int Pressed = -1;
};

class TSSGridView : public QTableView {
public:
    explicit TSSGridView(TKelStrGrid* grid, QWidget* parent = nullptr);

    TKelStrGrid* Grid;
    TSportsmenModel* Model;
    TSSHeader* Header;
    // The main window's pop-up, shown at the pointer on a right press.
    QMenu* PopupMenu = nullptr;

    // The row and column of the last press (row 0 the headings).
    int LastPressRow = -1;
    int LastPressCol = -1;

    void ApplyColumnWidths();
    void SyncCursor();
    void ApplyFont(const QFont& font);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};
