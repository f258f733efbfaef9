/*
 * Lists the sportsmen with their current numbers, then takes back the typed cells and checks them
 * as a whole before writing the first number, so a refused entry leaves every start number as it
 * was.
 */
#include "draw/HandDraw.h"

#include "base/Common.h"
#include "sportsmen/Lists.h"

#include <QSet>

QString HandDrawCaption() {
    return QStringLiteral("\"Ручная\" жеребьевка ");
}

QString MissingStartNumberText(int number) {
    return QStringLiteral("Недопустимые результаты жеребьевки.") + QStringLiteral("\r\n") +
           QStringLiteral("Отсутствует стартовый номер ") + QString::number(number) + u'.';
}

QList<THandDraw::Line> THandDraw::Lines() const {
    QList<Line> lines;
    if (!Sportsmen) return lines;
    for (int i = 0; i < Sportsmen->Count(); ++i) {
        const TSp* sp = Sportsmen->Items(i);
        lines.append({sp->GetFullName(), QString::number(sp->GetStartNumber())});
    }
    return lines;
}

// Looking for gaps is enough: n cells that cover 1..n leave no room for a duplicate or a stray
// value. Cells 1, 3, 3 give 2; no cells at all give 0.
int THandDraw::FirstMissing(const QStringList& cells) {
    const QSet<QString> held(cells.begin(), cells.end());
    for (int m = 1; m <= cells.size(); ++m)
        if (!held.contains(QString::number(m))) return m;
    return 0;
}

bool THandDraw::Accept(const QStringList& cells) {
    const int missing = FirstMissing(cells);
    if (missing > 0) {
        ShowInfoBox((Prompts ? *Prompts : Unanswered), MissingStartNumberText(missing), Buttons::Ok);
        return false;
    }
    if (!Sportsmen) return true;
    // Every cell now holds one of 1..n, each once.
    for (int i = 0; i < Sportsmen->Count() && i < cells.size(); ++i)
        Sportsmen->Items(i)->SetStartNumber(cells[i].toInt());
    return true;
}
