// A command of the main window that writes several files tells the files it could not write once.
#include "app/ui/Main.h"
#include "base/TextFile.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/SSGridView.h"
#include "sportsmen/ui/Spinform.h"
#include "support/Modal.h"
#include "support/ScriptedTournamentList.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

// Opens a tournament of one record, then adds a card by two routes while every sync fails. Each
// route must give a single message naming both files, and leave both as they were.
TEST(WriteFailureCommand, ACardInAReadOnlyFolderGivesOneMessage) {
    TempAppDir dir;
    ScopedScriptedPrompts prompts{dir.Io};
    TDesk desk{dir.Io};
    TMainForm form{desk};
    const QByteArray tournament = Cp("1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов;б/м;\r\n");
    // The files are laid down before FileOpen(), which reads the tournament from this folder.
    dir.Write("TrnList.TL", QByteArray());
    dir.Write("cup.trn", tournament);
    dir.Write("Command.lst", Cp("Юг\r\n"));
    dir.Write("Society.lst", Cp("Динамо\r\n"));
    dir.Write("Weight.lst", Cp("60 кг\r\n"));
    ScriptedTournamentList list;
    list.Choose = [] { return 2; };
    list.SetFile(QStringLiteral("cup.trn"));
    form.Tournaments = &list;
    form.FileOpen();
    ASSERT_TRUE(form.TournamentOpen);
    ASSERT_TRUE(form.AddRecordtem->isEnabled());

    // Every file of the folder fails: the card's dictionaries and the tournament file saved after it. The
    // card comes from the menu or from a key in the table.
    const std::function<void()> commands[] = {
        [&] { form.AddRecordtem->trigger(); },
        [&] { QTest::keyClick(form.GridView, Qt::Key_Return); },
    };
    for (const auto& command : commands) {
        // Put back right after the command, so that only the command's own writes fail and the
        // second round starts with the working sync.
        const Text::SyncFunction previous = desk.Io.Files.Sync;
        desk.Io.Files.Sync = [](int) { return EROFS; };
        WhenModal([](QWidget* w) {
            auto* card = qobject_cast<TAddSp*>(w);
            ASSERT_TRUE(card);
            card->Edit1->setText(QString::fromUtf8("Сидоров"));
            card->Edit2->setText(QString::fromUtf8("Олег"));
            // "Север" is not in Command.lst, so accepting the card has a new entry to write there;
            // "60 кг" is in Weight.lst already.
            card->CB1->setEditText(QString::fromUtf8("Север"));
            card->CB3->setEditText(QString::fromUtf8("60 кг"));
            card->OkButton->click();
        });
        // Drops what opening or the previous round logged, so that the count below is the
        // command's alone.
        prompts.Log.clear();
        command();
        desk.Io.Files.Sync = previous;

        ASSERT_EQ(prompts.Log.size(), 1) << prompts.Texts().join("|").toStdString();
        const QString text = prompts.LastText();
        EXPECT_TRUE(text.contains(dir.Path("Command.lst"))) << text.toStdString();
        EXPECT_TRUE(text.contains(dir.Path("cup.trn"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("диск доступен только для чтения")));
        // The unchanged bytes also mean that the second route starts from the same files on disk
        // as the first.
        EXPECT_EQ(dir.Read("cup.trn"), tournament);
        EXPECT_EQ(dir.Read("Command.lst"), Cp("Юг\r\n"));
    }
}
