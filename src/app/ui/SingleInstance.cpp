#include "app/ui/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

TSingleInstance::TSingleInstance(const QString& name) : Name(name) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultName() {
    return QStringLiteral("Valdor-TMainForm-%1").arg(getuid());
}

bool TSingleInstance::AnotherIsRunning() {
    QLocalSocket s;
    s.connectToServer(Name);
    if (!s.waitForConnected(500)) return false;
    s.write("raise\n");
    s.waitForBytesWritten(500);
    s.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen() {
    Server = new QLocalServer(this);
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: whatever socket file is left belongs to a program that is gone.
    QLocalServer::removeServer(Name);
    if (!Server->listen(Name)) return false;
    connect(Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = Server->nextPendingConnection()) {
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            if (OnActivate) OnActivate();
        }
    });
    return true;
}
