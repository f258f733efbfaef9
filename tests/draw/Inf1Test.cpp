// The ambiguity question as the person sees it.
#include "draw/ui/Inf1.h"
#include "draw/Ambiguity.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `act` once the dialog is up, then shows it as the draw does.
AmbiguityAnswer ShowAnd(TInf1& dlg, const std::function<void()>& act) {
    // The step is queued before Show because Show returns only with the answer: the zero timer
    // fires in the event loop the dialog runs. The lambda holds `act` by reference, which lives
    // until this function returns.
    QTimer::singleShot(0, &dlg, [&] {
        if (!dlg.isVisible()) return;
        act();
    });
    return dlg.Show();
}

TEST(Inf1, ShowsTheQuestionWithContinueFocused) {
    TInf1 dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Информация"));
    EXPECT_EQ(dlg.size(), QSize(399, 141));
    EXPECT_EQ(dlg.Memo1->toPlainText().split(u'\n'), AmbiguityLines());
    EXPECT_EQ(AmbiguityLines().size(), 3);
    EXPECT_TRUE(dlg.Memo1->isReadOnly());
    EXPECT_EQ(dlg.BitBtn1->text(), QStringLiteral("Прдолжить"));
    EXPECT_EQ(dlg.BitBtn2->text(), QStringLiteral("Коррекция задания"));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);

    bool focused = false;
    const AmbiguityAnswer a = ShowAnd(dlg, [&] {
        // Noted while the dialog is up and checked after Show has returned, when the focus may
        // have changed.
        focused = dlg.focusWidget() == dlg.BitBtn1;
        // Enter at once chooses the focused "Прдолжить".
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The event is delivered at once, inside the timer step. With no focused widget the dialog
        // itself gets the key, so the receiver is never null.
        QApplication::sendEvent(dlg.focusWidget() ? dlg.focusWidget() : &dlg, &enter);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(a, AmbiguityAnswer::Continue);
}

TEST(Inf1, EachWayOfClosingGivesItsAnswer) {
    // Correct is what AskAmbiguity must return and Repaints how often it must call the hook.
    // Continue and Closed both return false; only the repaint tells them apart.
    struct Case {
        const char* What;
        std::function<void(TInf1&)> Act;
        AmbiguityAnswer Answer;
        bool Correct;
        int Repaints;
    };
    const QList<Case> cases{
        {"continue", [](TInf1& d) { d.BitBtn1->click(); }, AmbiguityAnswer::Continue, false, 1},
        {"correct", [](TInf1& d) { d.BitBtn2->click(); }, AmbiguityAnswer::Correct, true, 0},
        {"closed", [](TInf1& d) { d.reject(); }, AmbiguityAnswer::Closed, false, 0},
    };
    for (const Case& k : cases) {
        TInf1 dlg;
        EXPECT_EQ(ShowAnd(dlg, [&] { k.Act(dlg); }), k.Answer) << k.What;

        // Through AskAmbiguity, as the draw asks it once the dialog is installed.
        int repaints = 0;
        // The hook refers to the local counter and the question to the local dialog, so both are
        // taken back before this pass ends.
        SetAmbiguityRepaint([&] { ++repaints; });
        SetAmbiguityQuestion(&dlg);
        QTimer::singleShot(0, &dlg, [&] { k.Act(dlg); });
        EXPECT_EQ(AskAmbiguity(), k.Correct) << k.What;
        EXPECT_EQ(repaints, k.Repaints) << k.What;
        SetAmbiguityQuestion(nullptr);
        SetAmbiguityRepaint({});
    }
}

} // namespace
