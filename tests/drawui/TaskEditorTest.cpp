// The draw task dialog's decisions, with the main window and the manual draw replaced by a recording host
// that also listens to what the editor tells the dialog and the bracket window.
#include "draw/TaskEditor.h"
#include "DrawUiSupport.h"
#include "base/Random.h"
#include "draw/HandDraw.h"
#include "draw/NewDraw2.h"

#include <algorithm>
#include <memory>

namespace {

// Drives the draw task editor over a real tournament file and work file in a temporary folder,
// with windows and questions replaced by recorders. The fixture loads category "60" into the view,
// builds the editor on it and connects the editor's signals to this host before opening it, so
// what is sent during opening is recorded too. A test then edits the task, scripts the answers,
// starts a draw and compares three things: the recorded calls, the view's cells and the files on
// disk. The host, the view and the work file are shared by the cases of a table, so Reset has to
// come between them.
class RecordingHost : public IDrawMainWindow, public IHandDrawDialog {
public:
    // Direct ShowBracket calls and the editor's bracket signals go into this one list, so a test
    // can check their order across both routes, for instance that "Build" precedes
    // "ShowBracket(1)".
    QStringList Calls; // the main window's and the bracket window's, in order
    QString Caption = QStringLiteral("Список спортсменов: 60");
    bool DialogOpen = false;
    bool Bracket = false;
    QStringList Lines;
    int PanelLoads = 0;
    int PanelRepaints = 0;
    // -1 means nothing was sent yet. The editor sends 0 for locked and 1 for editable, so a test
    // can tell "locked" from "never told".
    int Protection = -1;
    QList<bool> ProgressShown;
    int ProgressMax = -1;
    QList<int> Positions;
    int HandDraws = 0;
    // Stands for a form the person cancels. A test that expects numbers to be given replaces it.
    std::function<bool()> HandDraw = [] { return false; };
    // Borrowed from the view and not owned: it is the pointer that came with "Build", kept to be
    // compared with View.Sportsmen.
    TSpList* BracketList = nullptr;

    QString MainCaption() const override { return Caption; }
    void SetDrawDialogOpen(bool open) override { DialogOpen = open; }
    bool IsBracketShown() const override { return Bracket; }
    // The flag is formatted as a number, hence "ShowBracket(1)". Storing it makes IsBracketShown
    // answer as a real window would on the next draw.
    void ShowBracket(bool show) override {
        Calls.append(QStringLiteral("ShowBracket(%1)").arg(show));
        Bracket = show;
    }
    bool RunHandDraw() override {
        // Counted before the form's result is known, so a cancelled form counts as opened too.
        ++HandDraws;
        return HandDraw();
    }
    // What the editor tells the dialog's controls and the bracket window.
    void Listen(TDrawTaskEditor& editor) {
        // The editor keeps a plain pointer to the host, so the host must outlive it.
        editor.HandDraw = this;
        // These connections name no receiver object, so they last until the editor is destroyed.
        // The captured host must stay at the same address until then.
        QObject::connect(&editor, &TDrawTaskEditor::BracketHideRequested, [this] { Calls.append("Hide"); });
        QObject::connect(&editor, &TDrawTaskEditor::BracketBuildRequested, [this](TSpList* list) {
            Calls.append("Build");
            BracketList = list;
        });
        QObject::connect(&editor, &TDrawTaskEditor::BracketShowRequested, [this] { Calls.append("Show"); });
        QObject::connect(&editor, &TDrawTaskEditor::BracketRebuildRequested,
                         [this] { Calls.append("Rebuild"); });
        QObject::connect(&editor, &TDrawTaskEditor::SportsmenListFilled,
                         [this](const QStringList& lines) { Lines = lines; });
        QObject::connect(&editor, &TDrawTaskEditor::PanelLoadRequested, [this] { ++PanelLoads; });
        QObject::connect(&editor, &TDrawTaskEditor::PanelRepaintRequested, [this] { ++PanelRepaints; });
        QObject::connect(&editor, &TDrawTaskEditor::ProtectionShown,
                         [this](int state) { Protection = state; });
        QObject::connect(&editor, &TDrawTaskEditor::ProgressVisibleChanged,
                         [this](bool visible) { ProgressShown.append(visible); });
        QObject::connect(&editor, &TDrawTaskEditor::ProgressMaxChanged,
                         [this](int max) { ProgressMax = max; });
        QObject::connect(&editor, &TDrawTaskEditor::ProgressPositionChanged,
                         [this](int position) { Positions.append(position); });
    }
};

// The steps when no bracket is on screen. With one already shown, "ShowBracket(1)" drops out and
// the other three stay.
const QStringList BracketSteps{"Hide", "Build", "ShowBracket(1)", "Show"};

// Member order matters, because members are destroyed from last to first. Editor is last so that
// it goes while the view, work file, host, settings and generator it was built on still exist, and
// Files is first so that the temporary folder goes last.
struct TaskEditor : ::testing::Test {
    DeskFiles Files;
    TKelStrGrid View;
    TWorkFile Work;
    // Separate from the prompts inside Files: these catch the messages raised through the file
    // states of the view and the work file.
    ScopedScriptedPrompts Prompts{&View.FileState(), &Work.FileState()};
    RecordingHost Host;
    TDrawSettings Settings;
    TRandom Random;
    std::unique_ptr<TDrawTaskEditor> Editor;

    // The category of `list` shown, with `stored` as the TASK lines of the work file, and the dialog
    // opened.
    void Open(const QList<Sportsman>& list, const QStringList& stored = {}) {
        Files.Write(list);
        DeskFiles::ShowCategory(View, Work, Files.TournamentFile(), Files.WorkFileName());
        // Stored lines must reach the disk before the editor opens, as opening is when it decides
        // whether to restore them. Without stored lines nothing is saved here, and the editor
        // opens with no work file.
        if (!stored.isEmpty()) {
            Work.GetTaskLines(QStringLiteral("60")) = stored;
            ASSERT_TRUE(Work.Save());
        }
        Editor = std::make_unique<TDrawTaskEditor>(&View, &Work, &Host, Settings, Random);
        // Set before a draw can start: this is where the scripted answers to the ambiguity
        // question come from.
        Editor->Question = &Files.Ambiguity;
        // Must come before Open. Opening already fills the list and asks for a panel load, and
        // those signals would otherwise be missed.
        Host.Listen(*Editor);
        Editor->Open();
    }
    // Back to no category, for the next case of a table.
    void Reset() {
        // The editor goes first: its task points at the view's sportsmen and its signals at the
        // host, and both are replaced below.
        Editor.reset();
        View.CloseTable();
        // The categories are dropped from memory and the file from disk. If either stayed, the
        // next case could find the task of the case before it.
        Work.Categories.clear();
        Work.FileName.clear();
        QFile::remove(Files.WorkFileName());
        // Assignment keeps the host's address and sets its records and its hand draw form back to
        // the defaults.
        Host = RecordingHost();
        Prompts.Log.clear();
        Prompts.Answers.clear();
    }
    // The editor's own list, not a copy. Adding a line here stores nothing, which lets tests see
    // exactly when the editor writes. The reference ends with the editor.
    TCLineList& Task() { return Editor->Task; }
    // Returns the first sportsman with the surname, so it cannot tell namesakes apart. When there
    // is none the test is marked failed and null comes back.
    TSp* Sp(const QString& surname) {
        TSpList& list = *View.Sportsmen;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items(i)->Cell(ColSurname) == surname) return list.Items(i);
        ADD_FAILURE() << surname.toStdString();
        return nullptr;
    }
    // The TASK lines as the work file on disk holds them.
    QStringList StoredTask() const {
        // A fresh work file object reads the disk again, so lines held only in the memory of Work
        // do not show up here.
        TWorkFile w;
        w.SetFileName(Files.WorkFileName());
        return w.GetTaskLines(QStringLiteral("60"));
    }
    QList<int> Weights() {
        QList<int> w;
        for (int i = 0; i < Task().Count(); ++i)
            w.append(Task().Items(i)->Weight);
        return w;
    }
};

// The form of a TASK line: two quoted short names, then the weight. A short name is surname,
// initial and a trailing space, and the space is part of the name.
const QString StoredPair = QStringLiteral("\"Агеев А. \",\"Борисов Б. \",16");

// The start numbers are all "0", so no draw has been made, and the stored pair of weight 16 is
// passed over for the pairs within teams.
TEST_F(TaskEditor, OpeningWithoutADrawShowsTheTeamTaskEvenWhenATaskIsStored) {
    Open(TwelveOfThreeTeams(), {StoredPair});
    // Three teams of four: six pairs each, all of weight 0.
    EXPECT_EQ(Task().Count(), 18);
    EXPECT_EQ(Weights(), QList<int>(18, 0));
    EXPECT_FALSE(Editor->Teams.TeamTaskEmpty);
    EXPECT_EQ(Host.PanelLoads, 1);
    EXPECT_TRUE(Prompts.Log.isEmpty());

    // The list shows the view's rows, sorted by team.
    ASSERT_EQ(Host.Lines.size(), 12);
    // Sorted by team, rows 1 to 4 are Москва, 5 to 8 Орёл and 9 to 12 Тула, in file order within a
    // team. Index 4 is thus Васильев, the first of Орёл, and index 11 Лебедев, the last of Тула.
    EXPECT_EQ(Host.Lines[0], QStringLiteral("1.   Агеев А.  [Москва  Динамо]"));
    EXPECT_EQ(Host.Lines[4], QStringLiteral("5.   Васильев В.  [Орёл  Динамо]"));
    EXPECT_EQ(Host.Lines[11], QStringLiteral("12.   Лебедев Л.  [Тула  Динамо]"));
}

// Opening copies HintDelay into HintPause and closing puts the default back. The same editor can
// be opened again after Closed.
TEST_F(TaskEditor, OpeningAndClosingTellTheMainWindowAndSetTheHintPause) {
    Open(TwelveOfThreeTeams());
    EXPECT_TRUE(Host.DialogOpen);
    EXPECT_EQ(Settings.HintPause, Settings.HintDelay);
    Editor->Closed();
    // Changed while the dialog is closed: the editor works on this settings object, so the next
    // Open picks up 125.
    Settings.HintDelay = 125;
    Editor->Open();
    EXPECT_EQ(Settings.HintPause, 125);
    Editor->Closed();
    EXPECT_FALSE(Host.DialogOpen);
    EXPECT_EQ(Settings.HintPause, DefaultHintPause);
}

// Start numbers 1 to 12 make the draw complete, and now the stored task is taken instead of the
// team task. If a stored name matches nobody, the editor reports it and falls back to the 18 team
// pairs of weight 0.
TEST_F(TaskEditor, OpeningAfterACompleteDrawRestoresTheStoredTask) {
    struct Case {
        const char* What;
        QStringList Stored;
        int Pairs;
        QList<int> Weights;
        bool Message;
    };
    const QList<Case> cases{
        {"stored pair", {StoredPair}, 1, {16}, false},
        {"empty TASK section", {}, 0, {}, false},
        {"a sportsman no longer there",
         {QStringLiteral("\"Нетов Н. \",\"Агеев А. \",1")},
         18,
         QList<int>(18, 0),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Reset();
        Open(Numbered(TwelveOfThreeTeams()), c.Stored);
        // An empty section is written as an empty section: the category exists, the task is empty.
        EXPECT_EQ(Task().Count(), c.Pairs);
        EXPECT_EQ(Weights(), c.Weights);
        // An assertion that stops the test, because LastText below needs a message to read.
        ASSERT_EQ(Prompts.Log.size(), c.Message ? 1 : 0);
        if (c.Message) {
            EXPECT_EQ(Prompts.LastText(), TaskRestoreFailedText(Files.WorkFileName()));
        }
    }
}

// The task is written on unlocking, and on activation while editable. Activation while locked and
// the act of locking leave the file alone.
TEST_F(TaskEditor, UnlockingStoresTheTaskAndLockingDoesNot) {
    Open(TwelveOfThreeTeams());
    Editor->Activate();
    EXPECT_EQ(Host.Protection, 0);
    EXPECT_TRUE(Editor->IsProtected());
    EXPECT_FALSE(Files.Dir.Exists(QStringLiteral("Турнир.wrk")));
    // The caption names what the button will do, not the present state: state 0 is locked and
    // offers to remove the protection.
    EXPECT_EQ(ProtectCaption(0), QStringLiteral("Снять защиту"));
    EXPECT_EQ(ProtectCaption(1), QStringLiteral("Установить защиту"));

    Editor->ToggleProtection();
    EXPECT_EQ(Host.Protection, 1);
    // Six pairs for each of three teams, written by unlocking alone, as nothing has been edited
    // yet.
    EXPECT_EQ(StoredTask().size(), 18);

    Task().AddLine(Sp("Агеев"), Sp("Борисов"), 4);
    // Every activation while editable stores the task (after the pair dialog, after the options).
    Editor->Activate();
    EXPECT_EQ(StoredTask().size(), 19);
    EXPECT_EQ(StoredTask().last(), QStringLiteral("\"Агеев А. \",\"Борисов Б. \",4"));

    // Changed in memory only. Locking does not write it, so the file keeps the 19 lines of the
    // last activation.
    Task().AddLine(Sp("Агеев"), Sp("Громов"), 8);
    Editor->ToggleProtection();
    EXPECT_EQ(Host.Protection, 0);
    EXPECT_EQ(StoredTask().size(), 19);
}

// Clearing is written at once, while the team task brought back by DefaultTask stays in memory
// until something else stores the task.
TEST_F(TaskEditor, ClearingStoresTheEmptyTaskAndTheTeamTaskWaitsForTheNextStore) {
    Open(TwelveOfThreeTeams());
    Editor->ToggleProtection();
    Editor->ClearTask();
    EXPECT_TRUE(Task().IsEmpty());
    EXPECT_TRUE(StoredTask().isEmpty());
    // One load came from opening and one from clearing. DefaultTask adds the third below.
    EXPECT_EQ(Host.PanelLoads, 2);
    // Each sportsman also keeps a list of partners. It must be emptied together with the task, or
    // the two would disagree about who is paired.
    for (int i = 0; i < View.Sportsmen->Count(); ++i)
        EXPECT_TRUE(View.Sportsmen->Items(i)->Partners->IsEmpty());

    Editor->DefaultTask();
    EXPECT_EQ(Task().Count(), 18);
    EXPECT_EQ(Host.PanelLoads, 3);
    EXPECT_TRUE(StoredTask().isEmpty());
    // The pairs name the sportsmen the panel now shows.
    EXPECT_TRUE(View.Sportsmen->Contains(Task().Items(0)->Sp1));
}

// The result says whether the chosen line is accepted. While locked even a valid index is refused;
// while editable the valid range is 0 to 11 for twelve sportsmen.
TEST_F(TaskEditor, TheListChoosesCirclesOnlyWhileEditable) {
    Open(TwelveOfThreeTeams());
    EXPECT_FALSE(Editor->ListChosen(0));
    Editor->ToggleProtection();
    EXPECT_TRUE(Editor->ListChosen(0));
    EXPECT_TRUE(Editor->ListChosen(11));
    EXPECT_FALSE(Editor->ListChosen(12));
    EXPECT_FALSE(Editor->ListChosen(-1));
}

TEST_F(TaskEditor, TheFirstAutomaticDrawWritesSavesAndShowsTheBracket) {
    Open(TwelveOfThreeTeams());
    Editor->ToggleProtection();
    // The two are from different teams, Москва and Орёл, so this pair is not among the 18 team
    // pairs and the stored task grows to 19.
    Task().AddLine(Sp("Агеев"), Sp("Васильев"), 16);
    Editor->StartDraw();

    // No question: there was no draw yet.
    EXPECT_TRUE(Prompts.Log.isEmpty());
    QStringList numbers = StartNumbers(View);
    // Compared as numbers, since as text "10" would come before "2" and the list would not match 1
    // to 12.
    std::sort(numbers.begin(), numbers.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected.append(QString::number(i));
    EXPECT_EQ(numbers, expected);
    for (int r = 1; r < View.RowCount(); ++r)
        EXPECT_EQ(View.Cell(ColPlace, r), QStringLiteral("б/м"));

    // The task was stored before the draw, the editor locked, the tournament file saved.
    EXPECT_EQ(StoredTask().size(), 19);
    EXPECT_TRUE(Editor->IsProtected());
    EXPECT_EQ(Host.Protection, 0);
    const QString saved = Text::FromCp1251(Files.SavedTournament());
    // Number and surname are looked for side by side, so a file holding the right numbers on the
    // wrong sportsmen does not pass.
    for (int r = 1; r < View.RowCount(); ++r)
        EXPECT_TRUE(saved.contains(View.Cell(ColStartNumber, r) + u';' + View.Cell(ColSurname, r) + u';'));

    EXPECT_EQ(Host.Calls, BracketSteps);
    EXPECT_EQ(Host.BracketList, View.Sportsmen);
    // A pair of the top level is split at the top: the two can meet only in the final.
    const int a = Sp("Агеев")->GetStartNumber();
    const int v = Sp("Васильев")->GetStartNumber();
    // Odd and even start numbers lie in different halves of the bracket: 3 and 8 can meet only in
    // the final, while 3 and 9 share a half.
    EXPECT_NE(a % 2, v % 2);
}

// RunDraw(false) goes through the whole draw and reports success, but the view's start numbers
// stay as they were.
TEST_F(TaskEditor, CheckRunShowsTheProgressAndWritesNothing) {
    Open(TwelveOfThreeTeams());
    const QStringList before = StartNumbers(View);
    EXPECT_TRUE(Editor->RunDraw(false));
    EXPECT_EQ(StartNumbers(View), before);
    EXPECT_EQ(Host.ProgressShown, (QList<bool>{true, false}));
    // Twelve sportsmen: a tree of depth 4, fifteen knots above the leaves.
    EXPECT_EQ(Host.ProgressMax, 15);
    ASSERT_FALSE(Host.Positions.isEmpty());
    EXPECT_EQ(Host.Positions.first(), 0);
    EXPECT_EQ(Host.Positions.last(), 15);
}

// Only "yes" goes on to the draw. "No" and "cancel" both leave the numbers and the tournament file
// untouched.
TEST_F(TaskEditor, RepeatingADrawAsksFirst) {
    struct Case {
        const char* What;
        Answer Reply;
        bool Drawn;
    };
    const QList<Case> cases{
        {"yes", Answer::Yes, true}, {"no", Answer::No, false}, {"cancel", Answer::Cancel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Reset();
        Open(Numbered(TwelveOfThreeTeams()));
        Prompts.Answers = {c.Reply};
        // Taken before the draw starts, to show that a refused repeat changes neither the file nor
        // the numbers.
        const QByteArray file = Files.SavedTournament();
        const QStringList numbers = StartNumbers(View);
        Editor->ToggleProtection();
        Task().AddLine(Sp("Агеев"), Sp("Борисов"), 2);
        Editor->StartDraw();

        ASSERT_EQ(Prompts.Log.size(), 1);
        const ScriptedPrompts::Shown& q = Prompts.Log[0];
        EXPECT_EQ(q.Text, QStringLiteral("Жеребьевка уже проведена\r\nПовторить?"));
        EXPECT_EQ(q.Caption, Host.Caption);
        EXPECT_EQ(q.IconKind, Icon::Question);
        EXPECT_EQ(q.ButtonSet, Buttons::YesNoCancel);
        // Whatever the answer, the task is stored and the editor locked. After a draw the stored task
        // (here none) was restored, so the task holds the one pair added.
        EXPECT_EQ(StoredTask().size(), 1);
        EXPECT_TRUE(Editor->IsProtected());
        EXPECT_EQ(Host.Calls, c.Drawn ? BracketSteps : QStringList());
        if (!c.Drawn) {
            EXPECT_EQ(Files.SavedTournament(), file);
            EXPECT_EQ(StartNumbers(View), numbers);
        }
    }
}

// The bracket is still hidden, rebuilt and shown afresh. Only the request to the main window is
// left out.
TEST_F(TaskEditor, BracketAlreadyShownIsNotShownAgain) {
    Open(TwelveOfThreeTeams());
    Host.Bracket = true;
    Editor->StartDraw();
    EXPECT_EQ(Host.Calls, (QStringList{"Hide", "Build", "Show"}));
}

TEST_F(TaskEditor, ADrawStoppedForCorrectionSavesNothingButRebuildsTheBracket) {
    // H is paired with P, Q and R, who have no pairs among themselves: the halves cannot be balanced.
    Open(
        {{"Хабаров", "Иван", "А"}, {"Павлов", "Иван", "Б"}, {"Петров", "Иван", "В"}, {"Рыбин", "Иван", "Г"}});
    // The four are from four teams, so there are no team pairs and these three are the whole task.
    // Halves of two leave Хабаров together with one of his three partners, whichever way they are
    // split.
    Task().AddLine(Sp("Хабаров"), Sp("Павлов"), 1);
    Task().AddLine(Sp("Хабаров"), Sp("Петров"), 1);
    Task().AddLine(Sp("Хабаров"), Sp("Рыбин"), 1);
    Files.Ambiguity.Answers = {AmbiguityAnswer::Correct};
    const QByteArray file = Files.SavedTournament();
    Editor->StartDraw();
    EXPECT_EQ(Files.Ambiguity.Asked, 1);
    EXPECT_EQ(Files.SavedTournament(), file);
    EXPECT_EQ(Host.Calls, BracketSteps);
    // Only the answer to continue repaints the panel; stopping for correction does not.
    EXPECT_EQ(Host.PanelRepaints, 0);
}

TEST_F(TaskEditor, ADrawContinuedShowsTheAddedPairsAndDrawsByTheEditorsGenerator) {
    Open(
        {{"Хабаров", "Иван", "А"}, {"Павлов", "Иван", "Б"}, {"Петров", "Иван", "В"}, {"Рыбин", "Иван", "Г"}});
    Task().AddLine(Sp("Хабаров"), Sp("Павлов"), 1);
    Task().AddLine(Sp("Хабаров"), Sp("Петров"), 1);
    Task().AddLine(Sp("Хабаров"), Sp("Рыбин"), 1);
    int numbers = 0;
    // Puts a counted, fixed source into the generator given to the editor. A count above zero
    // shows the draw takes its chance from there, and returning 0 makes the run repeatable.
    Random.SetSource([&](int) {
        ++numbers;
        return 0;
    });
    Files.Ambiguity.Answers = {AmbiguityAnswer::Continue};
    EXPECT_TRUE(Editor->RunDraw(true));
    EXPECT_GT(numbers, 0);
    ASSERT_GE(Files.Ambiguity.Asked, 1);
    // Every "Прдолжить" repaints the panel before the draw adds its pairs.
    EXPECT_EQ(Host.PanelRepaints, Files.Ambiguity.Asked);
    // The draw went on by adding pairs of its own to the three given.
    EXPECT_GT(Task().Count(), 3);
}

// The manual draw asks before it drops the task. A refusal keeps everything, while a cancelled
// form comes too late to bring the task back, as it was cleared before the form opened.
TEST_F(TaskEditor, ManualDraw) {
    struct Case {
        const char* What;
        Answer Reply;
        bool FormOk;
        int Forms;
        QStringList Calls;
    };
    const QList<Case> cases{
        {"refused", Answer::No, true, 0, {}},
        {"form cancelled", Answer::Yes, false, 1, {}},
        {"numbers given", Answer::Yes, true, 1, BracketSteps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Reset();
        Open(TwelveOfThreeTeams());
        Prompts.Answers = {c.Reply};
        // Set after Reset and Open, because Reset puts in a new host with the default form.
        Host.HandDraw = [&] {
            // The task is cleared (and stored) before the form opens.
            EXPECT_TRUE(Task().IsEmpty());
            EXPECT_TRUE(StoredTask().isEmpty());
            // Gives 12 down to 1, a full set without repeats. The numbers are set in the cancelled
            // case as well, and there the bracket must still not be built.
            for (int i = 0; i < View.Sportsmen->Count(); ++i)
                View.Sportsmen->Items(i)->SetStartNumber(12 - i);
            return c.FormOk;
        };
        const QByteArray file = Files.SavedTournament();
        // Makes the next StartDraw a manual one. The flag must be cleared on all three paths, or a
        // later start would be manual too.
        Editor->HandDrawPending = true;
        Editor->StartDraw();

        ASSERT_EQ(Prompts.Log.size(), 1);
        EXPECT_EQ(Prompts.Log[0].Text, QStringLiteral("\"Ручная\" жеребьевка предусматривает отмену\r\n"
                                                      "предыдущего задания. Продолжать?"));
        EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::YesNo);
        EXPECT_EQ(Prompts.Log[0].IconKind, Icon::Question);
        EXPECT_EQ(Host.HandDraws, c.Forms);
        EXPECT_EQ(Host.Calls, c.Calls);
        EXPECT_FALSE(Editor->HandDrawPending);
        // The manual draw never saves the tournament file.
        EXPECT_EQ(Files.SavedTournament(), file);
        // Refusing leaves the 18 team pairs as they were.
        if (c.Reply == Answer::No) {
            EXPECT_EQ(Task().Count(), 18);
        }
    }
}

// With the category already drawn, the repeat question comes before the manual one. A "no" there
// stops the start, and it must also drop the pending manual draw.
TEST_F(TaskEditor, AManualDrawStoppedAtTheRepeatQuestionDoesNotWaitForTheNextStart) {
    Open(Numbered(TwelveOfThreeTeams()));
    // The numbered category opened with an empty stored task, so the team pairs are put back to
    // give the final count something to check.
    Editor->DefaultTask();
    Prompts.Answers = {Answer::No};
    Editor->HandDrawPending = true;
    Editor->StartDraw();
    EXPECT_EQ(Host.HandDraws, 0);

    // The next "Начать жеребьёвку" is an automatic draw again.
    Prompts.Log.clear();
    Prompts.Answers = {Answer::Yes};
    Editor->StartDraw();
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.Log[0].Text, RepeatDrawText());
    EXPECT_EQ(Host.HandDraws, 0);
    // A manual draw would have cleared the task, so 18 pairs left show that this start was
    // automatic.
    EXPECT_EQ(Task().Count(), 18);
    EXPECT_EQ(Host.Calls, BracketSteps);
}

// Closing by the button passes through CloseByButton and then CloseQuery, closing by the box
// through CloseQuery alone. Either way a shown bracket is rebuilt once, and ClosingByButton is
// down again afterwards.
TEST_F(TaskEditor, ClosingLocksAndRebuildsAShownBracketOnce) {
    struct Case {
        const char* What;
        bool ByButton;
        bool BracketShown;
        QStringList Calls;
    };
    const QList<Case> cases{
        {"button, bracket shown", true, true, {"Rebuild"}},
        {"close box, bracket shown", false, true, {"Rebuild"}},
        {"button, no bracket", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Reset();
        Open(TwelveOfThreeTeams());
        Host.Bracket = c.BracketShown;
        Editor->ToggleProtection();
        if (c.ByButton) Editor->CloseByButton();
        // The close query follows every way of closing.
        Editor->CloseQuery();
        EXPECT_TRUE(Editor->IsProtected());
        EXPECT_EQ(Host.Protection, 0);
        EXPECT_EQ(Host.Calls, c.Calls);
        EXPECT_FALSE(Editor->ClosingByButton);
    }
}

} // namespace

// Иванов Игорь and Иванов Илья are both "Иванов И. ": the editor names them when it opens and the draw
// names them again, then goes on.
TEST_F(TaskEditor, NamesakesAreNamedWhenOpeningAndAtTheDraw) {
    // Each team has one namesake and one other sportsman, so the team task is two pairs: Игорь
    // with Петров and Илья with Сидоров.
    Open({{"Иванов", "Игорь", "Москва"},
          {"Петров", "Пётр", "Москва"},
          {"Иванов", "Илья", "Тула"},
          {"Сидоров", "Семён", "Тула"}});
    const QString warning = QStringLiteral(
        "В категории 60 одинаковое краткое имя у участников:\r\n\"Иванов И.\": Иванов Игорь [Москва  Динамо] "
        "и Иванов Илья [Тула  Динамо]\r\nВ задании на жеребьёвку и в \"шахматке\" их краткое имя "
        "дополняется стартовым номером.");
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.LastText(), warning);
    Prompts.Log.clear();
    Editor->StartDraw();
    // One message only: the warning. The repeat question does not appear, since there was no draw
    // before.
    ASSERT_EQ(Prompts.Log.size(), 1);
    EXPECT_EQ(Prompts.LastText(), warning);
    EXPECT_EQ(Host.Calls, BracketSteps);
    QStringList numbers = StartNumbers(View);
    // Plain text order is enough here, as the four numbers have one digit each.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));

    // The stored task names each namesake with the start number the draw gave him, so that the next
    // opening keeps every pair with its own sportsman.
    QHash<QString, QString> numberOf;
    // Keyed by first name, because the surname is the same for both namesakes.
    for (int r = 1; r < View.RowCount(); ++r)
        numberOf.insert(View.Cell(ColName, r), View.Cell(ColStartNumber, r));
    const QStringList stored = StoredTask();
    ASSERT_EQ(stored.size(), 2);
    // Looks for one line holding both names, in either order. If Игорь drew 3, his name in the
    // file is "Иванов И. №3", and his partner there must be Петров.
    const auto pairOf = [&](const QString& name, const QString& partner) {
        const QString namesake = QStringLiteral("\"Иванов И. №%1\"").arg(numberOf.value(name));
        return std::any_of(stored.begin(), stored.end(), [&](const QString& line) {
            return line.contains(namesake) && line.contains(partner);
        });
    };
    EXPECT_TRUE(pairOf(QStringLiteral("Игорь"), QStringLiteral("\"Петров П. \"")));
    EXPECT_TRUE(pairOf(QStringLiteral("Илья"), QStringLiteral("\"Сидоров С. \"")));
    Prompts.Log.clear();
    // A new editor has to rebuild the task from the work file, now that the numbers are given. It
    // is not connected to the host, as only its task and the messages are checked.
    Editor = std::make_unique<TDrawTaskEditor>(&View, &Work, &Host, Settings, Random);
    Editor->Question = &Files.Ambiguity;
    Editor->Open();
    ASSERT_EQ(Task().Count(), 2);
    for (int i = 0; i < Task().Count(); ++i) {
        const TCLine* line = Task().Items(i);
        const QStringList surnames{line->Sp1->Cell(ColSurname), line->Sp2->Cell(ColSurname)};
        const QString partner = surnames.contains(QStringLiteral("Петров")) ? QStringLiteral("Игорь")
                                                                              : QStringLiteral("Илья");
        // Either side of a pair may be Иванов, so the side is found by surname before his first
        // name is compared with the one his partner calls for.
        const TSp* ivanov = line->Sp1->Cell(ColSurname) == QStringLiteral("Иванов") ? line->Sp1 : line->Sp2;
        EXPECT_EQ(ivanov->Cell(ColName), partner);
    }
    // The namesake warning alone: a failed restore would have added its own message.
    EXPECT_EQ(Prompts.Texts(), QStringList{warning});
}
