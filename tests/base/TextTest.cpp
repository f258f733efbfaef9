/*
 * Checks conversion between Unicode strings and Cp1251 bytes, along with trimming, comparison,
 * line splitting and the comma-separated text form. Conversions are run in both directions, so a
 * loss in either one shows up as a mismatch. The tests share no state, and most are small tables
 * of input and expected answer. Characters that Cp1251 cannot hold must be reported, not silently
 * replaced.
 */
#include "base/Text.h"
#include "base/CommaText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Text;

TEST(Text, Cp1251RoundTripOfCyrillicSignsAndLatin) {
    const QString s = QString::fromUtf8("Ёж ёлка №7 Ivan Петров’");
    QByteArray b;
    ASSERT_TRUE(ToCp1251(s, b));
    // The literal is split after \xB9 because a hex escape takes every hex digit that follows:
    // joined, it would read as \xB97.
    EXPECT_EQ(b, QByteArray("\xA8\xE6 \xB8\xEB\xEA\xE0 \xB9"
                            "7 Ivan \xCF\xE5\xF2\xF0\xEE\xE2\x92"));
    EXPECT_EQ(FromCp1251(b), s);
}

TEST(Text, CharacterOutsideTheCodePageIsDetected) {
    const QString s = QString::fromUtf8("Иван 中");
    QByteArray b;
    EXPECT_FALSE(ToCp1251(s, b));
    EXPECT_FALSE(FitsCp1251(s));
    EXPECT_EQ(FirstUnencodable(s), QChar(0x4E2D));
    EXPECT_TRUE(FitsCp1251(QString::fromUtf8("Ёё№€")));
}

TEST(Text, TheFirstUnencodableCharacterIsNamedWhole) {
    const struct {
        QString Text;
        // 0 means that every character fits, which is also the answer for the row ending in
        // U+0000. An unpaired surrogate is reported as its own value, 0xDE00.
        char32_t First;
        const char* Named;
    } cases[] = {
        {QString::fromUcs4(U"Иванов 😀 中"), 0x1F600, "«😀» (U+1F600)"},
        {QString::fromUtf8("Север 中"), 0x4E2D, "«中» (U+4E2D)"},
        {QString::fromUtf8("x") + QChar(0xDE00), 0xDE00, nullptr},
        {QString::fromUtf8("Ёё№€ \t") + QChar(0), 0, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstUnencodableCodePoint(c.Text), c.First) << c.Text.toStdString();
        // Rows without a description check the code point alone.
        if (c.Named) {
            EXPECT_EQ(DescribeCodePoint(c.First), QString::fromUtf8(c.Named));
        }
    }
    EXPECT_EQ(DescribeCodePoint(U'☺'), QString::fromUtf8("«☺» (U+263A)"));
}

TEST(Text, UndefinedByteDecodesWithoutLoss) {
    // The length is given because the data holds a zero byte; without it the array would end after
    // "z", at 3 bytes instead of 5.
    const QByteArray b("a\x98z\0q", 5);
    const QString s = FromCp1251(b);
    EXPECT_EQ(s.size(), 5);
    QByteArray back;
    ToCp1251(s, back);
    EXPECT_EQ(back, b);
}

TEST(Text, TrimRemovesControlsAndBlanksOnly) {
    EXPECT_EQ(Trim(QString::fromUtf8("\t\x01 Иванов \r\n")), QString::fromUtf8("Иванов"));
    // A no-break space is not a blank here: it survives at both ends and keeps a text from
    // counting as blank.
    const QString nbsp = QString(QChar(0xA0)) + "x" + QChar(0xA0);
    EXPECT_EQ(Trim(nbsp), nbsp);
    EXPECT_TRUE(IsBlank(QString::fromUtf8(" \t\x1f")));
    EXPECT_FALSE(IsBlank(nbsp));
}

TEST(Text, ByteOrderComparisonFollowsTheCodePage) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Ё", "А", -1},     // 0xA8 < 0xC0, although U+0401 < U+0410 too
        {"ё", "а", -1},     // 0xB8 < 0xE0; in Unicode U+0451 > U+0430
        {"№", "Я", -1},     // 0xB9 < 0xDF; in Unicode U+2116 > U+042F
        {"Z", "А", -1},     // Latin before Cyrillic
        {"а", "Б", 1},      // small after capital: case matters
        {"199", "1980", 1}, // numbers as text
        {"Петр", "Петров", -1}, {"Динамо", "Динамо", 0},
    };
    for (const Case& c : cases) {
        const int r = CompareCp1251(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1: 32 gives 1 - 0
        // = 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Text, LocaleComparisonIgnoresCase) {
    EXPECT_EQ(CompareNoCase(QString::fromUtf8("ДИНАМО"), QString::fromUtf8("динамо")), 0);
    EXPECT_TRUE(SameNoCase(QString::fromUtf8("60 КГ"), QString::fromUtf8("60 кг")));
    // The third letter decides, since the first two differ only in case; by byte order small "а"
    // would already come after capital "А".
    EXPECT_LT(CompareNoCase(QString::fromUtf8("абв"), QString::fromUtf8("АБГ")), 0);
    EXPECT_LT(CompareNoCase(QString::fromUtf8("Ёлка"), QString::fromUtf8("Жук")), 0);
}

TEST(Text, SplitLinesAcceptsEveryLineEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    // An empty line in the middle is kept, but the line end closing the text adds no empty line
    // after it.
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").isEmpty());
}

TEST(CommaText, QuotesFieldsWithBlanksAndReadsThemBack) {
    const QStringList fields{QString::fromUtf8("Иванов П. "), QString::fromUtf8("О\"Нил Д. "), "16"};
    const QString line = ToCommaText(fields);
    // A quote inside a field is doubled, and a field without blanks or quotes, such as 16, stays
    // bare.
    EXPECT_EQ(line, QString::fromUtf8("\"Иванов П. \",\"О\"\"Нил Д. \",16"));
    EXPECT_EQ(FromCommaText(line), fields);
    EXPECT_EQ(FromCommaText("a , \"b c\" ,3"), (QStringList{"a", "b c", "3"}));
    // An unquoted blank separates fields just as a comma does, which is why fields containing
    // blanks must be written in quotes.
    EXPECT_EQ(FromCommaText("a b"), (QStringList{"a", "b"}));
    EXPECT_TRUE(FromCommaText("").isEmpty());
    // Every list of fields reads back as itself, one empty field too.
    for (const QStringList& f : {QStringList{""}, QStringList{"", ""}, QStringList{"a", ""}, QStringList{}})
        EXPECT_EQ(FromCommaText(ToCommaText(f)), f) << ToCommaText(f).toStdString();
}
