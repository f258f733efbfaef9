/*
 * Counts the question, then runs OnShow, which can still queue its answer.
 */
#include "support/ScriptedAmbiguity.h"

AmbiguityAnswer ScriptedAmbiguity::Show() {
    ++Asked;
    if (OnShow) OnShow();
    if (Answers.empty()) return AmbiguityAnswer::Continue;
    const AmbiguityAnswer a = Answers.front();
    Answers.pop_front();
    return a;
}
