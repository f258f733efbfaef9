#include "base/Prompts.h"

namespace {
IPrompts* Current = nullptr;

// Nobody to ask: every question takes the safe answer, as if Esc had been pressed, and nothing is chosen.
class UnansweredPrompts : public IPrompts {
public:
    void Message(const QString&) override {}
    Answer Box(const QString&, const QString&, Icon, Buttons buttons, Answer) override {
        return UnansweredBoxAnswer(buttons);
    }
    bool Input(const QString&, const QString&, QString&) override { return false; }
    QString OpenFileName(FileDialogSetup&) override { return QString(); }
    QString SaveFileName(FileDialogSetup&) override { return QString(); }
};
} // namespace

Answer UnansweredBoxAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}

IPrompts& Prompts() {
    if (!Current) {
        static UnansweredPrompts fallback;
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
