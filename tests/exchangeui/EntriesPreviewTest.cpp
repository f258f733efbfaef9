// The desk's import: "Файл → Импорт заявок...", the file dialog through the prompts, the preview of the
// mapped rows and the refusals, and the table saved once on "Импортировать"; nothing written otherwise.
#include "exchange/ui/EntriesPreview.h"
#include "app/ui/Main.h"
#include "exchange/EntriesImport.h"
#include "exchange/ExchangeSupport.h"
#include "support/Modal.h"
#include "support/ScriptedTournamentList.h"
#include "support/TestSupport.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Encoded in code page 1251, with a semicolon after the last cell too. The menu test compares the
// file with these bytes to prove that nothing was written.
const QByteArray Tournament = Cp("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;Сидоров А.И.;1;\r\n"
                                 "2;Петров;Иван;Юг;Динамо;60 кг;1991;1;Сидоров А.И.;2;\r\n");

// Planning runs only if the file was read, and `error` then holds the message of whichever step
// failed. EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
// function that returns one; after a failure the caller gets the plan as it is.
TEntriesPlan PlanOf(const QString& path, const QList<QStringList>& tournament) {
    TEntriesSheet sheet;
    TEntriesPlan plan;
    QString error;
    EXPECT_TRUE(ReadEntriesFile(path, QString(), sheet, error) && PlanEntries(sheet, tournament, plan, error))
        << error.toStdString();
    return plan;
}

QList<QStringList> TournamentRowsOf(const QByteArray& file) {
    QList<QStringList> rows;
    // Skipping empty parts drops the piece after the last line break, which would otherwise become
    // a row of its own.
    for (const QString& line : Text::FromCp1251(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows.append(TKelGrid::SplitLine(line));
    return rows;
}

// Members are built in the order they are declared: Dir has to come before Prompts and Desk, which
// take its Io, and Desk before Form.
struct ImportMenuTest : ::testing::Test {
    TempAppDir Dir;
    ScopedScriptedPrompts Prompts{Dir.Io};
    TDesk Desk{Dir.Io};
    TMainForm Form{Desk};
    ScriptedTournamentList List;
    ImportMenuTest() {
        Form.Tournaments = &List;
        Dir.Write("cup.trn", Tournament);
    }
    // Not called by the constructor, because the menu must also be tried with no tournament open.
    void Open() {
        ASSERT_TRUE(Form.View->OpenTournamentFile(Dir.Path("cup.trn")));
        Form.SetTournamentOpen(true);
    }
};

} // namespace

TEST(EntriesPreview, ShowsTheRowsAsTheDeskTakesThemAndTheRefusals) {
    const TEntriesPlan plan = PlanOf(ExchangeFixture("entries.xlsx"), TournamentRowsOf(Tournament));
    TEntriesPreview preview(plan, ExchangeFixture("entries.xlsx"));
    EXPECT_EQ(preview.windowTitle(), "Импорт заявок");
    // The first three counts add up to the table's five rows, 3 + 1 + 1; the two refused rows are
    // in the box below the table instead.
    EXPECT_EQ(preview.SummaryLabel->text(),
              "Файл: entries.xlsx\nБудет добавлено: 3; уже в турнире (будут пропущены): 1; повторы строк "
              "списка (будут пропущены): 1; отклонено: 2.");
    const QAbstractItemModel* m = preview.Table->model();
    ASSERT_EQ(m->rowCount(), 5);
    ASSERT_EQ(m->columnCount(), 10);
    QStringList headings;
    for (int c = 0; c < m->columnCount(); ++c)
        headings.append(m->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headings, (QStringList{"Строка", "Фамилия", "Имя", "Команда", "Общество", "Весовая категория",
                                     "Г.Р.", "Разряд", "Тренер", "Итог"}));
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->index(r, c).data().toString());
        return cells.join(u'|');
    };
    // Иванов is in the tournament at "60 кг", but the list says "60", so he counts as a new entry.
    // Петров is recognised although his grade is КМС in the list and 1 in the tournament.
    EXPECT_EQ(row(0), "4|Иванов|Пётр|Север|Старт|60|1990|1|Сидоров А.И.|будет добавлен");
    EXPECT_EQ(row(1), "5|Петров|Иван|Юг|Динамо|60 кг|1991|КМС|Сидоров А.И.|уже в турнире");
    // Row 10 names the sportsman of row 4 once more.
    EXPECT_EQ(m->index(4, 0).data().toInt(), 10);
    EXPECT_EQ(m->index(4, 9).data().toString(), "повтор строки 4");
    EXPECT_EQ(preview.RefusalsBox->toPlainText().split(u'\n'), plan.RefusalLines());
    // isHidden rather than isVisible: the preview is never shown here, and until then isVisible is
    // false for its children whatever their own setting.
    EXPECT_FALSE(preview.RefusalsBox->isHidden());
    EXPECT_TRUE(preview.ImportButton->isEnabled());
    EXPECT_TRUE(preview.ImportButton->isDefault());

    // Nothing to add and nothing refused: only the way back.
    TEntriesPlan nothing = plan;
    nothing.Refusals.clear();
    // With each entry marked as present there is nothing left to add. `nothing` is a copy, so the
    // plan behind the first preview is untouched.
    for (TEntry& e : nothing.Entries)
        e.Present = true;
    TEntriesPreview empty(nothing, QStringLiteral("list.csv"));
    EXPECT_FALSE(empty.ImportButton->isEnabled());
    EXPECT_TRUE(empty.CancelButton->isDefault());
    EXPECT_TRUE(empty.RefusalsBox->isHidden());
}

// A row that repeats an earlier row of the list is skipped as a repeat of that row, not as a sportsman the
// (empty) tournament holds; the verdicts stand whole however wide the other columns are, also where the
// first rows measured hold none of the longest.
TEST(EntriesPreview, ARepeatedRowNamesTheRowItRepeatsAndNoVerdictIsCut) {
    TempAppDir dir;
    QByteArray csv = QStringLiteral("Фамилия;Имя;Команда;Общество;Весовая категория;Г.Р.;Тренер\r\n").toUtf8();
    const QString wide = QStringLiteral("Сборная Ханты-Мансийского автономного округа");
    // The headings are row 1 of the file, so Иванов0 is row 2 and Иванов299 row 301.
    for (int i = 0; i < 300; ++i)
        csv += QStringLiteral("Иванов%1;Пётр;%2;%2;60 кг;1990;%2\r\n").arg(i).arg(wide).toUtf8();
    // Row 302 repeats Иванов7, who is in row 7 + 2 = 9. Lower case and another team do not make
    // him someone else.
    csv += QStringLiteral("иванов7;пётр;Юг;;60 кг;1990;\r\n").toUtf8();
    dir.Write("list.csv", csv);
    const TEntriesPlan plan = PlanOf(dir.Path("list.csv"), {});
    TEntriesPreview preview(plan, dir.Path("list.csv"));
    preview.show();
    // Lets the pending layout run, so that the widths measured below are those of the window as
    // shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.SummaryLabel->text(),
              "Файл: list.csv\nБудет добавлено: 300; уже в турнире (будут пропущены): 0; повторы строк списка "
              "(будут пропущены): 1; отклонено: 0.");
    const QAbstractItemModel* m = preview.Table->model();
    ASSERT_EQ(m->rowCount(), 301);
    EXPECT_EQ(m->index(0, 9).data().toString(), "будет добавлен");
    EXPECT_EQ(m->index(300, 0).data().toInt(), 302);
    EXPECT_EQ(m->index(300, 9).data().toString(), "повтор строки 9");
    const QFontMetrics metrics(preview.Table->font());
    // "уже в турнире" stands in no row here, yet the column must have room for it. The comparison
    // is strict because the text alone, with no margin, would still be cut.
    for (const char* verdict : {"будет добавлен", "уже в турнире", "повтор строки 9"})
        EXPECT_GT(preview.Table->columnWidth(9), metrics.horizontalAdvance(QString::fromUtf8(verdict)))
            << verdict;
}

TEST_F(ImportMenuTest, TheMenuItemImportsAfterThePreviewAndOtherwiseWritesNothing) {
    ASSERT_NE(Form.ImportEntriesItem, nullptr);
    EXPECT_EQ(Form.ImportEntriesItem->text(), "Импорт заявок...");
    const QString list = ExchangeFixture("entries-inline.xlsx");

    // Without a tournament there is nothing to import into.
    Prompts.FileNames = {list};
    Form.ImportEntriesItem->trigger();
    EXPECT_EQ(Prompts.LastText(), "Откройте турнир, в который добавить заявки.");
    // The name is still waiting, so the refusal came before the file dialog was opened.
    EXPECT_EQ(Prompts.FileNames.size(), 1u);
    // Leaves the dialog without an answer, which makes the next trigger the case of no file
    // chosen.
    Prompts.FileNames.clear();

    Open();
    // No file chosen, the preview cancelled, a file that cannot be read: nothing is written.
    Form.ImportEntriesItem->trigger();
    Prompts.FileNames = {list};
    bool previewed = false;
    // Has to be set up before the trigger, which does not return until the preview is closed.
    // `previewed` proves that the preview did appear; without it, a menu item that did nothing
    // would pass.
    WhenModal<TEntriesPreview>([&](TEntriesPreview* p) {
        previewed = true;
        p->CancelButton->click();
    });
    Form.ImportEntriesItem->trigger();
    EXPECT_TRUE(previewed);
    // Begins like a zip archive, as an .xlsx does, but goes on as plain text, so reading has to
    // fail after the first bytes.
    Dir.Write("broken.xlsx", "PK\x03\x04 не архив");
    Prompts.FileNames = {Dir.Path("broken.xlsx")};
    Form.ImportEntriesItem->trigger();
    EXPECT_TRUE(Prompts.LastText().startsWith("Файл \"broken.xlsx\" не читается: "))
        << Prompts.LastText().toStdString();
    EXPECT_EQ(Dir.Read("cup.trn"), Tournament);
    // The lists of teams, societies and weights are written only with an import, so a cancelled
    // one must not create them.
    EXPECT_FALSE(Dir.Exists("Command.lst"));
    EXPECT_EQ(Form.View->ViewCount(), 2);

    // "Импортировать": the rows join the open table, which is saved with them at once.
    Prompts.FileNames = {list};
    WhenModal<TEntriesPreview>([](TEntriesPreview* p) { p->ImportButton->click(); });
    Form.ImportEntriesItem->trigger();
    // The old rows stay byte for byte and the new ones follow, with start number 0 and "б/м" for
    // the place.
    EXPECT_EQ(Dir.Read("cup.trn"),
              Tournament + Cp("0;Белов;Денис;Запад;Локомотив;66 кг;1990;1;Орлов;б/м;\r\n"
                              "0;Чернов;Юрий;Запад;Локомотив;66 кг;1988;КМС;Орлов;б/м;\r\n"));
    EXPECT_EQ(Form.View->ViewCount(), 4);
    EXPECT_FALSE(Form.View->Base->HasUnsavedChanges());
    // Both newcomers are from Запад, which is written once. Север and Юг, already in the
    // tournament, are not added by the import.
    EXPECT_EQ(Dir.Read("Command.lst"), Cp("Запад\r\n"));
    EXPECT_EQ(Dir.Read("Society.lst"), Cp("Локомотив\r\n"));
    EXPECT_EQ(Dir.Read("Weight.lst"), Cp("66 кг\r\n"));
}
