#pragma once
// The tournament list table on screen: shows a TKelSortGrid, keeps its cursor row, sorts by the heading under
// the mouse when the left button is released there, and passes Enter, Space and double clicks on.
#include <QAbstractTableModel>
#include <QTableView>

class TKelSortGrid;

class TSortGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSortGridModel(TKelSortGrid& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Refresh();

private:
    TKelSortGrid& Grid;
};

class TSortGridView : public QTableView {
    Q_OBJECT
public:
    explicit TSortGridView(TKelSortGrid& grid, QWidget* parent = nullptr);
    ~TSortGridView() override;
    TKelSortGrid& Grid;

    // Shows the grid's rows, column widths and cursor row.
    void Refresh();

signals:
    // Enter or Space.
    void OpenKey();
    // A double click on an entry.
    void EntryDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSortGridModel* Model;
    bool HeadingPressed = false;
    bool Refreshing = false;
};
