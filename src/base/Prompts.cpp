#include "base/Prompts.h"
#include "app/ScriptedPrompts.h"

namespace {
IPrompts* Current = nullptr;
}

IPrompts& Prompts() {
    if (!Current) {
        static ScriptedPrompts fallback;
        return fallback;
    }
    return *Current;
}

void SetPrompts(IPrompts* prompts) {
    Current = prompts;
}

IPrompts* CurrentPromptsForScope() {
    return Current;
}
