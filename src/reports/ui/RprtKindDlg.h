#pragma once
// The report kind dialog "Отчёт": five kinds in a radio group; a bracket sheet is refused while no weight
// category is chosen.
#include "base/DeskIo.h"
#include <QDialog>
#include <QList>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TReportKind : public QDialog {
    Q_OBJECT
public:
    // The desk whose prompts it tells and asks through, given by whoever makes it; none: the safe answers.
    const TDeskIo* Io = nullptr;
    UnansweredPrompts Unanswered;
    explicit TReportKind(QWidget* parent = nullptr);
    ~TReportKind() override;

    QGroupBox* RadioGroup1;
    QList<QRadioButton*> Items;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Told whether a weight category is chosen (none until told).
    void SetWeightCategoryChosen(bool chosen) { WeightCategoryChosen = chosen; }

    int Selected() const;
    void SetSelected(int kind);
    // Shows the dialog modally and returns the selected kind (the previous one after Cancel).
    int ChooseKind();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int Remembered = 0;
    bool WeightCategoryChosen = false;
};
