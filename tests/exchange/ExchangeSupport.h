#pragma once
// What the exchange tests share: the fixtures written by another program, and small workbooks made here
// where a test needs a damaged or an unusual one.
#include "exchange/EntriesReader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

// A fixture of tests/data/exchange (written by make_fixtures.py there).
inline QString ExchangeFixture(const char* name) {
    return QStringLiteral(VALDOR_TEST_DATA "/exchange/") + QString::fromUtf8(name);
}

// Writes a zip of the given parts.
inline bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const auto& [name, bytes] : parts) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) return false;
        f.write(bytes);
        f.close();
    }
    zip.close();
    return zip.getZipError() == 0;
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
