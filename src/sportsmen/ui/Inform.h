#pragma once
// The tournament manager "Меннеджер турнира": the participants, weight categories and teams of the tournament
// with their counts; choosing one narrows the view to it, and choosing a weight category makes it current.
#include "sportsmen/InformLists.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TKelBaseGrid;
class TKelStrGrid;

class TInformDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInformDlg(QWidget* parent = nullptr);

    QListWidget* InformList;
    QPushButton* SpButt; // "Турнир", tag 0
    QPushButton* WtButt; // "Весовые категории", tag 1
    QPushButton* CmButt; // "Команды", tag 2
    QGroupBox* StatisticBox;
    QLabel* SpCountLab;
    QLabel* WtCountLab;
    QLabel* CmCountLab;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    TInformLists Lists;
    TKelBaseGrid* Base = nullptr;
    int ListMode = ModeWeights;

    // Builds the lists from the base table, shows the weight categories and runs the dialog modally.
    void ShowManager(TKelBaseGrid& base);
    // ShowManager without the modal run.
    void Prepare(TKelBaseGrid& base);

    void ButtClick(int tag);
    void InformListClick();
    // Chooses the selected entry and closes with OK; does nothing without a selected entry.
    void InformListDblClick();
    void FormActivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowStats(const TInformStats& stats);
    int SelectedIndex() const;
    bool Filling = false;
};

// The view's "Менеджер турнира...": a fresh manager over the base table, freed afterwards, focus to the view.
void OpenManager(TKelStrGrid& view);
