/*
 * Runs a modal dialog that lists participants, weight categories or teams, shows counts for them
 * and applies the chosen entry to the base table. Prepare has to come first: it stores Base and
 * builds Lists, from which ButtClick fills the list for one mode. A row number in the list serves
 * as the index into Lists, both for the counts and for the choice. Filling marks row changes made
 * by the code itself, so that they leave the displayed counts alone.
 */
#include "sportsmen/ui/Inform.h"

#include "sportsmen/SSGrids.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TInformDlg::TInformDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Меннеджер турнира"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(490, 289);

    InformList = new QListWidget(this);
    // One line of text each: the list lays out tens of thousands of teams without measuring every one.
    InformList->setUniformItemSizes(true);
    SpButt = new QPushButton(QStringLiteral("Турнир"), this);
    WtButt = new QPushButton(QStringLiteral("Весовые категории"), this);
    CmButt = new QPushButton(QStringLiteral("Команды"), this);
    // The tag is the list mode that the shared click handler below hands to ButtClick.
    SpButt->setProperty("tag", ModeParticipants);
    WtButt->setProperty("tag", ModeWeights);
    CmButt->setProperty("tag", ModeTeams);

    StatisticBox = new QGroupBox(QStringLiteral("Статистика"), this);
    SpCountLab = new QLabel(QStringLiteral("0"), StatisticBox);
    WtCountLab = new QLabel(QStringLiteral("0"), StatisticBox);
    CmCountLab = new QLabel(QStringLiteral("0"), StatisticBox);
    auto* stats = new QGridLayout(StatisticBox);
    stats->addWidget(new QLabel(QStringLiteral("Участников"), StatisticBox), 0, 0);
    stats->addWidget(SpCountLab, 0, 1);
    stats->addWidget(new QLabel(QStringLiteral("Весовых категорий"), StatisticBox), 1, 0);
    stats->addWidget(WtCountLab, 1, 1);
    stats->addWidget(new QLabel(QStringLiteral("Команд"), StatisticBox), 2, 0);
    stats->addWidget(CmCountLab, 2, 1);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    // Without this, Enter could press whichever button Qt picks as the default; in the list, Enter
    // has to choose the entry instead.
    for (QPushButton* b : {SpButt, WtButt, CmButt, OkButton, CancelButton})
        b->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(SpButt);
    right->addWidget(WtButt);
    right->addWidget(CmButt);
    right->addWidget(StatisticBox);
    right->addStretch();
    auto* okCancel = new QHBoxLayout;
    okCancel->addWidget(OkButton);
    okCancel->addWidget(CancelButton);
    right->addLayout(okCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(InformList, 1);
    layout->addLayout(right);

    for (QPushButton* b : {SpButt, WtButt, CmButt})
        connect(b, &QPushButton::clicked, this, [this, b] { ButtClick(b->property("tag").toInt()); });
    connect(InformList, &QListWidget::currentRowChanged, this, [this] { InformListClick(); });
    connect(InformList, &QListWidget::itemDoubleClicked, this, [this] { InformListDblClick(); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        InformListDblClick();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sees a key before the list does, so Enter and Space reach eventFilter first.
    InformList->installEventFilter(this);
}

// Only the address of base is kept, so the table must outlive the use of the dialog. Lists is
// built before ButtClick because ButtClick reads the totals and texts from it.
void TInformDlg::Prepare(TKelBaseGrid& base) {
    Base = &base;
    Lists.Build(base);
    ButtClick(ModeWeights);
}

void TInformDlg::ShowManager(TKelBaseGrid& base) {
    Prepare(base);
    exec();
}

void TInformDlg::ShowStats(const TInformStats& stats) {
    SpCountLab->setText(QString::number(stats.Sportsmen));
    WtCountLab->setText(QString::number(stats.Weights));
    CmCountLab->setText(QString::number(stats.Teams));
}

void TInformDlg::ButtClick(int tag) {
    ListMode = tag;
    ShowStats(Lists.Totals());
    // Prepare calls this before the dialog is on screen; FormActivate sets the focus then.
    if (isVisible()) InformList->setFocus();
    // Clearing and refilling moves the current row and fires currentRowChanged. Without the flag,
    // InformListClick would replace the totals just shown.
    Filling = true;
    InformList->clear();
    InformList->addItems(Lists.List(ListMode).Texts());
    InformList->setCurrentRow(-1);
    InformList->clearSelection();
    Filling = false;
}

int TInformDlg::SelectedIndex() const {
    const int row = InformList->currentRow();
    // A row can be current without being selected, so both are checked; -1 stands for no choice.
    if (row < 0 || !InformList->item(row)->isSelected()) return -1;
    return row;
}

void TInformDlg::InformListClick() {
    if (Filling || !Base) return;
    TInformStats stats;
    QString caption;
    // When no counts can be given for the selection, the title and numbers stay as they were.
    if (!Lists.SelectionStats(*Base, ListMode, SelectedIndex(), stats, caption)) return;
    StatisticBox->setTitle(caption);
    ShowStats(stats);
}

void TInformDlg::InformListDblClick() {
    const int index = SelectedIndex();
    if (index < 0 || !Base) return;
    // The choice rebuilds the view: its unsaved edits go only when the desk agrees.
    if (Base->View && !Base->View->ConfirmDropEdits()) return;
    setResult(QDialog::Accepted);
    Lists.Choose(*Base, ListMode, index);
    accept();
}

void TInformDlg::FormActivate() {
    InformList->setFocus();
    if (InformList->count() == 0) return;
    // The first entry is selected; the counts go on showing the totals until the desk moves the selection.
    Filling = true;
    InformList->setCurrentRow(0);
    Filling = false;
}

void TInformDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

bool TInformDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == InformList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            InformListDblClick();
            // Returning true consumes the key, so neither the list nor the dialog handles it a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OpenManager(TKelStrGrid& view) {
    {
        // The inner block destroys the dialog before the focus is asked for, so the request comes
        // when no manager window is left.
        TInformDlg dialog;
        dialog.ShowManager(*view.Base);
    }
    emit view.Events.FocusRequested();
}
