/*
 * Text goes through two stages: fitting picks a font and one or two lines by measuring, then
 * placing turns those lines into rectangles and draws them. Both stages measure on an image built
 * from the device's resolution, so a fit holds when it is drawn on a canvas of the same resolution
 * as the device it was fitted for. Drawing by format flags is a separate path that does no fitting
 * and uses the canvas's current font.
 */
#include "reports/FittedText.h"

#include "base/Common.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

QImage MeasuringImage(int dpiX, int dpiY) {
    QImage image(1, 1, QImage::Format_RGB32);
    // An image stores its resolution in dots per metre: 96 dpi becomes 96 / 0.0254 = 3779.5,
    // stored as 3780, which reads back as 96.
    image.setDotsPerMeterX(RoundHalfEven(Max(1, dpiX) / 0.0254));
    image.setDotsPerMeterY(RoundHalfEven(Max(1, dpiY) / 0.0254));
    return image;
}

QImage MeasuringImageFor(const QPaintDevice* device) {
    return device ? MeasuringImage(device->logicalDpiX(), device->logicalDpiY()) : MeasuringImage(96, 96);
}

namespace {
constexpr double SizeStep = 0.5;

// QFont reports -1 for whichever unit it was not set in, so a pixel size is converted by the
// device's resolution: 20 pixels at 96 dpi are 15 pt.
double PointSize(const QFont& font, const QPaintDevice& device) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    if (font.pixelSize() > 0) return font.pixelSize() * 72.0 / Max(1, device.logicalDpiY());
    return 8;
}

QFont AtSize(const QFont& font, double size) {
    QFont f = font;
    f.setPointSizeF(size);
    return f;
}

// The sizes tried, from the font's own down to the smallest.
std::vector<double> Sizes(double from, double to) {
    std::vector<double> sizes;
    // The tolerance keeps a step that lands on the smallest size from being listed twice: 8 to 6
    // gives 8, 7.5, 7, 6.5, 6. When both ends are equal, the list holds that one size.
    for (double s = from; s > to + 1e-9; s -= SizeStep)
        sizes.push_back(s);
    sizes.push_back(to);
    return sizes;
}

// The text on two lines: as many words on the first as it holds (a word too long for it is broken), the
// rest on the second.
QStringList TwoLines(const QString& text, const QFontMetricsF& fm, qreal width) {
    const QString t = text.trimmed();
    int cut = -1;
    // The loop runs on past a match, so the last space that fits wins: if "one two" fits and "one
    // two three" does not, the cut moves from 3 to 7.
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == u' ' && fm.horizontalAdvance(t.left(i)) <= width) cut = i;
    if (cut <= 0) {
        // At least one character goes on the first line, even in a box narrower than that.
        cut = 1;
        while (cut < t.size() && fm.horizontalAdvance(t.left(cut + 1)) <= width)
            ++cut;
    }
    return {t.left(cut).trimmed(), t.mid(cut).trimmed()};
}
} // namespace

TFittedText FitText(const QString& text, const QFont& font, qreal width, qreal height,
                    const QPaintDevice* device) {
    const QImage measure = MeasuringImageFor(device);
    TFittedText fit{font, {}};
    if (text.isEmpty()) return fit;
    const double own = PointSize(font, measure);
    const double smallest = qMin(own, MinFittedPointSize);
    const std::vector<double> sizes = Sizes(own, smallest);

    for (double s : sizes) {
        const QFont f = AtSize(font, s);
        if (QFontMetricsF(f, &measure).horizontalAdvance(text) <= width) {
            // The first size is an exact copy of the font's own, so the comparison is reliable and
            // a font set in pixels comes back untouched.
            fit.Font = s == own ? font : f;
            fit.Lines = {text};
            return fit;
        }
    }
    // Two lines, at the largest size the box holds two of.
    bool twoFit = false;
    for (double s : sizes) {
        const QFont f = AtSize(font, s);
        const QFontMetricsF fm(f, &measure);
        // A smaller size may still hold two lines: in a height of 30, lines of 16 need 32 and are
        // passed over, lines of 14.5 need 29 and are tried.
        if (2 * fm.height() > height) continue;
        twoFit = true;
        const QStringList lines = TwoLines(text, fm, width);
        if (!lines[1].isEmpty() && fm.horizontalAdvance(lines[1]) <= width) {
            fit.Font = f;
            fit.Lines = lines;
            return fit;
        }
    }
    const QFont f = AtSize(font, smallest);
    const QFontMetricsF fm(f, &measure);
    fit.Font = f;
    if (twoFit) {
        const QStringList lines = TwoLines(text, fm, width);
        fit.Lines = {lines[0], fm.elidedText(lines[1], Qt::ElideRight, width)};
    } else {
        fit.Lines = {fm.elidedText(text, Qt::ElideRight, width)};
    }
    return fit;
}

std::vector<QRectF> FittedLineRects(const TFittedText& fitted, const QRectF& box, int alignment,
                                    const QPaintDevice* device) {
    const QImage measure = MeasuringImageFor(device);
    const QFontMetricsF fm(fitted.Font, &measure);
    const qreal h = fm.height();
    qreal y = box.top() + (box.height() - h * fitted.Lines.size()) / 2;
    std::vector<QRectF> rects;
    for (const QString& line : fitted.Lines) {
        // The cap keeps right-aligned or centred text from starting left of the box.
        const qreal w = qMin(box.width(), fm.horizontalAdvance(line));
        qreal x = box.left();
        if (alignment & Qt::AlignRight)
            x = box.right() - w;
        else if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - w) / 2;
        rects.emplace_back(x, y, w, h);
        y += h;
    }
    return rects;
}

void DrawFittedText(QPainter& canvas, const QRectF& box, const TFittedText& fitted, int alignment) {
    if (fitted.Lines.isEmpty()) return;
    const QFont saved = canvas.font();
    canvas.setFont(fitted.Font);
    const std::vector<QRectF> rects = FittedLineRects(fitted, box, alignment, canvas.device());
    // The alignment is already in each rectangle's left edge. Centring again would shift the text:
    // 40 wide in a box of 100 starts at 30, but centred in the remaining 70 it would start at 45.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (int i = 0; i < fitted.Lines.size(); ++i) {
        // Each line gets the whole width of the box, so that a device measuring a hair wider still
        // draws it whole.
        const QRectF line(rects[size_t(i)].left(), rects[size_t(i)].top(),
                          box.right() - rects[size_t(i)].left(), rects[size_t(i)].height());
        canvas.drawText(line, flags, fitted.Lines[i]);
    }
    canvas.setFont(saved);
}

void DrawTextFitted(QPainter& canvas, const QRectF& box, const QString& text, const QFont& font,
                    int alignment) {
    DrawFittedText(canvas, box, FitText(text, font, box.width(), box.height(), canvas.device()), alignment);
}

void DrawTextInRect(QPainter& canvas, int left, int top, int width, int height, unsigned format,
                    TBackgroundMode mode, const QString& text) {
    const Qt::BGMode old = canvas.backgroundMode();
    canvas.setBackgroundMode(mode == TBackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    int flags = (format & DtCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    // Vertical centring wins when the format also asks for the bottom.
    if (format & DtVCenter)
        flags |= Qt::AlignVCenter;
    else if (format & DtBottom)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    flags |= (format & DtSingleLine) ? Qt::TextSingleLine : Qt::TextWordWrap;
    canvas.drawText(QRect(left, top, width, height), flags, text);
    canvas.setBackgroundMode(old);
}
