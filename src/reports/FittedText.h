#pragma once
// Texts of a printed page fitted into their boxes: a text too long for its box is shrunk (down to 6 pt), then
// wrapped onto two lines where the box holds two, and only then cut with "…". Text is measured on an image
// of the device's resolution, so that a page and its preview image (drawn at the printer's resolution and
// scaled) lay out alike.
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPaintDevice;
class QPainter;

inline constexpr double MinFittedPointSize = 6;

// A one-pixel image that measures text as a device of the given resolution does.
QImage MeasuringImage(int dpiX, int dpiY);
// The same for the resolution of `device` (none: 96 dots per inch).
QImage MeasuringImageFor(const QPaintDevice* device);

struct TFittedText {
    QFont Font;
    QStringList Lines; // one or two; none for an empty text
};

// Fits `text` into a box `width` x `height` device units of `device`: in `font` when it fits on one line,
// otherwise in the largest size down to 6 pt that holds it on one line, otherwise on two lines in the
// largest such size at which the box holds two, otherwise cut with "…" at the smallest size (on the second
// of two lines where the box holds two). A font already below 6 pt is not shrunk further.
TFittedText FitText(const QString& text, const QFont& font, qreal width, qreal height,
                    const QPaintDevice* device);

// Where each line of a fitted text goes in `box`: the lines one below the other, centred in the box as a
// block, each as wide as its text and aligned by `alignment` (Qt::AlignLeft, Qt::AlignRight or
// Qt::AlignHCenter).
std::vector<QRectF> FittedLineRects(const TFittedText& fitted, const QRectF& box, int alignment,
                                    const QPaintDevice* device);

// Draws the fitted text in `box` (clipped to it); the canvas's font is left as it was.
void DrawFittedText(QPainter& canvas, const QRectF& box, const TFittedText& fitted, int alignment);
// FitText on the canvas's device, then DrawFittedText.
void DrawTextFitted(QPainter& canvas, const QRectF& box, const QString& text, const QFont& font,
                    int alignment);

// Text-drawing format: any combination; left and top aligned where not said otherwise.
enum TDrawTextFormat : unsigned {
    DtSingleLine = 1,
    DtCenter = 2,  // horizontally
    DtVCenter = 4, // vertically
    DtBottom = 8,
};
enum class TBackgroundMode { Transparent, Opaque };

// Draws the text into the rectangle with the format (clipped to it) on the given background mode, and
// puts the canvas's previous background mode back.
void DrawTextInRect(QPainter& canvas, int left, int top, int width, int height, unsigned format,
                    TBackgroundMode mode, const QString& text);
