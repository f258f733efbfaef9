#pragma once
// The result dialog of a bout: the winner, both scores, or the cancellation of the result. Created once at
// start-up and installed as the question the bracket asks when a bout is decided.
#include "base/DeskIo.h"
#include "bracket/BoutPrompt.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TSetWinner : public QDialog, public IBoutResultPrompt {
    Q_OBJECT
public:
    // The desk whose prompts it tells and asks through, given by whoever makes it; none: the safe answers.
    const TDeskIo* Io = nullptr;
    UnansweredPrompts Unanswered;
    explicit TSetWinner(QWidget* parent = nullptr);

    // Prepares the dialog for the bout, shows it modally and tells what was decided.
    TBoutAnswer AskBoutResult(const TBoutQuestion& question) override;

    // The state every showing starts from: caption, one item and one label per contestant, both scores
    // "0", the first contestant chosen.
    void Prepare(const TBoutQuestion& question);
    // The chosen item: 0 the first contestant, 1 the second, -1 none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The buttons.
    void OkClick();     // checks the entry; a valid one closes with the result
    void ClearClick();  // asks, then closes: clearing on Yes, nothing on No
    void CancelClick(); // closes with nothing

    // The outcome of the last showing.
    TBoutAnswer LastAnswer;

    QGroupBox* RadioGroup1;
    QRadioButton* Item0;
    QRadioButton* Item1;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* BitBtn2; // "OK"
    QPushButton* BitBtn1; // "Отмена"
    QPushButton* BitBtn3; // "Очистить"

protected:
    void reject() override;

private:
    QButtonGroup* Items;
    TSp* First = nullptr;
    TSp* Second = nullptr;
    int LaterResults = 0; // the results above that a cancellation takes back with this one
};
