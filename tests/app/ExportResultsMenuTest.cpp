// "Файл → Экспорт результатов...": the open tournament, as the desk holds it, to a spreadsheet.
#include "app/ui/Main.h"
#include "support/ScriptedTournamentList.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

TEST(ExportResultsMenu, WritesTheOpenTournamentsResultsWhereTheDialogSays) {
    TempAppDir dir;
    ScopedScriptedPrompts prompts{dir.Io};
    TDesk desk{dir.Io};
    TMainForm form{desk};
    ScriptedTournamentList list;
    form.Tournaments = &list;
    // The export item goes by the open tournament: disabled on a new form, enabled in the check
    // after FileOpen.
    EXPECT_FALSE(form.ExportResultsItem->isEnabled());

    for (const char* name : {"cup.trn", "cup.wrk"})
        QFile::copy(QStringLiteral(VALDOR_TEST_DATA "/day/5-saved-at-exit/") + QLatin1String(name),
                    dir.Path(QLatin1String(name)));
    dir.Write("TrnList.TL", Cp("Кубок города;21.12.26 - 22.12.26;Тула;cup.trn;\r\n"));
    // A 2 from Choose sends FileOpen on to load the file set in the list; the main window tests
    // use 0 for a list left without a choice.
    list.Choose = [] { return 2; };
    list.SetFile(QStringLiteral("cup.trn"));
    form.FileOpen();
    ASSERT_TRUE(form.TournamentOpen);
    desk.WorkFile.SetFileName(dir.Path("cup.wrk"));
    EXPECT_TRUE(form.ExportResultsItem->isEnabled());
    EXPECT_EQ(form.ExportResultsItem->text(), "Экспорт результатов...");

    // A place typed into the table and not yet saved is part of the results.
    const QByteArray before = dir.Read("cup.trn");
    // Data rows count from 1. The place goes into the table alone, so the export must take it from
    // there and not from cup.trn, whose bytes are compared at the end.
    for (int r = 1; r < form.View->RowCount(); ++r)
        if (form.View->Cell(ColSurname, r) == "Лебедев") form.View->SetCell(ColPlace, r, "1");
    prompts.FileNames = {dir.Path("итоги.csv")};
    form.ExportResultsItem->trigger();
    // The dialog gives one name and the export makes three of it: итоги.csv as chosen, then
    // -схватки and -медали put in before the extension.
    EXPECT_EQ(prompts.LastText(), "Результаты записаны:\r\n" + dir.Path("итоги.csv") + "\r\n" +
                                      dir.Path("итоги-схватки.csv") + "\r\n" + dir.Path("итоги-медали.csv"));
    const QString places = QString::fromUtf8(dir.Read("итоги.csv"));
    EXPECT_TRUE(places.contains("\r\n60 кг;1;Сидоров;Антон;")) << places.toStdString();
    EXPECT_TRUE(places.endsWith("\r\n70 кг;1;Лебедев;Роман;Север;Динамо;1988;МС;Новиков\r\n"))
        << places.toStdString();
    EXPECT_TRUE(QString::fromUtf8(dir.Read("итоги-медали.csv")).contains("\r\nСевер;2;1;0\r\n"));
    EXPECT_EQ(dir.Read("cup.trn"), before);
}
