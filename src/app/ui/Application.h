#pragma once
// The application object: its event dispatch catches a programming error (EKelError), shows its message and
// ends the current command; the program goes on.
#include "base/Prompts.h"

#include <QApplication>
#include <functional>

class TValdorApplication : public QApplication {
public:
    // The prompts it tells and asks through, given by whoever makes it; none given: the safe answers.
    IPrompts* Prompts = nullptr;
    UnansweredPrompts Unanswered;
    TValdorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows the message of a caught error (the general error handler).
    static void ShowError(IPrompts& prompts, const QString& message);
    // Runs one piece of event handling; a programming error is shown through `prompts` and ends it. False
    // when it failed.
    static bool Guarded(IPrompts& prompts, const std::function<bool()>& handle);
};
