#pragma once
// The QR code of a text (the results address), drawn as an image: black modules on white with the quiet
// zone around them.
#include <QImage>
#include <QList>
#include <QString>

// The modules of the QR code of the text, row by row (true: dark); empty when it cannot be encoded.
QList<QList<bool>> QrModules(const QString& text);

// The code as an image, each module `scale` pixels square, with a quiet zone of four modules; a null image
// when the text cannot be encoded.
QImage QrCodeImage(const QString& text, int scale = 6);
