#pragma once
// One desk, one program: a second start finds the running one through a local socket, asks it to come to
// the front and ends without a window. A socket left behind by a crashed program does not block the next
// start.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

class TSingleInstance : public QObject {
public:
    explicit TSingleInstance(const QString& name = DefaultName());
    ~TSingleInstance() override;

    // True when another instance runs; it has been asked to come to the front.
    bool AnotherIsRunning();
    // Starts listening, for later starts to find this one. False when the socket cannot be created.
    bool Listen();
    // Called in this instance when a later start asks it to come to the front.
    std::function<void()> OnActivate;

    static QString DefaultName();

private:
    QString Name;
    QLocalServer* Server = nullptr;
};
