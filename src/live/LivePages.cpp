/*
 * Turns the results read into a fixed set of ready answers, HTML pages and JSON, and picks one of
 * them for each request. SetResults stores the results and Render builds every answer from them at
 * once, keyed by its path; Respond then only looks the path up. The helpers build markup from the
 * bottom up: cells go into trees, trees into sections, and Page puts the frame around them. Cells,
 * sportsmen, children and prize lines refer to each other by index within one category, with a
 * negative index for none. The version number ties it together: Render raises it when the
 * fingerprint of the data changes, Page writes it into the body tag, and the script compares it
 * with /api/version to decide on a reload.
 */
#include "live/LivePages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The style of every page: a phone in portrait and a hall screen alike; a wide bracket scrolls sideways.
const char StyleSheet[] = R"css(
:root{--ink:#1b1f24;--muted:#5b6470;--line:#8a94a3;--bg:#f4f6f8;--card:#fff;--accent:#0b5cad;--gold:#c9a227;
--silver:#9aa3ad;--bronze:#b0703c}
*{box-sizing:border-box}
html{font-size:16px;-webkit-text-size-adjust:100%}
@media (min-width:1600px){html{font-size:19px}}
body{margin:0;font-family:"Liberation Sans",Arial,"DejaVu Sans",sans-serif;color:var(--ink);background:var(--bg);
line-height:1.3}
header{background:var(--accent);color:#fff;padding:.6rem 1rem}
header .title{font-size:1.15rem;font-weight:bold;margin:0}
nav{margin-top:.3rem;display:flex;gap:1rem;flex-wrap:wrap}
nav a{color:#fff}
main{padding:.75rem 1rem;max-width:100%}
h1{font-size:1.35rem;margin:.2rem 0 .5rem}
h2{font-size:1.1rem;margin:1.2rem 0 .4rem}
a{color:var(--accent)}
.muted{color:var(--muted)}
.problem{background:#fff3cd;border:1px solid #e0c36c;padding:.4rem .6rem;border-radius:4px}
table.list{border-collapse:collapse;background:var(--card);width:100%;max-width:48rem}
table.list th,table.list td{padding:.45rem .6rem;border-bottom:1px solid #dde2e8;text-align:left;vertical-align:top}
table.list th{background:#e8edf2;font-weight:600}
table.list td.num,table.list th.num{text-align:right;white-space:nowrap}
.state{display:inline-block;padding:.1rem .45rem;border-radius:3px;font-size:.9rem}
.state-notDrawn{background:#eceff3;color:#4a525c}
.state-drawn{background:#dcebfa;color:#0b4a8a}
.state-inProgress{background:#fff0c2;color:#7a5600}
.state-finished{background:#d8f0dc;color:#1e6b2d}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch;padding-bottom:.5rem}
.tree{display:inline-flex;padding:.25rem 0}
.node{display:flex;align-items:center}
.kids{display:flex;flex-direction:column;align-items:flex-end}
.kid{position:relative;padding:3px 14px 3px 0}
.kid::after{content:"";position:absolute;right:0;width:14px;border-right:2px solid var(--line)}
.kid:first-child::after{top:50%;bottom:0;border-top:2px solid var(--line)}
.kid:last-child::after{top:0;height:50%;border-bottom:2px solid var(--line)}
.me{position:relative}
.node.inner>.me{padding-left:14px}
.node.inner>.me::before{content:"";position:absolute;left:0;top:50%;width:14px;border-top:2px solid var(--line)}
.cell{width:11.5rem;min-height:2.7rem;background:var(--card);border:1px solid #cdd4dc;border-radius:4px;
padding:.2rem .4rem;display:flex;flex-direction:column;justify-content:center}
.cell.empty{background:#f9fafb;border-style:dashed}
.cell .nm{font-weight:600;overflow-wrap:anywhere}
.cell .no{color:var(--muted);font-weight:normal;margin-right:.3rem}
.cell .tm{font-size:.8rem;color:var(--muted);overflow-wrap:anywhere}
.cell .sc{font-size:.8rem;color:var(--accent)}
.cell.champion{border:2px solid var(--gold)}
.cell.third{border:2px solid var(--bronze)}
.groups{display:flex;flex-wrap:wrap;gap:0 2rem}
.groups>section{min-width:0;max-width:100%}
.medal{display:inline-block;min-width:1.6rem;text-align:center;border-radius:3px;font-weight:bold}
.m1{background:var(--gold)}.m2{background:var(--silver)}.m3{background:var(--bronze);color:#fff}
footer{padding:.5rem 1rem 1.5rem;color:var(--muted);font-size:.85rem}
.offline footer .link{color:#a11}
.link::before{content:"\25CF  ";color:#2a9d3a}
.offline .link::before{color:#a11}
@media (max-width:480px){main{padding:.5rem}.cell{width:9.5rem}table.list th,table.list td{padding:.35rem .4rem}}
)css";

// Keeps a page current: asks the version every two seconds and, when it changed, takes the page's main part
// anew, keeping the place the reader scrolled to. Nothing of the answer is run or inserted as markup text:
// the nodes come from the parsed page the server made.
const char Script[] = R"js((function () {
  'use strict';
  var body = document.body;
  var version = body.getAttribute('data-version');
  function swap(html) {
    var doc = new DOMParser().parseFromString(html, 'text/html');
    var fresh = doc.querySelector('main');
    var stamp = doc.querySelector('footer .stamp');
    var old = document.querySelector('main');
    if (fresh && old) old.replaceWith(document.adoptNode(fresh));
    var oldStamp = document.querySelector('footer .stamp');
    if (stamp && oldStamp) oldStamp.textContent = stamp.textContent;
    version = doc.body.getAttribute('data-version');
    body.setAttribute('data-version', version);
  }
  function tick() {
    fetch('/api/version', {cache: 'no-store'})
      .then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); })
      .then(function (j) {
        body.classList.remove('offline');
        body.setAttribute('data-live', 'on');
        if (String(j.version) === version) return null;
        return fetch(location.pathname, {cache: 'no-store'})
          .then(function (r) { if (!r.ok) throw new Error(r.status); return r.text(); })
          .then(swap);
      })
      .catch(function () { body.classList.add('offline'); })
      .then(function () { setTimeout(tick, 2000); });
  }
  setTimeout(tick, 500);
})();
)js";

// The charset named here has to match the bytes sent: Page ends with toUtf8, and QJsonDocument
// writes UTF-8 too.
const QByteArray HtmlType = "text/html; charset=utf-8";
const QByteArray JsonType = "application/json; charset=utf-8";

// Text from the results goes through this before it joins any markup. The JSON answers do not use
// it, since QJsonDocument does its own escaping.
QString Esc(const QString& text) {
    return HtmlEscaped(text);
}

// QString::number ignores the locale, so the version gets no digit grouping and compares equal, as
// text, with String(j.version) in the script.
QString Num(qint64 n) {
    return QString::number(n);
}

// Without a first name the surname stands alone, with no trailing space.
QString FullName(const TLiveSportsman& s) {
    return s.Name.isEmpty() ? s.Surname : s.Surname + u' ' + s.Name;
}

// The comma appears only when both parts are there. With both empty the result is empty, and
// CellHtml then leaves the whole line out.
QString TeamLine(const TLiveSportsman& s) {
    if (s.Society.isEmpty()) return s.Team;
    if (s.Team.isEmpty()) return s.Society;
    return s.Team + QStringLiteral(", ") + s.Society;
}

// The script depends on this frame: it reads data-version from the body, replaces the main element
// and copies the text of the stamp in the footer, so those names must change in both places
// together. The title is escaped here, but content goes in as it is, so callers must have escaped
// any text inside it.
QByteArray Page(const TLiveResults& results, const QString& title, const QString& content, quint64 version) {
    QString h;
    // The extra 2048 characters are room for the frame around the content, to spare reallocations;
    // a longer page still grows as needed.
    h.reserve(content.size() + 2048);
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                        "<title>");
    h += Esc(title);
    h += QStringLiteral("</title><link rel=\"stylesheet\" href=\"/style.css\">"
                        "<script src=\"/live.js\" defer></script></head>\n<body data-version=\"");
    h += Num(qint64(version));
    h += QStringLiteral("\"><header><p class=\"title\">");
    h += Esc(results.Title);
    h += QStringLiteral("</p><nav><a href=\"/\">Весовые категории</a><a href=\"/medals\">Медальный зачёт</a>"
                        "</nav></header>\n<main>");
    h += content;
    h += QStringLiteral("</main>\n<footer><span class=\"link\">Результаты обновляются сами</span> · "
                        "<span class=\"stamp\">Обновлено ");
    // The time of reading is not part of the fingerprint, so a page already open shows a new time
    // only when the version has changed as well.
    h += results.ReadAt.toString(QStringLiteral("HH:mm:ss"));
    h += QStringLiteral("</span></footer></body></html>\n");
    return h.toUtf8();
}

// Gives nothing for an empty text, so pages can add the result without asking first.
QString Problem(const QString& text) {
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p class=\"problem\">") + Esc(text) + QStringLiteral("</p>");
}

// The two-string form of arg fills both places in one pass, so a percent sign in the key could not
// be taken for a place to fill. The key also selects the colour: it must match one of the state-
// classes in the style sheet.
QString StateBadge(TCategoryState state) {
    return QStringLiteral("<span class=\"state state-%1\">%2</span>")
        .arg(CategoryStateKey(state), Esc(CategoryStateText(state)));
}

// One cell: the sportsman (with his start number in the first round), his team, and the score of the bout
// that brought him there.
QString CellHtml(const TLiveCategory& c, int index, const QString& extraClass = QString()) {
    // The index is not checked here, so the caller must pass one that lies within Cells; TreeHtml
    // does so before it calls.
    const TLiveCell& cell = c.Cells[index];
    // Levels count down towards the winner: with Rounds equal to 3 the first bouts start from the
    // main cells at level 3, and the two finalists stand at level 1. Repechage cells have levels
    // of their own, so they are ruled out first.
    const bool firstRound = !cell.IsRepechage && cell.Level == c.Rounds;
    QString cls = QStringLiteral("cell");
    if (cell.Sportsman < 0) cls += QStringLiteral(" empty");
    if (!extraClass.isEmpty()) cls += u' ' + extraClass;
    QString h = QStringLiteral("<div class=\"") + cls + QStringLiteral("\">");
    // Both ends are checked because the index may be negative for an empty cell, and one past the
    // end must not be read either.
    if (cell.Sportsman >= 0 && cell.Sportsman < c.Sportsmen.size()) {
        const TLiveSportsman& s = c.Sportsmen[cell.Sportsman];
        h += QStringLiteral("<span class=\"nm\">");
        // A start number of zero or less counts as not given and is not shown.
        if (firstRound && s.StartNumber > 0)
            h += QStringLiteral("<span class=\"no\">%1</span>").arg(s.StartNumber);
        h += Esc(FullName(s)) + QStringLiteral("</span>");
        const QString team = TeamLine(s);
        if (!team.isEmpty())
            h += QStringLiteral("<span class=\"tm\">") + Esc(team) + QStringLiteral("</span>");
        // Without a bout the scores mean nothing, so a sportsman who got here without one has no
        // score line instead of 0 : 0.
        if (cell.Bout)
            h += QStringLiteral("<span class=\"sc\">%1 : %2</span>").arg(cell.Score1).arg(cell.Score2);
    } else if (cell.Decided && (cell.Child1 >= 0 || firstRound)) {
        // The dash marks a place that is settled with nobody in it. A cell still to be decided
        // stays blank, and so does a repechage cell without children, even when it is decided.
        h += QStringLiteral("<span class=\"tm\">—</span>");
    }
    h += QStringLiteral("</div>");
    return h;
}

// The tree of cells whose winner reaches `index`, drawn from the first bouts on the left to `index` on the
// right; `depth` levels deep at most.
QString TreeHtml(const TLiveCategory& c, int index, int depth) {
    // Lets callers pass an index that was never found, such as -1: it draws nothing.
    if (index < 0 || index >= c.Cells.size()) return QString();
    const TLiveCell& cell = c.Cells[index];
    // A cell is a leaf when either child is missing or the depth is used up. The depth also bounds
    // the recursion, whatever the child indexes say.
    if (cell.Child1 < 0 || cell.Child2 < 0 || depth <= 0)
        return QStringLiteral("<div class=\"node leaf\"><div class=\"me\">") + CellHtml(c, index) +
               QStringLiteral("</div></div>");
    // The extra frame is given only to cells drawn with their children. Champion is tested last,
    // so it wins if a cell should be both.
    QString extra;
    if (index == c.ThirdPlace[0] || index == c.ThirdPlace[1]) extra = QStringLiteral("third");
    if (index == c.Winner) extra = QStringLiteral("champion");
    // The style sheet draws the joining lines from the first and last kid: the first goes from its
    // middle down, the last from its top to its middle. So there must be exactly two kids, side by
    // side in the markup, with Child1 above Child2.
    return QStringLiteral("<div class=\"node inner\"><div class=\"kids\"><div class=\"kid\">") +
           TreeHtml(c, cell.Child1, depth - 1) + QStringLiteral("</div><div class=\"kid\">") +
           TreeHtml(c, cell.Child2, depth - 1) + QStringLiteral("</div></div><div class=\"me\">") +
           CellHtml(c, index, extra) + QStringLiteral("</div></div>");
}

// The outer box scrolls sideways on its own, so a wide bracket does not widen the page. The
// default depth of 8 gives at most nine columns, counting the root.
QString Tree(const TLiveCategory& c, int index, int depth = 8) {
    return QStringLiteral("<div class=\"scroll\"><div class=\"tree\">") + TreeHtml(c, index, depth) +
           QStringLiteral("</div></div>");
}

// Only the caption is escaped; the body must be finished markup.
QString Section(const QString& caption, const QString& body) {
    return QStringLiteral("<section><h2>") + Esc(caption) + QStringLiteral("</h2>") + body +
           QStringLiteral("</section>");
}

QString PrizeTable(const TLiveCategory& c) {
    QString h = QStringLiteral("<table class=\"list prizes\"><thead><tr><th class=\"num\">Место</th>"
                               "<th>Спортсмен</th><th>Команда</th><th>Общество</th></tr></thead><tbody>");
    for (const TLivePrize& p : c.Prizes) {
        // The last character of the label is cut off for the place column: a label "3." would show
        // as 3. An empty label stays empty.
        QString place = p.Label;
        place.chop(1);
        h += QStringLiteral("<tr><td class=\"num\">") + Esc(place) + QStringLiteral("</td>");
        if (p.Sportsman >= 0 && p.Sportsman < c.Sportsmen.size()) {
            const TLiveSportsman& s = c.Sportsmen[p.Sportsman];
            h += QStringLiteral("<td>") + Esc(FullName(s)) + QStringLiteral("</td><td>") + Esc(s.Team) +
                 QStringLiteral("</td><td>") + Esc(s.Society) + QStringLiteral("</td>");
        } else {
            // A line whose sportsman is not in the table any more keeps the text it was saved with.
            const QString rest = p.Text.mid(p.Label.size()).trimmed();
            // The label is cut from the text by its length, without comparing the two, so the text
            // has to begin with it. With label "3." and text "3. Name", mid(2) leaves " Name" and
            // trimming gives "Name". The cell spans three columns so the row still fills the four
            // of the heading.
            h += QStringLiteral("<td colspan=\"3\" class=\"muted\">") +
                 (rest.isEmpty() ? QStringLiteral("—") : Esc(rest)) + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</tbody></table>");
    return h;
}

// Stands in for the bracket while a category has no cells. The rows keep the order of Sportsmen,
// and a missing start number leaves its column blank.
QString SportsmenTable(const TLiveCategory& c) {
    QString h = QStringLiteral("<table class=\"list\"><thead><tr><th class=\"num\">№</th><th>Спортсмен</th>"
                               "<th>Команда</th><th>Общество</th></tr></thead><tbody>");
    for (const TLiveSportsman& s : c.Sportsmen) {
        h += QStringLiteral("<tr><td class=\"num\">") + (s.StartNumber > 0 ? Num(s.StartNumber) : QString()) +
             QStringLiteral("</td><td>") + Esc(FullName(s)) + QStringLiteral("</td><td>") + Esc(s.Team) +
             QStringLiteral("</td><td>") + Esc(s.Society) + QStringLiteral("</td></tr>");
    }
    h += QStringLiteral("</tbody></table>");
    return h;
}

// Where a main cell stands: its index among the category's cells.
int MainCell(const TLiveCategory& c, int level, int position) {
    // Repechage cells are skipped because they use Level and Position too, with Position meaning
    // the group, and could match by chance. The first match is taken.
    for (int i = 0; i < c.Cells.size(); ++i)
        if (!c.Cells[i].IsRepechage && c.Cells[i].Level == level && c.Cells[i].Position == position) return i;
    // Callers must test for this; CategoryPage leaves out the group trees when either side is
    // missing.
    return -1;
}

// Readers of the JSON get null for no index, so they need not know that negative numbers mean none
// here.
QJsonValue IndexOrNull(int i) {
    return i >= 0 ? QJsonValue(i) : QJsonValue(QJsonValue::Null);
}

// Used both for the list of categories and as the start of CategoryJson. Through the latter these
// fields enter the fingerprint, so a change of state alone raises the version.
QJsonObject CategorySummary(const TLiveCategory& c) {
    return QJsonObject{{QStringLiteral("index"), c.Index},
                       {QStringLiteral("name"), c.Name},
                       {QStringLiteral("count"), int(c.Sportsmen.size())},
                       {QStringLiteral("state"), CategoryStateKey(c.State)},
                       {QStringLiteral("stateText"), CategoryStateText(c.State)}};
}

// The object carries no index of its own: its place in the sportsmen array is what cells and prize
// lines refer to.
QJsonObject SportsmanJson(const TLiveSportsman& s) {
    return QJsonObject{{QStringLiteral("startNumber"), s.StartNumber},
                       {QStringLiteral("surname"), s.Surname},
                       {QStringLiteral("name"), s.Name},
                       {QStringLiteral("shortName"), s.ShortName},
                       {QStringLiteral("team"), s.Team},
                       {QStringLiteral("society"), s.Society},
                       {QStringLiteral("birthYear"), s.BirthYear},
                       {QStringLiteral("rank"), s.Rank},
                       {QStringLiteral("coach"), s.Coach},
                       {QStringLiteral("place"), s.Place}};
}

// Accepts any index, and gives an empty string for a cell with nobody in it.
QString ShortNameOf(const TLiveCategory& c, int s) {
    return s >= 0 && s < c.Sportsmen.size() ? c.Sportsmen[s].ShortName : QString();
}

// Every answer is made here, so all of them carry the same basic headers. The body is given whole;
// leaving it out for HEAD is up to the sender.
TLiveResponse MakeResponse(int status, const QByteArray& type, const QByteArray& body, bool cache = false) {
    TLiveResponse r;
    r.Status = status;
    r.ContentType = type;
    r.Body = body;
    // With no-cache a browser may keep a page but must ask again before using it, while style and
    // script may be reused for 300 seconds, so a change to them can take five minutes to reach a
    // reader. The content policy allows scripts, styles and fetches from this site alone: inline
    // script or style added to a page would not work.
    r.Headers = {
        {"Cache-Control", cache ? "max-age=300" : "no-cache"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"X-Frame-Options", "DENY"},
        {"Content-Security-Policy",
         "default-src 'none'; style-src 'self'; script-src 'self'; connect-src 'self'; "
         "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
    };
    return r;
}

} // namespace

// Goes through the text once, character by character, so the ampersand of a reference just written
// is not escaped again: "a & b" becomes "a &amp; b". Both kinds of quote are replaced, so the
// result also fits inside a quoted attribute.
QString HtmlEscaped(const QString& text) {
    QString out;
    // Leaves an eighth more room for references: 90 characters for a text of 80. It is only a
    // first guess, and the string grows if there are many.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Makes the answers from empty results, so the site can respond before the first SetResults; this
// run already sets the version to 1.
TLiveSite::TLiveSite() {
    Render();
}

// Current must be set first, as Render reads everything from it. There is no lock around Current
// and Answers, so calls to this and to Respond must not overlap on different threads. References
// taken through AllAnswers see the new set afterwards.
void TLiveSite::SetResults(const TLiveResults& results) {
    Current = results;
    Render();
}

QByteArray TLiveSite::IndexPage(const TLiveResults& results, quint64 version) {
    QString h = QStringLiteral("<h1>Весовые категории</h1>") + Problem(results.Problem);
    // The note about no participants would mislead when the results have a problem, so the problem
    // is then shown alone.
    if (results.Categories.isEmpty() && results.Problem.isEmpty())
        h += QStringLiteral("<p class=\"muted\">В турнире пока нет участников.</p>");
    if (!results.Categories.isEmpty()) {
        h += QStringLiteral("<table class=\"list categories\"><thead><tr><th>Категория</th>"
                            "<th class=\"num\">Участников</th><th>Состояние</th></tr></thead><tbody>");
        // Each arg belongs only to the literal right before it, as a member call binds tighter
        // than plus. A category name containing "%1" is therefore left as it is. The link uses
        // c.Index, the same number Render uses for the path.
        for (const TLiveCategory& c : results.Categories)
            h += QStringLiteral("<tr><td><a href=\"/category/%1\">").arg(c.Index) + Esc(c.Name) +
                 QStringLiteral("</a></td><td class=\"num\">%1</td><td>").arg(c.Sportsmen.size()) +
                 StateBadge(c.State) + QStringLiteral("</td></tr>");
        h += QStringLiteral("</tbody></table>");
    }
    return Page(results, results.Title, h, version);
}

QByteArray TLiveSite::CategoryPage(const TLiveResults& results, const TLiveCategory& c, quint64 version) {
    QString h = QStringLiteral("<h1>") + Esc(c.Name) + QStringLiteral("</h1><p>") +
                QStringLiteral("Участников: %1 · ").arg(c.Sportsmen.size()) + StateBadge(c.State) +
                QStringLiteral("</p>") + Problem(c.Problem);
    // Without cells there is no bracket to draw, so the page ends with the plain list of
    // participants.
    if (c.Cells.isEmpty()) {
        h += Section(QStringLiteral("Участники"), SportsmenTable(c));
        return Page(results, c.Name + QStringLiteral(" — ") + results.Title, h, version);
    }
    // The cells at level 1, positions 1 and 2, are the two sides of the final. Each is the root of
    // one group's tree.
    const int sideA = MainCell(c, 1, 1);
    const int sideB = MainCell(c, 1, 2);
    if (c.Rounds >= 1 && sideA >= 0 && sideB >= 0) {
        h += QStringLiteral("<div class=\"groups\">");
        h += Section(QStringLiteral("Группа  \"А\""), Tree(c, sideA));
        h += Section(QStringLiteral("Группа  \"В\""), Tree(c, sideB));
        h += QStringLiteral("</div>");
    }
    // A depth of 1 draws the winner's cell with the two finalists as leaves, since the earlier
    // bouts are already in the group trees. With no rounds there is just one cell to show, and it
    // is drawn directly, so Winner must then be a valid index.
    h += Section(c.Rounds >= 1 ? QStringLiteral("Финал") : QStringLiteral("Победитель"),
                 c.Rounds >= 1
                     ? Tree(c, c.Winner, 1)
                     : QStringLiteral("<div class=\"tree\">") +
                           CellHtml(c, c.Winner, QStringLiteral("champion")) + QStringLiteral("</div>"));
    // ThirdPlace[0] belongs to the first group and ThirdPlace[1] to the second. Each is drawn only
    // if it exists, and the box around them only if at least one does.
    if (c.ThirdPlace[0] >= 0 || c.ThirdPlace[1] >= 0) {
        h += QStringLiteral("<div class=\"groups\">");
        if (c.ThirdPlace[0] >= 0)
            h += Section(QStringLiteral("Утешительные встречи, группа \"А\""), Tree(c, c.ThirdPlace[0]));
        if (c.ThirdPlace[1] >= 0)
            h += Section(QStringLiteral("Утешительные встречи, группа \"В\""), Tree(c, c.ThirdPlace[1]));
        h += QStringLiteral("</div>");
    }
    h += Section(QStringLiteral("Призеры"), PrizeTable(c));
    return Page(results, c.Name + QStringLiteral(" — ") + results.Title, h, version);
}

QByteArray TLiveSite::MedalsPage(const TLiveResults& results, quint64 version) {
    QString h = QStringLiteral("<h1>Медальный зачёт</h1>") + Problem(results.Problem);
    if (results.Medals.isEmpty()) {
        h += QStringLiteral("<p class=\"muted\">Медали ещё не разыграны.</p>");
    } else {
        h += QStringLiteral(
            "<table class=\"list medals\"><thead><tr><th class=\"num\">Место</th><th>Команда</th>"
            "<th class=\"num\"><span class=\"medal m1\">1</span></th>"
            "<th class=\"num\"><span class=\"medal m2\">2</span></th>"
            "<th class=\"num\"><span class=\"medal m3\">3</span></th>"
            "<th class=\"num\">Всего</th></tr></thead><tbody>");
        int rank = 0;
        for (int i = 0; i < results.Medals.size(); ++i) {
            const TMedalRow& m = results.Medals[i];
            // Only neighbours are compared, so rows with equal medals must already stand together:
            // the order comes from Medals and is not made here.
            const bool tie = i > 0 && results.Medals[i - 1].Gold == m.Gold &&
                             results.Medals[i - 1].Silver == m.Silver &&
                             results.Medals[i - 1].Bronze == m.Bronze;
            // Teams that tie share a place and the next one skips ahead. For gold, silver and
            // bronze of 2-0-0, 1-1-0, 1-1-0 and 0-3-0 the places are 1, 2, 2, 4.
            if (!tie) rank = i + 1;
            h += QStringLiteral("<tr><td class=\"num\">%1</td><td>").arg(rank) +
                 (m.Team.isEmpty() ? QStringLiteral("<span class=\"muted\">без команды</span>")
                                   : Esc(m.Team)) +
                 QStringLiteral(
                     "</td><td class=\"num\">%1</td><td class=\"num\">%2</td><td class=\"num\">%3</td>"
                     "<td class=\"num\">%4</td></tr>")
                     .arg(m.Gold)
                     .arg(m.Silver)
                     .arg(m.Bronze)
                     .arg(m.Gold + m.Silver + m.Bronze);
        }
        h += QStringLiteral("</tbody></table>");
    }
    return Page(results, QStringLiteral("Медальный зачёт — ") + results.Title, h, version);
}

// Holds the version and the time of reading, which is why Render does not build the fingerprint
// from it.
QByteArray TLiveSite::CategoriesJson(const TLiveResults& results, quint64 version) {
    QJsonArray categories;
    for (const TLiveCategory& c : results.Categories)
        categories.append(CategorySummary(c));
    QJsonObject o{{QStringLiteral("title"), results.Title},
                  {QStringLiteral("version"), qint64(version)},
                  {QStringLiteral("updated"), results.ReadAt.toString(Qt::ISODate)},
                  {QStringLiteral("categories"), categories}};
    // The key is left out when there is no problem, so its presence alone tells a reader that
    // there is one.
    if (!results.Problem.isEmpty()) o.insert(QStringLiteral("problem"), results.Problem);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Render uses these bytes for the fingerprint, so nothing that differs from one reading to the
// next, such as a time, may be put in: the version would then go up on each reading and every open
// page would reload.
QByteArray TLiveSite::CategoryJson(const TLiveCategory& c) {
    QJsonObject o = CategorySummary(c);
    o.insert(QStringLiteral("rounds"), c.Rounds);
    if (!c.Problem.isEmpty()) o.insert(QStringLiteral("problem"), c.Problem);
    QJsonArray sportsmen;
    for (const TLiveSportsman& s : c.Sportsmen)
        sportsmen.append(SportsmanJson(s));
    o.insert(QStringLiteral("sportsmen"), sportsmen);
    QJsonArray cells;
    // Each cell is written, in the order of Cells, because children, winnerCell and
    // thirdPlaceCells are indexes into this array. Skipping one would shift them all.
    for (const TLiveCell& cell : c.Cells) {
        // The same Position is named "group" for a repechage cell and "position" for a main one.
        // Children is either empty or a pair, decided by Child1 alone.
        QJsonObject j{
            {QStringLiteral("repechage"), cell.IsRepechage},
            {QStringLiteral("level"), cell.Level},
            {cell.IsRepechage ? QStringLiteral("group") : QStringLiteral("position"), cell.Position},
            {QStringLiteral("sportsman"), IndexOrNull(cell.Sportsman)},
            {QStringLiteral("shortName"), ShortNameOf(c, cell.Sportsman)},
            {QStringLiteral("decided"), cell.Decided},
            {QStringLiteral("bout"), cell.Bout},
            {QStringLiteral("children"),
             cell.Child1 >= 0 ? QJsonArray{cell.Child1, cell.Child2} : QJsonArray{}}};
        if (cell.IsRepechage) j.insert(QStringLiteral("slot"), cell.Slot);
        // The score is present only after a bout, so a reader can tell no bout from a score of 0 :
        // 0.
        if (cell.Bout) j.insert(QStringLiteral("score"), QJsonArray{cell.Score1, cell.Score2});
        cells.append(j);
    }
    o.insert(QStringLiteral("cells"), cells);
    o.insert(QStringLiteral("winnerCell"), IndexOrNull(c.Winner));
    o.insert(QStringLiteral("thirdPlaceCells"),
             QJsonArray{IndexOrNull(c.ThirdPlace[0]), IndexOrNull(c.ThirdPlace[1])});
    QJsonArray prizes;
    for (const TLivePrize& p : c.Prizes) {
        QString place = p.Label;
        place.chop(1);
        prizes.append(QJsonObject{{QStringLiteral("place"), place},
                                  {QStringLiteral("sportsman"), IndexOrNull(p.Sportsman)},
                                  {QStringLiteral("text"), p.Text}});
    }
    o.insert(QStringLiteral("prizes"), prizes);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The rows keep the order of Medals and carry no place; a reader who wants shared places has to
// work them out as MedalsPage does.
QByteArray TLiveSite::MedalsJson(const TLiveResults& results) {
    QJsonArray medals;
    for (const TMedalRow& m : results.Medals)
        medals.append(QJsonObject{{QStringLiteral("team"), m.Team},
                                  {QStringLiteral("gold"), m.Gold},
                                  {QStringLiteral("silver"), m.Silver},
                                  {QStringLiteral("bronze"), m.Bronze},
                                  {QStringLiteral("total"), m.Gold + m.Silver + m.Bronze}});
    return QJsonDocument(QJsonObject{{QStringLiteral("medals"), medals}}).toJson(QJsonDocument::Compact);
}

void TLiveSite::Render() {
    // The data of every answer without the version and the time it was read: the version changes only when
    // the results do.
    QByteArray fingerprint = Current.Title.toUtf8() + '\n' + Current.Problem.toUtf8() + '\n';
    // QJsonObject keeps its keys sorted and the output is compact, so equal data gives equal bytes
    // and a plain comparison is enough.
    for (const TLiveCategory& c : Current.Categories)
        fingerprint += CategoryJson(c) + '\n';
    // The test for zero makes the first run count whatever the data, so no answer carries version
    // 0. This has to come before the answers are built, because the number is written into them.
    if (fingerprint != Fingerprint || Number == 0) {
        Fingerprint = fingerprint;
        ++Number;
    }

    // Built apart from Answers and moved in at the end. Starting from an empty table also drops
    // the paths of categories that are gone, which then get 404.
    QHash<QString, TLiveResponse> answers;
    answers.insert(QStringLiteral("/"), MakeResponse(200, HtmlType, IndexPage(Current, Number)));
    answers.insert(QStringLiteral("/medals"), MakeResponse(200, HtmlType, MedalsPage(Current, Number)));
    answers.insert(QStringLiteral("/api/categories"), MakeResponse(200, JsonType, CategoriesJson(Current, Number)));
    answers.insert(QStringLiteral("/api/medals"), MakeResponse(200, JsonType, MedalsJson(Current)));
    answers.insert(QStringLiteral("/api/version"),
                   MakeResponse(200, JsonType,
                          QJsonDocument(QJsonObject{{QStringLiteral("version"), qint64(Number)}})
                              .toJson(QJsonDocument::Compact)));
    // The paths are made from c.Index, so it has to differ between categories: a second one with
    // the same number would replace the first in the table.
    for (const TLiveCategory& c : Current.Categories) {
        answers.insert(QStringLiteral("/category/%1").arg(c.Index),
                       MakeResponse(200, HtmlType, CategoryPage(Current, c, Number)));
        answers.insert(QStringLiteral("/api/categories/%1").arg(c.Index),
                       MakeResponse(200, JsonType, CategoryJson(c)));
    }
    // The last argument allows caching: these two are constants of the program and do not depend
    // on the results.
    answers.insert(QStringLiteral("/style.css"),
                   MakeResponse(200, "text/css; charset=utf-8", QByteArray(StyleSheet), true));
    answers.insert(QStringLiteral("/live.js"),
                   MakeResponse(200, "text/javascript; charset=utf-8", QByteArray(Script), true));
    Answers = std::move(answers);
}

// The prefix ends with a slash, so "/api/mat/1" matches and "/api/mat" does not. The method is
// compared exactly, in capitals.
bool TLiveSite::TakesBody(const QByteArray& method, const QByteArray& path) {
    return method == "POST" && path.startsWith(MatPrefix);
}

TLiveResponse TLiveSite::Refusal(int status) {
    const char* text = "Запрос не понят.\n";
    switch (status) {
    case 408:
        text = "Запрос не пришёл вовремя.\n";
        break;
    case 411:
        text = "Нужна длина тела запроса.\n";
        break;
    case 413:
        text = "Тело запроса не принимается.\n";
        break;
    case 431:
        text = "Слишком длинные заголовки запроса.\n";
        break;
    case 503:
        text = "Сервер занят, повторите запрос.\n";
        break;
    default:
        // A status not listed above is sent as 400 with the general text, so 418, for instance,
        // goes out as 400.
        status = 400;
        break;
    }
    TLiveResponse r = MakeResponse(status, "text/plain; charset=utf-8", QByteArray(text));
    // Tells the client that the connection ends with this answer, so it must open a new one for
    // its next request.
    r.Headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    return r;
}

TLiveResponse TLiveSite::Respond(const QByteArray& method, const QString& path) const {
    // No mat station's path is served yet.
    if (TakesBody(method, path.toUtf8()))
        return MakeResponse(404, "text/plain; charset=utf-8", QByteArray("Нет такого адреса.\n"));
    // This comes after the mat test, so a POST under that prefix gets 404, while a POST to any
    // other path gets 405, whether the path exists or not.
    if (method != "GET" && method != "HEAD") {
        TLiveResponse r =
            MakeResponse(405, "text/plain; charset=utf-8", QByteArray("Только чтение: GET и HEAD.\n"));
        // HTTP requires a 405 answer to list the methods that are allowed.
        r.Headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return r;
    }
    // The path must match to the letter: "/medals" is found, "/medals/" is not. For HEAD the
    // answer found is the same as for GET, body included.
    const auto it = Answers.constFind(path);
    if (it != Answers.cend()) return *it;
    // Made on request, since the paths that do not exist cannot be listed beforehand. The page
    // does not repeat the path that was asked for.
    return MakeResponse(
        404, HtmlType,
        Page(Current, QStringLiteral("Страница не найдена"),
             QStringLiteral("<h1>Страница не найдена</h1><p><a href=\"/\">К списку категорий</a></p>"),
             Number));
}
