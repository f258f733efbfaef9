// The desk's readers and writers of files on top of the text file layer: what each tells when a write fails
// and when a file is not code page 1251 text.
#include "app/ui/Main.h"
#include "base/TextFile.h"
#include "sportsmen/Dictionaries.h"
#include "sportsmen/SSGrids.h"
#include "support/ScriptedTournamentList.h"
#include "support/TestSupport.h"
#include "tournaments/Registry.h"
#include "tournaments/TrnFields.h"
#include "tournaments/WFile.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// While it lives every sync of a file written with the state fails.
struct FailingSync {
    explicit FailingSync(Text::TFileState& files) : Files(files), Previous(files.Sync) {
        Files.Sync = [](int) { return EIO; };
    }
    ~FailingSync() { Files.Sync = Previous; }
    Text::TFileState& Files;
    Text::SyncFunction Previous;
};

struct CupForm : ITrnCreateForm {
    QString File;
    bool ShowModal() override {
        File = QStringLiteral("cup");
        return true;
    }
    void SetValues(const QString&, const QString&, const QString&, const QString&,
                   const QString& file) override {
        File = file;
    }
    QString FileText() const override { return File; }
    void SetFileText(const QString& file) override { File = file; }
    QStringList ReadFields() const override {
        return ComposeRegistryFields(U("Кубок"), QString(), QString(), QString(), File);
    }
};

const QByteArray OldTournament = Cp("1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов;б/м;\r\n");
const QByteArray OldWork =
    Cp("WEIGHT BEGIN\r\n60 кг\r\n  CHESS BEGIN\r\n    nil;\r\n  CHESS END\r\nWEIGHT END\r\n");
const QByteArray OldRegistry = Cp("Кубок;01.05.97 - 03.05.97;Москва;cup.trn;\r\n");
const QByteArray OldDictionary = Cp("Динамо\r\nСпартак\r\n");

} // namespace

TEST(FileWriters, WithEverySyncFailingEachKeepsTheOldFileAndTellsTheDesk) {
    const struct {
        const char* File;
        QByteArray Old; // empty: the file does not exist before
        std::function<bool(TempAppDir&)> Write;
    } writers[] = {
        {"cup.trn", OldTournament,
         [](TempAppDir& dir) {
             TKelStrGrid view;
             view.Files = &dir.Io.Files;
             {
                 ScopedScriptedPrompts quiet{view.FileState()};
                 view.OpenTournamentFile(dir.Path("cup.trn"));
             }
             view.SetCell(ColPlace, 1, "1");
             return view.Save();
         }},
        {"cup.wrk", OldWork,
         [](TempAppDir& dir) {
             TWorkFile work;
             work.Files = &dir.Io.Files;
             work.SetFileName(dir.Path("cup.wrk"));
             work.GetChessLines(U("60 кг")).append(U("Петров И. ;2   /   1;"));
             return work.Save();
         }},
        {"TrnList.TL", OldRegistry,
         [](TempAppDir& dir) {
             TTournamentRegistry reg{dir.Io};
             reg.Begin();
             reg.Grid.SetCell(RegPlace, 1, U("Тула"));
             return reg.Save();
         }},
        {"cup.trn", QByteArray(),
         [](TempAppDir& dir) {
             TTournamentRegistry reg{dir.Io};
             CupForm form;
             const bool ok = reg.NewTournament(form);
             EXPECT_EQ(reg.Grid.RowCount(), 2); // no entry for a tournament without a file
             EXPECT_TRUE(reg.Grid.IsRowEmpty(1));
             return ok;
         }},
        {"TrnList.TL", QByteArray(),
         [](TempAppDir& dir) {
             TDesk desk{dir.Io};
             TMainForm form{desk};
             int listShown = 0;
             ScriptedTournamentList list;
             list.Choose = [&] { return ++listShown, 0; };
             form.Tournaments = &list;
             form.FileOpen(); // the missing registry is created: Yes
             return listShown > 0;
         }},
        {"Command.lst", OldDictionary,
         [](TempAppDir& dir) {
             TDictionaryEditor editor{dir.Io};
             editor.Switch(DictTeams);
             editor.Add(U("Заря"));
             editor.Switch(DictSocieties); // the dictionary dialog saves the one it showed
             return dir.Read("Command.lst").contains(Cp("Заря"));
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.File);
        TempAppDir dir;
        if (!w.Old.isEmpty()) dir.Write(w.File, w.Old);
        if (QByteArray(w.File) != "TrnList.TL") dir.Write("TrnList.TL", OldRegistry);
        ScopedScriptedPrompts answers{dir.Io};
        bool written = true;
        {
            FailingSync sync(dir.Io.Files); // a desk made with dir.Io takes it along
            written = w.Write(dir);
        }
        EXPECT_FALSE(written);
        if (w.Old.isEmpty())
            EXPECT_FALSE(dir.Exists(w.File));
        else
            EXPECT_EQ(dir.Read(w.File), w.Old);
        QStringList failures;
        for (const QString& t : answers.Texts())
            if (t.startsWith(U("Не удалось записать файл"))) failures.append(t);
        ASSERT_EQ(failures.size(), 1) << answers.Texts().join("|").toStdString();
        EXPECT_TRUE(failures[0].contains(QString::fromUtf8(w.File) + U("\": ошибка ввода-вывода диска.")))
            << failures[0].toStdString();
        EXPECT_EQ(failures[0].contains(U("Прежнее содержимое файла сохранено.")), !w.Old.isEmpty());
    }
}

TEST(FileReaders, RegistryWorkFileAndDictionaryInUtf8AreRefusedAndKept) {
    TempAppDir dir;
    ScopedScriptedPrompts answers{dir.Io};
    const QByteArray registry = U("Кубок;01.05.97 - 03.05.97;Москва;cup.trn;\r\n").toUtf8();
    const QByteArray work =
        U("WEIGHT BEGIN\r\n60 кг\r\n  CHESS BEGIN\r\n    nil;\r\n  CHESS END\r\nWEIGHT END\r\n").toUtf8();
    const QByteArray teams = U("Динамо\r\n").toUtf8();
    dir.Write("TrnList.TL", registry);
    dir.Write("cup.wrk", work);
    dir.Write("Command.lst", teams);
    auto refused = [&](const char* file) {
        return answers.LastText() == U("Файл \"") + dir.Path(file) +
                                         U("\" записан в кодировке UTF-8 и не может быть прочитан.\r\nФайлы "
                                           "программы записаны в кодировке Windows-1251. Этот файл программа "
                                           "не изменит.");
    };

    TTournamentRegistry reg{dir.Io};
    reg.Begin();
    EXPECT_TRUE(reg.Grid.IsRowEmpty(1));
    ASSERT_EQ(answers.Log.size(), 1);
    EXPECT_TRUE(refused("TrnList.TL")) << answers.LastText().toStdString();
    EXPECT_FALSE(reg.Save()); // the registry dialog writes after every action: not over this file
    EXPECT_EQ(dir.Read("TrnList.TL"), registry);

    TWorkFile w;
    w.FileState().Prompts = &answers;
    w.SetFileName(dir.Path("cup.wrk"));
    EXPECT_TRUE(w.Categories.isEmpty());
    EXPECT_TRUE(refused("cup.wrk"));
    w.GetChessLines(U("70 кг")).append("nil;");
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(dir.Read("cup.wrk"), work);
    EXPECT_TRUE(answers.LastText().contains(U("не в кодировке Windows-1251")))
        << answers.LastText().toStdString();

    // The card reads the dictionaries at every showing and writes them at every closing: the refusal is
    // told once, and the file stays.
    answers.Log.clear();
    QStringList entries;
    EXPECT_FALSE(ReadDictionary(dir.Io.Files, DictionaryPath(dir.Io, DictTeams), entries));
    EXPECT_TRUE(refused("Command.lst"));
    EXPECT_FALSE(ReadDictionary(dir.Io.Files, DictionaryPath(dir.Io, DictTeams), entries));
    EXPECT_FALSE(WriteDictionary(dir.Io.Files, DictionaryPath(dir.Io, DictTeams), {U("Заря")}));
    EXPECT_EQ(answers.Log.size(), 1);
    EXPECT_EQ(dir.Read("Command.lst"), teams);

    // A small file with a NUL in it is binary.
    dir.Write("Weight.lst", QByteArray("60\r\n7\0\r\n", 8));
    EXPECT_FALSE(ReadDictionary(dir.Io.Files, DictionaryPath(dir.Io, DictWeights), entries));
    EXPECT_TRUE(answers.LastText().contains(U("не является текстовым файлом")));
}

// The desk's writers share the desk's file state: a file refused by one is kept from the others, and a
// command's failures of the tournament file and the work file make one message. A table or work file of
// its own keeps a state of its own.
TEST(FileState, TheDesksTablesAndWorkFileGoByTheDesks) {
    TempAppDir dir;
    TDesk desk{dir.Io};
    EXPECT_EQ(&desk.View.FileState(), &desk.Io.Files);
    EXPECT_EQ(&desk.View.Base->FileState(), &desk.Io.Files);
    EXPECT_EQ(&desk.WorkFile.FileState(), &desk.Io.Files);

    dir.Write("cup.wrk", U("WEIGHT BEGIN\r\n60 кг\r\nWEIGHT END\r\n").toUtf8());
    desk.WorkFile.SetFileName(dir.Path("cup.wrk")); // refused
    EXPECT_TRUE(Text::IsRefused(desk.Io.Files, dir.Path("cup.wrk")));
    EXPECT_FALSE(desk.View.SaveToTextFile(dir.Path("cup.wrk")));

    TKelStrGrid own;
    TWorkFile ownWork;
    ScopedScriptedPrompts answers{&dir.Io.Files, &own.FileState(), &ownWork.FileState()};
    EXPECT_NE(&own.FileState(), &desk.Io.Files);
    EXPECT_NE(&own.Base->FileState(), &ownWork.FileState());
    EXPECT_FALSE(Text::IsRefused(own.FileState(), dir.Path("cup.wrk")));
}
