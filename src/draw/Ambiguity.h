#pragma once
// The question the automatic draw asks when the halves of a knot cannot be balanced: continue, letting the
// draw add pairs of its own, or stop and correct the task. The program hands its dialog to the draw; tests
// answer from a script.
#include <QString>
#include <QStringList>
#include <functional>

enum class AmbiguityAnswer {
    Continue, // "Прдолжить"
    Correct,  // "Коррекция задания"
    Closed,   // closed by the system's close command: counts as continuing
};

// The texts of the question.
QString AmbiguityCaption();
// The three lines of the explanation.
const QStringList& AmbiguityLines();
QString ContinueButtonCaption();
QString CorrectButtonCaption();

class IAmbiguityQuestion {
public:
    virtual ~IAmbiguityQuestion() = default;
    // Shows the question modally and tells how it was closed.
    virtual AmbiguityAnswer Show() = 0;
};

// Asks the question. True when the person chose to correct the task; false to continue, then after
// `repaint` (the task panel shows the pairs the draw is about to add). Closed otherwise, or without a
// question to ask (null: nobody can answer), it continues without the repaint.
bool AskAmbiguity(IAmbiguityQuestion* question, const std::function<void()>& repaint);
