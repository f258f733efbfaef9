#pragma once
// The bout result question answered from a script, for the tests and the benchmarks.
#include "bracket/BoutPrompt.h"

#include <QList>
#include <deque>
#include <functional>

// Answers from a script: the next queued answer, else the answerer function, else "nothing". Every question
// is recorded.
class ScriptedBoutResultPrompt : public IBoutResultPrompt {
public:
    std::deque<TBoutAnswer> Answers;
    std::function<TBoutAnswer(const TBoutQuestion&)> Answerer;
    QList<TBoutQuestion> Asked;

    TBoutAnswer AskBoutResult(const TBoutQuestion& question) override;

    static TBoutAnswer Win(TSp* winner, int firstScore, int secondScore);
    static TBoutAnswer Clear();
    static TBoutAnswer Cancel();
};
