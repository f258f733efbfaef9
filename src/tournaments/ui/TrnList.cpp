/*
 * Runs the tournament list as a modal dialog over the registry it owns. Buttons, keys and double
 * clicks are turned into registry actions, and the table shows the registry's grid.
 * ChooseTournament frames each run: Begin comes before the dialog's loop, and Finish after it
 * supplies the result code.
 */
#include "tournaments/ui/TrnList.h"

#include "tournaments/ui/SortGridView.h"
#include "tournaments/ui/TnCreate.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

TTournListForm::~TTournListForm() = default;

TTournListForm::TTournListForm(TDeskIo& io, QWidget* parent) : QDialog(parent), Registry(io) {
    setWindowTitle(QStringLiteral("Список турниров"));
    setFixedSize(572, 200);

    GridPanel = new QFrame(this);
    GridPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    GridPanel->setGeometry(4, 4, 425, 193);
    Grid = new TSortGridView(Registry.Grid, GridPanel);
    auto* panelLayout = new QVBoxLayout(GridPanel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(Grid);

    auto button = [this](const char* caption, int tag, int y) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        // The tag travels with the button and is read back at the click, so one handler serves the
        // four actions.
        b->setProperty("tag", tag);
        b->setGeometry(442, y, 121, 25);
        // Keeps "Открыть" the default button even while another button has the focus.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn2 = button("Создать", 1, 8);
    BitBtn3 = button("Открыть", 2, 40);
    BitBtn5 = button("Переименовать", 3, 72);
    BitBtn4 = button("Удалить", 4, 104);
    BitBtn1 = button("Закрыть", 666, 160);
    BitBtn3->setDefault(true);
    setTabOrder(Grid, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn5);
    setTabOrder(BitBtn5, BitBtn4);
    setTabOrder(BitBtn4, BitBtn1);

    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn5, BitBtn4})
        connect(b, &QPushButton::clicked, this, [this, b] { ControlButtClick(b->property("tag").toInt()); });
    // "Закрыть" ends the dialog directly; its tag never reaches ButtonAction.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &TSortGridView::OpenKey, this, [this] { Registry.OpenTournament(); });
    connect(Grid, &TSortGridView::EntryDoubleClicked, this, [this] {
        // accept only hides the dialog and asks its loop to end. OpenTournament still runs before
        // exec returns, and so before Finish collects the result.
        accept();
        Registry.OpenTournament();
    });

    // Each call builds a new form, so no texts carry over from an earlier use. The caller owns it;
    // the parent only places it over the list.
    MakeCreateForm = [this] { return std::make_unique<TTrnCreateForm>(Registry.Io, this); };
}

int TTournListForm::ChooseTournament() {
    Registry.Begin();
    // The table was hidden in its constructor and would stay so when the dialog is shown.
    Grid->setVisible(true);
    Registry.Grid.AutoSizeColumns();
    exec();
    return Registry.Finish();
}

QStringList TTournListForm::CurrentRowValues() const {
    return Registry.Grid.CurrentRowValues();
}

void TTournListForm::ControlButtClick(int tag) {
    // The list is out of sight while the creation form is open. Hiding ends the list's run once this action
    // returns, which "Создать" does in any case; it is shown again for a further run.
    if (tag == ChoseCreated) hide();
    // The function that makes the form is passed instead of a form, so one is built only if the
    // action asks for it. A false result does not accept the dialog, so a visible list stays open
    // for the next action.
    if (Registry.ButtonAction(tag, MakeCreateForm)) accept();
}

void TTournListForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each run starts with the keyboard on the table, so that the arrows, Enter and Space act on
    // the entries at once.
    Grid->setFocus();
}
