#pragma once
// The sportsman card's fields as logic: their labels, the check of what may be written into the tournament
// file, the ten trimmed values, the query entry's conditions, and the three dictionary lists of the card.
#include "base/DeskIo.h"

#include <QString>
#include <QStringList>
#include <array>

// Why a text may not go into a field: a control character (code below 32: a line break, a Tab, a NUL, as
// pasted text brings them; DEL, code 127; U+0080..U+009F), which would split a line of a file, cut it short
// or make it look binary, and which the file's readers drop. Empty when there is none; `field` names the
// field as its dialog labels it.
QString ControlCharRefusal(const QString& field, const QString& text);

// Why a text may not go into a field of a desk's file: a control character, a ";" (when `semicolonEnds`,
// the file's field separator) or a character code page 1251 cannot carry, named whole with its code. Empty
// when the text is fine; `field` names the field.
QString FieldRefusal(const QString& field, const QString& text, bool semicolonEnds = true);

// The card's labels in column order: "Стартовый номер", "Фамилия", ..., "Место".
const QStringList& CardFieldLabels();

// The first refusal among the ten field texts (in column order), or an empty text; `column` receives the
// column of the refused field. For a sportsman's row (`sportsman`, not a query) a blank surname or weight
// category is refused too.
QString CheckCardFields(const QStringList& texts, int* column = nullptr, bool sportsman = false);

// The ten texts, each trimmed.
QStringList TrimmedFields(const QStringList& texts);

// Whether each of the eight unprotected fields is enabled after a query: exactly when its value is blank.
// The start number and place fields (the protected ones) are not decided here; their entries are false.
std::array<bool, 10> EnabledAfterQuery(const QStringList& values);

// A query as the card enters it: one value and one condition per column.
struct TCardQuery {
    QStringList Values;
    std::array<int, 10> Conditions{};
};

// The ten values of a query from those given: the first ten, a missing one " ".
QStringList QueryValuesOf(const QStringList& values);

// The query entry of the card: one condition per column and the sign each condition label shows.
class TQueryEntry {
public:
    TQueryEntry() { Start(); }
    std::array<int, 10> Conditions{};
    std::array<QString, 10> Signs;
    // Conditions "=" for every column, every label empty.
    void Start();
    // The condition button `code` applied to the field of column `column`.
    void Apply(int column, int code);
    void ClearSigns() { Signs.fill(QString()); }
    // The query the entry gives when the card closes with OK: the ten field texts trimmed as its values, and
    // the conditions applied since Start.
    TCardQuery Result(const QStringList& fieldTexts) const;
};

// The three dictionary lists of the card: teams and weight categories sorted ignoring case, clubs in file
// order.
class TCardDictionaries {
public:
    explicit TCardDictionaries(TDeskIo& io) : Io(io) {}

    // The program's folder the dictionary files are in.
    TDeskIo& Io;
    QStringList Teams;
    QStringList Societies;
    QStringList Weights;

    QStringList& List(int number);
    // Reloads the lists in the order teams, clubs, weights from their files; stops silently at the first that
    // cannot be read, so the lists not yet reloaded keep their entries. Returns how many were reloaded.
    int Reload();
    // A typed value not yet in its list (ignoring case) and not blank is added as typed: in order in the
    // sorted lists, at the end of the clubs. Values a dictionary file cannot carry are left out.
    void AddTyped(const QString& team, const QString& society, const QString& weight);
    // Writes the three lists to their files, each whatever became of the others; the files that could not
    // be written are named in one message.
    void Save() const;
};
