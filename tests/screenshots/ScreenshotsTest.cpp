// The pictures of the README, taken from the real windows on the offscreen platform: the main window with a
// tournament, the draw task, the bracket window and a protocol page in the preview. CTest takes them into a
// scratch folder to keep the way there working; scripts/screenshots.sh takes them into docs/
// (VALDOR_SCREENSHOTS names the folder).
#include "app/ui/IconTheme.h"
#include "app/ui/Main.h"
#include "app/ui/Startup.h"
#include "bracket/ui/ChessWnd.h"
#include "draw/ui/DrawTaskDlg.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/RprtKindDlg.h"
#include "sportsmen/ui/Inform.h"
#include "support/Modal.h"
#include "support/TestSupport.h"
#include "tournaments/ui/TrnList.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void CopyFolder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + u'/' + name, to + u'/' + name);
}

class Pictures {
public:
    explicit Pictures(QString folder) : Folder(std::move(folder)) { QDir().mkpath(Folder); }
    void Take(QWidget* w, const char* name) {
        QApplication::processEvents();
        const QString path = Folder + u'/' + QLatin1String(name) + QStringLiteral(".png");
        EXPECT_TRUE(w->grab().save(path)) << path.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 10000) << path.toStdString();
        Taken << path;
    }
    QString Folder;
    QStringList Taken;
};
} // namespace

TEST(Screenshots, TheMainWindowTheDrawTaskTheBracketAndAProtocolPage) {
    QIcon::setThemeName(QString());
    UseIconTheme();
    TempAppDir app;
    CopyFolder(QStringLiteral(VALDOR_TEST_DATA "/day/4-decided"), app.Dir.path());
    ScopedScriptedPrompts prompts{app.Io};
    QTemporaryDir scratch;
    const QString out = qEnvironmentVariableIsSet("VALDOR_SCREENSHOTS")
                            ? qEnvironmentVariable("VALDOR_SCREENSHOTS")
                            : scratch.path();
    Pictures pictures(out);

    TDesk desk{app.Io};
    auto main = std::make_unique<TMainForm>(desk);
    main->FirstActivation = false;
    CreateLongLivedDialogs(main.get());
    main->resize(1280, 800);
    main->show();

    // The tournament from the list, the category "60 кг" from the manager.
    WhenModal<TTournListForm>([](TTournListForm* list) {
        WhenModal<TInformDlg>(
            [](TInformDlg* manager) {
                const auto items =
                    manager->InformList->findItems(QStringLiteral("60 кг"), Qt::MatchStartsWith);
                ASSERT_FALSE(items.isEmpty());
                manager->InformList->setCurrentItem(items.first());
                manager->OkButton->click();
            },
            list);
        list->BitBtn3->click();
    });
    main->FileOpen();
    ASSERT_TRUE(main->WeightCategoryChosen);
    pictures.Take(main.get(), "main-window");

    WhenModal<TDrawTaskDlg>([&](TDrawTaskDlg* task) {
        pictures.Take(task, "draw-task");
        task->BitBtn1->click();
    });
    main->DrawItemClick();

    WhenModal<TChessWin>([&](TChessWin* chess) {
        chess->resize(1280, 800);
        pictures.Take(chess, "bracket");
        chess->CloseButton->click();
    });
    main->ShowChess();

    WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
        WhenModal<TReportKind>(
            [](TReportKind* d) {
                d->SetSelected(3);
                d->OkButton->click();
            },
            preview);
        preview->ReportKindItemClick();
        preview->resize(1000, 800);
        preview->FitWidthClick();
        pictures.Take(preview, "protocol");
        preview->CloseSBClick();
    });
    main->PreviewItemClick();

    EXPECT_EQ(pictures.Taken.size(), 4);
}
