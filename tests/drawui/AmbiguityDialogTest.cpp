// The ambiguity question as the person sees it.
#include "draw/ui/AmbiguityDialog.h"
#include "draw/Ambiguity.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `act` once the dialog is up, then shows it as the draw does.
AmbiguityAnswer ShowAnd(TInf1& dlg, const std::function<void()>& act) {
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
    QStringList shown;
    const AmbiguityAnswer a = ShowAnd(dlg, [&] {
        // Each line of the explanation on one line of the window, uncut, and the buttons inside it.
        const QWidget* viewport = dlg.Memo1->viewport();
        const int margin = int(dlg.Memo1->document()->documentMargin());
        const QFontMetrics fm(dlg.Memo1->font());
        for (QTextBlock b = dlg.Memo1->document()->begin(); b.isValid(); b = b.next()) {
            shown.append(b.text());
            EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
            EXPECT_LE(fm.horizontalAdvance(b.text()) + 2 * margin, viewport->width())
                << b.text().toStdString();
        }
        EXPECT_LE(3 * fm.lineSpacing() + 2 * margin, viewport->height());
        for (const QPushButton* b : {dlg.BitBtn1, dlg.BitBtn2}) {
            EXPECT_TRUE(dlg.rect().contains(b->geometry())) << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_GE(b->geometry().top(), dlg.Memo1->geometry().bottom());
        }
        const QString shots = qEnvironmentVariable("VALDOR_SHOTS");
        if (!shots.isEmpty()) dlg.grab().save(shots + QStringLiteral("/inf1.png"));
        focused = dlg.focusWidget() == dlg.BitBtn1;
        // Enter at once chooses the focused "Прдолжить".
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg.focusWidget() ? dlg.focusWidget() : &dlg, &enter);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(a, AmbiguityAnswer::Continue);
    EXPECT_EQ(shown, AmbiguityLines());
}

TEST(Inf1, EachWayOfClosingGivesItsAnswer) {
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
        // Esc acts as the system's close command: the draw continues, without the repaint.
        {"escape",
         [](TInf1& d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d.focusWidget() ? d.focusWidget() : &d, &esc);
         },
         AmbiguityAnswer::Closed, false, 0},
    };
    for (const Case& k : cases) {
        TInf1 dlg;
        EXPECT_EQ(ShowAnd(dlg, [&] { k.Act(dlg); }), k.Answer) << k.What;

        // Through AskAmbiguity, as the draw asks it once the dialog is handed to it.
        int repaints = 0;
        QTimer::singleShot(0, &dlg, [&] { k.Act(dlg); });
        EXPECT_EQ(AskAmbiguity(&dlg, [&] { ++repaints; }), k.Correct) << k.What;
        EXPECT_EQ(repaints, k.Repaints) << k.What;
    }
}

} // namespace
