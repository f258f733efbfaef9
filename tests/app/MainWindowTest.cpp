/*
 * Drives the main window and the program's start without a visible desktop or a person: commands
 * are called as menu items, buttons, keys or methods, and the results are read from captions,
 * enabled states, prompts and files in a temporary folder. The fixture ties one desk, one form, a
 * scripted tournament list and scripted prompts to that folder, so a test queues its answers
 * before it runs a command and reads the prompt log after it. The form's signals stand in for the
 * windows they ask for, and tests count them. The single-instance tests play several program
 * copies inside this one process, told apart by socket name, display, process number and data
 * folder. The last test compares the tool buttons' pictures with no desktop theme set.
 */
#include "app/ui/Application.h"
#include "app/ui/IconTheme.h"
#include "app/ui/Main.h"
#include "app/ui/SingleInstance.h"
#include "sportsmen/ui/SSGridView.h"
#include "support/ScriptedTournamentList.h"
#include "support/SingleInstanceSupport.h"
#include "support/TestSupport.h"

#include <QSysInfo>
#include <QFileInfo>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Takes the captions in menu order with a separator as "-", so one list comparison checks wording,
// order and grouping together.
QStringList MenuTexts(QMenu* m) {
    QStringList t;
    for (QAction* a : m->actions())
        t.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// Members are built in the order they are declared, and that order matters: the prompts and the
// desk take the folder's Io, and the form takes the desk.
struct MainWindowTest : ::testing::Test {
    TempAppDir Dir;
    ScopedScriptedPrompts Prompts{Dir.Io};
    TDesk Desk{Dir.Io};
    TMainForm Form{Desk};
    ScriptedTournamentList List;
    // The form keeps a pointer to the scripted list, so FileOpen asks List.Choose instead of a
    // person. In these tests a Choose that returns 2 goes on to open the file set in the list, and
    // one that returns 0 opens nothing.
    MainWindowTest() { Form.Tournaments = &List; }
};

// The expected numbers below rest on these three rows: two sportsmen in 60 кг and one in 70 кг,
// teams Север, Юг, Север, and birth years 1980, 1981, 1979. Changing a row changes the row counts
// and the sort results of several tests.
void WriteTournament(const TempAppDir& dir, const QString& name) {
    dir.Write(name, Cp("0;Иванов;Пётр;Север;Старт;60 кг;1980;1;Сидоров;б/м;\r\n"
                       "0;Петров;Иван;Юг;Динамо;60 кг;1981;2;Сидоров;б/м;\r\n"
                       "0;Сидоров;Олег;Север;Старт;70 кг;1979;КМС;Петров;б/м;\r\n"));
}

} // namespace

// Nothing has been opened here, so this fixes the state the window has straight after its
// constructor.
TEST_F(MainWindowTest, StartsWithCaptionMenusAndEveryTournamentCommandDisabled) {
    EXPECT_EQ(Form.windowTitle(), "Valdor 96");
    QStringList bar;
    for (QAction* a : Form.menuBar()->actions())
        bar.append(a->text());
    EXPECT_EQ(bar, (QStringList{"&Файл", "&Правка", "Турнир", "Печать", "Настройка"}));
    EXPECT_EQ(MenuTexts(Form.FileMenu),
              (QStringList{"Открыть...", "Сохранить", "Сохранить как...", "Добавить к файлу...",
                           "Добавить из файла...", "Импорт заявок...", "Экспорт результатов...", "-", "Выход"}));
    EXPECT_EQ(MenuTexts(Form.TournamentItem),
              (QStringList{"Менеджер турнира...", "Запрос...", "Отменить запрос", "Перевод", "Сортировать",
                           "Жеребьёвка", "\"Шахматка\"", "-", "Словарь...", "Трансляция результатов"}));
    // The sort menu has one item for each column heading, in column order, which is why SortItems
    // can be indexed by a column constant.
    EXPECT_EQ(MenuTexts(Form.SortItem), ColumnHeadings());
    // The comparison is exact: the pop-up's "Просмотр " ends in a space, unlike the item of the
    // print menu.
    EXPECT_EQ(MenuTexts(Form.PopupMenu1), (QStringList{"Менеджер турнира", "Жеребьёвка", "\"Шахматка\"",
                                                       "Просмотр ", "-", "Список турниров", "-", "Выход"}));
    EXPECT_EQ(Form.FileOpenItem->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(Form.ShowChessItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(Form.LoadSB->size(), QSize(25, 25));
    EXPECT_TRUE(Form.LoadSB->autoRaise());
    EXPECT_EQ(Form.SaveSB->toolTip(), "Сохранить изменения");

    // Every file command but the export of a tournament's results.
    for (QAction* a : Form.FileMenu->actions())
        EXPECT_EQ(a->isEnabled(), a != Form.ExportResultsItem) << a->text().toStdString();
    // The menus of editing and of single tournament commands are disabled, while the commands
    // checked next need no tournament and stay usable.
    for (QAction* a : {Form.EditItem->menuAction(), Form.MenegerCallItem, Form.QueryItem, Form.TranslateItem,
                       Form.DrawItem, Form.ShowChessItem, Form.PreviewItem, Form.PopupMenegerCallItem})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(Form.N14->isEnabled());
    EXPECT_TRUE(Form.N11->isEnabled());
    EXPECT_TRUE(Form.N13->isEnabled());
    EXPECT_TRUE(Form.LoadSB->isEnabled());
    EXPECT_TRUE(Form.FileExitSB->isEnabled());
    EXPECT_FALSE(Form.SaveSB->isEnabled());
    EXPECT_FALSE(Form.BeginDrawSB->isEnabled());
    // Autosave starts switched on, and the menu's mark agrees with the table's flag. Tests that
    // need unsaved edits switch it off in the table first.
    EXPECT_TRUE(Form.AutoSaveItem->isChecked());
    EXPECT_TRUE(Form.View->AutoSave);
}

TEST_F(MainWindowTest, AddingToAFileWithoutATournamentSaysSoAndTouchesNoFile) {
    Dir.Write("other.trn", Cp("0;Петров;Иван;Юг;Динамо;60 кг;1981;2;Сидоров;б/м;\r\n"));
    // A file name is queued for a dialog that must not appear. If the command asked for a file
    // before checking for a tournament, it would take this name and the count below would drop to
    // 0.
    Prompts.FileNames = {Dir.Path("other.trn")};
    Form.AddToFileItem->trigger();
    EXPECT_EQ(Prompts.Texts(), QStringList{"Откройте турнир, спортсменов которого добавить к файлу."});
    EXPECT_EQ(Prompts.FileNames.size(), 1u); // no file dialog
    EXPECT_EQ(Dir.Read("other.trn"), Cp("0;Петров;Иван;Юг;Динамо;60 кг;1981;2;Сидоров;б/м;\r\n"));
}

// One form goes through the three cases in turn, so the last case also proves that commands
// enabled by the second are disabled again.
TEST_F(MainWindowTest, EnablingFollowsTheTwoStates) {
    struct Case {
        // The first flag is an open tournament, the second a chosen weight category. A category
        // without a tournament is not among the cases.
        bool open, chosen;
    } cases[] = {{true, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        Form.SetTournamentOpen(c.open);
        if (c.chosen) {
            // No file is loaded here, so the category is put into the view by hand instead of
            // through SelectWeightCategory.
            Form.View->CurrentWeightCategory = "60 кг";
            Form.SetWeightCategoryChosen(true);
        } else {
            Form.SetWeightCategoryChosen(false);
        }
        // These follow the open tournament alone: they are enabled in the first case too, where no
        // category is chosen.
        for (QAction* a : {Form.AddRecordtem, Form.MenegerCallItem, Form.QueryItem, Form.TranslateItem,
                           Form.SortItem->menuAction(), Form.DictItem, Form.PreviewItem, Form.BeginPrintItem,
                           Form.PrintAllItem, Form.FontItem, Form.AutoSaveItem, Form.PopupPreviewItem})
            EXPECT_EQ(a->isEnabled(), c.open) << a->text().toStdString();
        for (QToolButton* b : {Form.SaveSB, Form.ResetSB, Form.PreviewSB, Form.PrintSB})
            EXPECT_EQ(b->isEnabled(), c.open) << b->objectName().toStdString();
        // The draw and the bracket need a category. In the first case the tournament is open and
        // these still stay disabled.
        for (QAction* a : {Form.DrawItem, Form.ShowChessItem, Form.PopupDrawItem, Form.PopupShowChessItem})
            EXPECT_EQ(a->isEnabled(), c.chosen) << a->text().toStdString();
        EXPECT_EQ(Form.ShowChessSB->isEnabled(), c.chosen);
        EXPECT_EQ(Form.BeginDrawSB->isEnabled(), c.chosen);
    }
}

TEST_F(MainWindowTest, CaptionsFollowTheTournamentTheCategoryAndTheFile) {
    WriteTournament(Dir, "cup.trn");
    // The tournament's name in the caption comes from the list's entry, not from the file, which
    // holds only sportsmen.
    List.Info = {QStringLiteral("Кубок города"), QString(), QString(), QStringLiteral("cup.trn")};
    ASSERT_TRUE(Form.View->OpenTournamentFile("cup.trn"));
    EXPECT_EQ(Form.windowTitle(), "Список спортсменов: Кубок города");
    Form.SetTournamentOpen(true);
    Form.View->Base->SelectWeightCategory("60 кг");
    // Once a category is chosen its name takes the place of the tournament's in the caption.
    EXPECT_EQ(Form.windowTitle(), "Список спортсменов: 60 кг");
    EXPECT_TRUE(Form.WeightCategoryChosen);
    EXPECT_TRUE(Form.DrawItem->isEnabled());
    EXPECT_EQ(Form.View->ViewCount(), 2);
    // The status tip lists the query by column. Five empty fields stand before 60 кг because the
    // weight is the sixth field of a record, after number, surname, name, team and society.
    EXPECT_TRUE(Form.GridView->statusTip().startsWith("Запрос :  ,  ,  ,  ,  , 60 кг,  ,"))
        << Form.GridView->statusTip().toStdString();

    // Reset drops the category but not the tournament, so the view goes from the two sportsmen of
    // 60 кг back to all three.
    Form.ResetSBClick();
    EXPECT_FALSE(Form.WeightCategoryChosen);
    EXPECT_FALSE(Form.DrawItem->isEnabled());
    EXPECT_EQ(Form.View->ViewCount(), 3);

    Form.FileNew();
    EXPECT_EQ(Form.windowTitle(), "Список спортсменов : [  ]");
    EXPECT_FALSE(Form.TournamentOpen);
    // isVisibleTo asks whether the grid would be seen once the form is shown. Plain isVisible
    // would be false for any child of a window that is not on screen and would prove nothing.
    EXPECT_FALSE(Form.GridView->isVisibleTo(&Form));
}

TEST_F(MainWindowTest, TranslateIsUsedOnceUntilTheQueryIsReset) {
    WriteTournament(Dir, "cup.trn");
    ASSERT_TRUE(Form.View->OpenTournamentFile("cup.trn"));
    Form.SetTournamentOpen(true);
    Form.TranslateItemClick();
    EXPECT_FALSE(Form.TranslateItem->isEnabled());
    // The translation exists only in what the grid's model displays; the table below still holds
    // the Cyrillic surname, so saving is not affected by it. The model counts rows from 0 and the
    // table's sportsmen from 1, so both lines look at the same man.
    EXPECT_EQ(Form.GridView->model()->index(0, ColSurname).data().toString(), "Ivanov");
    EXPECT_EQ(Form.View->Cell(ColSurname, 1), "Иванов");
    Form.ResetSBClick();
    // Reset both brings back the Cyrillic display and makes the command available again.
    EXPECT_TRUE(Form.TranslateItem->isEnabled());
    EXPECT_EQ(Form.GridView->model()->index(0, ColSurname).data().toString(), "Иванов");
}

TEST_F(MainWindowTest, SortMenuMarksTheColumnSorted) {
    WriteTournament(Dir, "cup.trn");
    ASSERT_TRUE(Form.View->OpenTournamentFile("cup.trn"));
    Form.Sort(ColTeam);
    EXPECT_TRUE(Form.SortItems[ColTeam]->isChecked());
    // Sorted by team the rows run Север, Север, Юг, so checking the first and the third is enough
    // to tell the order from the file's Север, Юг, Север.
    EXPECT_EQ(Form.View->Cell(ColTeam, 1), "Север");
    EXPECT_EQ(Form.View->Cell(ColTeam, 3), "Юг");
    Form.Sort(ColBirthYear);
    EXPECT_TRUE(Form.SortItems[ColBirthYear]->isChecked());
    // The mark moves with the sort: the earlier column must lose it, or the menu would show two
    // orders at once.
    EXPECT_FALSE(Form.SortItems[ColTeam]->isChecked());
    EXPECT_EQ(Form.View->Cell(ColBirthYear, 1), "1979");
}

TEST_F(MainWindowTest, MissingRegistryIsOfferedForCreation) {
    int listShown = 0;
    // Counts how often the list is shown; returning 0 leaves it without a choice.
    List.Choose = [&] {
        ++listShown;
        return 0;
    };
    // Declining must stop the command before the list: no file is created and the list is not
    // shown.
    Prompts.Answers = {Answer::No};
    Form.FileOpen();
    EXPECT_FALSE(Dir.Exists("TrnList.TL"));
    EXPECT_EQ(listShown, 0);
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.Log[0].Text, " Список турниров не найден ( файл TrnList.TL)\r\n Создать новый ?");
    EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::YesNo);

    Prompts.Answers = {Answer::Yes};
    Form.FileOpen();
    EXPECT_TRUE(Dir.Exists("TrnList.TL"));
    // The new registry is an empty file, and the list is shown right after it is created. Since
    // the list returns no choice, no tournament opens.
    EXPECT_EQ(Dir.Read("TrnList.TL"), QByteArray());
    EXPECT_EQ(listShown, 1);
    EXPECT_FALSE(Form.TournamentOpen);
}

TEST_F(MainWindowTest, OpenSequenceLoadsTheChosenFileAndOpensTheManager) {
    // An empty registry must exist first, or FileOpen would stop to ask whether to create one.
    Dir.Write("TrnList.TL", QByteArray());
    WriteTournament(Dir, "cup.trn");
    int managerOpened = 0;
    List.Choose = [] { return 2; };
    List.SetFile(QStringLiteral("cup.trn"));
    // The form only asks for the manager by this signal, so counting it shows whether the manager
    // would have opened.
    QObject::connect(&Form, &TMainForm::ManagerRequested, [&] { ++managerOpened; });
    Form.FileOpen();
    EXPECT_TRUE(Form.TournamentOpen);
    EXPECT_EQ(managerOpened, 1);
    // The list gave a bare file name; it is completed with the desk's data folder.
    EXPECT_EQ(Form.View->Base->CurrentFile, Dir.Path("cup.trn"));

    // A file chosen with a full path elsewhere is loaded from there.
    TempAppDir other;
    WriteTournament(other, "away.trn");
    // The current folder is the first desk's, so the second file can be found only by the full
    // path the list gives.
    QDir::setCurrent(Dir.Dir.path());
    const QString away = other.Path("away.trn");
    List.SetFile(away);
    Form.FileOpen();
    EXPECT_TRUE(Form.TournamentOpen);
    EXPECT_EQ(Form.View->Base->CurrentFile, away);

    // An empty tournament opens without the manager; a missing one leaves no tournament open.
    Dir.Write("empty.trn", QByteArray());
    List.SetFile(QStringLiteral("empty.trn"));
    Form.FileOpen();
    EXPECT_TRUE(Form.TournamentOpen);
    // cup.trn and away.trn each raised the count by one; the empty tournament left it at 2.
    EXPECT_EQ(managerOpened, 2);
    List.SetFile(QStringLiteral("gone.trn"));
    Form.FileOpen();
    // The empty tournament was open until now, so a failed opening also closes what was open
    // before it.
    EXPECT_FALSE(Form.TournamentOpen);
    EXPECT_EQ(Prompts.LastText(), "Файл \"" + Dir.Path("gone.trn") + "\" не найден.");
}

// Two desks whose data folders both register one tournament: the second cannot open it while the first has
// it open, and takes it once the first has let it go.
TEST_F(MainWindowTest, ATournamentOpenInAnotherDeskIsNotOpened) {
    Dir.Write("TrnList.TL", QByteArray());
    WriteTournament(Dir, "cup.trn");
    List.Choose = [] { return 2; };
    List.SetFile(QStringLiteral("cup.trn"));
    Form.FileOpen();
    ASSERT_TRUE(Form.TournamentOpen);
    // The lock is a file beside the tournament, named after it, so desks with different data
    // folders meet at the same lock.
    EXPECT_TRUE(QFileInfo::exists(Dir.Path("cup.trn.lock")));

    // The second desk shares nothing with the first but the tournament's full path: it has its own
    // folder, prompts, list and form.
    TempAppDir otherFolder;
    ScopedScriptedPrompts otherPrompts{otherFolder.Io};
    TDesk otherDesk{otherFolder.Io};
    TMainForm other{otherDesk};
    ScriptedTournamentList otherList;
    other.Tournaments = &otherList;
    otherFolder.Write("TrnList.TL", QByteArray());
    otherList.Choose = [] { return 2; };
    otherList.SetFile(Dir.Path("cup.trn"));
    other.FileOpen();
    EXPECT_FALSE(other.TournamentOpen);
    // Both desks live in this test's process, so the holder's process number in the message is
    // this process's own.
    EXPECT_EQ(otherPrompts.LastText(),
              QStringLiteral("Турнир \"%1\" открыт в другой программе Valdor (процесс %2): откройте его там "
                             "или закройте его в ней.")
                  .arg(Dir.Path("cup.trn"))
                  .arg(QCoreApplication::applicationPid()));

    // Another tournament in the first desk lets this one go.
    WriteTournament(Dir, "open.trn");
    List.SetFile(QStringLiteral("open.trn"));
    Form.FileOpen();
    ASSERT_TRUE(Form.TournamentOpen);
    // The lock must go when another tournament is opened, not only when the program ends;
    // otherwise the second desk would be refused until then.
    EXPECT_FALSE(QFileInfo::exists(Dir.Path("cup.trn.lock")));
    other.FileOpen();
    EXPECT_TRUE(other.TournamentOpen);
    // A tournament that fails to open holds no lock.
    List.SetFile(QStringLiteral("gone.trn"));
    Form.FileOpen();
    EXPECT_FALSE(Form.TournamentOpen);
    EXPECT_FALSE(QFileInfo::exists(Dir.Path("gone.trn.lock")));
    // The failed opening must also release the tournament that was open before it, since the desk
    // no longer shows it.
    EXPECT_FALSE(QFileInfo::exists(Dir.Path("open.trn.lock")));
}

TEST(ErrorDispatch, ProgrammingErrorIsShownAndTheProgramGoesOn) {
    ScriptedPrompts prompts;
    TKelStrGrid grid;
    // Guarded returns what the command returns, or shows the error and returns false when the
    // command throws. The new grid has no row 7, so the deletion throws and "return true" is not
    // reached.
    EXPECT_FALSE(TValdorApplication::Guarded(prompts, [&] {
        grid.DeleteRow(7);
        return true;
    }));
    EXPECT_EQ(prompts.LastText(), "Индекс строки за пределами сетки\rИндекс = 7");
    EXPECT_EQ(prompts.Log.last().Caption, "Valdor 97");
    // The list is built over a grid without sportsmen, which gives Count=0 in the message; asking
    // for item 3 is out of range.
    TSpList list(&grid);
    EXPECT_FALSE(TValdorApplication::Guarded(prompts, [&] { return list.Items(3) != nullptr; }));
    EXPECT_EQ(prompts.LastText(), "Индекс за пределами списка.\r\nCount=0,  Index=3");
    // The next command runs as usual.
    EXPECT_TRUE(TValdorApplication::Guarded(prompts, [&] {
        // A row may be given with fewer values than there are columns; here only the number and
        // the surname are set.
        grid.AppendRow({"1", "Иванов"});
        return true;
    }));
    EXPECT_EQ(grid.Cell(ColSurname, 1), "Иванов");
}

TEST(SingleInstance, SecondStartOnTheSameDisplayBringsTheFirstForward) {
    ScriptedPrompts prompts;
    // The process number in the name keeps test runs going on at the same time from finding each
    // other's socket.
    const QString name = QStringLiteral("ValdorTest-%1").arg(QCoreApplication::applicationPid());
    // A socket left by a crashed program does not block.
    {
        TSingleInstance crashed(name);
        ASSERT_TRUE(crashed.Listen());
    }
    TSingleInstance first(name);
    EXPECT_FALSE(first.AnotherIsRunning());
    ASSERT_TRUE(first.Listen());
    // The spy must be connected before the second copy asks, since a signal emitted earlier would
    // not be counted.
    QSignalSpy activated(&first, &TSingleInstance::ActivationRequested);

    TSingleInstance second(name);
    second.Prompts = &prompts;
    EXPECT_TRUE(second.AnotherIsRunning());
    // The signal may already have come while the second copy was asking. wait() reports only a
    // signal that arrives during the wait, so the count is looked at first.
    EXPECT_TRUE(activated.count() == 1 || activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
    EXPECT_TRUE(prompts.Log.isEmpty()) << prompts.LastText().toStdString();
}

// Whatever a client of the channel sends, the desk holds no more than a line of it, answers no more than a
// few requests on one connection, and goes on answering the next.
TEST(SingleInstance, AClientThatSendsTooMuchIsCutOff) {
    const QString name = QStringLiteral("ValdorTest-flood-%1").arg(QCoreApplication::applicationPid());
    TSingleInstance desk(name);
    ASSERT_TRUE(desk.Listen());
    struct Case {
        const char* What;
        QByteArray Sent;
        int MostAnswers; // lines of answer at most
    };
    // The first two cases never make a request within the bound, so no answer is allowed. The
    // third sends 100 good requests; at most MaxRequests of them may be answered, with up to 3
    // lines each.
    const Case cases[] = {
        {"a line without its end", QByteArray(1 << 20, 'x'), 0},
        {"a line over the bound", QByteArray(TSingleInstance::MaxRequestLine + 10, 'x') + '\n', 0},
        {"a hundred requests", QByteArray("open-file\n").repeated(100), 3 * TSingleInstance::MaxRequests},
    };
    for (const Case& c : cases) {
        QLocalSocket client;
        client.connectToServer(name);
        ASSERT_TRUE(client.waitForConnected(2000)) << c.What;
        client.write(c.Sent);
        client.flush();
        QByteArray answer;
        QElapsedTimer clock;
        clock.start();
        // The desk and the client share this thread, so the desk reads and answers only while
        // events are processed here; waiting on the client alone would starve it. The 5 seconds
        // turn a connection that is never closed into a failure instead of a hang.
        while (client.state() == QLocalSocket::ConnectedState && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            client.waitForReadyRead(20);
            answer += client.readAll();
        }
        // Bytes that arrived together with the disconnection are still in the client's buffer
        // after the loop and count as answers too.
        answer += client.readAll();
        EXPECT_EQ(client.state(), QLocalSocket::UnconnectedState) << c.What << ": the desk kept the connection";
        EXPECT_LE(answer.count('\n'), c.MostAnswers) << c.What;
    }
    // The desk still answers a command that asks as it should.
    QThread asker;
    // AskOpenFile waits for its answer, so it runs in a thread of its own while this thread goes
    // on processing the desk's events. Called here it would keep the desk from answering.
    TSingleInstance::TRunningDesk running;
    // With no receiver object given, the function runs in the thread that emits started, which is
    // the new one.
    QObject::connect(&asker, &QThread::started, [&] {
        running = TSingleInstance::AskOpenFile(name, 5000);
        asker.quit();
    });
    asker.start();
    while (!asker.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The thread must have ended before the result it wrote is read here and before the thread
    // object is destroyed.
    asker.wait();
    EXPECT_TRUE(running.Answered);
}

// A copy that hangs longer than a new start waits: the new start tells where the desk runs, and the copy,
// once it recovers, does not come to the front over that message.
TEST(SingleInstance, ACopyThatRecoversAfterTheMessageStaysBehindIt) {
    const QString name = QStringLiteral("ValdorTest-%1-h").arg(QCoreApplication::applicationPid());
    QThread thread;
    // The copy gets its own thread and event loop so that it can hang while the new start runs in
    // this one.
    thread.start();
    auto* first = new TSingleInstance(name);
    // A made-up display and process number show that the message describes the running copy and
    // not the one that is starting.
    first->Display = QStringLiteral(":75");
    first->Pid = 4321;
    // Raised in the copy's thread and read in this one, hence atomic.
    std::atomic<int> activated = 0;
    QObject::connect(first, &TSingleInstance::ActivationRequested, first, [&] { ++activated; },
                     Qt::DirectConnection);
    // The move comes before Listen, so what Listen sets up belongs to the thread that will serve
    // it.
    first->moveToThread(&thread);
    bool listening = false;
    // The blocking call returns only after Listen has run, so its result can be read at once. It
    // works because the caller is in another thread; within one thread it would wait for itself.
    QMetaObject::invokeMethod(first, [&] { listening = first->Listen(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(listening);
    // A question passes through several events in the copy, such as the connection and then its
    // data, so one round trip might return too early. Five rounds of 50 ms and an empty call give
    // each step time to be handled.
    const auto answered = [&] {
        // Everything the copy has been sent is read before a call queued after it has run.
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(50);
            QMetaObject::invokeMethod(first, [] {}, Qt::BlockingQueuedConnection);
        }
    };

    // The call is queued into the copy's thread and returns here at once, leaving the copy asleep
    // for 700 ms while the new start asks.
    QMetaObject::invokeMethod(first, [] { QThread::msleep(700); }); // it hangs
    {
        ScriptedPrompts prompts;
        // The new start waits 300 ms against a hang of 700 ms, so it gives up while the copy still
        // sleeps.
        EXPECT_TRUE(StartsBesideARunningCopy(name, prompts, QStringLiteral(":75"), 300));
        EXPECT_EQ(prompts.Texts(), QStringList{"Valdor уже запущен (дисплей :75, процесс 4321)"});
    }
    answered(); // it has recovered and read the new start's question
    // The question is read only after its sender has given up; acting on it now would cover the
    // message.
    EXPECT_EQ(activated, 0);

    // Answering in time, it comes forward as before.
    {
        ScriptedPrompts prompts;
        // The same start with the default wait and a copy that is awake: no message, and exactly
        // one activation.
        EXPECT_TRUE(StartsBesideARunningCopy(name, prompts, QStringLiteral(":75")));
        EXPECT_TRUE(prompts.Log.isEmpty()) << prompts.LastText().toStdString();
    }
    answered();
    EXPECT_EQ(activated, 1);
    // The object is deleted in the thread it lives in, and before quit: once the event loop has
    // ended, nothing would run this call and it would block forever.
    QMetaObject::invokeMethod(first, [&] { delete first; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

// Two starts with different temp folders find different sockets; the data folder's lock keeps the second
// out all the same. A lock left by a program that is gone does not.
TEST(SingleInstance, OneDeskPerDataFolderWhateverTheTempFolder) {
    TempAppDir folder;
    const QString stale = folder.Path(QString::fromLatin1(TSingleInstance::DataFolderLockName));
    // Writes a lock as a dead program leaves it: process number, program name, host name. The host
    // must be this machine, because a process on another host could not be looked up to find that
    // it is gone.
    folder.Write(QString::fromLatin1(TSingleInstance::DataFolderLockName),
                 "2147480000\nvaldor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const QString name = QStringLiteral("ValdorTest-%1-c").arg(QCoreApplication::applicationPid());
    {
        // Different socket names play the part of different temp folders: the copies cannot find
        // each other by socket, so only the folder's lock can stop the second.
        TSingleInstance first(name + QStringLiteral("-1"));
        first.DataFolder = folder.Dir.path();
        first.Display = QStringLiteral(":75");
        // Succeeds over the stale lock written above, which is replaced by this copy's own.
        ASSERT_TRUE(first.LockDataFolder());
        ASSERT_TRUE(first.Listen());

        ScriptedPrompts prompts;
        TSingleInstance second(name + QStringLiteral("-2"));
        second.Prompts = &prompts;
        second.DataFolder = folder.Dir.path();
        // By socket the second copy finds nobody, so this check alone would let it start; the lock
        // on the next line refuses it and tells where the desk runs.
        EXPECT_FALSE(second.AnotherIsRunning());
        EXPECT_FALSE(second.LockDataFolder());
        EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Valdor уже запущен (дисплей :75, процесс %1)")
                                                   .arg(QCoreApplication::applicationPid())});
        // Another data folder is another desk.
        TempAppDir otherFolder;
        // The first copy still holds its folder here, so this proves that the lock counts for one
        // folder and not for the whole program.
        TSingleInstance third(name + QStringLiteral("-3"));
        third.DataFolder = otherFolder.Dir.path();
        EXPECT_TRUE(third.LockDataFolder());
    }
    // The first has ended: the folder is free.
    EXPECT_FALSE(QFileInfo::exists(stale));
    // The block above has destroyed the first copy, which took its lock file away, so the same
    // folder can be locked anew.
    TSingleInstance again(name + QStringLiteral("-4"));
    again.DataFolder = folder.Dir.path();
    EXPECT_TRUE(again.LockDataFolder());
}

TEST(SingleInstance, SecondStartElsewhereOrBesideAHungCopyIsToldWhereTheDeskRuns) {
    const QString name = QStringLiteral("ValdorTest-%1-b").arg(QCoreApplication::applicationPid());
    TSingleInstance first(name);
    first.Display = QStringLiteral(":75");
    first.Pid = 4321;
    ASSERT_TRUE(first.Listen());
    QSignalSpy activated(&first, &TSingleInstance::ActivationRequested);

    {
        // Another display: the running copy answers and stays where it is.
        ScriptedPrompts prompts;
        // The asker is on :76 and the copy on :75. Bringing a window forward on a display the
        // person is not looking at would help nobody, so a message is shown and no activation
        // happens.
        EXPECT_TRUE(StartsBesideARunningCopy(name, prompts, QStringLiteral(":76")));
        EXPECT_EQ(activated.count(), 0);
        ASSERT_EQ(prompts.Log.size(), 1);
        EXPECT_EQ(prompts.Log[0].Text, "Valdor уже запущен (дисплей :75, процесс 4321)");
        EXPECT_EQ(prompts.Log[0].Caption, "Valdor 97");
    }
    {
        // A hung copy: its socket takes the connection, nothing answers.
        QLocalServer::removeServer(name);
        QLocalServer hung;
        ASSERT_TRUE(hung.listen(name));
        ScriptedPrompts prompts;
        TSingleInstance second(name);
        second.Prompts = &prompts;
        second.Display = QStringLiteral(":75");
        // A short wait keeps the test quick; the default checked at the end is 2000 ms.
        second.ReplyTimeoutMs = 300;
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(second.AnotherIsRunning());
        // The wait must really have been used up; 10 ms are allowed for the timer's coarseness.
        EXPECT_GE(t.elapsed(), 290);
        EXPECT_EQ(activated.count(), 0);
        // No reply came, so the display and process number cannot have been taken from one; they
        // are still those of the first copy.
        EXPECT_EQ(prompts.LastText(), "Valdor уже запущен (дисплей :75, процесс 4321)");
    }
    EXPECT_EQ(TSingleInstance(name).ReplyTimeoutMs, 2000);
}

namespace {
// Every command of a tournament: the menu items, the tool buttons and the pop-up items of both states.
QList<QAction*> TournamentActions(TMainForm& f) {
    return {f.EditItem->menuAction(),
            f.AddRecordtem,
            f.InsertRecordItem,
            f.DeleteRecordItem,
            f.TournamentItem->menuAction(),
            f.MenegerCallItem,
            f.QueryItem,
            f.TranslateItem,
            f.SortItem->menuAction(),
            f.DrawItem,
            f.ShowChessItem,
            f.DictItem,
            f.PrintItem->menuAction(),
            f.PreviewItem,
            f.BeginPrintItem,
            f.PrintAllItem,
            f.FontItem,
            f.AutoSaveItem,
            f.PopupMenegerCallItem,
            f.PopupDrawItem,
            f.PopupShowChessItem,
            f.PopupPreviewItem};
}
// The open and exit buttons are left out because they stay enabled without a tournament.
QList<QToolButton*> TournamentButtons(TMainForm& f) {
    return {f.SaveSB, f.ResetSB, f.ShowChessSB, f.BeginDrawSB, f.PreviewSB, f.PrintSB};
}
// The names of those enabled, for a readable failure.
std::string EnabledCommands(TMainForm& f) {
    // An empty result means that nothing is enabled, so comparing with "" names the offending
    // commands when it fails. Actions without an object name are listed by their caption.
    QStringList on;
    for (QAction* a : TournamentActions(f))
        if (a->isEnabled()) on.append(a->objectName().isEmpty() ? a->text() : a->objectName());
    for (QToolButton* b : TournamentButtons(f))
        if (b->isEnabled()) on.append(b->objectName());
    return on.join(QStringLiteral(", ")).toStdString();
}
} // namespace

TEST_F(MainWindowTest, FailedReopenLeavesNoTournamentNoCategoryAndNoCommandOfEither) {
    Dir.Write("TrnList.TL", QByteArray());
    WriteTournament(Dir, "cup.trn");
    int brackets = 0, draws = 0;
    List.Choose = [] { return 2; };
    List.SetFile(QStringLiteral("cup.trn"));
    // Plays the manager: it chooses a category as soon as the form asks for the window, so
    // FileOpen ends with both states set.
    QObject::connect(&Form, &TMainForm::ManagerRequested,
                     [&] { Form.View->Base->SelectWeightCategory("60 кг"); });
    QObject::connect(&Form, &TMainForm::BracketWindowRequested, [&] { ++brackets; });
    QObject::connect(&Form, &TMainForm::DrawTaskRequested, [&] { ++draws; });
    Form.FileOpen();
    ASSERT_TRUE(Form.TournamentOpen);
    ASSERT_TRUE(Form.WeightCategoryChosen);
    ASSERT_TRUE(Form.ShowChessSB->isEnabled());

    // The file is moved away on another desk; the same tournament is opened again. The desk holds the only
    // copy now and offers to write it; the secretary declines.
    ASSERT_TRUE(QFile::remove(Dir.Path("cup.trn")));
    // The starting text differs from "", so the check below also fails if the message never
    // appears.
    std::string enabledWhileTold = "not shown";
    // Takes the enabled commands at the moment the message is up. The commands must be off before
    // the person is told, not only after the message is closed. The question about saving comes
    // first and is passed over by its text.
    Prompts.OnShow = [&](const ScriptedPrompts::Shown& s) {
        if (s.Text.endsWith("не найден.")) enabledWhileTold = EnabledCommands(Form);
    };
    Prompts.Answers = {Answer::No};
    Form.FileOpen();
    EXPECT_EQ(Prompts.Texts(), (QStringList{"Сохранить изменения в файле " + Dir.Path("cup.trn") + "?",
                                            "Файл \"" + Dir.Path("cup.trn") + "\" не найден."}));
    EXPECT_EQ(enabledWhileTold, "");
    EXPECT_EQ(EnabledCommands(Form), "");
    EXPECT_FALSE(Form.TournamentOpen);
    EXPECT_FALSE(Form.WeightCategoryChosen);
    EXPECT_EQ(Form.View->CurrentWeightCategory, QString());

    // Neither the buttons nor the handlers behind them build anything from the emptied table.
    Form.ShowChessSB->click();
    Form.BeginDrawSB->click();
    // A click on a disabled button does nothing, so the handlers are also called directly to show
    // that they check the state themselves.
    Form.ShowChess();
    Form.DrawItemClick();
    EXPECT_EQ(brackets, 0);
    EXPECT_EQ(draws, 0);

    // Deleting the open tournament in the list leaves the same state.
    WriteTournament(Dir, "cup.trn");
    // The file is back, and the scripted choice and manager are still in place, so one call
    // restores both the tournament and the category.
    Form.FileOpen();
    ASSERT_TRUE(Form.WeightCategoryChosen);
    Form.FileNew();
    EXPECT_EQ(EnabledCommands(Form), "");
    EXPECT_FALSE(Form.WeightCategoryChosen);
}

TEST_F(MainWindowTest, UnsavedChangesAreAskedAboutBeforeTheyAreDropped) {
    const QString question = "Сохранить изменения в файле " + Dir.Path("cup.trn") + "?";
    Dir.Write("TrnList.TL", QByteArray());
    int ended = 0, listShown = 0;
    QObject::connect(&Form, &TMainForm::EndRequested, [&] { ++ended; });
    List.Choose = [&] {
        ++listShown;
        return 0;
    };
    // With autosave off, an edit stays unsaved until the person is asked about it.
    Form.View->AutoSave = false;
    // Gives each run the same start: the file with all three sportsmen, nothing unsaved, and an
    // empty log and counters. Without it a save or a question of the previous case would be
    // counted again.
    auto open = [&] {
        WriteTournament(Dir, "cup.trn");
        ASSERT_TRUE(Form.View->OpenTournamentFile(Dir.Path("cup.trn")));
        Form.SetTournamentOpen(true);
        Prompts.Log.clear();
        ended = listShown = 0;
    };
    // The file as it must be after a save: Петров, the second row, is gone and the other two are
    // unchanged.
    const QByteArray saved = Cp("0;Иванов;Пётр;Север;Старт;60 кг;1980;1;Сидоров;б/м;\r\n"
                                "0;Сидоров;Олег;Север;Старт;70 кг;1979;КМС;Петров;б/м;\r\n");

    struct Command {
        const char* name;
        std::function<bool()> run; // true when the command went on
    } commands[] = {
        {"Выход",
         [&] {
             Form.FileExit();
             return ended == 1;
         }},
        {"the close box",
         [&] {
             // close() returns whether the window really closed. That must agree with the request
             // to end the program, or the window could vanish while the desk goes on, or the
             // reverse.
             const bool closed = Form.close();
             EXPECT_EQ(closed, ended == 1);
             return closed;
         }},
        {"F3",
         [&] {
             Form.FileOpen();
             return listShown == 1;
         }},
        {"Добавить к файлу...",
         [&] {
             Prompts.FileNames = {Dir.Path("other.trn")};
             // The target is emptied before each run, so any content in it afterwards was added by
             // this run.
             Dir.Write("other.trn", QByteArray());
             Form.AddBaseTo();
             return Dir.Read("other.trn") != QByteArray();
         }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Nothing unsaved: at once, without a question.
        open();
        EXPECT_TRUE(c.run());
        EXPECT_TRUE(Prompts.Log.isEmpty()) << Prompts.LastText().toStdString();

        // Cancel stops the command and saves nothing, No goes on and leaves the file with its
        // three rows, Yes saves first and then goes on.
        struct Case {
            Answer answer;
            bool goesOn;
            bool savedAfter;
        } cases[] = {{Answer::Cancel, false, false}, {Answer::No, true, false}, {Answer::Yes, true, true}};
        for (const Case& k : cases) {
            open();
            Form.View->DeleteRow(2); // Петров leaves, not saved
            Prompts.Answers = {k.answer};
            EXPECT_EQ(c.run(), k.goesOn) << int(k.answer);
            ASSERT_FALSE(Prompts.Log.isEmpty());
            EXPECT_EQ(Prompts.Log[0].Text, question);
            EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::YesNoCancel);
            EXPECT_EQ(Prompts.Log[0].IconKind, Icon::Question);
            EXPECT_EQ(Prompts.Log[0].Caption, Form.windowTitle());
            EXPECT_EQ(Dir.Read("cup.trn") == saved, k.savedAfter) << int(k.answer);
        }
    }

    // A save that fails keeps the desk running.
    open();
    Form.View->DeleteRow(2);
    {
        // Files may not grow past 10 bytes within this block, so the save the person agreed to
        // fails. The limit ends with the block, before the results are checked.
        FileSizeLimit full(10);
        Prompts.Answers = {Answer::Yes};
        Form.FileExit();
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Prompts.Texts().first(), question);
    // The question and at least one message about the failed save; the program must not end with
    // the edits lost.
    EXPECT_GE(Prompts.Log.size(), 2);
}

TEST_F(MainWindowTest, EscAndResetAskBeforeDroppingTheTablesEdits) {
    WriteTournament(Dir, "cup.trn");
    ASSERT_TRUE(Form.View->OpenTournamentFile(Dir.Path("cup.trn")));
    Form.SetTournamentOpen(true);
    Form.View->AutoSave = false;
    // Choosing a category narrows the view to two rows but is not an edit, so there is nothing to
    // ask about.
    Form.View->Base->SelectWeightCategory("60 кг");
    // Only looked at: Esc rebuilds at once.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.GridView, &esc);
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_EQ(Form.View->ViewCount(), 3);

    // Three rows become two. The answer No keeps the edit, so the view must still have two rows
    // and not the three that a rebuild would give.
    Form.View->DeleteRow(1);
    Prompts.Answers = {Answer::No};
    QCoreApplication::sendEvent(Form.GridView, &esc);
    EXPECT_EQ(Prompts.Texts(), QStringList{"Изменения в таблице не сохранены. Отменить их?"});
    // No is the default, so pressing Enter by habit does not throw the edits away.
    EXPECT_EQ(Prompts.Log[0].DefaultButton, Answer::No);
    EXPECT_EQ(Form.View->ViewCount(), 2);

    // Choosing the category rebuilds the view from the base, which still holds all three
    // sportsmen: 60 кг has two rows again, and deleting one leaves the single row checked below.
    Form.View->Base->SelectWeightCategory("60 кг"); // as the manager would, the desk having agreed
    Form.View->DeleteRow(1);
    Prompts.Answers = {Answer::No};
    Form.ResetSB->click();
    EXPECT_TRUE(Form.WeightCategoryChosen);
    EXPECT_EQ(Form.View->ViewCount(), 1);
    Prompts.Answers = {Answer::Yes};
    // Agreeing drops the deletion together with the category, and all three sportsmen are back.
    Form.ResetSB->click();
    EXPECT_FALSE(Form.WeightCategoryChosen);
    EXPECT_EQ(Form.View->ViewCount(), 3);
}

// With no icon theme on the desktop every tool button still has a picture of its own (the print button
// once fell back to the save button's floppy disk).
TEST(IconTheme, WithoutADesktopThemeEveryToolButtonHasItsOwnPicture) {
    // The theme's name belongs to the whole process; it is kept here and put back at the end so
    // that other tests are not affected.
    const QString before = QIcon::themeName();
    QIcon::setThemeName(QString());
    UseIconTheme();
    EXPECT_EQ(QIcon::themeName(), QLatin1String(OwnIconTheme));
    TempAppDir dir;
    ScopedScriptedPrompts prompts{dir.Io};
    TDesk desk{dir.Io};
    // The form is made after the theme is set, so its buttons take their icons under it.
    TMainForm form{desk};
    QList<QImage> pictures;
    for (QToolButton* b : form.findChildren<QToolButton*>()) {
        if (!b->objectName().endsWith(QLatin1String("SB"))) continue; // the menu bar's own buttons
        // The icons are drawn at one size and compared as pixels, since two different icon names
        // could still lead to the same picture.
        const QImage picture = b->icon().pixmap(24, 24).toImage();
        EXPECT_FALSE(b->icon().name().isEmpty()) << b->objectName().toStdString();
        // Each picture is compared with those of the buttons before it, so every pair is compared
        // once.
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << b->objectName().toStdString();
        pictures.append(picture);
    }
    // Without a lower bound the test would also pass if no button were found at all.
    EXPECT_GE(pictures.size(), 8);
    // The preview's and the bracket window's buttons.
    for (const char* name : {"go-previous", "go-next", "document-print", "window-close", "zoom-in",
                             "zoom-out", "zoom-fit-width", "zoom-fit-best"})
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(name))) << name;
    QIcon::setThemeName(before);
}
