// "Трансляция результатов": the menu item starts and stops the server of the open tournament, the dialog
// shows its address and QR code, and the server follows the tournament the desk opens.
#include "live/ui/LiveDialog.h"
#include "app/Desk.h"
#include "app/ui/Main.h"
#include "sportsmen/SSGrids.h"
#include "support/ScriptedTournamentList.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The answer to a GET, read to the end of its body.
QByteArray Get(const QString& url, const QByteArray& path = "/api/categories") {
    // The blocking waits run no event loop in this thread, so the answer has to come from a server
    // that does not depend on one here. A connection that is not made within three seconds gives
    // an empty array, and a check for expected text then fails instead of hanging.
    const QUrl u(url);
    QTcpSocket s;
    s.connectToHost(u.host(), quint16(u.port()));
    if (!s.waitForConnected(3000)) return QByteArray();
    s.write("GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QByteArray all;
    while (s.waitForReadyRead(3000)) {
        all += s.readAll();
        const qsizetype end = all.indexOf("\r\n\r\n");
        const qsizetype at = all.indexOf("Content-Length: ");
        // The answer is complete once the blank line, its four bytes and the announced length have
        // arrived. With the blank line at index 80 and "Content-Length: 20" that is 80 + 4 + 20 =
        // 104 bytes. The number starts 16 characters after the header's first letter and is cut at
        // the carriage return. Without that header the loop runs until a wait fails, which happens
        // when the peer closes or after three seconds of silence.
        if (end > 0 && at > 0 &&
            all.size() >= end + 4 + all.mid(at + 16, 12).split('\r').first().toLongLong())
            break;
    }
    return all;
}

// Members are destroyed in reverse order, so Broadcast goes before the Window it was given, the
// Open its lambda reads and the temporary folder its files lie in. Keep Broadcast last.
struct LiveDialogTest : ::testing::Test {
    TempAppDir Dir;
    ScopedScriptedPrompts Said{Dir.Io};
    TLiveTournament Open;
    QWidget Window;
    // The lambda copies Open anew at each call. A test therefore opens another tournament by
    // assigning Open, and must then call TournamentChanged() for a running broadcast to notice.
    TLiveBroadcast Broadcast{&Window, Dir.Io, [this] { return Open; }};

    // Writes a tournament of one sportsman in weight 60; only the surname differs between files,
    // so it tells which file is being served. The ASSERT leaves this helper only, and the test
    // that called it runs on.
    void Write(const QString& name, const QString& surname) {
        TKelGrid grid;
        grid.AppendRow({QStringLiteral("1"), surname, QStringLiteral("Иван"), QStringLiteral("Динамо"),
                        QStringLiteral("МВД"), QStringLiteral("60"), QStringLiteral("2001"),
                        QStringLiteral("1"), QStringLiteral("Тренер"), QStringLiteral("б/м")});
        ASSERT_TRUE(grid.SaveToTextFile(Dir.Path(name)));
    }
};

} // namespace

TEST_F(LiveDialogTest, TheItemStartsTheServerAndTheDialogShowsItsAddressAndCode) {
    Write(QStringLiteral("cup.trn"), QStringLiteral("Орлов"));
    Open = {Dir.Path(QStringLiteral("cup.trn")), Dir.Path(QStringLiteral("cup.wrk")),
            QStringLiteral("Кубок")};
    EXPECT_TRUE(Broadcast.Action->isCheckable());
    EXPECT_EQ(Broadcast.Action->text(), QStringLiteral("Трансляция результатов"));
    int shown = 0;
    // Stands in for the modal run, which would wait for a user. It is called inside trigger(),
    // with the server already started, so the address and the code can be compared there.
    Broadcast.ShowDialog = [&](TLiveDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Трансляция результатов"));
        EXPECT_TRUE(d.LocalButton->isChecked());
        EXPECT_EQ(d.UrlLabel->text(), Broadcast.Server.Url());
        EXPECT_FALSE(d.QrLabel->pixmap().isNull());
        EXPECT_TRUE(d.StopButton->isEnabled());
    };
    Broadcast.Action->trigger();
    // Without this count the checks in the callback could be skipped unnoticed.
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(Broadcast.Server.IsRunning());
    EXPECT_TRUE(Broadcast.Action->isChecked());
    EXPECT_TRUE(Broadcast.Server.Url().startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_TRUE(Get(Broadcast.Server.Url()).contains("\"count\":1"));

    // Unchecking stops it.
    Broadcast.Action->trigger();
    EXPECT_FALSE(Broadcast.Server.IsRunning());
    EXPECT_FALSE(Broadcast.Action->isChecked());

    // "Остановить трансляцию" in the dialog stops it too.
    Broadcast.ShowDialog = [](TLiveDialog& d) { d.StopButton->click(); };
    // The stop comes from within trigger(), before the click has been fully handled. The click had
    // checked the item, so the stop has to uncheck it again.
    Broadcast.Action->trigger();
    EXPECT_FALSE(Broadcast.Server.IsRunning());
    EXPECT_FALSE(Broadcast.Action->isChecked());
}

// Open stays default-constructed, which means no tournament. Triggering a checkable action checks
// it before its handlers run, so the last expectation shows that the check mark is taken back.
TEST_F(LiveDialogTest, WithoutATournamentNothingStarts) {
    Broadcast.ShowDialog = [](TLiveDialog&) { ADD_FAILURE() << "no dialog without a tournament"; };
    Broadcast.Action->trigger();
    EXPECT_FALSE(Broadcast.Server.IsRunning());
    EXPECT_FALSE(Broadcast.Action->isChecked());
}

TEST_F(LiveDialogTest, TheServerFollowsTheTournamentTheDeskOpens) {
    Write(QStringLiteral("a.trn"), QStringLiteral("Орлов"));
    Write(QStringLiteral("b.trn"), QStringLiteral("Соколов"));
    Open = {Dir.Path(QStringLiteral("a.trn")), Dir.Path(QStringLiteral("a.wrk")), QStringLiteral("А")};
    // Closing the dialog without pressing anything leaves the server running.
    Broadcast.ShowDialog = [](TLiveDialog&) {};
    Broadcast.Action->trigger();
    ASSERT_TRUE(Broadcast.Server.IsRunning());
    const QString url = Broadcast.Server.Url();
    EXPECT_TRUE(Get(url, "/category/0").contains(QStringLiteral("Орлов").toUtf8()));

    // The assignment alone changes nothing for the server; the call after it makes the broadcast
    // take up the new files. The unchanged address shows that the port is kept too.
    Open = {Dir.Path(QStringLiteral("b.trn")), Dir.Path(QStringLiteral("b.wrk")), QStringLiteral("Б")};
    Broadcast.TournamentChanged();
    ASSERT_TRUE(Broadcast.Server.IsRunning());
    EXPECT_EQ(Broadcast.Server.Url(), url); // the hall's screens keep their address
    EXPECT_TRUE(Get(url, "/category/0").contains(QStringLiteral("Соколов").toUtf8()));

    // A tournament that cannot be read: its problem is served, not the results of the one before.
    Open = {Dir.Path(QStringLiteral("none.trn")), Dir.Path(QStringLiteral("none.wrk")), QStringLiteral("В")};
    Broadcast.TournamentChanged();
    EXPECT_EQ(Broadcast.Server.Url(), url);
    EXPECT_FALSE(Get(url, "/category/0").contains(QStringLiteral("Соколов").toUtf8()));

    // An empty TLiveTournament ends the broadcast, unlike the unreadable file above, which keeps
    // the server up at the same address.
    Open = {};
    Broadcast.TournamentChanged();
    EXPECT_FALSE(Broadcast.Server.IsRunning());
    EXPECT_FALSE(Broadcast.Action->isChecked());
}

TEST_F(LiveDialogTest, ChoosingTheHallsNetworkMovesTheServerThere) {
    Write(QStringLiteral("cup.trn"), QStringLiteral("Орлов"));
    Open = {Dir.Path(QStringLiteral("cup.trn")), Dir.Path(QStringLiteral("cup.wrk")), QString()};
    // The hall's network as a test machine has it: the loopback stands in for it.
    Broadcast.ShowDialog = [&](TLiveDialog& d) {
        // The box is filled by hand because the addresses found on a machine depend on its
        // network, and the button is enabled because it may be disabled where none was found.
        d.HallBox->clear();
        d.HallBox->addItem(QStringLiteral("127.0.0.2"));
        d.HallButton->setEnabled(true);
        // Checking the button moves the server at once: the new address is expected on the next
        // line, with no event loop run in between. The label has to follow in the same step.
        d.HallButton->setChecked(true);
        EXPECT_EQ(Broadcast.Server.Setup().Address, QStringLiteral("127.0.0.2"));
        EXPECT_EQ(d.UrlLabel->text(), Broadcast.Server.Url());
        d.LocalButton->setChecked(true);
        EXPECT_EQ(Broadcast.Server.Setup().Address, QStringLiteral("127.0.0.1"));
    };
    Broadcast.Action->trigger();
    EXPECT_TRUE(Broadcast.Server.IsRunning());
    // The choice made last in the dialog stays with the broadcast after the dialog has closed.
    EXPECT_EQ(Broadcast.Address, QStringLiteral("127.0.0.1"));
}

// Runs the same feature through the real desk and main form, so it also covers how the form
// reports the opened and closed tournament to the broadcast.
TEST(LiveDeskItem, ServesTheDesksOpenTournamentAndFollowsIt) {
    TempAppDir dir;
    ScopedScriptedPrompts said{dir.Io};
    TDesk desk{dir.Io};
    TMainForm form{desk};
    ScriptedTournamentList list;
    form.Tournaments = &list;
    dir.Write("a.trn", Cp("1;Орлов;Иван;Север;Старт;60 кг;1980;1;Сидоров;б/м;\r\n"));
    dir.Write("b.trn", Cp("1;Соколов;Пётр;Юг;Динамо;70 кг;1981;2;Сидоров;б/м;\r\n"
                          "1;Ястребов;Олег;Юг;Динамо;80 кг;1981;2;Сидоров;б/м;\r\n"));
    // The title given here is the one expected in the served answer. It and the work file are set
    // before the tournament is opened, so that the broadcast finds all three in agreement.
    list.Info = {QStringLiteral("Кубок города"), QString(), QString(), QStringLiteral("a.trn")};
    desk.WorkFile.SetFileName(dir.Path("a.wrk"));
    ASSERT_TRUE(form.View->OpenTournamentFile("a.trn"));
    form.SetTournamentOpen(true);

    QAction* item = nullptr;
    // The item is found by its object name, since the form's menu holds other actions too.
    for (QAction* a : form.TournamentItem->actions())
        if (a->objectName() == QLatin1String("LiveItem")) item = a;
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isCheckable());
    // The cast is unchecked and relies on the action being created as a child of its
    // TLiveBroadcast. Giving the action another parent would break this test.
    auto* broadcast = static_cast<TLiveBroadcast*>(item->parent());
    broadcast->ShowDialog = [](TLiveDialog&) {};
    item->trigger();
    ASSERT_TRUE(broadcast->Server.IsRunning());
    // The tournament was opened by its bare name, yet the server is given the full path.
    EXPECT_EQ(broadcast->Server.Setup().TournamentFile, dir.Path("a.trn"));
    EXPECT_EQ(broadcast->Server.Setup().WorkFile, dir.Path("a.wrk"));
    const QByteArray first = Get(broadcast->Server.Url());
    EXPECT_TRUE(first.contains(QStringLiteral("Кубок города").toUtf8()));
    EXPECT_TRUE(first.contains(QStringLiteral("60 кг").toUtf8()));

    // Another tournament opened at the desk.
    list.Info = {QStringLiteral("Первенство"), QString(), QString(), QStringLiteral("b.trn")};
    desk.WorkFile.SetFileName(dir.Path("b.wrk"));
    ASSERT_TRUE(form.View->OpenTournamentFile("b.trn"));
    // Gives queued events their turn, so that news of the change that is posted rather than called
    // directly has reached the broadcast before the server is examined.
    QCoreApplication::processEvents();
    ASSERT_TRUE(broadcast->Server.IsRunning());
    EXPECT_EQ(broadcast->Server.Setup().TournamentFile, dir.Path("b.trn"));
    const QByteArray second = Get(broadcast->Server.Url());
    EXPECT_TRUE(second.contains(QStringLiteral("Первенство").toUtf8()));
    EXPECT_TRUE(second.contains(QStringLiteral("80 кг").toUtf8()));

    // No tournament: no broadcast.
    form.View->CloseTable();
    QCoreApplication::processEvents();
    EXPECT_FALSE(broadcast->Server.IsRunning());
    EXPECT_FALSE(item->isChecked());
}
