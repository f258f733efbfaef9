#pragma once
// Small routines every subsystem of the desk uses: integer helpers, the two message
// kinds, rounding, the delay, line drawing and font set-up, and the error of a programming mistake.
#include "base/Prompts.h"

#include <QFont>
#include <QString>
#include <cmath>
#include <stdexcept>

class QPainter;

inline int Max(int a, int b) {
    return a > b ? a : b;
}
inline int Min(int a, int b) {
    return a < b ? a : b;
}
inline bool InRange(int low, int value, int high) {
    return low <= value && value <= high;
}
inline bool OutOfRange(int low, int value, int high) {
    return value < low || value > high;
}
// Reals become integers by rounding to the nearest one, halves to the even neighbour (2.5 gives 2, 3.5 gives
// 4).
inline int RoundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to even.
    return int(std::nearbyint(value));
}

// The application title shown as caption of the plain message.
inline constexpr const char* ApplicationTitle = "Valdor 97";

// Modal message with OK and the application title as caption, no icon.
void ShowPlainMessage(IPrompts& prompts, const QString& text);
// The system's default title of an information box.
inline constexpr const char* InfoBoxTitle = "Информация";
// Modal box with the information icon and the system's default title; returns the button pressed.
Answer ShowInfoBox(IPrompts& prompts, const QString& text, Buttons buttons = Buttons::Ok);

// Processes events until `ms` milliseconds have passed.
void Delay(int ms);

void Draw3DLine(QPainter& canvas, int x1, int y1, int x2, int y2);
void DrawLine(QPainter& canvas, int x1, int y1, int x2, int y2);
int FontTextHeight(QPainter& canvas, const QFont& font);
void SetFontParams(QFont& font, const QString& name, int size, QFont::Weight weight = QFont::Normal,
                   bool italic = false);

// A programming error: an index outside a table or a list. Event dispatch shows the message and ends the
// current command; the program goes on.
class EKelError : public std::runtime_error {
public:
    explicit EKelError(const QString& message);
    QString Message() const { return Text; }

private:
    QString Text;
};

// "Индекс строки за пределами сетки\rИндекс = %d"
[[noreturn]] void RaiseRowIndexError(int index);
// "Индекс за пределами списка.\r\nCount=%d,  Index=%d"
[[noreturn]] void RaiseListIndexError(int count, int index);
