#pragma once
// What the exchange tests share: the fixtures written by another program, and small workbooks made here
// where a test needs a damaged or an unusual one.
#include "exchange/EntriesReader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <zip.h>

// A fixture of tests/data/exchange (written by make_fixtures.py there).
inline QString ExchangeFixture(const char* name) {
    return QStringLiteral(VALDOR_TEST_DATA "/exchange/") + QString::fromUtf8(name);
}

// Writes a zip of the given parts.
inline bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& [name, bytes] : parts) {
        ok = ok &&
             zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The parts of a minimal workbook of one sheet "Лист1" whose sheet part holds `sheetData` (the rows), with
// the given shared strings and styles (none when empty).
inline QList<QPair<QString, QByteArray>> MinimalWorkbook(const QByteArray& sheetData,
                                                         const QByteArray& sharedStrings = {},
                                                         const QByteArray& styles = {}) {
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" +
                      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    QList<QPair<QString, QByteArray>> parts;
    if (!sharedStrings.isEmpty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.append({QStringLiteral("xl/sharedStrings.xml"), "<sst " + ns + ">" + sharedStrings + "</sst>"});
    }
    if (!styles.isEmpty()) {
        rels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
        parts.append({QStringLiteral("xl/styles.xml"), "<styleSheet " + ns + ">" + styles + "</styleSheet>"});
    }
    rels += "</Relationships>";
    parts.append({QStringLiteral("xl/workbook.xml"),
                  "<workbook " + ns + " xmlns:r=\"" + rel +
                      "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/>"
                      "</sheets></workbook>"});
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), rels});
    parts.append({QStringLiteral("xl/worksheets/sheet1.xml"),
                  "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"});
    return parts;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
