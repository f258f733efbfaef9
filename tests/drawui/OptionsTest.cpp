// The draw options: what the dialog shows, the questions before the task is cleared, and what OK applies.
#include "DrawUiSupport.h"
#include "draw/NewDraw2.h"
#include "draw/ui/TaskOptionsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The fixture opens twelve sportsmen of three teams and builds their team task, and the tests then
// change draw options through the model or through the dialog around it. Options follow two paths.
// A level choice that is too low for the task, or a new club setting, may ask a question and then
// clears or rebuilds the task at once. Colours, the check flag, the hint delay and the level count
// stay in the model until Apply writes them to Settings. Reloads and Repaints count the model's
// requests to the panel, and Task, Teams and Settings are shared by the model and the test.
struct Options : ::testing::Test {
    DeskFiles Files;
    TKelStrGrid View;
    TWorkFile Work;
    ScopedScriptedPrompts Prompts{&View.FileState(), &Work.FileState()};
    std::unique_ptr<TCLineList> Task;
    TDrawSettings Settings;
    // Constructed from Settings, so it has to stay declared after it.
    TCmList Teams{Settings};
    int Reloads = 0;
    int Repaints = 0;

    // The order matters: the list is made from the opened table, the task from the list, and the
    // team pairs from both.
    void SetUp() override {
        Files.Write(TwelveOfThreeTeams());
        DeskFiles::ShowCategory(View, Work, Files.TournamentFile(), Files.WorkFileName());
        View.Sportsmen->MakeList();
        Task = std::make_unique<TCLineList>(View.Sportsmen, &Work);
        // Each team of four gives 4 * 3 / 2 = 6 pairs, so the task starts with 18.
        Teams.BuildTeamTask(*View.Sportsmen, *Task);
    }
    std::unique_ptr<TTaskOptionsModel> Made;
    // A model anew, its panel requests counted.
    TTaskOptionsModel& Model() {
        // Assigning Made destroys the previous model together with its connections. A reference
        // returned by an earlier call must not be used after this.
        Made = std::make_unique<TTaskOptionsModel>(Settings, Task.get(), &Teams, View.Sportsmen);
        QObject::connect(Made.get(), &TTaskOptionsModel::PanelReloadRequested, [this] { ++Reloads; });
        QObject::connect(Made.get(), &TTaskOptionsModel::PanelRepaintRequested, [this] { ++Repaints; });
        return *Made;
    }
    TSp* Sp(int i) { return View.Sportsmen->Items(i); }
};

TEST_F(Options, TheDialogStartsFromTheSettings) {
    Settings.LevelColours[2] = Qt::cyan;
    Settings.CheckTask = false;
    Settings.AutoLevels = false;
    Settings.LevelCount = 3;
    Settings.HintDelay = 100;
    Settings.SpreadByClub = true;
    // Weight 16 is 2 to the power 4, a level above the three levels set here. It is the 19th pair,
    // beside the 18 of the teams.
    Task->AddLine(Sp(0), Sp(5), 16);
    TTaskOptions dlg(Settings, Task.get(), &Teams, View.Sportsmen);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Настройка параметров"));
    EXPECT_EQ(dlg.RadioGroup1->title(), QStringLiteral("Число уровней"));
    QStringList items;
    for (QRadioButton* b : dlg.RadioItems)
        items.append(b->text());
    EXPECT_EQ(items, (QStringList{"1", "2", "3", "4", "5", "Авто"}));
    // The items stand for counts, so item 2 means three levels, and the last item means automatic.
    EXPECT_TRUE(dlg.RadioItems[2]->isChecked());
    EXPECT_EQ(dlg.Swatches[2]->palette().color(QPalette::Window), QColor(Qt::cyan));
    EXPECT_EQ(dlg.Swatches[0]->text(), QStringLiteral("0"));
    // The caption colour differs by swatch: white on level 0, whose default colour is black, and
    // black on level 3, whose default is green.
    EXPECT_EQ(dlg.Swatches[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(dlg.Swatches[3]->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(dlg.CheckBox1->isChecked());
    EXPECT_TRUE(dlg.CheckBox2->isChecked());
    EXPECT_EQ(dlg.SpinEdit2->value(), 100);
    EXPECT_EQ(dlg.SpinEdit2->singleStep(), 25);
    EXPECT_EQ(dlg.SpinEdit2->maximum(), 500);
    // Levels are numbered from 0, so five levels end at 4.
    EXPECT_EQ(dlg.SpinEdit1->maximum(), 4);
    EXPECT_EQ(dlg.StaticText1->text(), QStringLiteral("Цвет  линий  разброса"));
    // Opening with fewer levels than the task uses asks nothing and changes nothing.
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_EQ(Task->Count(), 19);
}

// LevelItemChosen returns the item that should end up checked: the new one if it is accepted, or
// the one matching the settings after Cancel. The question comes only if the task holds a level
// higher than the chosen count.
TEST_F(Options, FewerLevelsThanTheTaskUsesClearTheTaskAfterTheQuestion) {
    struct Case {
        const char* What;
        bool Auto;
        int Count;
        int Item;
        Answer Reply;
        bool Asked;
        int ItemAfter;
        int PairsAfter;
        int Repaints;
    };
    // The added pair has level 4. Item 2 means 3 levels, and 4 is more than 3, so it asks; item 3
    // means 4 levels and does not. After Cancel a fixed count of 5 goes back to item 4, and the
    // automatic setting, stored with a count of -1, to AutoLevelItem.
    const QList<Case> cases{
        {"3 levels, OK", true, -1, 2, Answer::Ok, true, 2, 0, 1},
        {"3 levels, cancel, automatic", true, -1, 2, Answer::Cancel, true, TTaskOptionsModel::AutoLevelItem,
         19, 0},
        {"1 level, cancel, fixed 5", false, 5, 0, Answer::Cancel, true, 4, 19, 0},
        {"4 levels for level 4", true, -1, 3, Answer::Ok, false, 3, 19, 0},
        {"automatic", false, 2, TTaskOptionsModel::AutoLevelItem, Answer::Ok, false,
         TTaskOptionsModel::AutoLevelItem, 19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // An earlier case may have emptied the task. Building replaces what is there instead of
        // adding to it, so with the extra pair each case starts from 18 + 1 = 19.
        Teams.BuildTeamTask(*View.Sportsmen, *Task);
        Task->AddLine(Sp(0), Sp(1), 16);
        Prompts.Log.clear();
        // Assigned anew for each case, because a case that asks nothing leaves its answer unused.
        Prompts.Answers = {c.Reply};
        Settings.AutoLevels = c.Auto;
        Settings.LevelCount = c.Count;
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // case, although the model is a new one.
        Repaints = 0;
        TTaskOptionsModel& m = Model();
        EXPECT_EQ(m.LevelItemChosen(c.Item), c.ItemAfter);
        EXPECT_EQ(m.LevelItem, c.ItemAfter);
        // Stops the test on a mismatch, since the first log entry is read right after this.
        ASSERT_EQ(Prompts.Log.size(), c.Asked ? 1 : 0);
        if (c.Asked) {
            EXPECT_EQ(Prompts.Log[0].Text, FewerLevelsText());
            EXPECT_EQ(Prompts.Log[0].ButtonSet, Buttons::OkCancel);
            EXPECT_EQ(Prompts.Log[0].IconKind, Icon::Information);
        }
        // The clearing acts at once, on the panel too; the settings change only on OK of the dialog.
        EXPECT_EQ(Task->Count(), c.PairsAfter);
        EXPECT_EQ(Repaints, c.Repaints);
        EXPECT_EQ(Settings.AutoLevels, c.Auto);
        EXPECT_EQ(Settings.LevelCount, c.Count);
    }
    EXPECT_EQ(FewerLevelsText(),
              QStringLiteral("Максимальный уровень разброса в текущем задании\r\nпревышает "
                             "установленное значение. Если Вы выберете \"OK\",задание будет "
                             "очищено. Продолжать?"));
}

TEST_F(Options, TheClubSettingRebuildsTheTeamTaskAtOnce) {
    // Two clubs within each team: with the club counted, only sportsmen of one team and club are paired.
    for (int r = 1; r < View.RowCount(); ++r)
        View.SetCell(ColSociety, r, r % 2 ? QStringLiteral("Динамо") : QStringLiteral("Спартак"));
    // The club is not counted yet, so the edited club cells change nothing here and the task still
    // has 18 pairs.
    Teams.BuildTeamTask(*View.Sportsmen, *Task);
    // This flag decides whether a question is asked, so the first half of the test needs it to be
    // false.
    ASSERT_FALSE(Teams.TeamTaskEmpty);

    Prompts.Answers = {Answer::Cancel};
    TTaskOptionsModel& m = Model();
    // The result is the state the check box should show. After Cancel that is the old value, and
    // neither the task nor the panel is touched.
    EXPECT_FALSE(m.SpreadByClubClicked(true));
    EXPECT_EQ(Prompts.LastText(),
              QStringLiteral("Для установки нового значения \r\nнеобходимо очистить текущее задание."));
    EXPECT_FALSE(Settings.SpreadByClub);
    EXPECT_EQ(Task->Count(), 18);
    EXPECT_EQ(Reloads, 0);

    Prompts.Answers = {Answer::Ok};
    EXPECT_TRUE(m.SpreadByClubClicked(true));
    EXPECT_TRUE(Settings.SpreadByClub);
    // Each team of four: two of one club, two of the other.
    EXPECT_EQ(Task->Count(), 6);
    EXPECT_EQ(Reloads, 1);

    // With no pair in the last team task nothing is asked.
    for (int r = 1; r < View.RowCount(); ++r)
        View.SetCell(ColTeam, r, QStringLiteral("Т%1").arg(r));
    // Every sportsman now has a team of his own, so building finds nobody to pair.
    Teams.BuildTeamTask(*View.Sportsmen, *Task);
    ASSERT_TRUE(Teams.TeamTaskEmpty);
    Prompts.Log.clear();
    // False is the newly accepted value here, not a refusal. The setting changes and the panel is
    // asked to reload even though no question was needed.
    EXPECT_FALSE(m.SpreadByClubClicked(false));
    EXPECT_TRUE(Prompts.Log.isEmpty());
    EXPECT_FALSE(Settings.SpreadByClub);
    EXPECT_EQ(Reloads, 2);
}

TEST_F(Options, ColoursAndSettingsApplyOnlyOnOk) {
    TTaskOptionsModel& m = Model();
    // Until a level has been picked, the model has no colour to hand to the colour dialog.
    EXPECT_FALSE(m.DialogColourSet);
    m.LevelChanged(2);
    EXPECT_TRUE(m.DialogColourSet);
    EXPECT_EQ(m.DialogColour, QColor(255, 0, 0));
    m.ColourChosen(Qt::darkGreen);
    m.Check = false;
    m.Delay = 75;
    // Assigned directly and not through LevelItemChosen, so the task is not compared with the
    // count and no question can come up.
    m.LevelItem = 1;
    EXPECT_EQ(Settings.LevelColours[2], QColor(255, 0, 0));
    EXPECT_EQ(Repaints, 0);

    m.Apply();
    EXPECT_EQ(Settings.LevelColours[2], QColor(Qt::darkGreen));
    EXPECT_FALSE(Settings.CheckTask);
    EXPECT_EQ(Settings.HintDelay, 75);
    // The one delay value goes into both hint settings.
    EXPECT_EQ(Settings.HintPause, 75);
    EXPECT_FALSE(Settings.AutoLevels);
    // Item 1 stands for two levels: the stored count is the item plus one.
    EXPECT_EQ(Settings.LevelCount, 2);
    EXPECT_EQ(Repaints, 1);

    m.LevelItem = TTaskOptionsModel::AutoLevelItem;
    m.Apply();
    EXPECT_TRUE(Settings.AutoLevels);
    // Automatic has no count of its own, and -1 is stored in its place.
    EXPECT_EQ(Settings.LevelCount, -1);
    Settings.ResetLevelsToAuto();
    EXPECT_EQ(m.CurrentLevelItem(), TTaskOptionsModel::AutoLevelItem);
}

TEST_F(Options, TheDialogsControlsAct) {
    TTaskOptions dlg(Settings, Task.get(), &Teams, View.Sportsmen);
    QObject::connect(&dlg.Model, &TTaskOptionsModel::PanelRepaintRequested, [this] { ++Repaints; });
    const QColor* started = nullptr;
    QColor start;
    // Stands in for the colour dialog, so that no second modal window opens. Returning true means
    // that a colour was chosen.
    dlg.RunColourDialog = [&](const QColor* s, QColor& chosen) {
        started = s;
        // The colour is copied during the call; the pointer itself is later only compared with
        // null.
        if (s) start = *s;
        chosen = Qt::darkBlue;
        return true;
    };
    dlg.show();
    // Before any change of the level the colour dialog starts from its own colour.
    dlg.SelectColorSB->click();
    EXPECT_EQ(started, nullptr);
    EXPECT_EQ(dlg.Swatches[0]->palette().color(QPalette::Window), QColor(Qt::darkBlue));

    // A click on a swatch moves the level box to that level, which also makes the swatch current.
    // The next colour dialog therefore starts from the green of level 3.
    QTest::mouseClick(dlg.Swatches[3], Qt::LeftButton);
    EXPECT_EQ(dlg.SpinEdit1->value(), 3);
    EXPECT_EQ(dlg.CurrentSwatch(), dlg.Swatches[3]);
    dlg.SelectColorSB->click();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(start, QColor(0, 255, 0));
    EXPECT_EQ(dlg.Swatches[3]->palette().color(QPalette::Window), QColor(Qt::darkBlue));

    // A pair of level 4 and the choice "3", answered Cancel: "Авто" is chosen again.
    Task->AddLine(Sp(0), Sp(1), 16);
    Prompts.Answers = {Answer::Cancel};
    // The button is already checked by the click when the question comes, so the dialog has to
    // move the mark back after Cancel.
    dlg.RadioItems[2]->click();
    EXPECT_EQ(Prompts.LastText(), FewerLevelsText());
    EXPECT_TRUE(dlg.RadioItems[TTaskOptionsModel::AutoLevelItem]->isChecked());
    EXPECT_EQ(Task->Count(), 19);

    // The club setting answered Cancel keeps the box as it was.
    Prompts.Answers = {Answer::Cancel};
    dlg.CheckBox2->click();
    EXPECT_FALSE(dlg.CheckBox2->isChecked());

    // "Отмена" leaves the colours of the panel as they were.
    dlg.reject();
    EXPECT_EQ(Settings.LevelColours[3], QColor(0, 255, 0));

    WhenModal<TTaskOptions>([](TTaskOptions* d) {
        // Four levels are enough for the level 4 pair added above, so no question interrupts this
        // run.
        d->RadioItems[3]->click();
        d->SpinEdit2->setValue(300);
        d->BitBtn1->click();
    });
    EXPECT_TRUE(dlg.Run());
    EXPECT_EQ(Settings.LevelCount, 4);
    EXPECT_EQ(Settings.HintDelay, 300);
    // No colour is picked during this run. The dark blue chosen before the rejection is still held
    // by the dialog, and OK writes it now.
    EXPECT_EQ(Settings.LevelColours[3], QColor(Qt::darkBlue));
    // The one request comes from OK; the cancelled questions and the rejected dialog asked for no
    // repaint.
    EXPECT_EQ(Repaints, 1);
}

} // namespace
