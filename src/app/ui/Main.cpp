/*
 * Builds the main window and turns each menu, button and table event into a call on the desk's
 * table or a signal to whoever is connected. FormCreate wires the table's events, then makes the
 * commands, the tool bar and the grid, and finishes with UpdateCommands, which needs all of those
 * controls to exist. Two flags, TournamentOpen and WeightCategoryChosen, decide which commands are
 * enabled, so code that changes them must refresh the commands afterwards. Handlers either forward
 * to View or emit a request; dialogs such as the preview and the bracket are not opened here.
 */
#include "app/ui/Main.h"

#include "base/Common.h"
#include "base/TextFile.h"
#include "reports/RprtKind.h"
#include "sportsmen/ui/SSGridView.h"
#include "sportsmen/ui/Spinform.h"
#include "tournaments/TournamentList.h"

#include <QAction>
#include <QFontDialog>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

TMainForm::TMainForm(TDesk& desk, QWidget* parent)
    : QMainWindow(parent), Desk(desk), View(&desk.View), WorkFile(desk.WorkFile) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Valdor 96"));
    FormCreate();
}

// The table belongs to the desk, not to this window, so the grid that shows it goes first, then
// the card stored in its Base. Card is set to null so that the table keeps no pointer to a deleted
// object. If the cast does not match, delete receives null and does nothing.
TMainForm::~TMainForm() {
    delete GridView;
    GridView = nullptr;
    delete dynamic_cast<TAddSp*>(View->Base->Card);
    View->Base->Card = nullptr;
}

void TMainForm::FormCreate() {
    // The status line shows the hint of whatever the pointer is over.
    setStatusBar(new QStatusBar(this));
    statusBar()->setObjectName(QStringLiteral("StatusLine"));
    statusBar()->setSizeGripEnabled(false);
    const TTableEvents* events = &View->Events;
    connect(events, &TTableEvents::WeightCategoryChosen, this, &TMainForm::SetWeightCategoryChosen);
    connect(events, &TTableEvents::TournamentCaptionRequested, this, &TMainForm::ShowTournamentCaption);
    connect(events, &TTableEvents::CaptionChanged, this, &TMainForm::SetCaption);
    connect(events, &TTableEvents::SortItemChecked, this, &TMainForm::CheckSortItem);
    connect(events, &TTableEvents::HintChanged, this, &TMainForm::SetTableHint);
    connect(events, &TTableEvents::FocusRequested, this, &TMainForm::FocusView);
    connect(events, &TTableEvents::VisibleChanged, this, &TMainForm::SetViewVisible);

    // The menus come before the grid because PopupMenu1, handed to the grid below, is created
    // there. The control pointers have mostly no initial value, so UpdateCommands may run only
    // after both this call and CreateSpeedBar.
    CreateMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateSpeedBar();
    layout->addWidget(SpeedBar);

    // The card is shared by both tables and lives as long as they do.
    View->Base->Card = new TAddSp(View->Base, Desk.Io, this);
    GridView = new TSSGridView(View, central);
    GridView->setObjectName(QStringLiteral("View"));
    GridView->PopupMenu = PopupMenu1;
    layout->addWidget(GridView, 1);
    // While the grid is hidden this stretch takes the free height and keeps the tool bar at the
    // top. Once the grid is visible, its factor of 1 wins over the 0 here.
    layout->addStretch(0);
    setCentralWidget(central);
    GridView->hide();

    View->AutoSizeColumns();
    // Must agree with the initial tick of AutoSaveItem: setting that tick in CreateMenus does not
    // run AutoSaveItemClick.
    View->AutoSave = true;
    UpdateCommands();
}

// States.

void TMainForm::UpdateCommands() {
    const bool t = TournamentOpen;
    // A pop-up command is an action of its own, separate from its main menu twin, so both have to
    // be listed.
    for (QAction* a :
         {EditItem->menuAction(), AddRecordtem, InsertRecordItem, DeleteRecordItem,
          TournamentItem->menuAction(), MenegerCallItem, QueryItem, TranslateItem, SortItem->menuAction(),
          DictItem, PrintItem->menuAction(), BeginPrintItem, PrintAllItem, PreviewItem,
          OptionsItem->menuAction(), FontItem, AutoSaveItem, PopupMenegerCallItem, PopupPreviewItem})
        a->setEnabled(t);
    for (QToolButton* b : {SaveSB, ResetSB, PreviewSB, PrintSB})
        b->setEnabled(t);
    ExportResultsItem->setEnabled(t);
    // A category is only ever chosen inside an open tournament.
    const bool w = t && WeightCategoryChosen;
    for (QAction* a : {DrawItem, ShowChessItem, PopupDrawItem, PopupShowChessItem})
        a->setEnabled(w);
    for (QToolButton* b : {ShowChessSB, BeginDrawSB})
        b->setEnabled(w);
}

void TMainForm::SetTournamentOpen(bool open) {
    if (open == TournamentOpen) return;
    TournamentOpen = open;
    UpdateCommands();
}

void TMainForm::ClearTournamentStates() {
    TournamentOpen = false;
    const bool wasChosen = std::exchange(WeightCategoryChosen, false);
    View->CurrentWeightCategory.clear();
    // The commands are refreshed before the signal goes out, so listeners find both flags and the
    // controls already settled.
    UpdateCommands();
    if (wasChosen) emit WeightCategoryChosenChanged(false);
}

// Moving from one category to another keeps the state true: the title changes, but no signal is
// sent. From false to true the order is WeightCategoryFirstChosen, the commands, then
// WeightCategoryChosenChanged. Going to false leaves the title as it was.
void TMainForm::SetWeightCategoryChosen(bool chosen) {
    if (chosen) setWindowTitle(QStringLiteral("Список спортсменов: ") + View->CurrentWeightCategory);
    if (chosen == WeightCategoryChosen) return;
    WeightCategoryChosen = chosen;
    if (chosen) emit WeightCategoryFirstChosen();
    UpdateCommands();
    emit WeightCategoryChosenChanged(chosen);
}

void TMainForm::ShowTournamentCaption() {
    setWindowTitle(QStringLiteral("Список спортсменов: ") + TournamentName());
}

QString TMainForm::ChosenTournamentFile() const {
    // Field 3 of the list's entry is the file and field 0 the name; value() gives an empty string
    // when the entry is too short.
    return Tournaments ? Tournaments->OpenTournamentInfo().value(3) : QString();
}

QString TMainForm::TournamentName() const {
    return Tournaments ? Tournaments->OpenTournamentInfo().value(0) : QString();
}

void TMainForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TMainForm::CheckSortItem(int index) {
    // setChecked does not emit triggered, so ticking the item to match the table does not sort it
    // again.
    if (index >= 0 && index < SortItems.size()) SortItems[index]->setChecked(true);
}

void TMainForm::SetTableHint(const QString& hint) {
    GridView->setStatusTip(hint);
}

void TMainForm::FocusView() {
    if (GridView->isVisible()) GridView->setFocus();
}

void TMainForm::SetViewVisible(bool visible) {
    GridView->setVisible(visible);
}

// Commands.

void TMainForm::FileSave() {
    View->Save();
}
void TMainForm::FileSaveAs() {
    View->SaveAs();
}
void TMainForm::AddBaseTo() {
    // Without a tournament there are no sportsmen to add: said, rather than a file dialog that does nothing.
    if (!TournamentOpen) {
        ShowPlainMessage(Desk.Io.Prompts(),
                         QStringLiteral("Откройте турнир, спортсменов которого добавить к файлу."));
        return;
    }
    // The other file gets the tournament as saved, and the tournament is read again afterwards.
    if (!ConfirmUnsaved()) return;
    View->AddToFile();
}
void TMainForm::AddFromFileItemClick() {
    View->AddFromFile();
}
void TMainForm::FileExit() {
    if (ConfirmUnsaved()) EndRun();
}
void TMainForm::AddRecord() {
    View->AddSportsman();
}
void TMainForm::InsertRecord() {
    View->InsertSportsman();
}
void TMainForm::DeleteRecord() {
    View->DeleteSportsman();
}

void TMainForm::InformItemClick() {
    emit ManagerRequested();
    FocusView();
}

void TMainForm::SelectItemClick() {
    if (View->RunQuery()) ResetSB->setEnabled(true);
}

void TMainForm::ResetSBClick() {
    // If the query is not reset, the commands and the category stay untouched. Otherwise the
    // translation, disabled by TranslateItemClick, becomes available again.
    if (!View->ResetQuery()) return;
    TranslateItem->setEnabled(true);
    SetWeightCategoryChosen(false);
}

void TMainForm::TranslateItemClick() {
    ResetSB->setEnabled(true);
    TranslateItem->setEnabled(false);
    View->TransliterateNames();
    FocusView();
}

void TMainForm::Sort(int tag) {
    View->SortByColumn(tag);
}

void TMainForm::DrawItemClick() {
    if (!TournamentOpen || !WeightCategoryChosen) return;
    // The table is sorted before the request, so the receiver of the signal meets the rows in
    // their new order.
    View->SortByKey(1);
    emit DrawTaskRequested();
}

void TMainForm::ShowChess() {
    ShowBracket(true);
}

void TMainForm::ShowBracket(bool show) {
    // Repeating the current state does nothing, and showing needs both an open tournament and a
    // category; hiding needs neither. With the draw dialog open the flag is still set, but no
    // window is requested.
    if (show == BracketShown || (show && (!TournamentOpen || !WeightCategoryChosen))) return;
    BracketShown = show;
    UpdateCommands();
    if (!show || DrawDialogOpen) return;
    emit BracketWindowRequested();
}

void TMainForm::DictItemClick() {
    emit DictionaryRequested();
    FocusView();
}

void TMainForm::PreviewItemClick() {
    // Set before the signal, so that the receiver can already read the kind of report.
    Desk.Reports.CurrentReportKind = PreviewStartKind(WeightCategoryChosen);
    emit PreviewRequested();
}

// FirstPrint is shared with PrintAllItemClick: if "Печать" comes first and opens the preview, a
// following "Печать всех страниц" goes straight to the printer request.
void TMainForm::PrintSBClick() {
    if (FirstPrint)
        PreviewItemClick();
    else
        emit DirectPrintRequested();
    FirstPrint = false;
}

void TMainForm::PrintAllItemClick() {
    if (FirstPrint)
        PreviewItemClick();
    else
        emit DirectPrintAllRequested();
    FirstPrint = false;
}

void TMainForm::FontItemClick() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, GridView->font(), this, QStringLiteral("Шрифт"));
    GridView->ApplyFont(ok ? f : GridView->font());
    FocusView();
}

void TMainForm::AutoSaveItemClick() {
    // A checkable action flips its tick before triggered is emitted, so isChecked() is already the
    // new setting.
    View->AutoSave = AutoSaveItem->isChecked();
}
