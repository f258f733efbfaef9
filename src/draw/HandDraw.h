#pragma once
// The manual draw: the desk types the start numbers of the category's sportsmen instead of drawing them.
// The numbers are accepted only when every number 1..n is there; then they go into the table at once (the
// sportsmen file is not saved).
#include "base/Prompts.h"
#include <QList>
#include <QString>
#include <QStringList>

class TSportsmenList;

QString HandDrawCaption();
// The message naming the smallest missing number.
QString MissingStartNumberText(int number);

// The manual draw dialog; true when it closed with OK (the numbers are then written).
class IHandDrawDialog {
public:
    virtual ~IHandDrawDialog() = default;
    virtual bool RunHandDraw() = 0;
};

class THandDraw {
public:
    explicit THandDraw(TSportsmenList* sportsmen) : Sportsmen(sportsmen) {}

    struct Line {
        QString Name;   // the full name
        QString Number; // the current start number, 0 when he has none
    };
    // One line per sportsman, in list order.
    QList<Line> Lines() const;

    // The smallest number 1..n (n = the number of cells) that no cell holds as its whole text; 0 when
    // every one is there. " 1" and "01" are not 1.
    static int FirstMissing(const QStringList& cells);

    // OK of the dialog with the typed cells, one per sportsman in list order. A missing number is shown
    // and nothing is written (false); otherwise every sportsman gets the number of his row (true).
    bool Accept(const QStringList& cells);

    TSportsmenList* Sportsmen;
    // The prompts the missing number is told through; none given: nobody is told.
    IPrompts* Prompts = nullptr;
    UnansweredPrompts Unanswered;
};
