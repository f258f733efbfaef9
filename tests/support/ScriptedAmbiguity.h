#pragma once
// The draw's ambiguity question answered from a script, for the tests and the benchmarks.
#include "draw/Ambiguity.h"

#include <deque>
#include <functional>

// Answers from a script: every question takes the next answer; an empty script continues.
class ScriptedAmbiguity : public IAmbiguityQuestion {
public:
    std::deque<AmbiguityAnswer> Answers;
    int Asked = 0;
    // Called each time the question is shown, before it is answered.
    std::function<void()> OnShow;

    AmbiguityAnswer Show() override;
};
