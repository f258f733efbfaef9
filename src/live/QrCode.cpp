/*
 * Encodes a text with libqrencode into a grid of dark and light modules, then paints that grid as
 * an image.
 */
#include "live/QrCode.h"

#include <QPainter>
#include <qrencode.h>

QList<QList<bool>> QrModules(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits the text at error correction
    // level M.
    QRcode* code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code) return {};
    QList<QList<bool>> rows;
    const int w = code->width;
    rows.reserve(w);
    for (int y = 0; y < w; ++y) {
        QList<bool> row(w);
        // The lowest bit of each data byte holds the module's colour; the other bits are masked
        // off.
        for (int x = 0; x < w; ++x)
            row[x] = (code->data[y * w + x] & 1) != 0;
        rows.append(row);
    }
    QRcode_free(code);
    return rows;
}

QImage QrCodeImage(const QString& text, int scale) {
    const QList<QList<bool>> modules = QrModules(text);
    if (modules.isEmpty() || scale < 1) return QImage();
    constexpr int QuietZone = 4;
    // The quiet zone counts on both sides: 25 modules at scale 6 give (25 + 8) * 6 = 198 pixels.
    const int side = (int(modules.size()) + 2 * QuietZone) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < modules.size(); ++y)
        for (int x = 0; x < modules[y].size(); ++x)
            if (modules[y][x])
                p.fillRect((x + QuietZone) * scale, (y + QuietZone) * scale, scale, scale, Qt::black);
    return image;
}
