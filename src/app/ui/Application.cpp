#include "app/ui/Application.h"

#include "base/Common.h"

TValdorApplication::TValdorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TValdorApplication::ShowError(const QString& message) {
    Prompts().Box(QString::fromUtf8(ApplicationTitle), message, Icon::Warning, Buttons::Ok);
}

bool TValdorApplication::notify(QObject* receiver, QEvent* event) {
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

bool TValdorApplication::Guarded(const std::function<bool()>& handle) {
    try {
        return handle();
    } catch (const EKelError& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
