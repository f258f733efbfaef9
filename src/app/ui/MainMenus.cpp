// The main window's menus, its pop-up and its tool bar.
#include "app/ui/Main.h"

#include "base/TextFile.h"
#include "exchange/Results.h"
#include "exchange/ResultsWriter.h"
#include "live/ui/LiveDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

// Takes the icon from the desktop's icon theme and falls back to the style's own picture when the
// theme has none by that name. It asks the application for its style, so the QApplication must
// already exist.
static QIcon StdIcon(const char* theme, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme), qApp->style()->standardIcon(fallback));
}

// "Экспорт результатов...": the open tournament as the desk holds it (edits not yet saved included) and
// its work file.
void TMainForm::ExportResultsItemClick() {
    // UpdateCommands disables the item without a tournament; the check keeps the same rule for a
    // direct call, when there would be no rows or file to export.
    if (!TournamentOpen) return;
    ExportResults(Desk.Io.Files, TournamentRows(*View), WorkFile, View->Base->CurrentFile);
}

// Fills the menu bar and the pop-up and stores each command in its member. It has to finish before
// the first UpdateCommands, which dereferences those members, and before FormCreate hands
// PopupMenu1 to the grid. Enabled states are not set here; UpdateCommands derives them from the
// window's two flags.
void TMainForm::CreateMenus() {
    // Makes one command: the menu owns the action, the name becomes its object name, and the hint
    // appears in the status line. The slot is a pointer to a method without arguments, so a
    // command that needs a value, such as a sort column, has to be connected by hand. An empty
    // key, passed as {}, leaves the command without a shortcut.
    auto action = [this](QMenu* menu, const char* name, const QString& text, const QString& hint,
                         const QKeySequence& key, void (TMainForm::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        if (!key.isEmpty()) a->setShortcut(key);
        // The slot pointer is copied into the inner lambda, because the helper's own parameters
        // are gone by the time the user triggers the command. The scope object spans the whole
        // handler, so failures from several writes in one command fall within the same scope.
        connect(a, &QAction::triggered, this, [this, slot] {
            // The files a command fails to write, told once.
            const Text::WriteFailureScope writes(Desk.Io.Files);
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
    // Stays enabled without a tournament, as UpdateCommands does not list it; AddBaseTo then
    // explains in a message what has to be opened first. ImportEntriesItem below works the same
    // way.
    AddToFileItem = action(FileMenu, "AddToFileItem", QStringLiteral("Добавить к файлу..."), QString(), {},
                           &TMainForm::AddBaseTo);
    AddFromFileItem =
        action(FileMenu, "AddFromFileItem", QStringLiteral("Добавить из файла..."),
               QStringLiteral("Добавить данные из указанного файла"), {}, &TMainForm::AddFromFileItemClick);
    ImportEntriesItem = action(FileMenu, "ImportEntriesItem", QStringLiteral("Импорт заявок..."),
                               QStringLiteral("Добавить спортсменов из заявки (.xlsx, .csv)"), {},
                               &TMainForm::ImportEntriesItemClick);
    ExportResultsItem = action(FileMenu, "ExportResultsItem", QStringLiteral("Экспорт результатов..."),
                               QStringLiteral("Места, схватки и медали турнира в таблицу .xlsx или .csv"), {},
                               &TMainForm::ExportResultsItemClick);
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
    // Runs the same handler as the ResetSB button, so the menu and the tool bar cancel a query
    // identically.
    N14 = action(TournamentItem, "N14", QStringLiteral("Отменить запрос"), QStringLiteral("Отмена запроса"),
                 {}, &TMainForm::ResetSBClick);
    TranslateItem = action(TournamentItem, "TranslateItem", QStringLiteral("Перевод"),
                           QStringLiteral("\"Перевод\" фамилий и имён участников на английский язык"), {},
                           &TMainForm::TranslateItemClick);
    SortItem = TournamentItem->addMenu(QStringLiteral("Сортировать"));
    SortItem->setObjectName(QStringLiteral("SortItem"));
    // The entry seen in the parent menu is the submenu's action, so the hint is set on that and
    // not on the QMenu itself.
    SortItem->menuAction()->setStatusTip(QStringLiteral("Сортировка таблицы"));
    auto* group = new QActionGroup(this);
    // One tick at a time: when CheckSortItem ticks the column the table reports, the group clears
    // the previous one.
    group->setExclusive(true);
    // The tag is the column index and also the position in SortItems, because items are appended
    // from 0 upwards. For tag 2 the item is named SortItem2, sits at SortItems[2] and calls
    // Sort(2), while CheckSortItem(2) ticks that same item. Changing the order of this loop or
    // skipping a column would break that match.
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
    // The live results of the open tournament for the hall; it follows the tournament the desk opens.
    TLiveBroadcast* live = AddLiveResultsItem(TournamentItem, this, Desk.Io, [this] {
        // The callback reads the desk at the moment it is called, so it reports whichever
        // tournament is open then. An empty current file yields a default TLiveTournament, with no
        // paths and no name.
        const QString file = View->Base->CurrentFile;
        if (file.isEmpty()) return TLiveTournament{};
        // An empty name is kept empty, since Qt does not define absoluteFilePath() for an empty
        // path. Other names are made absolute, so the result no longer depends on the current
        // directory, which FileOpen changes.
        const QString work =
            WorkFile.FileName.isEmpty() ? QString() : QFileInfo(WorkFile.FileName).absoluteFilePath();
        return TLiveTournament{QFileInfo(file).absoluteFilePath(), work, TournamentName()};
    });
    // A changed caption serves as the sign that another tournament may be open. The zero timer
    // postpones the notice to a later turn of the event loop, after the code that emitted the
    // signal has had a chance to finish updating the desk. With live as the context of both the
    // connection and the timer, neither fires once that object is destroyed.
    connect(&View->Events, &TTableEvents::CaptionChanged, live,
            [live] { QTimer::singleShot(0, live, [live] { live->TournamentChanged(); }); });

    PrintItem = bar->addMenu(QStringLiteral("Печать"));
    PrintItem->setObjectName(QStringLiteral("PrintItem"));
    PreviewItem =
        action(PrintItem, "PreviewItem", QStringLiteral("Просмотр"), QStringLiteral("Просмотр перед печатью"),
               QKeySequence(Qt::CTRL | Qt::Key_V), &TMainForm::PreviewItemClick);
    // Shares PrintSBClick with the tool bar's PrintSB, so both count as the same first print of
    // the run.
    BeginPrintItem =
        action(PrintItem, "BeginPrintItem", QStringLiteral("Печать"), QStringLiteral("Печать отчёта"),
               QKeySequence(Qt::CTRL | Qt::Key_P), &TMainForm::PrintSBClick);
    PrintAllItem = action(PrintItem, "PrintAllItem", QStringLiteral("Печать всех страниц"),
                          QStringLiteral("Печать всех страниц отчёта"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TMainForm::PrintAllItemClick);
    // UpdateCommands does not list this item itself; without a tournament the whole PrintItem menu
    // is disabled, and the handler checks the flag again.
    AllProtocolsItem = action(PrintItem, "AllProtocolsItem", QStringLiteral("Все протоколы в PDF..."),
                              QStringLiteral("Все протоколы турнира в файлы PDF в выбранной папке"), {},
                              &TMainForm::AllProtocolsItemClick);

    OptionsItem = bar->addMenu(QStringLiteral("Настройка"));
    OptionsItem->setObjectName(QStringLiteral("OptionsItem"));
    FontItem = action(OptionsItem, "FontItem", QStringLiteral("Шрифт"),
                      QStringLiteral("Выбор шрифта для таблицы"), {}, &TMainForm::FontItemClick);
    AutoSaveItem =
        action(OptionsItem, "AutoSaveItem", QStringLiteral("Автосохранение"),
               QStringLiteral("Автоматическое сохранение изменений"), {}, &TMainForm::AutoSaveItemClick);
    AutoSaveItem->setCheckable(true);
    // Emits toggled but not triggered, so AutoSaveItemClick does not run here. FormCreate sets
    // View->AutoSave to true separately, and the two starting values have to be changed together.
    AutoSaveItem->setChecked(true);

    // The pop-up of the table; the table shows it on a right press. Its shortcuts only name the keys the
    // main menu already serves.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The pop-up's commands are new actions that call the same handlers as the main menu. Enabling
    // one does not affect its twin, which is why UpdateCommands names PopupDrawItem beside
    // DrawItem and likewise for the others.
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
    // Two window-wide actions on one key would be ambiguous to Qt, and neither would be triggered.
    // With the widget context these keys count only while the pop-up itself has the focus, so
    // Ctrl+M, Ctrl+D and Ctrl+V elsewhere in the window reach the main menu's actions. A further
    // pop-up command that repeats a main menu key must be added to this list.
    for (QAction* a : {PopupMenegerCallItem, PopupDrawItem, PopupPreviewItem})
        a->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addSeparator();
    // Opening a tournament and leaving the program, the last two entries, need no open tournament,
    // so UpdateCommands leaves them alone.
    N11 = action(PopupMenu1, "N11", QStringLiteral("Список турниров"), QStringLiteral("Открыть турнир..."),
                 {}, &TMainForm::FileOpen);
    PopupMenu1->addSeparator();
    N13 = action(PopupMenu1, "N13", QStringLiteral("Выход"), QStringLiteral("Завершение работы"), {},
                 &TMainForm::FileExit);
}

// Builds the strip of buttons and leaves its placement to FormCreate, whose layout takes it over
// from the window. Like CreateMenus it must run before UpdateCommands, which enables and disables
// the buttons made here.
void TMainForm::CreateSpeedBar() {
    SpeedBar = new QWidget(this);
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    // The height follows from the parts: a 25 pixel button with margins of 4 above and below makes
    // 33. Changing the button size or the margins means changing this number too.
    SpeedBar->setFixedHeight(33);
    auto* row = new QHBoxLayout(SpeedBar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    // The counterpart of the menu helper: a button owned by SpeedBar, with one text for both the
    // tooltip and the status line. Buttons are appended to the row at once, so the order of the
    // calls below is the order on screen.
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
            // The same guard as for menu commands, needed here because a button calls the handler
            // directly and not through the menu's action.
            const Text::WriteFailureScope writes(Desk.Io.Files);
            (this->*slot)();
        });
        row->addWidget(b);
        return b;
    };
    // The row's own spacing is 0, so buttons of one group touch and these 8 pixels alone separate
    // the groups.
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
    // Takes up the remaining width, which keeps the buttons together at the left when the window
    // grows.
    row->addStretch(1);
}
