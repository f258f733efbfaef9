// "Печать → Все протоколы в PDF...": every protocol of the open tournament into a folder the person chooses.
#include "app/ui/Main.h"
#include "support/ScriptedTournamentList.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct AllProtocolsTest : ::testing::Test {
    TempAppDir Dir;
    ScopedScriptedPrompts Prompts{Dir.Io};
    TDesk Desk{Dir.Io};
    TMainForm Form{Desk};
    ScriptedTournamentList List;

    // The tournament of the command line's tests open at the desk, "70 кг" chosen and a sportsman added to
    // it but not saved.
    AllProtocolsTest() {
        for (const char* name : {"cup.trn", "cup.wrk"})
            QFile::copy(QStringLiteral(VALDOR_TEST_DATA "/cli/") + QString::fromUtf8(name),
                        Dir.Path(QString::fromUtf8(name)));
        Form.Tournaments = &List;
        List.Info = {QStringLiteral("Кубок города"), QStringLiteral("21.12.26 - 22.12.26"),
                     QStringLiteral("Тула"), QStringLiteral("cup.trn")};
        Desk.WorkFile.SetFileName(Dir.Path(QStringLiteral("cup.wrk")));
        Form.View->OpenTournamentFile(QStringLiteral("cup.trn"));
        Form.SetTournamentOpen(true);
        Form.View->Base->SelectWeightCategory(QStringLiteral("70 кг"));
        Form.View->AppendRow({"0", "Абрамов", "Юрий", "Юг", "Спартак", "70 кг", "1990", "1", "Белов", "б/м"});
    }
};

QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST_F(AllProtocolsTest, WritesEveryProtocolIntoTheChosenFolder) {
    const QStringList items = [this] {
        QStringList t;
        for (QAction* a : Form.PrintItem->actions())
            t.append(a->text());
        return t;
    }();
    EXPECT_EQ(items, (QStringList{"Просмотр", "Печать", "Печать всех страниц", "Все протоколы в PDF..."}));

    const QByteArray trn = Dir.Read(QStringLiteral("cup.trn")), wrk = Dir.Read(QStringLiteral("cup.wrk"));
    const QString folder = Dir.Path(QStringLiteral("protocols"));
    Prompts.Folders = {folder};
    Form.AllProtocolsItem->trigger();
    EXPECT_EQ(Prompts.Texts(), QStringList{QStringLiteral("Протоколы записаны в папку\r\n%1\r\nФайлов: 6")
                                               .arg(QDir::toNativeSeparators(folder))});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 6);
    // The headers name the open tournament; the unsaved sportsman is in his category's protocols.
    const QString weighing =
        PdfText(QDir(folder).filePath(QStringLiteral("70 кг - Протокол взвешивания.pdf")));
    EXPECT_TRUE(weighing.contains(QStringLiteral("Кубок города")));
    EXPECT_TRUE(weighing.contains(QStringLiteral("Абрамов"))) << weighing.toStdString();
    EXPECT_TRUE(PdfText(QDir(folder).filePath(QStringLiteral("60 кг - Протокол соревнований.pdf")))
                    .contains(QStringLiteral("1. Сидоров А.")));
    // Nothing of the desk changed: its files, its view, its work file.
    EXPECT_EQ(Dir.Read(QStringLiteral("cup.trn")), trn);
    EXPECT_EQ(Dir.Read(QStringLiteral("cup.wrk")), wrk);
    EXPECT_EQ(Form.View->CurrentWeightCategory, QStringLiteral("70 кг"));
    EXPECT_EQ(Form.View->ViewCount(), 3);
    EXPECT_EQ(Desk.WorkFile.Categories.size(), 1);
}

TEST_F(AllProtocolsTest, NoFolderChosenWritesNothing) {
    Form.AllProtocolsItem->trigger();
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_EQ(QDir(Dir.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}
