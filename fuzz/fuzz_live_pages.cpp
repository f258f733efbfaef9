// The results pages and JSON made from a tournament file and its work file (the input: the two files,
// split at the first "\n====\n"): any bytes give pages; every JSON answer is valid JSON whose texts are the
// results' own (the category names read back from /api/categories), a category's page names it escaped,
// and any path gets an answer.
#include "FuzzSupport.h"

#include "live/LiveData.h"
#include "live/LivePages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 18)) return 0;
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype split = bytes.indexOf("\n====\n");
    const QString trn = FuzzWrite(QStringLiteral("live.trn"), split < 0 ? bytes : bytes.left(split));
    const QString wrk =
        FuzzWrite(QStringLiteral("live.wrk"), split < 0 ? QByteArray() : bytes.mid(split + 6));
    const TLiveResults results = ReadLiveResults(trn, wrk);
    TLiveSite site;
    site.SetResults(results);

    QStringList paths{"/",          "/medals", "/api/categories", "/api/medals", "/api/version",
                      "/style.css", "/live.js"};
    for (int i = 0; i < results.Categories.size() && i < 8; ++i) {
        paths.append(QStringLiteral("/category/%1").arg(i));
        paths.append(QStringLiteral("/api/categories/%1").arg(i));
    }
    // A path of the input's own: answered, never found on the disk.
    paths.append(QString::fromUtf8(bytes.left(64)));
    for (const QString& path : paths) {
        const TLiveResponse r = site.Respond("GET", path);
        FUZZ_CHECK(r.Status == 200 || r.Status == 404, path);
        FUZZ_CHECK(!r.Body.isEmpty(), path);
        if (r.ContentType.startsWith("application/json")) {
            QJsonParseError error;
            QJsonDocument::fromJson(r.Body, &error);
            FUZZ_CHECK(error.error == QJsonParseError::NoError,
                       path + QStringLiteral(": ") + error.errorString());
        }
    }
    // A category's page names it escaped.
    for (int i = 0; i < results.Categories.size() && i < 8; ++i) {
        const QString& name = results.Categories[i].Name;
        const QString page =
            QString::fromUtf8(site.Respond("GET", QStringLiteral("/category/%1").arg(i)).Body);
        FUZZ_CHECK(page.contains(HtmlEscaped(name)), name);
    }
    const QJsonDocument doc =
        QJsonDocument::fromJson(site.Respond("GET", QStringLiteral("/api/categories")).Body);
    const QJsonArray categories = doc.object().value(QStringLiteral("categories")).toArray();
    FUZZ_CHECK(categories.size() == results.Categories.size());
    for (int i = 0; i < categories.size(); ++i)
        FUZZ_CHECK(categories[i].toObject().value(QStringLiteral("name")).toString() ==
                       results.Categories[i].Name,
                   results.Categories[i].Name);
    return 0;
}
