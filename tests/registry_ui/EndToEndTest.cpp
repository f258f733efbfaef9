/*
 * Runs the main window through a whole life cycle in one temporary folder: create the registry and
 * a tournament, enter sportsmen, save, start afresh, reopen, filter and finally delete. The two
 * inner blocks stand for two runs of the program, sharing nothing but the files and the rows kept
 * for comparison. Modal windows are driven by callbacks registered before the call that opens
 * them, nested where one dialog opens another. Registry, tournament and dictionary files are
 * checked along the way.
 */
#include "app/ui/Main.h"
#include "app/ui/Startup.h"
#include "sportsmen/ui/Inform.h"
#include "sportsmen/ui/Spinform.h"
#include "support/Modal.h"
#include "support/TestSupport.h"
#include "tournaments/Registry.h"
#include "tournaments/ui/TnCreate.h"
#include "tournaments/ui/TrnList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Fields are set by position from 0, and an empty string overwrites what the card proposes, such
// as the start number. The callback must be in place before AddRecord, which runs the card
// modally.
void AddThroughTheCard(TMainForm& main, const QStringList& f) {
    WhenModal([f](QWidget* w) {
        auto* card = qobject_cast<TAddSp*>(w);
        ASSERT_TRUE(card);
        for (int c = 0; c < f.size(); ++c)
            card->SetFieldText(c, f[c]);
        card->OkButton->click();
    });
    main.AddRecord();
}

QList<QStringList> ViewRows(const TMainForm& main) {
    QList<QStringList> rows;
    // An empty cell reads back from the file as one blank: rows are compared trimmed.
    for (int r = 1; r < main.View->RowCount(); ++r) {
        QStringList row;
        for (const QString& c : main.View->RowValues(r))
            row.append(Text::Trim(c));
        rows.append(row);
    }
    return rows;
}

TEST(EndToEnd, FromAnEmptyFolderToATournamentOpenedAgain) {
    TempAppDir app;
    ScopedScriptedPrompts prompts{app.Io};
    // Lives outside both blocks so that the second run can be compared with the first.
    QList<QStringList> saved;
    {
        // The desk is declared before the window that refers to it and is therefore destroyed
        // after it.
        TDesk desk{app.Io};
        TMainForm main{desk};
        CreateLongLivedDialogs(&main);
        ASSERT_TRUE(main.Tournaments);
        ASSERT_EQ(main.Tournaments, main.findChild<TTournListForm*>());

        // The registry is missing: Yes creates it; the list creates the tournament.
        prompts.Answers = {Answer::Yes};
        WhenModal([](QWidget* list) {
            // Registered from inside the list's callback, with the list as parent, because the
            // click below opens the creation form and does not return until that form closes.
            WhenModal(
                [](QWidget* w) {
                    auto* form = qobject_cast<TTrnCreateForm*>(w);
                    ASSERT_TRUE(form);
                    form->Edit1->setText(U("Кубок города"));
                    form->MaskEdit1->setText("01.05.97");
                    form->MaskEdit2->setText("03.05.97");
                    form->Edit2->setText(U("Тула"));
                    form->Edit3->setText("cup");
                    form->OkButton->click();
                },
                list);
            qobject_cast<TTournListForm*>(list)->BitBtn2->click();
        });
        main.FileOpen();
        ASSERT_EQ(prompts.Log.size(), 1);
        EXPECT_TRUE(main.TournamentOpen);
        EXPECT_TRUE(main.MenegerCallItem->isEnabled());
        EXPECT_EQ(main.windowTitle(), U("Список спортсменов: Кубок города"));
        // The two dates are joined into one field and the entered name "cup" gains its extension.
        EXPECT_EQ(app.Read("TrnList.TL"), Cp("Кубок города;01.05.97 - 03.05.97;Тула;cup.trn;\r\n"));
        EXPECT_EQ(main.WorkFile.FileName, app.Path("cup.wrk"));
        EXPECT_EQ(main.View->ViewCount(), 0);

        AddThroughTheCard(main, {"", U("Иванов"), U("Пётр"), U("Север"), U("Старт"), U("60 кг"), "1980"});
        AddThroughTheCard(main, {"", U("Петров"), U("Иван"), U("Юг"), "", U("60 кг"), "1981"});
        AddThroughTheCard(main, {"", U("Сидоров"), U("Олег"), U("Север"), U("Старт"), U("70 кг"), "1979"});
        main.FileSave();
        saved = ViewRows(main);
        ASSERT_EQ(saved.size(), 3);
        // A new card starts with the place "б/м" (the start number the helper blanked).
        EXPECT_TRUE(app.Read("cup.trn").startsWith(Cp(";Иванов;Пётр;Север;Старт;60 кг;1980;;;б/м;\r\n")));
        // Values typed on the cards have reached the dictionaries, each once: "Север" and "60 кг"
        // were both entered twice.
        EXPECT_EQ(app.Read("Command.lst"), Cp("Север\r\nЮг\r\n"));
        EXPECT_EQ(app.Read("Weight.lst"), Cp("60 кг\r\n70 кг\r\n"));
    }
    {
        TDesk desk{app.Io};
        TMainForm main{desk};
        CreateLongLivedDialogs(&main);
        prompts.Log.clear();
        // The list opens the tournament; it holds sportsmen, so the manager comes at once.
        WhenModal([](QWidget* list) {
            WhenModal(
                [](QWidget* w) {
                    auto* manager = qobject_cast<TInformDlg*>(w);
                    ASSERT_TRUE(manager);
                    EXPECT_EQ(manager->InformList->count(), 2);
                    // The list holds 60 кг and 70 кг in that order, so row 1 is the category
                    // checked below.
                    manager->InformList->setCurrentRow(1);
                    manager->OkButton->click();
                },
                list);
            qobject_cast<TTournListForm*>(list)->BitBtn3->click();
        });
        main.FileOpen();
        // The registry now exists, so nothing is asked.
        EXPECT_TRUE(prompts.Log.isEmpty());
        EXPECT_TRUE(main.TournamentOpen);
        EXPECT_TRUE(main.WeightCategoryChosen);
        EXPECT_TRUE(main.DrawItem->isEnabled());
        EXPECT_EQ(main.View->CurrentWeightCategory, U("70 кг"));
        // A chosen category takes the tournament's place in the title.
        EXPECT_EQ(main.windowTitle(), U("Список спортсменов: 70 кг"));
        EXPECT_EQ(main.View->ViewCount(), 1);

        // Dropping the category filter must bring back all three rows just as they were before
        // saving.
        main.ResetSBClick();
        EXPECT_EQ(ViewRows(main), saved);
        EXPECT_EQ(main.Tournaments->CurrentRowValues(), main.Tournaments->OpenTournamentInfo());

        // Deleting the open tournament from the list empties the table and disables the commands.
        prompts.Answers = {Answer::Ok};
        WhenModal([](QWidget* list) {
            auto* form = qobject_cast<TTournListForm*>(list);
            form->BitBtn4->click();
            form->BitBtn1->click();
        });
        main.FileOpen();
        EXPECT_FALSE(main.TournamentOpen);
        EXPECT_FALSE(main.MenegerCallItem->isEnabled());
        EXPECT_EQ(main.View->ViewCount(), 0);
        // Deletion removes the tournament's file as well as its place in the list.
        EXPECT_FALSE(app.Exists("cup.trn"));
        EXPECT_TRUE(main.Tournaments->OpenTournamentInfo().isEmpty());
    }
}

} // namespace
