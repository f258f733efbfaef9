// The pair dialog: the levels it offers, its three modes and what OK does to the task.
#include "draw/ui/PairDialog.h"
#include "DrawUiSupport.h"
#include "draw/NewDraw2.h"
#include "draw/PairEditor.h"
#include "draw/ui/SpPanelWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// A pair gets its level through TLineInitModel, and TLineInit shows that model as a dialog.
// Prepare has to come first: it refuses a sportsman paired with himself, looks the pair up in the
// task and so decides between setting a new pair and cancelling an existing one. The check box can
// turn cancelling into changing the level. Apply then adds the pair, changes its weight or removes
// it, where level L is stored as the weight 2 to the power L. EditPair runs the same steps around
// a modal dialog and reports whether it was confirmed.
TEST(PairLevels, TheSliderOffersLevelsByTheCategorysSizeOrTheFixedCount) {
    struct Case {
        bool Auto;
        int Count; // LevelCount when not automatic
        int Sportsmen;
        int Max;
    };
    // The automatic limit is the number of doublings needed to reach the category's size, less 2,
    // and at most 4: 9 needs four doublings, which gives 2, and 65 needs seven, which is cut from
    // 5 to 4. Very small categories go below zero. A fixed count gives the count less 1, whatever
    // the size.
    const QList<Case> cases{
        {true, -1, 16, 2}, {true, -1, 9, 2},  {true, -1, 8, 1},  {true, -1, 5, 1},
        {true, -1, 4, 0},  {true, -1, 2, -1}, {true, -1, 1, -2}, {true, -1, 64, 4},
        {true, -1, 65, 4}, {false, 3, 4, 2},  {false, 1, 64, 0}, {false, 5, 2, 4},
    };
    for (const Case& c : cases) {
        TDrawSettings settings;
        settings.AutoLevels = c.Auto;
        settings.LevelCount = c.Count;
        EXPECT_EQ(TLineInitModel::SliderMaximum(settings, c.Sportsmen), c.Max)
            << c.Sportsmen << " auto " << c.Auto;
        // The model of the dialog offers the same for two sportsmen.
        TLineInitModel m(settings);
        TSp first(1), second(2);
        // The slider's limit comes from the settings and the number of sportsmen, so it can be
        // prepared without a task. The two sportsmen must be different objects, or Prepare would
        // refuse them.
        ASSERT_TRUE(m.Prepare(nullptr, &first, &second, c.Sportsmen));
        EXPECT_EQ(m.SliderMax, c.Max);
    }
}

struct PairDialog : ::testing::Test {
    DeskFiles Files;
    TKelStrGrid View;
    TWorkFile Work;
    TDrawSettings Settings;
    std::unique_ptr<TCLineList> Task;
    TSp* A = nullptr;
    TSp* B = nullptr;

    // A category of n sportsmen of different teams; A and B are the first two.
    void Make(int n) {
        QList<Sportsman> list;
        // Consecutive letters give each sportsman a surname of his own, in alphabetical order, and
        // the index gives him a separate team.
        for (int i = 0; i < n; ++i)
            list.append({QStringLiteral("Фамилия%1").arg(QChar(u'А' + i)), QStringLiteral("Иван"),
                         QStringLiteral("Команда%1").arg(i)});
        Files.Write(list);
        DeskFiles::ShowCategory(View, Work, Files.TournamentFile(), Files.WorkFileName());
        View.Sportsmen->MakeList();
        // Make can run more than once in a test. It replaces the task and points A and B into the
        // current list, so pointers taken before the call should not be kept.
        Task = std::make_unique<TCLineList>(View.Sportsmen, &Work);
        A = View.Sportsmen->Items(0);
        B = View.Sportsmen->Items(1);
    }
};

TEST_F(PairDialog, ANewPairGetsTheWeightOfTheChosenLevel) {
    Make(16);
    TLineInitModel m(Settings);
    // The same sportsman twice is no pair, and nothing is prepared for him.
    EXPECT_FALSE(m.Prepare(Task.get(), A, A, 16));
    ASSERT_TRUE(m.Prepare(Task.get(), A, B, 16));
    EXPECT_EQ(m.Caption(), QStringLiteral("Установка \"разброса\" пары участников при жеребьевке"));
    EXPECT_FALSE(m.CancelMode);
    EXPECT_TRUE(m.SliderVisible());
    EXPECT_TRUE(m.SliderEnabled());
    EXPECT_FALSE(m.CheckBoxVisible());
    EXPECT_EQ(m.SliderMax, 2);
    EXPECT_EQ(m.FirstCaption(), A->GetCaption());
    // A position beyond the slider is cut to its maximum. Here 7 becomes 2, and Apply stores 2 to
    // the power 2 = 4.
    m.SetPosition(7);
    EXPECT_EQ(m.Position, 2);
    m.Apply();
    ASSERT_EQ(Task->Count(), 1);
    EXPECT_EQ(Task->Items(0)->Sp1, A);
    EXPECT_EQ(Task->Items(0)->Sp2, B);
    EXPECT_EQ(Task->Items(0)->Weight, 4);
    // Adding the line also enters the pair in the sportsmen's own partner lists.
    EXPECT_EQ(A->Partners->Count(), 1);
}

TEST_F(PairDialog, AnExistingPairIsCancelledOrGetsANewLevel) {
    struct Case {
        const char* What;
        bool Change;
        int Position;
        QList<int> Weights;
    };
    const QList<Case> cases{{"cancelled", false, 0, {}}, {"level changed", true, 1, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Make(16);
        // Weight 8 is level 3, one more than the slider offers for 16 sportsmen.
        Task->AddLine(A, B, 8);
        TLineInitModel m(Settings);
        // Chosen the other way round, the pair is found all the same.
        ASSERT_TRUE(m.Prepare(Task.get(), B, A, 16));
        EXPECT_EQ(m.ExistingLine, Task->Items(0));
        EXPECT_TRUE(m.CancelMode);
        EXPECT_EQ(m.Caption(), QStringLiteral("Отмена \"разброса\" пары участников при жеребьевке"));
        EXPECT_TRUE(m.CheckBoxVisible());
        EXPECT_FALSE(m.SliderEnabled());
        EXPECT_FALSE(m.PriorityLabelEnabled());
        // Level 3 is shown at the end of a slider that goes to 2.
        EXPECT_EQ(m.Position, 2);
        if (c.Change) {
            // Switches from cancelling to changing, which also releases the slider. Without this
            // call Apply would remove the pair.
            m.CheckBoxClicked(true);
            EXPECT_EQ(m.Caption(),
                      QStringLiteral("Изменение приоритета \"разброса\" пары участников при жеребьевке"));
            EXPECT_TRUE(m.SliderEnabled());
            // Position 1 becomes the weight 2, replacing the 8.
            m.SetPosition(c.Position);
        }
        m.Apply();
        QList<int> weights;
        for (int i = 0; i < Task->Count(); ++i)
            weights.append(Task->Items(i)->Weight);
        EXPECT_EQ(weights, c.Weights);
        // The partner lists must follow the task on both sides: they are emptied by cancelling and
        // keep one entry when just the level changes.
        EXPECT_EQ(A->Partners->Count(), int(c.Weights.size()));
        EXPECT_EQ(B->Partners->Count(), int(c.Weights.size()));
        // The grid and the work file outlive the loop pass, so the table is closed and the file
        // name cleared before Make opens the next category.
        View.CloseTable();
        Work.FileName.clear();
    }
}

TEST_F(PairDialog, WithoutTheSliderNewPairsGetLevelZeroAndExistingOnesCanOnlyBeCancelled) {
    Make(4);
    TLineInitModel m(Settings);
    ASSERT_TRUE(m.Prepare(Task.get(), A, B, 4));
    // Four sportsmen give a maximum of 0. With a single level there is nothing to choose, so the
    // slider is hidden and the pair gets 2 to the power 0 = 1.
    EXPECT_FALSE(m.SliderVisible());
    m.Apply();
    ASSERT_EQ(Task->Count(), 1);
    EXPECT_EQ(Task->Items(0)->Weight, 1);

    // The same model is prepared again and now finds the pair it has just added, which puts it
    // into cancel mode.
    ASSERT_TRUE(m.Prepare(Task.get(), A, B, 4));
    EXPECT_TRUE(m.CancelMode);
    // No other level exists to change to, so removing the pair is the one action left.
    EXPECT_FALSE(m.CheckBoxVisible());
    m.Apply();
    EXPECT_TRUE(Task->IsEmpty());
}

TEST_F(PairDialog, TheDialogShowsTheModeAndSetsThePairOnOk) {
    Make(16);
    TLineInit dlg(Settings);
    // The dialog looks pairs up in this task and counts this list for its slider, so both are set
    // before EditPair is called.
    dlg.Task = Task.get();
    dlg.Sportsmen = View.Sportsmen;
    EXPECT_EQ(dlg.size(), QSize(474, 180));
    TNewShape first(Settings), second(Settings);
    first.Sportsman = A;
    second.Sportsman = B;

    // No handler is waiting for a modal window here: the call has to return false without opening
    // one.
    EXPECT_FALSE(dlg.EditPair(&first, &first));

    WhenModal<TLineInit>([&](TLineInit* d) {
        EXPECT_EQ(d->windowTitle(), SetPairCaption());
        EXPECT_EQ(d->Label2->text(), A->GetCaption());
        EXPECT_EQ(d->Label3->text(), B->GetCaption());
        EXPECT_TRUE(d->TrackBar1->isVisible());
        EXPECT_TRUE(d->ST1->isVisible());
        EXPECT_EQ(d->ST1->text(), QStringLiteral("Приоритет \"разброса\" пары"));
        EXPECT_EQ(d->TrackBar1->maximum(), 2);
        EXPECT_EQ(d->TrackBar1->value(), 0);
        EXPECT_FALSE(d->CheckBox1->isVisible());
        EXPECT_EQ(d->focusWidget(), d->BitBtn1);
        d->TrackBar1->setValue(1);
        d->BitBtn1->click();
    });
    EXPECT_TRUE(dlg.EditPair(&first, &second));
    ASSERT_EQ(Task->Count(), 1);
    EXPECT_EQ(Task->Items(0)->Weight, 2);

    // The same two again: cancel mode; the check box switches to changing the level.
    WhenModal<TLineInit>([&](TLineInit* d) {
        EXPECT_EQ(d->windowTitle(), CancelPairCaption());
        // The stored weight 2 is shown as position 1.
        EXPECT_EQ(d->TrackBar1->value(), 1);
        EXPECT_FALSE(d->TrackBar1->isEnabled());
        EXPECT_TRUE(d->CheckBox1->isVisible());
        EXPECT_EQ(d->CheckBox1->text(), QStringLiteral("Изменить приоритет \"разброса\""));
        d->CheckBox1->click();
        EXPECT_EQ(d->windowTitle(), ChangePairCaption());
        EXPECT_TRUE(d->TrackBar1->isEnabled());
        d->TrackBar1->setValue(2);
        // Clearing the box goes back to cancel mode although the slider was moved meanwhile.
        d->CheckBox1->click();
        EXPECT_EQ(d->windowTitle(), CancelPairCaption());
        d->BitBtn2->click();
    });
    // The shapes are passed in reverse order and the same pair is found. The dialog was left by
    // its second button, so neither the removal nor the moved slider has reached the task.
    EXPECT_FALSE(dlg.EditPair(&second, &first));
    ASSERT_EQ(Task->Count(), 1);
    EXPECT_EQ(Task->Items(0)->Weight, 2);
}

} // namespace
