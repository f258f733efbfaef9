#pragma once
// One desk, one program: a second start finds the running one through a local socket and ends without a
// window. The running copy answers with its display and process id and, when the new start is on the same
// display and has that answer in time, comes to the front at its word; otherwise, or when it does not
// answer at all (it hangs), the new start tells the person where the desk runs, and a copy that recovers
// later stays where it is. A socket left behind by a crashed program does not block the next start.
#include "base/FileLock.h"
#include "base/Prompts.h"
#include <QObject>
#include <QString>

class QLocalServer;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // The prompts it tells and asks through, given by whoever makes it; none given: the safe answers.
    IPrompts* Prompts = nullptr;
    UnansweredPrompts Unanswered;
    explicit TSingleInstance(const QString& name = DefaultName());
    ~TSingleInstance() override;

    // True when another instance runs. On the same display it has been asked to come to the front; on
    // another display, or without its answer within ReplyTimeoutMs, the person has been told through the
    // prompts where it runs.
    bool AnotherIsRunning();
    // Starts listening, for later starts to find this one. False when the socket cannot be created.
    bool Listen();
    // The data folder the desk runs in (with or without a trailing separator). Its lock, held while the desk
    // runs, keeps a second desk out of it whatever temp folder that one has (and so whatever socket it
    // looks for); the note of the display and process for a start beside a hung copy lies beside it.
    QString DataFolder;
    // Takes the data folder's lock. False when another desk holds it: the person has been told where it runs.
    bool LockDataFolder();
    static constexpr char DataFolderLockName[] = "Valdor.lock";
    // What one connection of the channel may send: a start asks once and confirms once, a command asks once.
    // A longer line, or more lines, and the connection is closed, so that nothing a client sends or leaves
    // unread piles up in the desk.
    static constexpr int MaxRequestLine = 1024;
    static constexpr int MaxRequests = 4;
    // The tournament file this instance has open (a full path; empty when none), told to a command that
    // asks (AskOpenFile). None given: no tournament is open.
    std::function<QString()> OpenFile;

    // What a running desk told a command about itself.
    struct TRunningDesk {
        bool Running = false;  // a desk listens on the channel
        bool Answered = false; // and it answered within the time
        QString Display;
        QString Pid;
        QString OpenFile; // the tournament file it has open, as it names it; empty when none
    };
    // Asks the desk listening on `name`, if any, which tournament file it has open; it does not come to the
    // front. The answer is awaited with the events going on, at most `timeoutMs`.
    static TRunningDesk AskOpenFile(const QString& name = DefaultName(), int timeoutMs = 2000);

    // What this instance tells a later start (and compares with the display of the running one).
    QString Display = CurrentDisplay();
    qint64 Pid;
    int ReplyTimeoutMs = 2000;

    static QString DefaultName();
    // The display the program shows its windows on: WAYLAND_DISPLAY, else DISPLAY, else the name of the
    // window system platform.
    static QString CurrentDisplay();
    // "Valdor уже запущен (дисплей <display>, процесс <pid>)"
    static QString RunningMessage(const QString& display, const QString& pid);

signals:
    // A later start on the same display asks this instance to come to the front.
    void ActivationRequested();

private:
    // The file beside the socket that names the display and the process of the running instance, for a
    // start that gets no answer.
    QString InfoFileName() const;
    // The display and the process the running desk noted ("?" for what is unknown).
    QStringList NotedDesk() const;
    void TellRunning(const QString& display, const QString& pid);
    QString Name;
    TFileLock FolderLock;
    QLocalServer* Server = nullptr;
    bool WroteInfo = false;
};
