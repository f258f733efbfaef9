#pragma once
// The application object: its event dispatch catches a programming error (EKelError), shows its message and
// ends the current command; the program goes on.
#include <QApplication>
#include <functional>

class TValdorApplication : public QApplication {
public:
    TValdorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows the message of a caught error (the general error handler).
    static void ShowError(const QString& message);
    // Runs one piece of event handling; a programming error is shown and ends it. False when it failed.
    static bool Guarded(const std::function<bool()>& handle);
};
