#include "draw/Ambiguity.h"

namespace {
IAmbiguityQuestion*& Installed() {
    static IAmbiguityQuestion* q = nullptr;
    return q;
}
// Without an installed question nobody can answer: the answer is that of a closed window.
class UnansweredAmbiguity : public IAmbiguityQuestion {
public:
    AmbiguityAnswer Show() override { return AmbiguityAnswer::Closed; }
};
UnansweredAmbiguity& Fallback() {
    static UnansweredAmbiguity s;
    return s;
}
std::function<void()>& Repaint() {
    static std::function<void()> f;
    return f;
}
} // namespace

QString AmbiguityCaption() {
    return QStringLiteral("Информация");
}

const QStringList& AmbiguityLines() {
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

IAmbiguityQuestion& AmbiguityQuestion() {
    return Installed() ? *Installed() : Fallback();
}
void SetAmbiguityQuestion(IAmbiguityQuestion* question) {
    Installed() = question;
}
IAmbiguityQuestion* InstalledAmbiguityQuestion() {
    return Installed();
}
void SetAmbiguityRepaint(std::function<void()> repaint) {
    Repaint() = std::move(repaint);
}

bool AskAmbiguity() {
    const AmbiguityAnswer a = AmbiguityQuestion().Show();
    if (a == AmbiguityAnswer::Continue && Repaint()) Repaint()();
    return a == AmbiguityAnswer::Correct;
}
