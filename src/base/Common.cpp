/*
 * Small helpers shared across the program: message boxes through the caller's prompts, a wait,
 * line and font drawing aids, and the error type with two functions that throw it. The Raise
 * functions do not return.
 */
#include "base/Common.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <chrono>
#include <thread>

void ShowPlainMessage(IPrompts& prompts, const QString& text) {
    prompts.Message(text);
}

Answer ShowInfoBox(IPrompts& prompts, const QString& text, Buttons buttons) {
    return prompts.Box(QString::fromUtf8(InfoBoxTitle), text, Icon::Information, buttons);
}

void Delay(int ms) {
    if (ms <= 0) return;
    // Without an application object there are no events to serve, so the thread simply sleeps.
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // An event loop that a timer ends: the windows keep working meanwhile, and the wait itself costs no CPU.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    // Events are delivered during the wait, so slots and handlers can run before the caller's next
    // statement.
    loop.exec();
}

void Draw3DLine(QPainter& canvas, int x1, int y1, int x2, int y2) {
    const QPen old = canvas.pen();
    const QPalette pal = QGuiApplication::palette();
    QPen p = old;
    p.setColor(pal.color(QPalette::Light));
    canvas.setPen(p);
    canvas.drawLine(x1, y1, x2, y2);
    p.setColor(pal.color(QPalette::Dark));
    canvas.setPen(p);
    // The dark line lies one pixel right of a vertical line and one below any other: a line at y =
    // 112 gets its shadow at 113.
    if (x1 == x2)
        canvas.drawLine(x1 + 1, y1, x2 + 1, y2);
    else
        canvas.drawLine(x1, y1 + 1, x2, y2 + 1);
    canvas.setPen(old);
}

void DrawLine(QPainter& canvas, int x1, int y1, int x2, int y2) {
    canvas.drawLine(x1, y1, x2, y2);
}

// The font stays set on the canvas after the call, so later text is drawn in it too.
int FontTextHeight(QPainter& canvas, const QFont& font) {
    canvas.setFont(font);
    return canvas.fontMetrics().boundingRect(QStringLiteral("Try")).height();
}

void SetFontParams(QFont& font, const QString& name, int size, QFont::Weight weight, bool italic) {
    font.setFamily(name);
    font.setPointSize(size);
    font.setWeight(weight);
    font.setItalic(italic);
}

// The base class gets the message as UTF-8 for what(), while Text keeps it as a QString.
EKelError::EKelError(const QString& message) : std::runtime_error(message.toStdString()), Text(message) {}

void RaiseRowIndexError(int index) {
    // The lone CR is a line break that QtPrompts::ScreenText turns into LF if the text is shown
    // there.
    throw EKelError(QStringLiteral("Индекс строки за пределами сетки\rИндекс = %1").arg(index));
}

void RaiseListIndexError(int count, int index) {
    throw EKelError(
        QStringLiteral("Индекс за пределами списка.\r\nCount=%1,  Index=%2").arg(count).arg(index));
}
