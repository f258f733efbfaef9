/*
 * Answers from the queue first, then through Answerer, otherwise with Cancel; the static functions
 * build answers for either.
 */
#include "support/ScriptedBoutPrompt.h"

TBoutAnswer ScriptedBoutResultPrompt::AskBoutResult(const TBoutQuestion& question) {
    Asked.append(question);
    // Queued answers win over a set Answerer: with one queued, the second question is the first to
    // reach it.
    if (!Answers.empty()) {
        const TBoutAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    if (Answerer) return Answerer(question);
    return Cancel();
}

TBoutAnswer ScriptedBoutResultPrompt::Win(TSp* winner, int firstScore, int secondScore) {
    TBoutAnswer a;
    a.Outcome = TBoutOutcome::Result;
    a.Winner = winner;
    a.FirstScore = firstScore;
    a.SecondScore = secondScore;
    return a;
}

TBoutAnswer ScriptedBoutResultPrompt::Clear() {
    TBoutAnswer a;
    a.Outcome = TBoutOutcome::Clear;
    return a;
}

TBoutAnswer ScriptedBoutResultPrompt::Cancel() {
    return TBoutAnswer();
}
