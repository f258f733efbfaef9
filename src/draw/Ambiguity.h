#pragma once
// The question the automatic draw asks when the halves of a knot cannot be balanced: continue, letting the
// draw add pairs of its own, or stop and correct the task. The program installs the dialog; tests answer
// from a script.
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

// The question in use. Never null: before anything is installed, one that answers as if the question had been
// closed (the draw continues, nothing is repainted).
IAmbiguityQuestion& AmbiguityQuestion();
void SetAmbiguityQuestion(IAmbiguityQuestion* question);
// The question installed, or null.
IAmbiguityQuestion* InstalledAmbiguityQuestion();

// Called after "Прдолжить" so that the task panel shows the pairs the draw is about to add.
void SetAmbiguityRepaint(std::function<void()> repaint);

// Asks the question. True when the person chose to correct the task; false to continue (also when the
// question was closed otherwise, then without the repaint).
bool AskAmbiguity();
