/*
 * Holds the fixed wording of the draw's ambiguity question and reduces its answer to one flag:
 * true stops the draw.
 */
#include "draw/Ambiguity.h"

QString AmbiguityCaption() {
    return QStringLiteral("Информация");
}

const QStringList& AmbiguityLines() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QStringList lines{
        QStringLiteral("     При анализе задания выявлена неопределенность. Вы можете про-"),
        QStringLiteral("должить  (в этом случае неопределенность будет устранена програмно) "),
        QStringLiteral("либо же самостоятельно откорректировать задание.")};
    return lines;
}

QString ContinueButtonCaption() {
    return QStringLiteral("Прдолжить");
}
QString CorrectButtonCaption() {
    return QStringLiteral("Коррекция задания");
}

bool AskAmbiguity(IAmbiguityQuestion* question, const std::function<void()>& repaint) {
    const AmbiguityAnswer a = question ? question->Show() : AmbiguityAnswer::Closed;
    if (a == AmbiguityAnswer::Continue && repaint) repaint();
    return a == AmbiguityAnswer::Correct;
}
