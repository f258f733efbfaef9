/*
 * Puts the live results server behind a checkable menu item and a dialog that shows its address
 * and chooses where it listens. TLiveBroadcast starts and stops the server with the files its
 * tournament callback names. The dialog only reads the server's state and reports what the user
 * wants through AddressChosen and StopRequested. A choice thus runs from Choose through
 * AddressChosen to StartFor, and ShowState then redraws the dialog from what the server really
 * does. A change of tournament goes through Follow instead of a restart.
 */
#include "live/ui/LiveDialog.h"

#include "base/Common.h"
#include "base/DeskIo.h"
#include "live/QrCode.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QStringList HallAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // An interface can be up without running, for example with its cable unplugged; phones
        // could not reach an address on it.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) addresses << a.toString();
        }
    }
    // Two interfaces may carry the same address; the list feeds the combo box, where ShowState
    // looks an address up by its text.
    addresses.removeDuplicates();
    return addresses;
}

TLiveDialog::TLiveDialog(TLiveServer& server, const QStringList& hallAddresses, QWidget* parent)
    : QDialog(parent), Server(server) {
    setWindowTitle(QStringLiteral("Трансляция результатов"));
    setObjectName(QStringLiteral("LiveDialog"));
    auto* layout = new QVBoxLayout(this);
    LocalButton = new QRadioButton(QStringLiteral("Только этот компьютер"), this);
    HallButton = new QRadioButton(QStringLiteral("Сеть зала:"), this);
    HallBox = new QComboBox(this);
    HallBox->addItems(hallAddresses);
    auto* group = new QButtonGroup(this);
    group->addButton(LocalButton);
    group->addButton(HallButton);
    auto* hallRow = new QHBoxLayout;
    hallRow->addWidget(HallButton);
    hallRow->addWidget(HallBox, 1);
    layout->addWidget(LocalButton);
    layout->addLayout(hallRow);
    if (hallAddresses.isEmpty()) {
        HallButton->setEnabled(false);
        HallBox->setEnabled(false);
        HallButton->setText(QStringLiteral("Сеть зала: не найдена"));
    }
    UrlLabel = new QLabel(this);
    UrlLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = UrlLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    UrlLabel->setFont(big);
    UrlLabel->setAlignment(Qt::AlignCenter);
    QrLabel = new QLabel(this);
    QrLabel->setAlignment(Qt::AlignCenter);
    NoteLabel = new QLabel(this);
    NoteLabel->setWordWrap(true);
    layout->addWidget(UrlLabel);
    layout->addWidget(QrLabel);
    layout->addWidget(NoteLabel);
    auto* buttons = new QHBoxLayout;
    StopButton = new QPushButton(QStringLiteral("Остановить трансляцию"), this);
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setDefault(true);
    buttons->addWidget(StopButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StopButton, &QPushButton::clicked, this, [this] {
        if (StopRequested) StopRequested();
        accept();
    });
    connect(LocalButton, &QRadioButton::toggled, this, [this] { Choose(); });
    connect(HallButton, &QRadioButton::toggled, this, [this] { Choose(); });
    // Connected only after the box is filled, since adding the first item already changes the
    // current index.
    connect(HallBox, &QComboBox::currentIndexChanged, this, [this] { Choose(); });
    ShowState();
}

// One click toggles both radio buttons, so this runs twice; after a successful switch the second
// run finds the server already on the address and returns. A stopped server passes that check, so
// a choice can also start it.
void TLiveDialog::Choose() {
    if (Showing) return;
    const QString address = HallButton->isChecked() && HallBox->currentIndex() >= 0
                                ? HallBox->currentText()
                                : QStringLiteral("127.0.0.1");
    if (Server.IsRunning() && Server.Setup().Address == address) return;
    if (AddressChosen) AddressChosen(address);
    // Also needed after a failure: it moves the buttons back from the user's choice to the
    // server's actual state.
    ShowState();
}

void TLiveDialog::ShowState() {
    // The setters below emit their change signals synchronously and so call Choose; the flag keeps
    // a mere redraw from restarting the server. It must stay set until the last of them.
    Showing = true;
    const bool running = Server.IsRunning();
    const QString address = Server.Setup().Address;
    const int hall = HallBox->findText(address);
    // The setup keeps its address after a stop, so a match in the list counts only while the
    // server runs.
    if (running && hall >= 0) {
        HallButton->setChecked(true);
        HallBox->setCurrentIndex(hall);
    } else {
        LocalButton->setChecked(true);
    }
    StopButton->setEnabled(running);
    if (running) {
        const QString url = Server.Url();
        UrlLabel->setText(url);
        // Six pixels a module, quiet zone included: a code 25 modules wide becomes (25 + 2 * 4) *
        // 6 = 198 pixels square.
        QrLabel->setPixmap(QPixmap::fromImage(QrCodeImage(url, 6)));
        NoteLabel->setText(hall >= 0
                               ? QStringLiteral("Результаты видны в сети зала: откройте адрес на телефоне "
                                                "или наведите камеру на код.")
                               : QStringLiteral("Результаты видны только на этом компьютере. Чтобы их "
                                                "увидели в зале, выберите сеть зала."));
    } else {
        UrlLabel->setText(QStringLiteral("Трансляция остановлена"));
        QrLabel->clear();
        NoteLabel->clear();
    }
    Showing = false;
}

TLiveBroadcast::TLiveBroadcast(QWidget* window, TDeskIo& io, std::function<TLiveTournament()> tournament)
    : QObject(window), Window(window), Io(io), Tournament(std::move(tournament)) {
    Action = new QAction(QStringLiteral("Трансляция результатов"), this);
    Action->setObjectName(QStringLiteral("LiveItem"));
    Action->setCheckable(true);
    Action->setStatusTip(QStringLiteral("Результаты турнира на экранах зала и телефонах"));
    // The default blocks until the dialog is closed, which lets OpenDialog keep the dialog on its
    // stack.
    ShowDialog = [](TLiveDialog& dialog) { dialog.exec(); };
    // Connected to triggered, not toggled: setChecked from code does not emit it, so Switch can
    // correct the check mark without calling itself.
    connect(Action, &QAction::triggered, this, [this](bool on) { Switch(on); });
}

TLiveBroadcast::~TLiveBroadcast() {
    Server.Stop();
}

// The port stays 0, so each start searches from 8080 up to 8179 and the URL's port may differ from
// the last one. Start stops the running server before it tries the new address.
bool TLiveBroadcast::StartFor(const TLiveTournament& t, const QString& address) {
    TLiveServerSetup setup;
    setup.TournamentFile = t.TournamentFile;
    setup.WorkFile = t.WorkFile;
    setup.Title = t.Title;
    setup.Address = address;
    QString error;
    if (Server.Start(setup, error)) {
        // Remembered only on success, so the next switch-on uses the last address that worked.
        Address = address;
        return true;
    }
    ShowPlainMessage(Io.Prompts(),
                     QStringLiteral("Трансляцию результатов запустить не удалось.\r\n") + error);
    return false;
}

void TLiveBroadcast::Switch(bool on) {
    if (!on) {
        Server.Stop();
        Action->setChecked(false);
        return;
    }
    const TLiveTournament t = Tournament ? Tournament() : TLiveTournament{};
    if (t.TournamentFile.isEmpty() || !StartFor(t, Address)) {
        // The click has already checked the item, so a start that did not happen must uncheck it.
        Action->setChecked(false);
        return;
    }
    Action->setChecked(true);
    OpenDialog();
}

void TLiveBroadcast::OpenDialog() {
    TLiveDialog dialog(Server, HallAddresses(), Window);
    dialog.AddressChosen = [this](const QString& address) {
        const TLiveTournament t = Tournament ? Tournament() : TLiveTournament{};
        if (t.TournamentFile.isEmpty() || !StartFor(t, address)) {
            // The server keeps running where it was, or stops when it could not.
            if (!Server.IsRunning()) Action->setChecked(false);
        }
    };
    dialog.StopRequested = [this] { Switch(false); };
    dialog.ShowState();
    if (ShowDialog) ShowDialog(dialog);
}

// Follow blocks until the new files are read and drops the last good results, so it is called only
// when a file or the title differs.
void TLiveBroadcast::TournamentChanged() {
    if (!Server.IsRunning()) return;
    const TLiveTournament t = Tournament ? Tournament() : TLiveTournament{};
    if (t.TournamentFile.isEmpty()) {
        Switch(false);
        return;
    }
    if (t.TournamentFile == Server.Setup().TournamentFile && t.WorkFile == Server.Setup().WorkFile &&
        t.Title == Server.Setup().Title)
        return;
    // The same socket: the hall's screens keep their address.
    Server.Follow(t.TournamentFile, t.WorkFile, t.Title);
}

TLiveBroadcast* AddLiveResultsItem(QMenu* menu, QWidget* window, TDeskIo& io,
                                   std::function<TLiveTournament()> tournament) {
    // The window is the parent and deletes the object; the caller must not. The menu does not own
    // the action, which goes with the broadcast.
    auto* broadcast = new TLiveBroadcast(window, io, std::move(tournament));
    menu->addAction(broadcast->Action);
    return broadcast;
}
