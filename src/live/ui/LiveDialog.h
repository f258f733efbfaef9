#pragma once
// "Трансляция результатов": the desk's switch of the live results server for the open tournament, and the
// small dialog that shows its address and the QR code of it, with the choice of this computer only or the
// hall's network.
#include "live/LiveServer.h"

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;
struct TDeskIo;

// The open tournament as the server needs it; an empty file: none is open.
struct TLiveTournament {
    QString TournamentFile;
    QString WorkFile;
    QString Title;
};

// The addresses of this computer on the hall's network (IPv4, not the loopback, interfaces that are up).
QStringList HallAddresses();

class TLiveDialog : public QDialog {
public:
    TLiveDialog(TLiveServer& server, const QStringList& hallAddresses, QWidget* parent = nullptr);

    // Shows the server's address and its QR code, and the network it listens on.
    void ShowState();

    // Asked when the person picks another network: start the server there; the address to listen on.
    std::function<void(const QString& address)> AddressChosen;
    // Asked by "Остановить трансляцию".
    std::function<void()> StopRequested;

    QRadioButton* LocalButton;
    QRadioButton* HallButton;
    QComboBox* HallBox;
    QLabel* UrlLabel;
    QLabel* QrLabel;
    QLabel* NoteLabel;
    QPushButton* StopButton;
    QPushButton* CloseButton;

private:
    void Choose();
    TLiveServer& Server;
    bool Showing = false;
};

// The checkable menu item and the server behind it. Checking it starts the server for the open tournament
// and shows the dialog; unchecking it stops the server. The server follows the tournament the desk opens and
// stops when none is open.
class TLiveBroadcast : public QObject {
public:
    TLiveBroadcast(QWidget* window, TDeskIo& io, std::function<TLiveTournament()> tournament);
    ~TLiveBroadcast() override;

    QAction* Action;
    TLiveServer Server;
    // The address chosen last: this computer, until the hall's network is asked for.
    QString Address = QStringLiteral("127.0.0.1");
    // Made for each showing; tests may answer it.
    std::function<void(TLiveDialog&)> ShowDialog;

    void Switch(bool on);
    // The desk opened or closed a tournament.
    void TournamentChanged();

private:
    bool StartFor(const TLiveTournament& t, const QString& address);
    void OpenDialog();
    QWidget* Window;
    TDeskIo& Io;
    std::function<TLiveTournament()> Tournament;
};

// Adds "Трансляция результатов" to the menu of the window; the broadcast lives as long as the window.
TLiveBroadcast* AddLiveResultsItem(QMenu* menu, QWidget* window, TDeskIo& io,
                                   std::function<TLiveTournament()> tournament);
