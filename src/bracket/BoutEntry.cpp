/*
 * Turns typed scores into numbers, checks them against the chosen winner and words the Russian
 * texts for a rejected entry or for results about to be taken back. The error CheckBoutEntry
 * returns is the one BoutEntryMessage puts into words.
 */
#include "bracket/BoutEntry.h"

#include "base/Text.h"

const QStringList& BoutScoreChoices() {
    static const QStringList choices{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"),
                                     QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9"),
                                     QStringLiteral("10")};
    return choices;
}

int ReadBoutScore(const QString& text) {
    // toInt clears ok for empty, non-numeric and overflowing text, so "7a" and "99999999999" both
    // give 0, while "-3" stays -3.
    bool ok = false;
    const int value = Text::Trim(text).toInt(&ok, 10);
    return ok ? value : 0;
}

TBoutEntryError CheckBoutEntry(int firstScore, int secondScore, int winner) {
    // With winner -1 neither half can hold, so a missing winner is never reported as a wrong
    // score. 5:7 with winner 0 is wrong; 3:3 passes for either.
    const bool wrongScore =
        (winner == 0 && secondScore > firstScore) || (winner == 1 && secondScore < firstScore);
    if (wrongScore) return TBoutEntryError::WrongScore;
    if (winner < 0) return TBoutEntryError::NoWinner;
    // One positive score is enough: 1:0 passes, 0:0 does not.
    if (firstScore <= 0 && secondScore <= 0) return TBoutEntryError::NoScore;
    return TBoutEntryError::None;
}

QString BoutEntryMessage(TBoutEntryError error) {
    switch (error) {
    case TBoutEntryError::None:
        break;
    case TBoutEntryError::WrongScore:
        return QStringLiteral("Некорректный счет : проигравший заработал больше очков");
    case TBoutEntryError::NoWinner:
        return QStringLiteral("Вы не указали победителя ...");
    case TBoutEntryError::NoScore:
        return QStringLiteral("Вы не указали счет ...");
    }
    return QString();
}

namespace {

// "1 схватки", "21 схватки", but "11 схваток", "2 схваток", "5 схваток": the results "of n bouts".
bool SingularBouts(int n) {
    // 21 and 101 end in 1 and pass; 11 and 111 leave 11 modulo 100 and take the plural.
    return n % 10 == 1 && n % 100 != 11;
}

} // namespace

QString ClearBoutQuestionText(int later) {
    if (later <= 0) return ClearBoutQuestion;
    const QString tail = SingularBouts(later) ? QStringLiteral("будет отменён результат ещё %1 схватки.")
                                              : QStringLiteral("будут отменены результаты ещё %1 схваток.");
    return ClearBoutQuestion + QStringLiteral("\r\nВместе с ним ") + tail.arg(later);
}

QString ChangeResultQuestion(int later) {
    const QString text =
        SingularBouts(later)
            ? QStringLiteral("Изменение результата отменит результат ещё %1 схватки. Продолжить?")
            : QStringLiteral("Изменение результата отменит результаты ещё %1 схваток. Продолжить?");
    return text.arg(later);
}
