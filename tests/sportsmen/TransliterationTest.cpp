// "Перевод": surnames and names in Latin letters, letter by letter; the view shows them while its cells,
// saves and work-file keys keep the Cyrillic names.
#include "sportsmen/Card.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
QStringList Cells(const char* line) {
    return U(line).split(u'|');
}
} // namespace

TEST(Transliteration, LetterByLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"Щукин", "Shjukin"},
        {"Юлия", "Julija"},
        {"Хабибуллин", "Habibullin"},
        {"Соловьёв", "Solov’ёv"}, // ё is not in the table and stays
        {"Жуков", "Jukov"},
        {"Йокин", "Jokin"},
        {"Объедков", "Ob’edkov"},
        {"Цой Эдуард", "Tsoj Eduard"},
        {"ЁЛКИН-Smith 2", "ЁLKIN-Smith 2"},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEJZIJKLMNOPRSTUFHTsChShShj’Y’EJuJa"},
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "abvgdejzijklmnoprstufhtschshshj’y’ejuja"},
        {"", ""},
    };
    for (auto [cyrillic, latin] : cases) {
        const QString once = TKelGrid::Transliterate(U(cyrillic));
        EXPECT_EQ(once, U(latin)) << cyrillic;
        EXPECT_EQ(TKelGrid::Transliterate(once), once) << cyrillic; // a second run changes nothing
        EXPECT_TRUE(Text::FitsCp1251(once));
    }
    // The mark of Ъ and Ь is the code page's right single quotation mark, code 146.
    EXPECT_EQ(Text::ToCp1251(TKelGrid::Transliterate(U("ь"))), QByteArray("\x92"));
}

TEST(Transliteration, TableOperationRewritesSurnameAndNameOnly) {
    TKelGrid g;
    g.AppendRow(Cells("1|Щукин|Юлия|Щит|Щука|60 кг|1990|КМС|Щербаков|б/м"));
    g.TransliterateNames();
    EXPECT_EQ(g.RowValues(1), Cells("1|Shjukin|Julija|Щит|Щука|60 кг|1990|КМС|Щербаков|б/м"));
    EXPECT_EQ(g.RowValues(0), ColumnHeadings());
}

namespace {
struct NewSportsmanCard : ICard {
    bool ShowNew() override { return true; }
    bool EditRow(int) override { return true; }
    bool EditQuery() override { return false; }
    void SetQuery(const QStringList&) override {}
    QStringList GetFields() const override { return Cells("2|Новиков|Иван|Юг| |60 кг| | | | "); }
};
} // namespace

TEST(Transliteration, ViewShowsLatinWhileItsCellsStayCyrillic) {
    TempAppDir dir;
    const QByteArray file = Cp("1;Щукин-Щербаков;Юлия;Север;Старт;60 кг;1990;КМС;Щербаков;б/м;\r\n");
    dir.Write("cup.trn", file);
    TKelStrGrid view;
    ScopedScriptedPrompts answers{&dir.Io.Files, &view.FileState()};
    NewSportsmanCard card;
    view.Base->Card = &card;
    ASSERT_TRUE(view.OpenTournamentFile(dir.Path("cup.trn")));
    const int cyrillicWidth = view.ColWidths[ColSurname];
    view.TransliterateNames();
    ASSERT_TRUE(view.Transliterated());

    EXPECT_EQ(view.DisplayCell(ColSurname, 1), QStringLiteral("Shjukin-Shjerbakov"));
    EXPECT_EQ(view.DisplayCell(ColName, 1), QStringLiteral("Julija"));
    EXPECT_EQ(view.DisplayCell(ColTeam, 1), U("Север"));
    EXPECT_EQ(view.DisplayCell(ColCoach, 1), U("Щербаков"));
    EXPECT_EQ(view.DisplayCell(ColSurname, 0), U("Фамилия"));
    EXPECT_EQ(view.Cell(ColSurname, 1), U("Щукин-Щербаков"));
    EXPECT_NE(view.ColWidths[ColSurname], cyrillicWidth); // the columns fit what is shown
    // The work file's key and the draw's captions keep the Cyrillic names.
    view.Sportsmen->MakeList();
    EXPECT_EQ(view.Sportsmen->Items(0)->GetShortName(), U("Щукин-Щербаков Ю. "));

    // Editing is refused while the names are shown in Latin; a save writes the Cyrillic names.
    EXPECT_FALSE(view.AddSportsman());
    EXPECT_FALSE(view.EditSportsman());
    EXPECT_FALSE(view.InsertSportsman());
    EXPECT_EQ(answers.Log.size(), 3);
    EXPECT_EQ(view.ViewCount(), 1);
    ASSERT_TRUE(view.Save());
    EXPECT_EQ(dir.Read("cup.trn"), file);

    // Rebuilding the view ends it.
    view.ResetQuery();
    EXPECT_FALSE(view.Transliterated());
    EXPECT_EQ(view.DisplayCell(ColSurname, 1), U("Щукин-Щербаков"));
    EXPECT_EQ(view.ColWidths[ColSurname], cyrillicWidth);
    EXPECT_TRUE(view.AddSportsman());
    EXPECT_EQ(view.ViewCount(), 2);
    view.Base->Card = nullptr;
}
