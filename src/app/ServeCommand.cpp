/*
 * Runs the live results server in the foreground: arguments are parsed into a setup, stop signals
 * are blocked, the server is started, and the Qt event loop then waits until a signal ends it. The
 * order matters, because the signals must be blocked before the server starts its thread and the
 * notifier needs a valid descriptor. Every failure before the loop returns with a message and its
 * own status.
 */
#include "app/ServeCommand.h"

#include "base/Text.h"
#include "live/LiveServer.h"
#include "tournaments/Registry.h"
#include "tournaments/SortGrid.h"
#include "tournaments/WFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The tournament's name from the registry row whose file is this one; empty without such a row.
QString RegisteredName(TDeskIo& io, const QString& file) {
    Text::TFileState files; // read only: nothing of the desk's is marked
    return Text::Trim(RegistryEntryFor(io, files, file).value(RegName));
}

// SIGINT and SIGTERM, blocked for every thread of the command and read from a descriptor by the event loop:
// the server stops as after a normal end.
class TStopSignals {
public:
    TStopSignals() {
        sigemptyset(&Set);
        sigaddset(&Set, SIGINT);
        sigaddset(&Set, SIGTERM);
        // A signalfd delivers only blocked signals; unblocked, SIGINT or SIGTERM would take its
        // usual action and end the process without Stop. The old mask is kept for the destructor.
        pthread_sigmask(SIG_BLOCK, &Set, &Previous);
        Fd = signalfd(-1, &Set, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~TStopSignals() {
        // The notifier goes first, so that the event loop never watches a closed descriptor.
        Notifier.reset();
        if (Fd >= 0) close(Fd);
        pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
    }
    // A copy would close the same descriptor twice and restore the mask twice.
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    bool Valid() const { return Fd >= 0; }
    // Quits the application's event loop when a signal comes.
    void QuitOnSignal() {
        // Call only when Valid() is true, and from the thread whose event loop is to quit.
        Notifier = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
        QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] {
            signalfd_siginfo info;
            // Drains everything queued, for example SIGINT followed by SIGTERM; the descriptor is
            // non-blocking, so the read that finds nothing ends the loop.
            while (read(Fd, &info, sizeof info) == ssize_t(sizeof info)) {
            }
            QCoreApplication::quit();
        });
    }

private:
    sigset_t Set;
    sigset_t Previous;
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
};

} // namespace

int RunServeCommand(TCommandContext& context, const QStringList& arguments) {
    QString file;
    TLiveServerSetup setup;
    // Options and the file may come in either order, and a repeated option overrides the earlier
    // one. With "--port 8080 cup", the first pass takes 8080 and skips over it, and the next takes
    // "cup" as the file.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--port") || a == QLatin1String("--bind")) {
            if (i + 1 >= arguments.size())
                return context.WrongArguments(QStringLiteral("После %1 нужно значение.").arg(a));
            const QString value = arguments[++i];
            if (a == QLatin1String("--port")) {
                bool ok = false;
                const int port = value.toInt(&ok);
                // Port 0, which would let the system pick one, is refused along with text that is
                // no number.
                if (!ok || port < 1 || port > 65535)
                    return context.WrongArguments(QStringLiteral("Неверный порт: %1").arg(value));
                setup.Port = port;
            } else {
                // QHostAddress parses numeric addresses only and looks up no names, so "localhost"
                // is translated by hand.
                const QString address =
                    value == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : value;
                if (QHostAddress(address).isNull())
                    return context.WrongArguments(QStringLiteral("Неверный адрес: %1").arg(value));
                setup.Address = QHostAddress(address).toString();
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            return context.WrongArguments(QStringLiteral("Неизвестный параметр: %1").arg(a));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return context.WrongArguments(QStringLiteral("Лишний аргумент: %1").arg(a));
        }
    }
    if (file.isEmpty()) return context.WrongArguments(QStringLiteral("Не указан файл турнира."));
    file = TCommandContext::AbsolutePath(file);
    if (!QFileInfo(file).isFile())
        return context.FileFailed(QStringLiteral("Файл \"%1\" не найден.").arg(file));
    setup.TournamentFile = file;
    setup.WorkFile = TWorkFile::NameFor(file);
    setup.Title = RegisteredName(context.Io, file);

    // Before the server's thread exists, so that it inherits the blocked signals.
    TStopSignals stopSignals;
    if (!stopSignals.Valid())
        return context.FileFailed(QStringLiteral("Не удалось ждать сигналов остановки."));
    // Declared after stopSignals and therefore destroyed before it: the signals stay blocked for
    // the server's whole life.
    TLiveServer server;
    QString error;
    if (!server.Start(setup, error))
        return context.FileFailed(QStringLiteral("Сервер результатов не запущен. ") + error);
    context.Out << server.Url() << Qt::endl;
    context.Out.flush();
    // A signal that came since the blocking is still pending on the descriptor, so the loop below
    // sees it at once and quits.
    stopSignals.QuitOnSignal();
    QCoreApplication::exec();
    server.Stop();
    return ExitOk;
}
