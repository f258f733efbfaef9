#include "draw/Ambiguity.h"

namespace {
IAmbiguityQuestion*& Installed() {
    static IAmbiguityQuestion* q = nullptr;
    return q;
}
ScriptedAmbiguity& Fallback() {
    static ScriptedAmbiguity s;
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
void SetAmbiguityRepaint(std::function<void()> repaint) {
    Repaint() = std::move(repaint);
}

bool AskAmbiguity() {
    const AmbiguityAnswer a = AmbiguityQuestion().Show();
    if (a == AmbiguityAnswer::Continue && Repaint()) Repaint()();
    return a == AmbiguityAnswer::Correct;
}

AmbiguityAnswer ScriptedAmbiguity::Show() {
    ++Asked;
    if (OnShow) OnShow();
    if (Answers.empty()) return AmbiguityAnswer::Continue;
    const AmbiguityAnswer a = Answers.front();
    Answers.pop_front();
    return a;
}

ScopedScriptedAmbiguity::ScopedScriptedAmbiguity() : Previous(Installed()) {
    SetAmbiguityQuestion(this);
}
ScopedScriptedAmbiguity::~ScopedScriptedAmbiguity() {
    SetAmbiguityQuestion(Previous);
}
