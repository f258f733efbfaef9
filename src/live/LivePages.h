#pragma once
// The results site: every page and every JSON answer made from the results read, and the answer to a
// request. Nothing here touches a file: a path is only ever looked up among the answers made.
//
//   /                        the weight categories with their counts and state
//   /category/<index>        a category's bracket, its repechage groups and its prize list
//   /medals                  the medal table by team
//   /api/categories          the categories as JSON
//   /api/categories/<index>  one category as JSON: sportsmen, bracket cells, prize lines
//   /api/medals              the medal table as JSON
//   /api/version             the number of the results, which changes when they change
//   /style.css, /live.js     the pages' style and the script that keeps them current
//
// Under /api/mat/ lie the paths the mat stations will send their results to: the only requests that may carry
// a body. None is served yet.
#include "live/LiveData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

struct TLiveResponse {
    int Status = 200;
    QByteArray ContentType;
    QByteArray Body; // a HEAD request gets the headers of this body, without it
    QList<QPair<QByteArray, QByteArray>> Headers;
};

// Text from the files for HTML: & < > " ' replaced by their references.
QString HtmlEscaped(const QString& text);

class TLiveSite {
public:
    TLiveSite();

    // Makes every answer anew from the results; the version goes up when an answer changed.
    void SetResults(const TLiveResults& results);
    const TLiveResults& Results() const { return Current; }
    quint64 Version() const { return Number; }

    // The answer to a request: only GET and HEAD are served (405 otherwise), and only the paths above
    // (404 otherwise). `path` is the request's path as sent, before any decoding.
    TLiveResponse Respond(const QByteArray& method, const QString& path) const;
    // Every answer made, by its path (what GET and HEAD are served).
    const QHash<QString, TLiveResponse>& AllAnswers() const { return Answers; }

    // Where the mat stations' requests go; a body is taken only with a POST there, and no bigger than this.
    static constexpr const char* MatPrefix = "/api/mat/";
    static constexpr int MaxBody = 4 * 1024;
    static bool TakesBody(const QByteArray& method, const QByteArray& path);
    // The short plain answer to a request refused before it is looked at (400, 408, 411, 413, 431, 503).
    static TLiveResponse Refusal(int status);

    // The pages and JSON, made from results (also used by the tests).
    static QByteArray IndexPage(const TLiveResults& results, quint64 version);
    static QByteArray CategoryPage(const TLiveResults& results, const TLiveCategory& category,
                                   quint64 version);
    static QByteArray MedalsPage(const TLiveResults& results, quint64 version);
    static QByteArray CategoriesJson(const TLiveResults& results, quint64 version);
    static QByteArray CategoryJson(const TLiveCategory& category);
    static QByteArray MedalsJson(const TLiveResults& results);

private:
    void Render();
    TLiveResults Current;
    quint64 Number = 0;
    // Every answer by its path.
    QHash<QString, TLiveResponse> Answers;
    // The data part of the answers, to tell whether the results changed.
    QByteArray Fingerprint;
};
