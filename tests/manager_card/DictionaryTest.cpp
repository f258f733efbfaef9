/*
 * Checks the dictionary files from their bytes up to the dialogs that change them. Entries are
 * read from and written to one file per dictionary in the program folder; the editor holds one
 * list at a time and saves it when another is chosen or the dialog closes. The tests therefore
 * compare file bytes after those steps, not after each change. The last test covers the card's own
 * three lists, which are saved together.
 */
#include "sportsmen/CardFields.h"
#include "sportsmen/Dictionaries.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Options.h"
#include "support/Modal.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

TEST(DictionaryFile, ReadingRules) {
    TempAppDir app;
    // A line ends at a carriage return, a line feed or both together. Blank lines are entries, a
    // final line end adds none, and a last line without one still counts. A NUL is dropped and the
    // text after it kept, so "b\0c" gives "bc"; that literal is passed with its length, 11,
    // because it would otherwise end at the NUL.
    const struct {
        QByteArray Bytes;
        QStringList Entries;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
        {QByteArray("a\r\nb\0c\r\nd\r\n", 11) + QByteArray(100, 'x'), {"a", "bc", "d", QString(100, 'x')}},
        {"", {}},
        {"\r\n", {""}},
        {Cp("Динамо\r\nСпартак"), {U("Динамо"), U("Спартак")}},
    };
    for (const auto& c : cases) {
        app.Write("Command.lst", c.Bytes);
        // The old entry must vanish, which shows that reading replaces the list instead of adding
        // to it.
        QStringList entries{"stale"};
        EXPECT_TRUE(ReadDictionary(app.Io.Files, DictionaryPath(app.Io, DictTeams), entries));
        EXPECT_EQ(entries, c.Entries) << c.Bytes.toHex().toStdString();
    }
    QStringList entries{"stale"};
    // Weight.lst was never written here. A missing file gives false and still empties the list,
    // unlike an empty file, which gives true.
    EXPECT_FALSE(ReadDictionary(app.Io.Files, DictionaryPath(app.Io, DictWeights), entries));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_EQ(DictionaryPath(app.Io, DictSocieties), app.Path("Society.lst"));
}

TEST(DictionaryFile, AnEntryThatBeginsLikeAByteOrderMarkIsWrittenSoThatItReadsBack) {
    // "юя" and "яю" are FE FF and FF FE in code page 1251, the marks of UTF-16, and sort first.
    TempAppDir app;
    ScopedScriptedPrompts answers{app.Io};
    // The third list begins with the characters that are EF BB BF in code page 1251, the mark of
    // UTF-8, and ends with an empty entry, which has to survive as well.
    for (const QStringList& entries : {QStringList{U("юяСтарт"), U("Динамо")}, QStringList{U("яю")},
                                       QStringList{U("п»їСпартак"), U("")}}) {
        ASSERT_TRUE(WriteDictionary(app.Io.Files, DictionaryPath(app.Io, DictTeams), entries));
        QStringList read;
        EXPECT_TRUE(ReadDictionary(app.Io.Files, DictionaryPath(app.Io, DictTeams), read));
        EXPECT_EQ(read, entries);
    }
    EXPECT_TRUE(answers.Log.isEmpty());
}

TEST(DictionaryEditor, SavesOnSwitchingInSortedOrderAndNothingBeforeAButton) {
    TempAppDir app;
    app.Write("Command.lst", Cp("Спартак\r\nдинамо\r\nАвангард\r\nДинамо\r\n"));
    TDictionaryEditor ed{app.Io};
    // No dictionary has been chosen yet, so the entry belongs to no file and saving must write
    // nothing.
    ed.Add(U("Никуда"));
    ed.Save();
    EXPECT_FALSE(app.Exists("Command.lst") && app.Read("Command.lst").contains(Cp("Никуда")));
    ed.Switch(DictTeams);
    // Entries that differ in letter case only stand together and both stay.
    EXPECT_EQ(ed.Entries, QStringList({U("Авангард"), U("динамо"), U("Динамо"), U("Спартак")}));
    // Add() returns the sorted position: after Авангард at 0 comes Буревестник at 1.
    EXPECT_EQ(ed.Add(U("Буревестник")), 1);
    ed.Add(QString());
    // The index is looked up afresh because the two additions have shifted the entries. The empty
    // entry is accepted and sorts first.
    ed.Remove(ed.Entries.indexOf(U("Спартак")));
    // Switching saves the teams before it loads the weights. Weight.lst does not exist yet, so the
    // new list is empty, and the societies, never chosen, get no file.
    ed.Switch(DictWeights);
    EXPECT_EQ(app.Read("Command.lst"), Cp("\r\nАвангард\r\nБуревестник\r\nдинамо\r\nДинамо\r\n"));
    EXPECT_TRUE(ed.Entries.isEmpty());
    EXPECT_FALSE(app.Exists("Society.lst"));
    ed.Save();
    // Saving an empty list creates an empty file.
    EXPECT_EQ(app.Read("Weight.lst"), QByteArray());
}

TEST(DictionaryDialog, ButtonsInputBoxAndSavingOnClose) {
    TempAppDir app;
    ScopedScriptedPrompts prompts{app.Io};
    app.Write("Society.lst", Cp("Старт\r\nОлимп\r\n"));
    TOpt dlg(app.Io);
    EXPECT_EQ(dlg.windowTitle(), U("Словарь"));
    EXPECT_EQ(dlg.ListBox1->count(), 0);

    // The tag of a button is the number of its dictionary; the list box takes over the same
    // number.
    dlg.ButtonClick(dlg.Button3->property("tag").toInt());
    ASSERT_EQ(dlg.ListBox1->count(), 2);
    // The file has Старт first; the editor sorts the list when it loads it.
    EXPECT_EQ(dlg.ListBox1->item(0)->text(), U("Олимп"));
    EXPECT_EQ(dlg.ListBox1->property("tag").toInt(), DictSocieties);

    prompts.Inputs = {U("Заря")};
    dlg.AddButtClick();
    EXPECT_EQ(prompts.Log.last().Caption, U("Введите новое значение"));
    EXPECT_EQ(prompts.Log.last().Text, QString());
    EXPECT_EQ(dlg.ListBox1->item(0)->text(), U("Заря"));

    // Double click and OK without a change adds the entry once more.
    dlg.ListBox1->setCurrentRow(1);
    prompts.Inputs = {U("Олимп")};
    dlg.ListBox1DblClick();
    EXPECT_EQ(dlg.Editor.Entries, QStringList({U("Заря"), U("Олимп"), U("Олимп"), U("Старт")}));

    // Cancel adds nothing; a character the file cannot carry, or a pasted line break or NUL that would split
    // or cut the file, is refused with a message naming the field and the character, and the input box opens
    // again with what was typed.
    dlg.AddButtClick();
    // The input box shares the field check of the card, so its messages name the dictionary's
    // field in the same words.
    const struct {
        QString Text;
        const char* Mentions;
    } refused[] = {{U("Олимп ☺"), "\"Общество\" содержит знак «☺» (U+263A)"},
                   {QString::fromUcs4(U"Олимп 😀"), "«😀» (U+1F600)"},
                   {U("Олимп\r\nЗенит"), "\"Общество\" содержит управляющие знаки «перевод строки»"},
                   {U("Олимп") + QChar(0), "«NUL» (код 0)"}};
    for (const auto& r : refused) {
        prompts.Log.clear();
        prompts.InputPresets.clear();
        prompts.Inputs = {r.Text};
        dlg.AddButtClick();
        EXPECT_EQ(dlg.Editor.Entries.size(), 4);
        // The three entries are the input box, the refusal and the input box opened again. The
        // only queued answer is used up by then, so the second box counts as cancelled and the
        // list stays at four entries.
        ASSERT_EQ(prompts.Log.size(), 3);
        EXPECT_TRUE(prompts.Log[1].Text.contains(U(r.Mentions))) << prompts.Log[1].Text.toStdString();
        // The first box starts empty; the second offers the refused text for correction.
        EXPECT_EQ(prompts.InputPresets, QStringList({QString(), r.Text}));
    }
    // Corrected there, it is added.
    prompts.Inputs = {U("Зенит ☺"), U("Зенит")};
    dlg.AddButtClick();
    EXPECT_EQ(dlg.Editor.Entries, QStringList({U("Заря"), U("Зенит"), U("Олимп"), U("Олимп"), U("Старт")}));

    // Row 4 is Старт, the last of the five.
    dlg.ListBox1->setCurrentRow(4);
    dlg.Button6Click();
    EXPECT_EQ(dlg.Editor.Entries, QStringList({U("Заря"), U("Зенит"), U("Олимп"), U("Олимп")}));

    // Closing by reject() saves as well; the dialog has no way out that discards the changes made
    // in the list.
    dlg.reject();
    EXPECT_EQ(app.Read("Society.lst"), Cp("Заря\r\nЗенит\r\nОлимп\r\nОлимп\r\n"));
}

TEST(DictionaryDialog, ShownModallyFromTheView) {
    TempAppDir app;
    TKelStrGrid view;
    const RecordedTableEvents hooks(view);
    // Armed before ShowDictionary(), which does not return until the dialog is closed.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TOpt*>(w);
        ASSERT_TRUE(dlg);
        dlg->Button2->click();
        dlg->Editor.Add(U("60 кг"));
        dlg->BitBtn1->click();
    });
    ShowDictionary(view, app.Io);
    EXPECT_EQ(app.Read("Weight.lst"), Cp("60 кг\r\n"));
    // The view is given the focus back once after the dialog.
    EXPECT_EQ(hooks.Focused, 1);
}

} // namespace

// The card's dictionaries with one file that cannot be written (a folder, a read-only file): the other two
// are written all the same, and every failure is named in one message.
TEST(CardDictionaries, OneUnwritableFileKeepsNoneOfTheOthersFromBeingWritten) {
    // Blocks a different file in each round, so that a failure at the first file as well as at the
    // second is followed by files that still have to be written.
    struct Case {
        const char* What;
        const char* Blocked;
    } cases[] = {{"the teams' file a folder", "Command.lst"}, {"the clubs' file a folder", "Society.lst"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempAppDir app;
        ScopedScriptedPrompts prompts{app.Io};
        // A folder of the same name cannot be opened as a file, whatever rights the test runs
        // with.
        ASSERT_TRUE(QDir(app.Dir.path()).mkdir(QString::fromLatin1(c.Blocked)));
        TCardDictionaries d(app.Io);
        d.Teams = {U("Север")};
        d.Societies = {U("Динамо")};
        d.Weights = {U("60 кг")};
        d.Save();
        // Only the blocked name may fail to be a regular file: qstrcmp() gives 0 for it and
        // something else for the other two.
        for (const char* name : {"Command.lst", "Society.lst", "Weight.lst"})
            EXPECT_EQ(QFileInfo(app.Path(QString::fromLatin1(name))).isFile(), qstrcmp(name, c.Blocked) != 0)
                << name;
        ASSERT_EQ(prompts.Log.size(), 1);
        EXPECT_TRUE(prompts.LastText().contains(app.Path(QString::fromLatin1(c.Blocked))))
            << prompts.LastText().toStdString();
    }
    // Two that cannot be written are both named, once.
    TempAppDir app;
    ScopedScriptedPrompts prompts{app.Io};
    for (const char* name : {"Command.lst", "Weight.lst"})
        ASSERT_TRUE(QDir(app.Dir.path()).mkdir(QString::fromLatin1(name)));
    TCardDictionaries d(app.Io);
    // The teams and the weights stay empty and their names are still expected in the message, so
    // empty lists are written too.
    d.Societies = {U("Динамо")};
    d.Save();
    EXPECT_TRUE(QFileInfo(app.Path("Society.lst")).isFile());
    ASSERT_EQ(prompts.Log.size(), 1);
    EXPECT_TRUE(prompts.LastText().contains(app.Path("Command.lst")));
    EXPECT_TRUE(prompts.LastText().contains(app.Path("Weight.lst")));
}
