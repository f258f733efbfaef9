/*
 * Shows one bout as a modal form and turns the person's choice into a TBoutAnswer. Prepare loads
 * the question and resets the answer, exec runs the form, and the button handlers write LastAnswer
 * before they close it, which AskBoutResult then returns. One instance serves bout after bout, so
 * whatever a showing changes has to be reset in Prepare.
 */
#include "bracket/ui/SetWinn.h"

#include "base/Common.h"
#include "bracket/BoutEntry.h"
#include "sportsmen/Lists.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TSetWinner::TSetWinner(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetWinner"));
    setWindowTitle(QStringLiteral("Назначение победителя"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(427, 259);
    setModal(true);

    RadioGroup1 = new QGroupBox(QStringLiteral("Победитель в схватке"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(24, 8, 377, 81);
    Item0 = new QRadioButton(RadioGroup1);
    Item1 = new QRadioButton(RadioGroup1);
    Item0->setGeometry(12, 22, 355, 24);
    Item1->setGeometry(12, 50, 355, 24);
    Items = new QButtonGroup(this);
    Items->addButton(Item0, 0);
    Items->addButton(Item1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Счет"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(24, 104, 377, 81);
    // The names stop short of the score boxes.
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label ends at 24 + 264 = 288, 8 pixels before the score box that starts at 296.
    Label1->setGeometry(24, 24, 264, 21);
    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 50, 264, 21);
    auto score = [this](const char* name, int top) {
        auto* box = new QComboBox(GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        // A typed score stays out of the drop-down list, which would otherwise grow from bout to
        // bout as the dialog is reused.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(BoutScoreChoices());
        box->setGeometry(296, top, 73, 24);
        return box;
    };
    ComboBox1 = score("ComboBox1", 22);
    ComboBox2 = score("ComboBox2", 50);

    auto button = [this](const char* name, const QString& text, int left, int width) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 224, width, 25);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // whichever has the focus, "Очистить" included. With this off, Enter goes to the default
        // button, OK.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn3 = button("BitBtn3", QStringLiteral("Очистить"), 32, 81);
    BitBtn2 = button("BitBtn2", QStringLiteral("OK"), 240, 75);
    BitBtn1 = button("BitBtn1", QStringLiteral("Отмена"), 336, 75);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ClearClick(); });
    setTabOrder(Item0, Item1);
    setTabOrder(Item1, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn3);
}

void TSetWinner::Prepare(const TBoutQuestion& question) {
    First = question.First;
    Second = question.Second;
    LaterResults = question.LaterResults;
    // Without this reset, the answer to the previous bout could be returned for this one.
    LastAnswer = TBoutAnswer();
    setWindowTitle(question.Caption);
    ComboBox1->setEditText(QStringLiteral("0"));
    ComboBox2->setEditText(QStringLiteral("0"));
    // The question's own text wins, then the contestant's caption; with neither, the item and its
    // label stay blank.
    const QString first = !question.FirstText.isEmpty() ? question.FirstText
                          : First                       ? First->GetCaption()
                                                        : QString();
    const QString second = !question.SecondText.isEmpty() ? question.SecondText
                           : Second                        ? Second->GetCaption()
                                                           : QString();
    Item0->setText(first);
    Item1->setText(second);
    Label1->setText(first);
    Label2->setText(second);
    SetItemIndex(0);
}

int TSetWinner::ItemIndex() const {
    if (Item0->isChecked()) return 0;
    if (Item1->isChecked()) return 1;
    return -1;
}

// An index other than 0 or 1, such as -1, leaves both items unchecked, and ItemIndex then returns
// -1.
void TSetWinner::SetItemIndex(int index) {
    // An exclusive group keeps one item checked; none is chosen only with the group let go for a moment.
    Items->setExclusive(false);
    Item0->setChecked(index == 0);
    Item1->setChecked(index == 1);
    Items->setExclusive(true);
}

// The result of exec is ignored: it cannot tell a entered result from a clearing, as both close as
// accepted.
TBoutAnswer TSetWinner::AskBoutResult(const TBoutQuestion& question) {
    Prepare(question);
    Item0->setFocus();
    exec();
    return LastAnswer;
}

// LastAnswer is written only after the entry passes the check; a refused one leaves the dialog
// open with the typed values in place.
void TSetWinner::OkClick() {
    const int s1 = ReadBoutScore(ComboBox1->currentText());
    const int s2 = ReadBoutScore(ComboBox2->currentText());
    const int w = ItemIndex();
    const TBoutEntryError error = CheckBoutEntry(s1, s2, w);
    if (error != TBoutEntryError::None) {
        (Io ? Io->Prompts() : Unanswered)
            .Box(QString(), BoutEntryMessage(error), Icon::Information, Buttons::Ok);
        return;
    }
    LastAnswer.Outcome = TBoutOutcome::Result;
    // First and Second are the pointers Prepare kept from the question, so both contestants must
    // outlive the showing.
    LastAnswer.Winner = w == 0 ? First : Second;
    LastAnswer.FirstScore = s1;
    LastAnswer.SecondScore = s2;
    QDialog::accept();
}

// The answer is emptied before the question, so any reply but Yes closes the dialog with nothing
// decided.
void TSetWinner::ClearClick() {
    LastAnswer = TBoutAnswer();
    if (ShowInfoBox((Io ? Io->Prompts() : Unanswered), ClearBoutQuestionText(LaterResults), Buttons::YesNo) ==
        ::Answer::Yes)
        LastAnswer.Outcome = TBoutOutcome::Clear;
    // Calling done directly bypasses the reject override below.
    QDialog::done(LastAnswer.Outcome == TBoutOutcome::Clear ? QDialog::Accepted : QDialog::Rejected);
}

void TSetWinner::CancelClick() {
    reject();
}

void TSetWinner::reject() {
    // "Отмена", Esc and the title bar's close box: nothing is decided.
    LastAnswer = TBoutAnswer();
    // The qualified call reaches the base class; a plain reject() would call this override again
    // without end.
    QDialog::reject();
}
