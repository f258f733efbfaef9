// The results server over real sockets: pages and JSON, what it refuses, the files followed as the desk
// replaces them, a page in a real browser, and `valdor serve` as the real program.
#include "live/LiveServer.h"
#include "LiveFixture.h"
#include "live/LivePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>

namespace {

// Status stays 0 until a status line has been read, so a refused connection or a silent server
// shows as 0, which no HTTP answer carries.
struct Reply {
    int Status = 0;
    QHash<QByteArray, QByteArray> Headers; // names in lower case
    QByteArray Body;
};

// One request without a body on a connection of its own, read to the end of its answer's body (none for
// HEAD).
Reply Request(int port, const QByteArray& method, const QByteArray& path) {
    // The server runs in the test's own process, yet the waits below block this thread without
    // running its event loop. An answer can therefore come only if the server works outside this
    // thread.
    Reply reply;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    // The untouched Reply with Status 0 is a result in its own right: the test that stops a server
    // expects it.
    if (!s.waitForConnected(5000)) return reply;
    s.write(method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray data;
    // Both markers start at -1 for "not known yet": headerEnd until the blank line has arrived,
    // length until the headers are parsed, and after that too if they carry no Content-Length.
    qsizetype headerEnd = -1;
    qint64 length = -1;
    while (true) {
        // The assignment inside the condition makes the headers be parsed once, in the pass where
        // the blank line first appears. It may arrive split between two reads, so all the data so
        // far is searched.
        if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0) {
            // Splitting on '\n' leaves a '\r' at the end of each line but the last; trimmed()
            // removes it from the values.
            const QList<QByteArray> lines = data.left(headerEnd).split('\n');
            // "HTTP/1.1 200 OK" split at the spaces gives "200" as item 1. value() returns an
            // empty array where an item is missing, so a malformed line yields 0 and does not
            // crash.
            reply.Status = lines.value(0).split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    reply.Headers.insert(lines[i].left(colon).trimmed().toLower(),
                                         lines[i].mid(colon + 1).trimmed());
            }
            // A HEAD answer announces the length of the body it leaves out, so waiting for that
            // many bytes would stall until the timeout. Without the header the length stays -1 and
            // reading goes on until the server closes or falls silent.
            length = method == "HEAD" ? 0 : reply.Headers.value("content-length", "-1").toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a length of 20 the
        // answer is complete at 124 bytes.
        if (headerEnd >= 0 && length >= 0 && data.size() - headerEnd - 4 >= length) break;
        // False means either that the connection was closed or that 5 seconds passed without data.
        // The limit applies to each wait, not to the whole answer, and what has arrived by then is
        // still returned.
        if (!s.waitForReadyRead(5000)) break;
        data += s.readAll();
    }
    if (headerEnd >= 0) reply.Body = data.mid(headerEnd + 4);
    return reply;
}

// The status is not looked at: a failed request or a body that is no JSON object gives an empty
// object, whose values read as empty strings, zeros and empty arrays, so the caller's comparison
// fails.
QJsonObject Json(int port, const QByteArray& path) {
    return QJsonDocument::fromJson(Request(port, "GET", path).Body).object();
}

class LiveServerTest : public ::testing::Test {
public:
    // Declared before Server and so destroyed after it: the server is gone before the object that
    // owns its files.
    LiveTournament T;
    TLiveServer Server;

    // Writes the tournament file, then starts the server on it, so categories have to be added
    // before the call. The work file need not exist: tests that never call Play start without one.
    // Port keeps its default here, and tests ask Server.Port() for the real one.
    void Start() {
        T.WriteTournament();
        TLiveServerSetup setup;
        setup.TournamentFile = T.TournamentPath();
        setup.WorkFile = T.WorkPath();
        setup.Title = QStringLiteral("Кубок города");
        QString error;
        ASSERT_TRUE(Server.Start(setup, error)) << error.toStdString();
    }
};

} // namespace

TEST_F(LiveServerTest, ServesPagesAndJsonOfTheTournament) {
    // The two categories cover both ends: the first is drawn and played to its last bout (-1), the
    // second is not drawn at all.
    T.Add(QStringLiteral("60 кг"), 8);
    T.Add(QStringLiteral("70 кг"), 3, false);
    T.Play(QStringLiteral("60 кг"), -1);
    Start();
    EXPECT_EQ(Server.Url(), QStringLiteral("http://127.0.0.1:%1/").arg(Server.Port()));
    EXPECT_GE(Server.Port(), TLiveServer::DefaultPort);

    const Reply index = Request(Server.Port(), "GET", "/");
    EXPECT_EQ(index.Status, 200);
    EXPECT_EQ(index.Headers.value("content-type"), "text/html; charset=utf-8");
    const QString html = QString::fromUtf8(index.Body);
    EXPECT_TRUE(html.contains(QStringLiteral("Кубок города")));
    // The number in the address is the category's position in the tournament, counted from zero;
    // the JSON paths use the same number.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"/category/0\">60 кг</a>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Завершена")));
    EXPECT_TRUE(html.contains(QStringLiteral("Жеребьёвка не проведена")));

    const QString page = QString::fromUtf8(Request(Server.Port(), "GET", "/category/0").Body);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(page.contains(LiveTournament::Generated(i).Surname)) << i;
    // The captions contain double quotes, which the page holds in escaped form, so they are
    // escaped the same way before the search.
    for (const char* caption :
         {"Группа  \"А\"", "Группа  \"В\"", "Финал", "Утешительные встречи, группа \"А\"",
          "Утешительные встречи, группа \"В\"", "Призеры"})
        EXPECT_TRUE(page.contains(HtmlEscaped(QString::fromUtf8(caption)))) << caption;

    const QJsonObject list = Json(Server.Port(), "/api/categories");
    const QJsonArray categories = list.value(QStringLiteral("categories")).toArray();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("60 кг"));
    EXPECT_EQ(categories[0].toObject().value(QStringLiteral("count")).toInt(), 8);
    EXPECT_EQ(categories[0].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("finished"));
    EXPECT_EQ(categories[1].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("notDrawn"));

    const QJsonObject one = Json(Server.Port(), "/api/categories/0");
    EXPECT_EQ(one.value(QStringLiteral("cells")).toArray().size(), 25);
    const QJsonArray prizes = one.value(QStringLiteral("prizes")).toArray();
    ASSERT_EQ(prizes.size(), 6);
    // A prize names its sportsman by index into the "sportsmen" array of the same answer, so the
    // champion's surname takes two steps to find.
    const int champion = prizes[0].toObject().value(QStringLiteral("sportsman")).toInt();
    EXPECT_EQ(one.value(QStringLiteral("sportsmen"))[champion]
                  .toObject()
                  .value(QStringLiteral("surname"))
                  .toString(),
              LiveTournament::Generated(0).Surname);
    // Just one category is finished, so the first row of the medals has exactly one gold.
    const QJsonArray medals = Json(Server.Port(), "/api/medals").value(QStringLiteral("medals")).toArray();
    ASSERT_FALSE(medals.isEmpty());
    EXPECT_EQ(medals[0].toObject().value(QStringLiteral("gold")).toInt(), 1);
}

TEST_F(LiveServerTest, RefusesEveryOtherMethodAndEveryOtherPath) {
    T.Add(QStringLiteral("60"), 4);
    Start();
    const int port = Server.Port();
    // The paths are ones that GET serves, so the 405 is due to the method alone. Allow has to name
    // the methods that do work.
    for (const char* method : {"POST", "PUT", "DELETE"}) {
        for (const char* path : {"/", "/api/categories", "/api/categories/0"}) {
            const Reply r = Request(port, method, path);
            EXPECT_EQ(r.Status, 405) << method << " " << path;
            EXPECT_EQ(r.Headers.value("allow"), "GET, HEAD") << method << " " << path;
        }
    }
    // Request sends the path exactly as written, so the dots and the percent-encoded dots reach
    // the server unresolved, which a browser would not do. "/api/categories/1" is one past the
    // end, as the only category is 0.
    for (const char* path :
         {"/../cup.trn", "/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/category/../cup.wrk",
          "/api/categories/1", "/api/categories/0/../../cup.trn", "/cup.trn", "/index.html", "/category/x"}) {
        const Reply r = Request(port, "GET", path);
        EXPECT_EQ(r.Status, 404) << path;
        EXPECT_FALSE(r.Body.contains("Петров")) << path;
    }
    // A client asking to close has its connection closed after the answer.
    QTcpSocket closing;
    // Request stops once Content-Length is satisfied and would not notice a connection left open,
    // so this uses a bare socket and waits for the server to close it. What was received stays
    // readable after the disconnect.
    closing.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    ASSERT_TRUE(closing.waitForConnected(5000));
    closing.write("GET /api/version HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(closing.waitForDisconnected(5000));
    EXPECT_TRUE(closing.readAll().startsWith("HTTP/1.1 200"));
    // HEAD: the headers of the page, no body.
    const Reply get = Request(port, "GET", "/api/categories/0");
    const Reply head = Request(port, "HEAD", "/api/categories/0");
    EXPECT_EQ(head.Status, 200);
    // HEAD must announce the length that GET really delivers for the same path.
    EXPECT_EQ(head.Headers.value("content-length"), QByteArray::number(get.Body.size()));
    EXPECT_TRUE(head.Body.isEmpty());
    // The files stay as they were.
    EXPECT_EQ(QDir(T.Dir.Dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(LiveServerTest, HostileNamesAreEscapedOverTheWire) {
    const QString hostile = QStringLiteral("<script>alert('x')</script>");
    // Each field of the first sportsman carries something HTML treats specially. The name "&amp"
    // already looks like an entity and must still be escaped, giving "&amp;amp", or the browser
    // would show a plain "&".
    T.Add(QStringLiteral("60"),
          {{hostile, QStringLiteral("\"&amp\""), QStringLiteral("A&B"), QStringLiteral("<i>")},
           {QStringLiteral("Петров"), QStringLiteral("Пётр"), QStringLiteral("Б"), QStringLiteral("В")}});
    T.Play(QStringLiteral("60"), 0);
    Start();
    const QByteArray page = Request(Server.Port(), "GET", "/category/0").Body;
    EXPECT_FALSE(page.contains("<script>alert"));
    // This searches the whole page, so the page's own markup may not use a bare <i> tag either.
    EXPECT_FALSE(page.contains("<i>"));
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"));
    EXPECT_TRUE(page.contains("&quot;&amp;amp&quot;"));
    EXPECT_TRUE(page.contains("A&amp;B"));
    const QJsonObject json = Json(Server.Port(), "/api/categories/0");
    // JSON must carry the names unchanged: HTML escaping belongs to the pages, and here it would
    // reach the client as part of the name.
    EXPECT_EQ(
        json.value(QStringLiteral("sportsmen"))[0].toObject().value(QStringLiteral("surname")).toString(),
        hostile);
    EXPECT_EQ(json.value(QStringLiteral("sportsmen"))[0].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("\"&amp\""));
}

TEST_F(LiveServerTest, FollowsTheWorkFileReplacedByTheDesk) {
    T.Add(QStringLiteral("60"), 8);
    T.Play(QStringLiteral("60"), 0);
    Start();
    // Makes a new request at each call, so it can be polled until the server has caught up with
    // the files.
    const auto state = [this] {
        return Json(Server.Port(), "/api/categories")
            .value(QStringLiteral("categories"))[0]
            .toObject()
            .value(QStringLiteral("state"))
            .toString();
    };
    EXPECT_EQ(state(), QStringLiteral("drawn"));
    // Has to be read before the next bout is played, to be comparable with the version after it.
    const int before = Json(Server.Port(), "/api/version").value(QStringLiteral("version")).toInt();

    // A bout decided at the desk: the work file is written to a temporary file and renamed over the old one.
    const qint64 inode = QFileInfo(T.WorkPath()).metadataChangeTime().toMSecsSinceEpoch();
    T.Play(QStringLiteral("60"), 1);
    ASSERT_GE(QFileInfo(T.WorkPath()).metadataChangeTime().toMSecsSinceEpoch(), inode);
    // The server notices the new file in its own time, so the state is polled; asking once right
    // after Play could still get the old one.
    EXPECT_TRUE(WaitFor([&] { return state() == QStringLiteral("inProgress"); }));
    EXPECT_GT(Json(Server.Port(), "/api/version").value(QStringLiteral("version")).toInt(), before);
    const QJsonArray cells =
        Json(Server.Port(), "/api/categories/0").value(QStringLiteral("cells")).toArray();
    // One bout has been decided, so exactly one cell may be marked as a bout.
    int bouts = 0;
    for (const QJsonValue& c : cells)
        if (c.toObject().value(QStringLiteral("bout")).toBool()) ++bouts;
    EXPECT_EQ(bouts, 1);

    // The rest of the bouts, and a sportsman added to the tournament file: both files are followed.
    T.Play(QStringLiteral("60"), -1);
    EXPECT_TRUE(WaitFor([&] { return state() == QStringLiteral("finished"); }));
    T.Add(QStringLiteral("90"), 1, false);
    T.WriteTournament();
    EXPECT_TRUE(WaitFor([&] {
        return Json(Server.Port(), "/api/categories").value(QStringLiteral("categories")).toArray().size() ==
               2;
    }));
}

TEST_F(LiveServerTest, ABusyPortIsRefusedAndWithoutAPortTheNextFreeIsTaken) {
    T.Add(QStringLiteral("60"), 2);
    Start();
    TLiveServerSetup setup = Server.Setup();
    // A port asked for by number must be taken or refused: the server may not quietly move to
    // another one, and the failed start must leave a message and no running server.
    setup.Port = Server.Port();
    TLiveServer second;
    QString error;
    EXPECT_FALSE(second.Start(setup, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(second.IsRunning());
    // Port 0 lets the server search its range, from DefaultPort up to but not including
    // DefaultPort + PortsTried. The same object is used again, so a failed Start has to leave it
    // fit for another.
    setup.Port = 0;
    ASSERT_TRUE(second.Start(setup, error)) << error.toStdString();
    // Another program may hold or free ports of the range meanwhile: any free one of it but the first's.
    EXPECT_NE(second.Port(), Server.Port());
    EXPECT_GE(second.Port(), TLiveServer::DefaultPort);
    EXPECT_LT(second.Port(), TLiveServer::DefaultPort + TLiveServer::PortsTried);
    EXPECT_EQ(Request(second.Port(), "GET", "/").Status, 200);
    second.Stop();
    // Status 0 means that no answer came, so the server is really gone.
    EXPECT_EQ(Request(second.Port(), "GET", "/").Status, 0);
}

TEST_F(LiveServerTest, ASlowClientDoesNotHoldTheOthers) {
    T.Add(QStringLiteral("60"), 64);
    T.Play(QStringLiteral("60"), -1);
    Start();
    // A client that sends half a request and waits.
    QTcpSocket slow;
    slow.connectToHost(QStringLiteral("127.0.0.1"), quint16(Server.Port()));
    ASSERT_TRUE(slow.waitForConnected(5000));
    // The blank line that ends the headers is left out, so the server has to keep waiting for the
    // rest of this request.
    slow.write("GET /category/0 HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // write() only fills a buffer, and no event loop runs here to send it, so without the flush
    // the server might see a silent connection in place of half a request.
    slow.flush();
    // The slow socket stays open to the end of the test, so both answers have to come while its
    // request is still pending.
    EXPECT_EQ(Request(Server.Port(), "GET", "/api/categories/0").Status, 200);
    EXPECT_EQ(Request(Server.Port(), "GET", "/category/0").Status, 200);
}

TEST_F(LiveServerTest, APageRenderedInARealBrowserShowsTheBracket) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed";
    T.Add(QStringLiteral("60 кг"), 8);
    T.Play(QStringLiteral("60 кг"), 3);
    Start();
    QProcess browser;
    // A profile of its own keeps the run apart from the user's browser and from one already
    // running.
    QTemporaryDir profile;
    // --dump-dom prints the document as it stands after the scripts have run, not the HTML as
    // sent. The virtual time budget gives the scripts 5000 ms of their own clock before that.
    browser.start(chromium,
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                   QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profile.path(),
                   QStringLiteral("--virtual-time-budget=5000"), QStringLiteral("--dump-dom"),
                   Server.Url() + QStringLiteral("category/0")});
    ASSERT_TRUE(browser.waitForFinished(120000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(dom.contains(LiveTournament::Generated(i).Surname)) << i;
    EXPECT_TRUE(dom.contains(QStringLiteral("Утешительные встречи")));
    // The page's script ran and reached the server.
    EXPECT_TRUE(dom.contains(QStringLiteral("data-live=\"on\""))) << dom.left(400).toStdString();
}

// `valdor serve` as the real program.
namespace {

// Runs the program in the order Start, ReadAddress, Finish. A run expected to fail skips
// ReadAddress, as it prints no address.
struct Serve {
    QProcess Program;
    QString Address;
    void Start(const QStringList& arguments, const QString& folder) {
        // Relative names such as "cup.trn" are resolved against this folder.
        Program.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VALDOR_HOME"), folder);
        Program.setProcessEnvironment(env);
        Program.start(QStringLiteral(VALDOR_BINARY), QStringList{QStringLiteral("serve")} + arguments);
    }
    // The first line on stdout, once it is there.
    bool ReadAddress() {
        // The deadline covers the whole wait, while each pass waits 200 ms at most. The loop also
        // ends when the program does, so a failed start is reported without waiting out the 20
        // seconds.
        QDeadlineTimer deadline(20000);
        while (!Program.canReadLine() && !deadline.hasExpired() && Program.state() != QProcess::NotRunning)
            Program.waitForReadyRead(200);
        // Asked again because the line may have been printed just before the program ended.
        if (!Program.canReadLine()) return false;
        Address = QString::fromUtf8(Program.readLine()).trimmed();
        return true;
    }
    // Returns the exit code, -1 if the program had to be killed after 20 seconds, or -2 if it did
    // not exit normally. Neither can be mistaken for the codes 0, 1 and 2 the tests expect.
    int Finish() {
        if (!Program.waitForFinished(20000)) {
            Program.kill();
            Program.waitForFinished();
            return -1;
        }
        return Program.exitStatus() == QProcess::NormalExit ? Program.exitCode() : -2;
    }
};

} // namespace

TEST(ServeCommand, PrintsItsAddressServesAndEndsWithZeroOnSigtermOrSigint) {
    LiveTournament t;
    t.Add(QStringLiteral("60"), 4);
    t.Play(QStringLiteral("60"), 1);
    t.WriteTournament();
    // Each signal gets a fresh process on the same files. A program that did not handle the signal
    // would be ended by it, and Finish would return -2, not 0.
    for (int sig : {SIGTERM, SIGINT}) {
        Serve serve;
        serve.Start({QStringLiteral("cup.trn")}, t.Dir.Dir.path());
        ASSERT_TRUE(serve.ReadAddress()) << serve.Program.readAllStandardError().toStdString();
        const QRegularExpression form(QStringLiteral("^http://127\\.0\\.0\\.1:(\\d+)/$"));
        const QRegularExpressionMatch m = form.match(serve.Address);
        ASSERT_TRUE(m.hasMatch()) << serve.Address.toStdString();
        const int port = m.captured(1).toInt();
        EXPECT_GE(port, TLiveServer::DefaultPort);
        // The request follows the printed line at once, so the program must already be listening
        // when it prints its address.
        EXPECT_EQ(Request(port, "GET", "/api/categories/0").Status, 200);
        ::kill(pid_t(serve.Program.processId()), sig);
        EXPECT_EQ(serve.Finish(), 0) << sig;
        EXPECT_TRUE(serve.Program.readAllStandardError().isEmpty());
    }
}

TEST(ServeCommand, BusyPortMissingFileAndBadArguments) {
    LiveTournament t;
    t.Add(QStringLiteral("60"), 2);
    t.WriteTournament();
    // Stays open to the end of the test, so its port is busy for the first case.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const QString busy = QString::number(taken.serverPort());
    struct Case {
        QStringList Arguments;
        int Status;
    };
    // Status 1 is for well-formed arguments that cannot be carried out: a busy port, a missing
    // file. Status 2 is for the arguments themselves: no file, an option without its value, a port
    // that is no number or above 65535, a bind value that is no address, an unknown option, a
    // second file.
    const Case cases[] = {
        {{QStringLiteral("cup.trn"), QStringLiteral("--port"), busy}, 1},
        {{QStringLiteral("none.trn")}, 1},
        {{}, 2},
        {{QStringLiteral("cup.trn"), QStringLiteral("--port")}, 2},
        {{QStringLiteral("cup.trn"), QStringLiteral("--port"), QStringLiteral("http")}, 2},
        {{QStringLiteral("cup.trn"), QStringLiteral("--port"), QStringLiteral("70000")}, 2},
        {{QStringLiteral("cup.trn"), QStringLiteral("--bind"), QStringLiteral("hall")}, 2},
        {{QStringLiteral("cup.trn"), QStringLiteral("--verbose")}, 2},
        {{QStringLiteral("cup.trn"), QStringLiteral("other.trn")}, 2},
    };
    for (const Case& c : cases) {
        Serve serve;
        serve.Start(c.Arguments, t.Dir.Dir.path());
        EXPECT_EQ(serve.Finish(), c.Status) << c.Arguments.join(u' ').toStdString();
        // Standard output is reserved for the address, so a run that never serves leaves it empty
        // and explains itself on standard error.
        EXPECT_TRUE(serve.Program.readAllStandardOutput().isEmpty()) << c.Arguments.join(u' ').toStdString();
        const QString err = QString::fromUtf8(serve.Program.readAllStandardError());
        EXPECT_FALSE(err.isEmpty()) << c.Arguments.join(u' ').toStdString();
        // Russian to the end, Qt's own reason included ("Адрес уже используется").
        if (c.Arguments.contains(busy)) {
            EXPECT_FALSE(err.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
                << err.toStdString();
        }
    }
}

TEST(ServeCommand, ListensOnTheAddressAndPortGiven) {
    LiveTournament t;
    t.Add(QStringLiteral("60"), 2);
    t.WriteTournament();
    // A loopback address of this test's own: the port the system gave it here stays free once closed, as no
    // other program connects from or listens on that address.
    const quint32 pid = quint32(QCoreApplication::applicationPid());
    const QString address = QStringLiteral("127.%1.%2.1").arg(100 + pid % 100).arg((pid / 100) % 250 + 1);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(address), 0));
    const int port = probe.serverPort();
    // The probe only finds a free port and has to let go of it before the program can listen
    // there.
    probe.close();
    Serve serve;
    serve.Start({QStringLiteral("cup.trn"), QStringLiteral("--bind"), address, QStringLiteral("--port"),
                 QString::number(port)},
                t.Dir.Dir.path());
    ASSERT_TRUE(serve.ReadAddress());
    EXPECT_EQ(serve.Address, QStringLiteral("http://%1:%2/").arg(address).arg(port));
    QTcpSocket socket;
    socket.connectToHost(address, quint16(port));
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The Host header differs from the address listened on, and the page must be served all the
    // same.
    socket.write("GET / HTTP/1.1\r\nHost: hall\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    EXPECT_TRUE(socket.readLine().contains(" 200 "));
    serve.Program.terminate(); // SIGTERM
    EXPECT_EQ(serve.Finish(), 0);
}
