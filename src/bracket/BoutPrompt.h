#pragma once
// The question the bracket asks when a bout is decided: who won and with which score, or whether the result
// of the bout is to be cancelled. On screen the result dialog answers it; tests answer from a script.
#include <QString>

class TSp;
class TSpR;

enum class TBoutOutcome {
    None,   // cancelled: nothing changes
    Result, // a winner with the scores of both contestants
    Clear,  // the result of the bout is cancelled
};

struct TBoutQuestion {
    QString Caption;            // "Назначение победителя  ( финал )" and the like
    TSp* First = nullptr;       // the contestant of the bout's first child cell
    TSp* Second = nullptr;      // the contestant of the second child cell
    const TSpR* Cell = nullptr; // the cell the winner goes to
    int LaterResults = 0;       // fought bouts above that cancelling this result takes back
    // How the dialog names the two: their captions, a namesake with his start number; empty: the captions.
    QString FirstText;
    QString SecondText;
};

struct TBoutAnswer {
    TBoutOutcome Outcome = TBoutOutcome::None;
    TSp* Winner = nullptr; // for a result: First or Second
    int FirstScore = 0;    // points of the first contestant
    int SecondScore = 0;   // points of the second contestant
};

class IBoutResultPrompt {
public:
    virtual ~IBoutResultPrompt() = default;
    virtual TBoutAnswer AskBoutResult(const TBoutQuestion& question) = 0;
};
