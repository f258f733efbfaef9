// A whole competition day at the real main window: the tournament is created, the sportsmen entered by
// card, a query made, the manager opened, a category drawn and every bout decided, the tournament reopened
// after a failed open, the protocols printed to PDF and the program left with and without unsaved changes.
// After each step the desk's files are compared byte for byte with the fixtures under data/day/<step>/, and
// the PDFs by their text.
//
// VALDOR_WRITE_FIXTURES=1 writes the fixtures instead of comparing (review the difference before committing).
#include "app/ui/Main.h"
#include "app/ui/Startup.h"
#include "bracket/ui/ChessWnd.h"
#include "bracket/ui/SetWinn.h"
#include "draw/TaskOpt.h"
#include "draw/ui/DrawTaskDlg.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/RprtKindDlg.h"
#include "sportsmen/ui/Inform.h"
#include "sportsmen/ui/Spinform.h"
#include "support/Modal.h"
#include "support/TestSupport.h"
#include "tournaments/ui/TnCreate.h"
#include "tournaments/ui/TrnList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

const QStringList DeskFiles{"TrnList.TL", "cup.trn", "cup.wrk", "Command.lst", "Society.lst", "Weight.lst"};

bool WritingFixtures() {
    return !qEnvironmentVariableIsEmpty("VALDOR_WRITE_FIXTURES");
}

QString FixtureDir(const QString& step) {
    return QStringLiteral(VALDOR_TEST_DATA "/day/") + step;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Each desk file is present exactly when its fixture is, with the same bytes.
void ExpectFiles(const TempAppDir& app, const QString& step) {
    SCOPED_TRACE(step.toStdString());
    const QString dir = FixtureDir(step);
    if (WritingFixtures()) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (const QString& name : DeskFiles)
            if (app.Exists(name)) WriteAll(dir + u'/' + name, app.Read(name));
        return;
    }
    for (const QString& name : DeskFiles) {
        const QString fixture = dir + u'/' + name;
        ASSERT_EQ(app.Exists(name), QFileInfo::exists(fixture)) << name.toStdString();
        if (app.Exists(name)) {
            EXPECT_EQ(app.Read(name), ReadAll(fixture))
                << name.toStdString() << " differs from " << step.toStdString();
        }
    }
}

// The text of a PDF as pdftotext lays it out, compared with the fixture of the same name.
void ExpectPdfText(const QString& pdf, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray text = p.readAllStandardOutput();
    ASSERT_FALSE(text.trimmed().isEmpty());
    const QString fixture = FixtureDir(QStringLiteral("pdf")) + u'/' + name + QStringLiteral(".txt");
    if (WritingFixtures()) {
        QDir().mkpath(FixtureDir(QStringLiteral("pdf")));
        WriteAll(fixture, text);
        return;
    }
    EXPECT_EQ(QString::fromUtf8(text), QString::fromUtf8(ReadAll(fixture)));
}

struct Entry {
    const char* Surname;
    const char* Name;
    const char* Team;
    const char* Society;
    const char* Weight;
    const char* Year;
    const char* Rank;
    const char* Coach;
};

// Eight sportsmen of "60 кг" from three teams, two of them with one short name, and two of "70 кг".
const Entry Entries[] = {
    {"Иванов", "Игорь", "Север", "Динамо", "60 кг", "1990", "КМС", "Орлов"},
    {"Петров", "Олег", "Юг", "Спартак", "60 кг", "1991", "1", "Белов"},
    {"Сидоров", "Антон", "Север", "Динамо", "60 кг", "1990", "МС", "Орлов"},
    {"Козлов", "Павел", "Восток", "Локомотив", "60 кг", "1992", "2", "Зуев"},
    {"Иванов", "Илья", "Юг", "Спартак", "60 кг", "1989", "КМС", "Белов"},
    {"Морозов", "Глеб", "Восток", "Локомотив", "60 кг", "1990", "1", "Зуев"},
    {"Волков", "Денис", "Север", "Динамо", "60 кг", "1991", "1", "Орлов"},
    {"Зайцев", "Егор", "Юг", "Спартак", "60 кг", "1990", "2", "Белов"},
    {"Лебедев", "Роман", "Север", "Динамо", "70 кг", "1988", "МС", "Орлов"},
    {"Громов", "Фёдор", "Восток", "Локомотив", "70 кг", "1989", "КМС", "Зуев"},
};

class CompetitionDay : public ::testing::Test {
protected:
    TempAppDir App;
    ScopedScriptedPrompts Prompts{App.Io};

    static void CreateTournament(TMainForm& main) {
        WhenModal<TTournListForm>([](TTournListForm* list) {
            WhenModal<TTrnCreateForm>(
                [](TTrnCreateForm* form) {
                    form->Edit1->setText(U("Кубок города"));
                    form->MaskEdit1->setText("21.12.26");
                    form->MaskEdit2->setText("22.12.26");
                    form->Edit2->setText(U("Тула"));
                    form->Edit3->setText("cup");
                    form->OkButton->click();
                },
                list);
            list->BitBtn2->click();
        });
        main.FileOpen();
    }

    static void EnterByCard(TMainForm& main, const Entry& e) {
        WhenModal<TAddSp>([e](TAddSp* card) {
            card->SetFieldText(ColSurname, U(e.Surname));
            card->SetFieldText(ColName, U(e.Name));
            card->SetFieldText(ColTeam, U(e.Team));
            card->SetFieldText(ColSociety, U(e.Society));
            card->SetFieldText(ColWeight, U(e.Weight));
            card->SetFieldText(ColBirthYear, U(e.Year));
            card->SetFieldText(ColRank, U(e.Rank));
            card->SetFieldText(ColCoach, U(e.Coach));
            card->OkButton->click();
        });
        main.AddRecord();
    }

    // Opens the tournament "cup" from the list; when it holds sportsmen the manager comes and chooses the
    // category (or closes when none is given).
    static void OpenFromList(TMainForm& main, const QString& category) {
        WhenModal<TTournListForm>([category](TTournListForm* list) {
            if (!category.isEmpty())
                WhenModal<TInformDlg>([category](TInformDlg* manager) { ChooseInManager(manager, category); },
                                      list);
            list->BitBtn3->click();
        });
        main.FileOpen();
    }

    static void ChooseInManager(TInformDlg* manager, const QString& category) {
        const auto items = manager->InformList->findItems(category, Qt::MatchStartsWith);
        ASSERT_FALSE(items.isEmpty()) << category.toStdString();
        manager->InformList->setCurrentItem(items.first());
        manager->OkButton->click();
    }

    // Decides every bout of the bracket through the result dialog: the first contestant wins 3:1.
    static int DecideEveryBout(TChessWin* chess) {
        int decided = 0;
        for (;;) {
            TSpR* next = nullptr;
            for (TSpR* c : chess->Panel.CellList)
                if (c->Enabled && !c->Decided) {
                    next = c;
                    break;
                }
            if (!next) return decided;
            WhenModal<TSetWinner>([](TSetWinner* d) {
                d->SetItemIndex(0);
                d->ComboBox1->setCurrentText("3");
                d->ComboBox2->setCurrentText("1");
                d->OkClick();
            });
            chess->DecideBout(next);
            if (!next->Decided) {
                ADD_FAILURE() << "a bout stayed undecided";
                return decided;
            }
            ++decided;
        }
    }

    // Prints the report kind's page shown in the preview into a PDF of the program's folder.
    void PrintToPdf(TMainForm& main, int kind, const QString& name) {
        const QString pdf = App.Path(name + QStringLiteral(".pdf"));
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            WhenModal<TReportKind>(
                [kind](TReportKind* d) {
                    d->SetSelected(kind);
                    d->OkButton->click();
                },
                preview);
            preview->ReportKindItemClick();
            Prompts.FileNames = {pdf};
            preview->PrintSBClick();
            preview->CloseSBClick();
        });
        main.PreviewItemClick();
        ExpectPdfText(pdf, name);
        QFile::remove(pdf);
    }
};

TEST_F(CompetitionDay, FromTheFirstEntryToTheSignedProtocols) {
    TDesk desk{App.Io};
    // The draw's generator gives the same numbers every run.
    desk.Random.Seed(20261222);
    auto main = std::make_unique<TMainForm>(desk);
    // The tournament list is opened here, not by the window's first activation.
    main->FirstActivation = false;
    CreateLongLivedDialogs(main.get());
    TChessWin* chess = main->findChild<TChessWin*>();
    ASSERT_TRUE(chess);

    // The registry is created, then the tournament.
    Prompts.Answers = {Answer::Yes};
    CreateTournament(*main);
    ASSERT_TRUE(main->TournamentOpen);
    ExpectFiles(App, "1-created");

    // Entries by card, then saved.
    for (const Entry& e : Entries)
        EnterByCard(*main, e);
    ASSERT_EQ(main->View->ViewCount(), 10);
    main->FileSave();
    ExpectFiles(App, "2-entered");

    // A query for one team, then the whole table again: nothing is written.
    WhenModal<TAddSp>([](TAddSp* card) {
        card->ClearQueryButt->click();
        card->SetFieldText(ColTeam, U("Север"));
        card->OkButton->click();
    });
    main->SelectItemClick();
    EXPECT_EQ(main->View->ViewCount(), 4);
    main->ResetSBClick();
    EXPECT_EQ(main->View->ViewCount(), 10);
    ExpectFiles(App, "2-entered");

    // The manager chooses "60 кг"; the draw gives the start numbers and shows the bracket.
    WhenModal<TInformDlg>([](TInformDlg* manager) { ChooseInManager(manager, U("60 кг")); });
    main->InformItemClick();
    ASSERT_TRUE(main->WeightCategoryChosen);
    EXPECT_EQ(main->View->ViewCount(), 8);
    Prompts.Log.clear();
    WhenModal<TDrawTaskDlg>([](TDrawTaskDlg* d) { d->BeginDrawButt->click(); });
    main->DrawItemClick();
    ASSERT_TRUE(chess->isVisible());
    ExpectFiles(App, "3-drawn");

    // Every bout, then the window closes: the places are in the tournament file without a save of the
    // desk's own.
    EXPECT_EQ(DecideEveryBout(chess), 11);
    chess->CloseButton->click();
    EXPECT_FALSE(main->BracketShown);
    ExpectFiles(App, "4-decided");

    // The tournament file vanishes: the open fails, no command of a tournament is left to write anything.
    const QString away = App.Path("away.trn");
    ASSERT_TRUE(QFile::rename(App.Path("cup.trn"), away));
    // The desk holds the only copy of the vanished file and offers to save it first: "Нет".
    Prompts.Log.clear();
    Prompts.Answers = {Answer::No};
    OpenFromList(*main, QString());
    ASSERT_EQ(Prompts.Log.size(), 2);
    EXPECT_EQ(Prompts.Log[0].Text, U("Сохранить изменения в файле %1?").arg(App.Path("cup.trn")));
    EXPECT_FALSE(main->TournamentOpen);
    EXPECT_FALSE(main->WeightCategoryChosen);
    for (QAction* a : {main->DrawItem, main->ShowChessItem, main->PopupDrawItem, main->PopupShowChessItem,
                       main->MenegerCallItem})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (QToolButton* b : {main->ShowChessSB, main->BeginDrawSB, main->SaveSB})
        EXPECT_FALSE(b->isEnabled());
    // "Сохранить" stays in the menu; with nothing open it writes no empty table under the tournament's name.
    main->FileSave();
    EXPECT_FALSE(App.Exists("cup.trn"));
    ASSERT_TRUE(QFile::rename(away, App.Path("cup.trn")));
    ExpectFiles(App, "4-decided");

    // Opened again: the manager chooses the category and the bracket comes back as it was decided.
    OpenFromList(*main, U("60 кг"));
    ASSERT_TRUE(main->WeightCategoryChosen);
    bool shown = false;
    WhenModal<TChessWin>([&](TChessWin* w) {
        shown = true;
        int decided = 0;
        for (const TSpR* c : w->Panel.CellList)
            if (c->Decided && c->Sportsman) ++decided;
        EXPECT_GE(decided, 11);
        w->CloseButton->click();
    });
    main->ShowChess();
    EXPECT_TRUE(shown);
    ExpectFiles(App, "4-decided");

    // The protocols of the category, each to a PDF.
    const struct {
        int Kind;
        const char* Name;
    } reports[] = {{0, "weighing"}, {1, "start"}, {2, "competition"}, {3, "final"}};
    for (const auto& r : reports)
        PrintToPdf(*main, r.Kind, QString::fromLatin1(r.Name));
    ExpectFiles(App, "4-decided");

    // An unsaved edit: "Выход" asks; "Нет" ends without saving, "Да" saves before the program ends.
    int ended = 0;
    QObject::connect(main.get(), &TMainForm::EndRequested, [&ended] { ++ended; });
    main->ResetSBClick();
    main->View->SetCell(ColCoach, 1, U("Новиков"));
    for (const Answer a : {Answer::No, Answer::Yes}) {
        Prompts.Log.clear();
        Prompts.Answers = {a};
        main->FileExit();
        ASSERT_EQ(Prompts.Log.size(), 1);
        EXPECT_EQ(Prompts.Log[0].Text, U("Сохранить изменения в файле %1?").arg(App.Path("cup.trn")));
        ExpectFiles(App, a == Answer::No ? "4-decided" : "5-saved-at-exit");
    }
    EXPECT_EQ(ended, 2);

    // Nothing unsaved: "Выход" ends at once.
    Prompts.Log.clear();
    main->FileExit();
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_EQ(ended, 3);
    ExpectFiles(App, "5-saved-at-exit");
}

} // namespace
