#pragma once
// Text rules shared by every subsystem: the code page of the desk's files, the trimming rule and the two
// comparisons (byte order of the code page, and the user's locale ignoring case).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace Text {

// Decodes bytes of code page 1251. Every byte has a character (the undefined 0x98 becomes U+0098), so
// decoding never fails and never grows beyond one character per byte.
QString FromCp1251(QByteArrayView bytes);
// The same text, decoded by a table of the 256 characters: for the many short texts of a file's cells.
QString FromCp1251Short(QByteArrayView bytes);

// Encodes to code page 1251. Returns false (and leaves `out` with "?" as substitutes) when the text holds a
// character the code page cannot carry.
bool ToCp1251(const QString& text, QByteArray& out);
QByteArray ToCp1251(const QString& text);
// Writes the code page 1251 bytes of the text to `out`, one byte per character; false (with `out` partly
// written) when a character has no byte.
bool EncodeCp1251(QStringView text, char* out);

// True when every character of the text can be written in code page 1251.
bool FitsCp1251(const QString& text);

// The first character of the text that code page 1251 cannot carry, or a null QChar.
QChar FirstUnencodable(const QString& text);
// The same character whole: a character beyond U+FFFF (an emoji) with both halves of its surrogate pair.
// 0 when every character fits.
char32_t FirstUnencodableCodePoint(QStringView text);
// A character as a message names it: «😀» (U+1F600).
QString DescribeCodePoint(char32_t c);

// Removes every character of code 32 or less from both ends (nothing else: no-break spaces stay).
QString Trim(const QString& text);
bool IsBlank(const QString& text);

// The code page 1251 byte of a character, or -1 when the code page has none for it.
int Cp1251Code(QChar c);

// Compares the code page 1251 encodings byte by byte; a proper prefix is smaller. <0, 0, >0.
int CompareCp1251(QStringView a, QStringView b);

// Compares ignoring letter case in the user's locale (Cyrillic and Latin). <0, 0, >0.
int CompareNoCase(const QString& a, const QString& b);
bool SameNoCase(const QString& a, const QString& b);
// A hash that texts equal under SameNoCase share.
quint64 NoCaseHash(QStringView text);
// The indexes of the texts in ascending CompareNoCase order, for texts of which no two are SameNoCase. The
// same order as sorting with CompareNoCase, at the cost of one collation key per text.
std::vector<int> NoCaseOrder(const QStringList& texts);

// Splits a byte buffer into lines at CR LF, CR or LF; the last line counts only when it is not empty.
QStringList SplitLines(const QString& text);

} // namespace Text
