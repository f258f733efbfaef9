/*
 * Passes Qt's event dispatch through a guard that shows an EKelError or a standard exception as a
 * warning and reports the event as unhandled.
 */
#include "app/ui/Application.h"

#include "base/Common.h"

TValdorApplication::TValdorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TValdorApplication::ShowError(IPrompts& prompts, const QString& message) {
    prompts.Box(QString::fromUtf8(ApplicationTitle), message, Icon::Warning, Buttons::Ok);
}

bool TValdorApplication::notify(QObject* receiver, QEvent* event) {
    // Unanswered stands in while no prompts are set, so an early error needs no window.
    return Guarded(Prompts ? *Prompts : Unanswered, [&] { return QApplication::notify(receiver, event); });
}

bool TValdorApplication::Guarded(IPrompts& prompts, const std::function<bool()>& handle) {
    try {
        return handle();
    } catch (const EKelError& e) {
        ShowError(prompts, e.Message());
    } catch (const std::exception& e) {
        ShowError(prompts, QString::fromLocal8Bit(e.what()));
    }
    return false;
}
