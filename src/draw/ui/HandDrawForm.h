#pragma once
// The manual draw: a table of the category's sportsmen with their start numbers, typed by the desk. OK is
// accepted only when every number 1..n is there; the numbers then go into the sportsmen table. Created
// once at start-up and reused; the table is filled anew each time it is shown.
#include "draw/HandDraw.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class TSportsmenList;

class THandDrawForm : public QDialog, public IHandDrawDialog {
    Q_OBJECT
public:
    explicit THandDrawForm(TSportsmenList* sportsmen, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it closed with OK (the numbers are then written).
    bool Run();
    bool RunHandDraw() override { return Run(); }
    // The start number cells as typed, one per sportsman.
    QStringList NumberCells() const;

    THandDraw Draw;
    QTableWidget* SG;
    QPushButton* BitBtn1; // "Отмена"
    QPushButton* BitBtn2; // OK

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void OkClick();
};
