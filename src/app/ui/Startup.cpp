#include "app/ui/Startup.h"

#include "app/ui/Application.h"
#include "app/ui/BracketWiring.h"
#include "app/ui/IconTheme.h"
#include "app/ui/Main.h"
#include "app/ui/QtPrompts.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/Splash.h"
#include "base/Common.h"
#include "bracket/ui/ChessWnd.h"
#include "draw/TaskOpt.h"
#include "draw/ui/AmbiguityDialog.h"
#include "draw/ui/DrawTaskDlg.h"
#include "draw/ui/HandDrawForm.h"
#include "draw/ui/PairDialog.h"
#include "reports/PrintOpt.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/ReportWiring.h"
#include "reports/ui/RprtKindDlg.h"
#include "sportsmen/SSGrids.h"
#include "sportsmen/ui/Inform.h"
#include "sportsmen/ui/Options.h"
#include "tournaments/ui/TrnList.h"

#include <QDateTime>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <cstdio>

namespace {
bool HaveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Opens (true) the preview of the current report kind over the view, or marks it closed (false).
void ShowPreview(TMainForm& main, const TReportWindows& reports, bool show) {
    if (show == main.PreviewShown || !main.TournamentOpen) return;
    main.PreviewShown = show;
    main.UpdateCommands();
    if (!show) return;
    const QStringList row = main.Tournaments ? main.Tournaments->CurrentRowValues() : QStringList();
    OpenPreview(reports, main.Desk.Reports, main.View, row, main.View->CurrentWeightCategory);
}
} // namespace

void ConnectReportWindows(TMainForm* main, const TReportWindows& reports) {
    reports.Kind->SetWeightCategoryChosen(main->WeightCategoryChosen);
    QObject::connect(main, &TMainForm::WeightCategoryChosenChanged, reports.Kind,
                     &TReportKind::SetWeightCategoryChosen);
    QObject::connect(main, &TMainForm::PreviewRequested, reports.Preview, [main, reports] {
        // The preview is marked closed however it ends.
        try {
            ShowPreview(*main, reports, true);
        } catch (...) {
            ShowPreview(*main, reports, false);
            throw;
        }
        ShowPreview(*main, reports, false);
    });
    QObject::connect(main, &TMainForm::DirectPrintRequested, reports.Preview,
                     [reports] { reports.Preview->PrintSBClick(); });
    QObject::connect(main, &TMainForm::DirectPrintAllRequested, reports.Preview,
                     [reports] { reports.Preview->PrintAllSBClick(); });
}

void CreateLongLivedDialogs(TMainForm* main) {
    // The dialogs that live for the whole run, in this order: the tournament list, the header line editor,
    // the preview, the report kind, the page setup, the ambiguity question, the draw task dialog, the pair
    // dialog, the bracket window, the result dialog and the manual draw. Before them, the manager and the
    // dictionary of the main window's commands.
    QObject::connect(main, &TMainForm::ManagerRequested, main, [main] { OpenManager(*main->View); });
    QObject::connect(main, &TMainForm::DictionaryRequested, main,
                     [main] { ShowDictionary(*main->View, main->Desk.Io); });

    auto* list = new TTournListForm(main->Desk.Io, main);
    list->Registry.WorkFile = &main->WorkFile;
    list->Registry.View = main->View;
    QObject::connect(&list->Registry, &TTournamentRegistry::OpenTournamentDeleted, main, &TMainForm::FileNew);
    // The open sequence runs the list; the caption and the report headers take the tournament's entry and
    // the list's current row from it.
    main->Tournaments = list;
    // The header line editor, the preview, the report kind and the page setup.
    const TReportWindows reports = CreateReportWindows(main->Desk.Reports, main->Desk.Io, main);
    ConnectReportWindows(main, reports);

    // The ambiguity question of the draw, the draw task dialog and its pair dialog.
    TDesk& desk = main->Desk;
    auto* inf1 = new TInf1(main);
    auto* drawTask =
        new TDrawTaskDlg(main, main, main->View, &main->WorkFile, desk.DrawSettings, desk.Random, inf1);
    QObject::connect(inf1, &QObject::destroyed, drawTask,
                     [drawTask] { drawTask->Editor.Question = nullptr; });
    drawTask->SetLineInit(new TLineInit(desk.DrawSettings, drawTask));
    QObject::connect(main, &TMainForm::DrawTaskRequested, drawTask, &TDrawTaskDlg::ShowTask);
    QObject::connect(main, &TMainForm::WeightCategoryFirstChosen, main,
                     [&desk] { desk.DrawSettings.ResetLevelsToAuto(); });

    TChessWin* chess = CreateChessWin(main); // the bracket window
    CreateSetWinner(main, chess);            // the result dialog
    // Shown after a draw, the bracket window stands beside the draw task dialog whenever it is open.
    chess->SetTaskDialog(drawTask);
    // The preview prints the bracket kinds from the bracket window's sheet.
    reports.Preview->Preview.BracketSheet = &chess->Sheet;
    // What the draw task dialog does with the bracket window after a draw and when it closes over it.
    QObject::connect(drawTask, &TDrawTaskDlg::BracketHideRequested, chess, &TChessWin::HideWindow);
    QObject::connect(drawTask, &TDrawTaskDlg::BracketBuildRequested, chess, &TChessWin::BuildAfterDraw);
    QObject::connect(drawTask, &TDrawTaskDlg::BracketShowRequested, chess, &TChessWin::ShowModeless);
    QObject::connect(drawTask, &TDrawTaskDlg::BracketRebuildRequested, chess, &TChessWin::RebuildPanel);

    // The manual draw of the draw task dialog.
    auto* handDraw = new THandDrawForm(main->View->Sportsmen, drawTask);
    handDraw->Draw.Prompts = &main->Desk.Io.Prompts();
    drawTask->SetHandDrawForm(handDraw);
}

bool InstallQtTranslation(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

int RunValdor(int argc, char* argv[]) {
    if (!HaveDisplay()) {
        std::fprintf(stderr, "Valdor: нет дисплея (DISPLAY не задан). Окно программы можно открыть под "
                             "Xvfb: xvfb-run -a valdor; команды без окна: valdor --help\n");
        return 1;
    }
    TValdorApplication app(argc, argv);
    // Qt's own dialogs and buttons in Russian, and the header lines' "Arial Cyr" as Liberation Sans.
    QTranslator qtTexts;
    InstallQtTranslation(qtTexts);
    InstallReportFonts();
    UseIconTheme();
    QtPrompts prompts;
    app.Prompts = &prompts;

    // One desk per data folder, whatever the temp folder (and so the socket) of another start.
    const QString folder = DefaultDataFolder();
    TSingleInstance instance;
    instance.Prompts = &prompts;
    instance.DataFolder = folder;
    if (instance.AnotherIsRunning()) return 0;
    if (!MakeDataFolder(folder, prompts)) return 1;
    if (!instance.LockDataFolder()) return 0;
    instance.Listen();

    auto* splash = new TSpace;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    TDesk desk;
    desk.Io.Files.Prompts = &prompts;
    desk.Io.Folder = folder;
    desk.Random.Seed(unsigned(QDateTime::currentMSecsSinceEpoch()));
    TMainForm main(desk);
    Delay(desk.Io.StartupPause);
    QCoreApplication::setApplicationName(QStringLiteral("Valdor 97"));
    CreateLongLivedDialogs(&main);
    QObject::connect(&main, &TMainForm::EndRequested, &app, &QCoreApplication::quit);
    splash->hide();
    delete splash;

    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &main, [&main] {
        main.setWindowState((main.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        main.show();
        main.raise();
        main.activateWindow();
    });
    // A command asks before it writes a tournament file: the one open here is the desk's.
    instance.OpenFile = [&main] { return main.TournamentOpen ? main.View->Base->CurrentFile : QString(); };
    // Without a window manager nothing maximises the window: it is given the whole screen itself.
    if (QScreen* s = QGuiApplication::primaryScreen()) main.setGeometry(s->availableGeometry());
    main.showMaximized();
    main.activateWindow();
    const int rc = app.exec();
    app.Prompts = nullptr; // the Qt prompts go before the application
    return rc;
}
