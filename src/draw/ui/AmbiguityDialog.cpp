/*
 * Asks the person a modal question in a small fixed window and turns the way it is closed into one
 * of three answers. The constructor fills a read-only memo with the lines of the question and lets
 * FitMemoFont shrink the font until they fit. Show then runs the dialog and translates its result
 * code.
 */
#include "draw/ui/AmbiguityDialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TInf1::TInf1(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(AmbiguityCaption());
    setModal(true);
    setFixedSize(399, 141);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // The three lines stand as they are written, each on one line of the window.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(AmbiguityLines().join(u'\n'));
    // A text field paints its background with the Base colour; giving it the window's colour makes
    // the memo look like a plain label.
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    Memo1->setPalette(pal);

    BitBtn1 = new QPushButton(ContinueButtonCaption(), this);
    BitBtn2 = new QPushButton(CorrectButtonCaption(), this);
    BitBtn1->setDefault(true);
    // Closes with 2, which differs from Accepted (1) and Rejected (0), so Show can tell this
    // button from Esc.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(IgnoreResult); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 8);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    FitMemoFont();
}

void TInf1::FitMemoFont() {
    // The memo spans the window less the layout's margins; the document keeps its own margin on each side
    // and the cursor one pixel.
    const QMargins m = layout()->contentsMargins();
    // With a width of 399, side margins of 6 and Qt's default document margin of 4 this leaves 399
    // - 12 - 8 - 2 = 377 pixels.
    const int room = width() - m.left() - m.right() - 2 * int(Memo1->document()->documentMargin()) - 2;
    QFont f = Memo1->font();
    auto widest = [](const QFont& font) {
        const QFontMetrics fm(font);
        int w = 0;
        for (const QString& line : AmbiguityLines())
            w = qMax(w, fm.horizontalAdvance(line));
        return w;
    };
    // Goes down by half a point at a time, for example 9, 8.5, 8, and stops at 6 points whatever
    // the width.
    while (widest(f) > room && f.pointSizeF() > 6)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    Memo1->setFont(f);
}

// A dialog shown again remembers its last focus, so the focus is put back on the first button at
// each showing.
void TInf1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    BitBtn1->setFocus();
}

AmbiguityAnswer TInf1::Show() {
    // Without a parent there is no window to centre on, so the middle of the screen's usable area
    // is taken.
    if (!parentWidget() && screen()) move(screen()->availableGeometry().center() - rect().center());
    BitBtn1->setFocus();
    const int r = exec();
    if (r == IgnoreResult) return AmbiguityAnswer::Continue;
    if (r == QDialog::Accepted) return AmbiguityAnswer::Correct;
    return AmbiguityAnswer::Closed;
}
