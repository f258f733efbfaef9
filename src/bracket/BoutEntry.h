#pragma once
// The entry of a bout result as the result dialog checks it: who won and both scores.
#include <QString>
#include <QStringList>

// The scores the result dialog offers; any integer may be typed instead.
const QStringList& BoutScoreChoices();

// A score typed into the dialog: a decimal integer, anything else counts as 0.
int ReadBoutScore(const QString& text);

enum class TBoutEntryError {
    None,
    WrongScore, // the winner has fewer points than the loser
    NoWinner,
    NoScore, // both scores 0 or less
};

// `winner` is 0 for the first contestant, 1 for the second, -1 when none is chosen. Equal scores suit
// either winner.
TBoutEntryError CheckBoutEntry(int firstScore, int secondScore, int winner);
// What the dialog says about the error; empty for None.
QString BoutEntryMessage(TBoutEntryError error);

inline const QString ClearBoutQuestion = QStringLiteral("Отменить результат схватки?");
// The cancel question for a bout whose result `later` fought bouts above it depend on: it says how many
// results go with it.
QString ClearBoutQuestionText(int later);
// Asked before a new winner of a bout takes back the results of `later` fought bouts above it.
QString ChangeResultQuestion(int later);
