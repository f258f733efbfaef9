/*
 * Turns the Cyrillic surnames and names in a grid into Latin letters, character by character,
 * through a fixed table.
 */
#include "sportsmen/SSGrids.h"

// Transliteration: the 64 Cyrillic letters А..я (code page bytes 192..255) to Latin.

QString TKelGrid::Transliterate(const QString& text) {
    static const char* const latin[64] = {
        "A", "B", "V", "G", "D", "E", "J",  "Z",  "I",  "J",   "K",      "L", "M",      "N", "O",  "P",
        "R", "S", "T", "U", "F", "H", "Ts", "Ch", "Sh", "Shj", "\u2019", "Y", "\u2019", "E", "Ju", "Ja",
        "a", "b", "v", "g", "d", "e", "j",  "z",  "i",  "j",   "k",      "l", "m",      "n", "o",  "p",
        "r", "s", "t", "u", "f", "h", "ts", "ch", "sh", "shj", "\u2019", "y", "\u2019", "e", "ju", "ja"};
    // Built on the first call and kept, so later calls only look strings up.
    static const std::array<QString, 64> table = [] {
        std::array<QString, 64> t;
        for (int i = 0; i < 64; ++i)
            t[i] = QString::fromUtf8(latin[i]);
        return t;
    }();
    QString r;
    r.reserve(text.size() + text.size() / 4);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Щ is U+0429, index 25, and gives "Shj"; Ё and ё lie outside А..я and pass through
        // unchanged, as Latin letters and digits do.
        if (u >= 0x0410 && u <= 0x044F)
            r += table[u - 0x0410];
        else
            r += c;
    }
    return r;
}

void TKelGrid::TransliterateNames() {
    BeginUpdate();
    // Starts at 1 because row 0 holds the headings.
    for (int r = 1; r < RowCount(); ++r) {
        SetCell(ColSurname, r, Transliterate(Cell(ColSurname, r)));
        SetCell(ColName, r, Transliterate(Cell(ColName, r)));
    }
    EndUpdate();
}
