#include "app/ui/Startup.h"

#include "app/ui/Application.h"
#include "app/ui/Main.h"
#include "app/ui/QtPrompts.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/Splash.h"
#include "base/Common.h"
#include "base/Random.h"
#include "bracket/ui/BracketWiring.h"
#include "bracket/ui/ChessWnd.h"
#include "draw/TaskOpt.h"
#include "draw/ui/AmbiguityDialog.h"
#include "draw/ui/DrawTaskDlg.h"
#include "draw/ui/HandDrawForm.h"
#include "draw/ui/PairDialog.h"
#include "reports/ui/ReportWiring.h"
#include "sportsmen/ui/Inform.h"
#include "sportsmen/ui/Options.h"
#include "tournaments/ui/TrnList.h"

#include <QDateTime>
#include <QIcon>
#include <QScreen>
#include <cstdio>

namespace {
bool HaveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

void CreateLongLivedDialogs(TMainForm* main) {
    // The dialogs that live for the whole run, in this order: the tournament list, the header line editor,
    // the preview, the report kind, the page setup, the ambiguity question, the draw task dialog, the pair
    // dialog, the bracket window, the result dialog and the manual draw. Before them, the manager and the
    // dictionary of the main window's commands.
    QObject::connect(main, &TMainForm::ManagerRequested, main, [main] { OpenManager(*main->View); });
    QObject::connect(main, &TMainForm::DictionaryRequested, main, [main] { ShowDictionary(*main->View); });

    auto* list = new TTournListForm(main);
    list->Registry.WorkFile = &main->WorkFile;
    list->Registry.View = main->View;
    list->Registry.FileNew = [main] { main->FileNew(); };
    // The open sequence runs the list; the caption and the report headers take the tournament's entry and
    // the list's current row from it.
    main->Tournaments = list;
    CreateAddStrForm(main);    // the header line editor
    CreatePreviewForm(main);   // the preview
    CreateReportKind(main);    // the report kind
    CreateReportOptions(main); // the page setup

    // The ambiguity question of the draw, the draw task dialog and its pair dialog.
    auto* inf1 = new TInf1(main);
    SetAmbiguityQuestion(inf1);
    auto* drawTask = new TDrawTaskDlg(main);
    drawTask->SetLineInit(new TLineInit(drawTask));
    QObject::connect(main, &TMainForm::DrawTaskRequested, drawTask, &TDrawTaskDlg::ShowTask);
    QObject::connect(main, &TMainForm::WeightCategoryFirstChosen, main, [] { ResetLevelsToAuto(); });

    TChessWin* chess = CreateChessWin(main); // the bracket window
    CreateSetWinner(main, chess);            // the result dialog
    // What the draw task dialog does with the bracket window after a draw and when it closes over it.
    QObject::connect(drawTask, &TDrawTaskDlg::BracketHideRequested, chess, &TChessWin::HideWindow);
    QObject::connect(drawTask, &TDrawTaskDlg::BracketBuildRequested, chess, &TChessWin::BuildAfterDraw);
    QObject::connect(drawTask, &TDrawTaskDlg::BracketShowRequested, chess, &TChessWin::ShowModeless);
    QObject::connect(drawTask, &TDrawTaskDlg::BracketRebuildRequested, chess, &TChessWin::RebuildPanel);

    // The manual draw of the draw task dialog.
    drawTask->SetHandDrawForm(new THandDrawForm(main->View->Sportsmen, drawTask));
}

int RunValdor(int argc, char* argv[]) {
    if (!HaveDisplay()) {
        std::fprintf(stderr, "Valdor: нет дисплея (DISPLAY не задан); без экрана запускайте так: "
                             "xvfb-run -a bash scripts/run.sh\n");
        return 1;
    }
    TValdorApplication app(argc, argv);
    // Tool bar pictures come from the desktop's icon theme; a bare X server has none, so Tango is used.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName("Tango");
    QtPrompts prompts;
    SetPrompts(&prompts);
    RandomSeed(unsigned(QDateTime::currentMSecsSinceEpoch()));

    TSingleInstance instance;
    if (instance.AnotherIsRunning()) {
        SetPrompts(nullptr);
        return 0;
    }
    instance.Listen();

    auto* splash = new TSpace;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    TDesk desk;
    TMainForm main(desk);
    QCoreApplication::setApplicationName(QStringLiteral("Valdor 97"));
    CreateLongLivedDialogs(&main);
    QObject::connect(&main, &TMainForm::EndRequested, &app, &QCoreApplication::quit);
    splash->hide();
    delete splash;

    instance.OnActivate = [&main] {
        main.setWindowState((main.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        main.show();
        main.raise();
        main.activateWindow();
    };
    // Without a window manager nothing maximises the window: it is given the whole screen itself.
    if (QScreen* s = QGuiApplication::primaryScreen()) main.setGeometry(s->availableGeometry());
    main.showMaximized();
    main.activateWindow();
    const int rc = app.exec();
    SetPrompts(nullptr);
    return rc;
}
