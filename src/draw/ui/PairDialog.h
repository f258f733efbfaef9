#pragma once
// The pair dialog of the task panel: sets a separation pair of two chosen sportsmen at a priority level,
// cancels their pair, or changes its level. Created once at start-up and reused.
#include "draw/PairEditor.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class TCLineList;
class TNewShape;
class TSportsmenList;

class TLineInit : public QDialog {
    Q_OBJECT
public:
    // The levels offered follow the number of levels of `settings`.
    explicit TLineInit(const TDrawSettings& settings, QWidget* parent = nullptr);

    // The task the pairs go into and the category's sportsmen (their number sets the levels offered).
    TCLineList* Task = nullptr;
    TSportsmenList* Sportsmen = nullptr;

    // The dialog for the two circles; true when it changed the task (OK).
    bool EditPair(TNewShape* first, TNewShape* second);
    void SetCancelMode(bool on);

    TLineInitModel Model;

    QFrame* Bevel1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* ST1;
    QSlider* TrackBar1;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // "Отмена"

private:
    void ShowModel();
};
