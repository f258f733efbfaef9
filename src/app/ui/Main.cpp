#include "app/ui/Main.h"

#include "app/AppState.h"
#include "base/Common.h"
#include "base/TextFile.h"
#include "sportsmen/ui/Inform.h"
#include "sportsmen/ui/Options.h"
#include "sportsmen/ui/SSGridView.h"
#include "sportsmen/ui/Spinform.h"
#include "tournaments/Registry.h"
#include "tournaments/TournamentList.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TMainForm::TMainForm(TDesk& desk, QWidget* parent)
    : QMainWindow(parent), Desk(desk), View(&desk.View), WorkFile(desk.WorkFile) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Valdor 96"));
    FormCreate();
}

TMainForm::~TMainForm() {
    delete GridView;
    GridView = nullptr;
    delete dynamic_cast<TAddSp*>(View->Base->Card);
    View->Base->Card = nullptr;
    // The desk's view outlives the window: nothing it keeps may call back into what goes now.
    View->SportsmanEdited = nullptr;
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

    CreateMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateSpeedBar();
    layout->addWidget(SpeedBar);

    // The card is shared by both tables and lives as long as they do.
    View->Base->Card = new TAddSp(View->Base, this);
    GridView = new TSSGridView(View, central);
    GridView->setObjectName(QStringLiteral("View"));
    GridView->PopupMenu = PopupMenu1;
    layout->addWidget(GridView, 1);
    layout->addStretch(0);
    setCentralWidget(central);
    GridView->hide();

    View->AutoSizeColumns();
    View->AutoSave = true;
    UpdateCommands();
    Delay(StartupPause());
}

static QIcon StdIcon(const char* theme, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme), qApp->style()->standardIcon(fallback));
}

void TMainForm::CreateMenus() {
    auto action = [this](QMenu* menu, const char* name, const QString& text, const QString& hint,
                         const QKeySequence& key, void (TMainForm::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, slot] {
            const Text::WriteFailureScope writes; // the files a command fails to write, told once
            (this->*slot)();
        });
        return a;
    };
    QMenuBar* bar = menuBar();

    FileMenu = bar->addMenu(QStringLiteral("&Файл"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileOpenItem =
        action(FileMenu, "FileOpenItem", QStringLiteral("Открыть..."), QStringLiteral("Открыть турнир..."),
               QKeySequence(Qt::Key_F3), &TMainForm::FileOpen);
    FileSaveItem =
        action(FileMenu, "FileSaveItem", QStringLiteral("Сохранить"), QStringLiteral("Сохранить изменения"),
               QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::FileSave);
    FileSaveAsItem = action(FileMenu, "FileSaveAsItem", QStringLiteral("Сохранить как..."), QString(), {},
                            &TMainForm::FileSaveAs);
    AddToFileItem = action(FileMenu, "AddToFileItem", QStringLiteral("Добавить к файлу..."), QString(), {},
                           &TMainForm::AddBaseTo);
    AddFromFileItem =
        action(FileMenu, "AddFromFileItem", QStringLiteral("Добавить из файла..."),
               QStringLiteral("Добавить данные из указанного файла"), {}, &TMainForm::AddFromFileItemClick);
    FileMenu->addSeparator();
    FileExitItem = action(FileMenu, "FileExitItem", QStringLiteral("Выход"),
                          QStringLiteral("Завершение работы"), {}, &TMainForm::FileExit);

    EditItem = bar->addMenu(QStringLiteral("&Правка"));
    EditItem->setObjectName(QStringLiteral("EditItem"));
    AddRecordtem = action(EditItem, "AddRecordtem", QStringLiteral("Добавить"),
                          QStringLiteral("Добавить строку"), {}, &TMainForm::AddRecord);
    InsertRecordItem =
        action(EditItem, "InsertRecordItem", QStringLiteral("Вставить"), QStringLiteral("Вставить строку"),
               QKeySequence(Qt::CTRL | Qt::Key_Insert), &TMainForm::InsertRecord);
    DeleteRecordItem =
        action(EditItem, "DeleteRecordItem", QStringLiteral("Удалить"), QStringLiteral("Удалить строку"),
               QKeySequence(Qt::CTRL | Qt::Key_Delete), &TMainForm::DeleteRecord);

    TournamentItem = bar->addMenu(QStringLiteral("Турнир"));
    TournamentItem->setObjectName(QStringLiteral("TournamentItem"));
    MenegerCallItem = action(TournamentItem, "MenegerCallItem", QStringLiteral("Менеджер турнира..."),
                             QStringLiteral("Вызов Менеджера турнира"), QKeySequence(Qt::CTRL | Qt::Key_M),
                             &TMainForm::InformItemClick);
    QueryItem =
        action(TournamentItem, "QueryItem", QStringLiteral("Запрос..."), QStringLiteral("Создание запроса"),
               QKeySequence(Qt::CTRL | Qt::Key_Q), &TMainForm::SelectItemClick);
    N14 = action(TournamentItem, "N14", QStringLiteral("Отменить запрос"), QStringLiteral("Отмена запроса"),
                 {}, &TMainForm::ResetSBClick);
    TranslateItem = action(TournamentItem, "TranslateItem", QStringLiteral("Перевод"),
                           QStringLiteral("\"Перевод\" фамилий и имён участников на английский язык"), {},
                           &TMainForm::TranslateItemClick);
    SortItem = TournamentItem->addMenu(QStringLiteral("Сортировать"));
    SortItem->setObjectName(QStringLiteral("SortItem"));
    SortItem->menuAction()->setStatusTip(QStringLiteral("Сортировка таблицы"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int tag = 0; tag < ColumnCount; ++tag) {
        QAction* a = SortItem->addAction(ColumnHeadings()[tag]);
        a->setObjectName(QStringLiteral("SortItem%1").arg(tag));
        a->setCheckable(true);
        a->setData(tag);
        a->setStatusTip(QStringLiteral("Сортировка таблицы"));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { Sort(tag); });
        SortItems.append(a);
    }
    DrawItem = action(TournamentItem, "DrawItem", QStringLiteral("Жеребьёвка"),
                      QStringLiteral("Дать задание на жеребьёвку"), QKeySequence(Qt::CTRL | Qt::Key_D),
                      &TMainForm::DrawItemClick);
    ShowChessItem = action(TournamentItem, "ShowChessItem", QStringLiteral("\"Шахматка\""),
                           QStringLiteral("Показать \"шахматку\""), QKeySequence(Qt::CTRL | Qt::Key_C),
                           &TMainForm::ShowChess);
    TournamentItem->addSeparator();
    DictItem = action(TournamentItem, "DictItem", QStringLiteral("Словарь..."), QString(), {},
                      &TMainForm::DictItemClick);

    PrintItem = bar->addMenu(QStringLiteral("Печать"));
    PrintItem->setObjectName(QStringLiteral("PrintItem"));
    PreviewItem =
        action(PrintItem, "PreviewItem", QStringLiteral("Просмотр"), QStringLiteral("Просмотр перед печатью"),
               QKeySequence(Qt::CTRL | Qt::Key_V), &TMainForm::PreviewItemClick);
    BeginPrintItem =
        action(PrintItem, "BeginPrintItem", QStringLiteral("Печать"), QStringLiteral("Печать отчёта"),
               QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::PrintSBClick);

    OptionsItem = bar->addMenu(QStringLiteral("Настройка"));
    OptionsItem->setObjectName(QStringLiteral("OptionsItem"));
    FontItem = action(OptionsItem, "FontItem", QStringLiteral("Шрифт"),
                      QStringLiteral("Выбор шрифта для таблицы"), {}, &TMainForm::FontItemClick);
    AutoSaveItem =
        action(OptionsItem, "AutoSaveItem", QStringLiteral("Автосохранение"),
               QStringLiteral("Автоматическое сохранение изменений"), {}, &TMainForm::AutoSaveItemClick);
    AutoSaveItem->setCheckable(true);
    AutoSaveItem->setChecked(true);

    // The pop-up of the table; the table shows it on a right press. Its shortcuts only name the keys the
    // main menu already serves.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenegerCallItem = action(PopupMenu1, "PopupMenegerCallItem", QStringLiteral("Менеджер турнира"),
                                  QStringLiteral("Вызов Менеджера турнира"), {}, &TMainForm::InformItemClick);
    PopupDrawItem = action(PopupMenu1, "PopupDrawItem", QStringLiteral("Жеребьёвка"),
                           QStringLiteral("Дать задание на жеребьёвку"), {}, &TMainForm::DrawItemClick);
    PopupShowChessItem = action(PopupMenu1, "PopupShowChessItem", QStringLiteral("\"Шахматка\""),
                                QStringLiteral("Показать \"шахматку\""), {}, &TMainForm::ShowChess);
    PopupPreviewItem = action(PopupMenu1, "PopupPreviewItem", QStringLiteral("Просмотр "),
                              QStringLiteral("Просмотр перед печатью"), {}, &TMainForm::PreviewItemClick);
    PopupMenegerCallItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    PopupDrawItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    PopupPreviewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* a : {PopupMenegerCallItem, PopupDrawItem, PopupPreviewItem})
        a->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addSeparator();
    N11 = action(PopupMenu1, "N11", QStringLiteral("Список турниров"), QStringLiteral("Открыть турнир..."),
                 {}, &TMainForm::FileOpen);
    PopupMenu1->addSeparator();
    N13 = action(PopupMenu1, "N13", QStringLiteral("Выход"), QStringLiteral("Завершение работы"), {},
                 &TMainForm::FileExit);
}

void TMainForm::CreateSpeedBar() {
    SpeedBar = new QWidget(this);
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setFixedHeight(33);
    auto* row = new QHBoxLayout(SpeedBar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    auto button = [this, row](const char* name, const QString& hint, const QIcon& icon,
                              void (TMainForm::*slot)()) {
        auto* b = new QToolButton(SpeedBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setFixedSize(25, 25);
        b->setIconSize(QSize(18, 18));
        b->setIcon(icon);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        connect(b, &QToolButton::clicked, this, [this, slot] {
            const Text::WriteFailureScope writes;
            (this->*slot)();
        });
        row->addWidget(b);
        return b;
    };
    auto gap = [row] { row->addSpacing(8); };
    LoadSB = button("LoadSB", QStringLiteral("Открыть турнир..."),
                    StdIcon("document-open", QStyle::SP_DialogOpenButton), &TMainForm::FileOpen);
    SaveSB = button("SaveSB", QStringLiteral("Сохранить изменения"),
                    StdIcon("document-save", QStyle::SP_DialogSaveButton), &TMainForm::FileSave);
    gap();
    ResetSB = button("ResetSB", QStringLiteral("Отменить запрос"),
                     StdIcon("edit-undo", QStyle::SP_DialogResetButton), &TMainForm::ResetSBClick);
    gap();
    ShowChessSB =
        button("ShowChessSB", QStringLiteral("Показать \"шахматку\""),
               StdIcon("x-office-spreadsheet", QStyle::SP_FileDialogDetailedView), &TMainForm::ShowChess);
    BeginDrawSB = button("BeginDrawSB", QStringLiteral("Дать задание на жеребьёвку"),
                         StdIcon("view-refresh", QStyle::SP_BrowserReload), &TMainForm::DrawItemClick);
    gap();
    PreviewSB = button("PreviewSB", QStringLiteral("Просмотр перед печатью"),
                       StdIcon("document-print-preview", QStyle::SP_FileDialogContentsView),
                       &TMainForm::PreviewItemClick);
    PrintSB = button("PrintSB", QStringLiteral("Печать отчёта"),
                     StdIcon("document-print", QStyle::SP_DriveFDIcon), &TMainForm::PrintSBClick);
    gap();
    FileExitSB = button("FileExitSB", QStringLiteral("Завершение работы"),
                        StdIcon("system-log-out", QStyle::SP_DialogCloseButton), &TMainForm::FileExit);
    row->addStretch(1);
}

// States.

void TMainForm::UpdateCommands() {
    const bool t = TournamentOpen;
    for (QAction* a :
         {EditItem->menuAction(), AddRecordtem, InsertRecordItem, DeleteRecordItem,
          TournamentItem->menuAction(), MenegerCallItem, QueryItem, TranslateItem, SortItem->menuAction(),
          DictItem, PrintItem->menuAction(), BeginPrintItem, PreviewItem, OptionsItem->menuAction(), FontItem,
          AutoSaveItem, PopupMenegerCallItem, PopupPreviewItem})
        a->setEnabled(t);
    for (QToolButton* b : {SaveSB, ResetSB, PreviewSB, PrintSB})
        b->setEnabled(t);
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
    WeightCategoryChosen = false;
    View->CurrentWeightCategory.clear();
    UpdateCommands();
}

void TMainForm::SetWeightCategoryChosen(bool chosen) {
    if (chosen) setWindowTitle(QStringLiteral("Список спортсменов: ") + View->CurrentWeightCategory);
    if (chosen == WeightCategoryChosen) return;
    WeightCategoryChosen = chosen;
    if (chosen) emit WeightCategoryFirstChosen();
    UpdateCommands();
}

void TMainForm::ShowTournamentCaption() {
    setWindowTitle(QStringLiteral("Список спортсменов: ") + TournamentName());
}

QString TMainForm::ChosenTournamentFile() const {
    return Tournaments ? Tournaments->OpenTournamentInfo().value(3) : QString();
}

QString TMainForm::TournamentName() const {
    return Tournaments ? Tournaments->OpenTournamentInfo().value(0) : QString();
}

void TMainForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TMainForm::CheckSortItem(int index) {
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

// Activation and the open sequence.

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() {
    FocusView();
    if (FirstActivation) {
        // Cleared before the list opens: its own closing activates the window again.
        FirstActivation = false;
        QTimer::singleShot(0, this, [this] {
            const Text::WriteFailureScope writes;
            FileOpen();
        });
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!Ending && !ConfirmUnsaved()) {
        event->ignore();
        return;
    }
    event->accept();
    EndRun();
}

void TMainForm::EndRun() {
    // Quitting closes the windows at once; this window's close then needs no second question.
    const bool ending = Ending;
    Ending = true;
    emit EndRequested();
    Ending = ending;
}

bool TMainForm::ConfirmUnsaved() {
    if (!TournamentOpen || !View->Base->HasUnsavedChanges()) return true;
    const QString file = View->Base->CurrentFile;
    switch (Prompts().Box(windowTitle(), QStringLiteral("Сохранить изменения в файле %1?").arg(file),
                          Icon::Question, Buttons::YesNoCancel, Answer::Yes)) {
    case Answer::Yes:
        return View->Save();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

void TMainForm::FileOpen() {
    if (!ConfirmUnsaved()) return;
    QDir::setCurrent(AppDir());
    if (!QFileInfo::exists(RegistryFileName())) {
        if (ShowInfoBox(QStringLiteral(" Список турниров не найден ( файл TrnList.TL)\r\n Создать новый ?"),
                        Buttons::YesNo) != Answer::Yes)
            return;
        if (!Text::WriteLinesCp1251(RegistryFileName(), {})) return;
    }
    // Choosing, creating, renaming or deleting in the tournament list.
    const int result = Tournaments ? Tournaments->ChooseTournament() : 0;
    if (result != 1 && result != 2) return;
    // The file of the tournament: a name relative to the program's folder, or a full path as chosen.
    QString file = ChosenTournamentFile();
    if (QFileInfo(file).isRelative()) file = AppDir() + file;
    // Loading empties the tables first: until it succeeds no tournament and no category is chosen, so a
    // failed load leaves no command that would work on the emptied table (a bracket built from it would be
    // saved over the category's block).
    ClearTournamentStates();
    SetTournamentOpen(View->OpenTournamentFile(file));
    if (TournamentOpen && View->ViewCount() > 0) emit ManagerRequested();
}

void TMainForm::FileNew() {
    View->CloseTable();
    ClearTournamentStates();
}

// Commands.

void TMainForm::FileSave() {
    View->Save();
}
void TMainForm::FileSaveAs() {
    View->SaveAs();
}
void TMainForm::AddBaseTo() {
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
    View->SortByKey(1);
    emit DrawTaskRequested();
}

void TMainForm::ShowChess() {
    ShowBracket(true);
}

void TMainForm::ShowBracket(bool show) {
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
    CurrentReportKind = WeightCategoryChosen ? 0 : 4;
    emit PreviewRequested();
}

void TMainForm::PrintSBClick() {
    if (FirstPrint)
        PreviewItemClick();
    else
        emit DirectPrintRequested();
    FirstPrint = false;
}

void TMainForm::FontItemClick() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, GridView->font(), this, QStringLiteral("Шрифт"));
    GridView->ApplyFont(ok ? f : GridView->font());
    FocusView();
}

void TMainForm::AutoSaveItemClick() {
    View->AutoSave = AutoSaveItem->isChecked();
}
