/*
 * Builds a small frameless window of fixed size, with a raised panel and the shadowed program
 * title, and centres it on the primary screen. The etched line is painted by the window itself and
 * shows through the panel, which has no fill.
 */
#include "app/ui/Splash.h"

#include "base/Common.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

TSpace::TSpace(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(321, 174);
    auto* panel = new QFrame(this);
    panel->setGeometry(0, 0, 321, 174);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(4);
    auto* title = new QLabel(QString::fromUtf8(ApplicationTitle), this);
    QFont f(QStringLiteral("Times New Roman"));
    // Pixels, not points, keep the title in proportion to the fixed window at any screen
    // resolution.
    f.setPixelSize(67);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: grey"));
    title->move(24, 24);
    title->adjustSize();
    auto* effect = new QGraphicsDropShadowEffect(title);
    effect->setOffset(3, 3);
    effect->setBlurRadius(4);
    effect->setColor(QColor(0, 0, 0, 140));
    title->setGraphicsEffect(effect);
    // On a 1920 by 1080 screen at the origin this gives (959 - 160, 539 - 86) = (799, 453).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TSpace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Draw3DLine(p, 16, 112, 16 + 289, 112);
}
