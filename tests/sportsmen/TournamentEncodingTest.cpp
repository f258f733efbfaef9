// Tournament files that are not code page 1251 text: refused, or read as UTF-8 when the desk says so;
// opening them never writes.
#include "sportsmen/SSGrids.h"
#include "support/RecordedTableEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct EncodingDesk : ::testing::Test {
    TempAppDir Dir;
    TKelStrGrid View;
    ScopedScriptedPrompts Answers{&Dir.Io.Files, &View.FileState()};
    RecordedTableEvents Window{View};
};

const char* const Rows = "1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов;б/м;\r\n"
                         "2;Сидоров;Олег;Юг;Динамо;60 кг;1991;1;Белов;б/м;\r\n";

QByteArray Utf16(const QString& s) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

} // namespace

TEST_F(EncodingDesk, Utf16AndBinaryFilesAreRefusedNamingTheFileAndNothingOpens) {
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Says;
    } cases[] = {
        {"u16.trn", Utf16(U(Rows)), "записан в кодировке UTF-16"},
        {"data.trn", QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14) + QByteArray(200, 'z'),
         "не является текстовым файлом"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Answers.Log.clear();
        Dir.Write(c.Name, c.Bytes);
        EXPECT_FALSE(View.OpenTournamentFile(Dir.Path(c.Name)));
        EXPECT_EQ(View.Base->RowCount(), 2);
        EXPECT_TRUE(View.Base->IsRowEmpty(1));
        ASSERT_EQ(Answers.Log.size(), 1); // no second message about a damaged file
        EXPECT_TRUE(Answers.LastText().contains("\"" + Dir.Path(c.Name) + "\""));
        EXPECT_TRUE(Answers.LastText().contains(U(c.Says))) << Answers.LastText().toStdString();
        // Whatever saves afterwards, it is not written over.
        EXPECT_FALSE(View.Base->SaveToFile(Dir.Path(c.Name)));
        EXPECT_EQ(Dir.Read(c.Name), c.Bytes);
    }
}

TEST_F(EncodingDesk, Utf8FileIsOpenedOnlyWhenTheDeskSaysSo) {
    const QByteArray utf8 = U(Rows).toUtf8();
    Dir.Write("cup.trn", utf8);

    Answers.Answers = {Answer::No};
    EXPECT_FALSE(View.OpenTournamentFile(Dir.Path("cup.trn")));
    EXPECT_TRUE(View.Base->IsRowEmpty(1));
    ASSERT_EQ(Answers.Log.size(), 1);
    EXPECT_EQ(Answers.Log[0].ButtonSet, Buttons::YesNo);
    EXPECT_TRUE(Answers.LastText().contains(U("записан в кодировке UTF-8")));

    Answers.Answers = {Answer::Yes};
    ASSERT_TRUE(View.OpenTournamentFile(Dir.Path("cup.trn")));
    EXPECT_EQ(View.ViewCount(), 2);
    EXPECT_EQ(View.Cell(ColSurname, 2), U("Сидоров"));
    EXPECT_EQ(Dir.Read("cup.trn"), utf8); // opening writes nothing
    ASSERT_TRUE(View.Save());
    EXPECT_EQ(Dir.Read("cup.trn"), Cp(Rows)); // the desk's own code page from now on
}

TEST_F(EncodingDesk, Utf8FileWithCharactersTheCodePageCannotCarryIsNotOpened) {
    const QByteArray utf8 = U("1;Петров;Иван;Юг;\r\n2;Ли;Ян;Юг 🐉;\r\n").toUtf8();
    Dir.Write("cup.trn", utf8);
    Answers.Answers = {Answer::Yes};
    EXPECT_FALSE(View.OpenTournamentFile(Dir.Path("cup.trn")));
    EXPECT_TRUE(View.Base->IsRowEmpty(1));
    ASSERT_EQ(Answers.Log.size(), 2);
    EXPECT_TRUE(Answers.LastText().endsWith(U("строка 2: 🐉 (U+1F409)"))) << Answers.LastText().toStdString();
    EXPECT_EQ(Dir.Read("cup.trn"), utf8);
}

TEST_F(EncodingDesk, AddingAUtf8FileAsksToo) {
    Dir.Write("cup.trn", Cp("1;Петров;Иван;Юг;Динамо;60 кг;1990;КМС;Белов;б/м;\r\n"));
    ASSERT_TRUE(View.OpenTournamentFile(Dir.Path("cup.trn")));
    const QByteArray other = U("7;Ким;Олег;Восток;Старт;70 кг;1992;1;Ли;б/м;\r\n").toUtf8();
    Dir.Write("other.trn", other);

    Answers.FileNames = {Dir.Path("other.trn")};
    Answers.Answers = {Answer::No};
    EXPECT_FALSE(View.AddFromFile());
    EXPECT_EQ(View.ViewCount(), 1);

    Answers.FileNames = {Dir.Path("other.trn")};
    Answers.Answers = {Answer::Yes};
    ASSERT_TRUE(View.AddFromFile());
    EXPECT_EQ(View.ViewCount(), 2);
    EXPECT_EQ(View.Cell(ColSurname, 2), U("Ким"));
    EXPECT_EQ(Dir.Read("other.trn"), other);
}

TEST(TournamentBytes, EveryByteReadsAsTheDecodedTextReadsAndWritesBackAsItWas) {
    // Every byte of the code page apart from NUL and the separators, in cells of every length (none empty:
    // an empty field reads as a blank), repeated so that cells share their texts: read from the bytes, the
    // table is what reading the decoded text gives, and its file bytes are the bytes read.
    QByteArray bytes;
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < ColumnCount; ++col) {
            for (int k = 0; k <= (row * 7 + col) % 19; ++k) {
                const int b = 1 + (row * 31 + col * 17 + k * 5) % 255;
                bytes += b == ';' || b == '\r' || b == '\n' ? 'x' : char(b);
            }
            bytes += ';';
        }
        bytes += "\r\n";
    }
    TKelGrid fromBytes, fromText;
    fromBytes.AppendCp1251Lines(bytes);
    fromText.AppendLines(Text::FromCp1251(bytes));
    ASSERT_EQ(fromBytes.RowCount(), fromText.RowCount());
    for (int r = 0; r < fromText.RowCount(); ++r)
        EXPECT_EQ(fromBytes.RowValues(r), fromText.RowValues(r)) << r;
    EXPECT_EQ(fromBytes.FileBytes(), bytes);
}
