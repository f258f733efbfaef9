#pragma once
// A new start of the desk beside a copy that runs, for the tests of the single-instance channel.
#include "app/ui/SingleInstance.h"

#include <QString>

// Starts anew on the channel `name` from the display `display`, waiting `replyTimeoutMs` for the running
// copy's answer (the program's own wait when 0): true when it finds a copy running. What it told the person
// is in `prompts`.
inline bool StartsBesideARunningCopy(const QString& name, IPrompts& prompts, const QString& display,
                                     int replyTimeoutMs = 0) {
    TSingleInstance start(name);
    start.Prompts = &prompts;
    start.Display = display;
    if (replyTimeoutMs > 0) start.ReplyTimeoutMs = replyTimeoutMs;
    return start.AnotherIsRunning();
}
