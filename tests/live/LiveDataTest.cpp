// The results read from a tournament file and its work file: the categories' states, the bracket cells, the
// prize lines and the medal table.
#include "live/LiveData.h"
#include "LiveFixture.h"
#include "live/LivePages.h"
#include "live/QrCode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Looks for an exact name and gives null when there is none, so callers assert before they use the
// result. The pointer leads into r.Categories and is good only while r lives and its list is
// unchanged.
const TLiveCategory* Find(const TLiveResults& r, const QString& name) {
    for (const TLiveCategory& c : r.Categories)
        if (c.Name == name) return &c;
    return nullptr;
}

} // namespace

TEST(LiveData, CategoryStatesFollowTheDrawAndTheBouts) {
    struct Case {
        const char* Category;
        int Sportsmen;
        bool Numbered;
        int Bouts; // -1: every bout; -2: not even opened in the bracket
        TCategoryState State;
    };
    // NextBout takes the main bracket before the repechage. For eight sportsmen the first 4 + 2 +
    // 1 = 7 decisions therefore reach the final, and what is left after them is the bouts for
    // third place.
    const Case cases[] = {
        {"48", 5, false, -2, TCategoryState::NotDrawn},
        {"52", 6, true, 0, TCategoryState::Drawn},
        {"56", 7, true, -2, TCategoryState::Drawn}, // numbered by hand, no bracket saved
        {"60", 8, true, 1, TCategoryState::InProgress},
        {"64", 8, true, 7, TCategoryState::InProgress}, // the main bracket done, the third places not
        {"68", 8, true, -1, TCategoryState::Finished},
        {"72", 2, true, 0, TCategoryState::Drawn},
        {"76", 2, true, 1, TCategoryState::Finished}, // no repechage with a single round
        {"80", 3, true, -1, TCategoryState::Finished},
        {"84", 4, true, -1, TCategoryState::Finished},
        {"88", 5, true, -1, TCategoryState::Finished},
        {"92", 1, true, 0, TCategoryState::Finished}, // the only one is the winner
        {"96", 64, true, -1, TCategoryState::Finished},
    };
    LiveTournament t;
    for (const Case& c : cases)
        t.Add(QString::fromLatin1(c.Category), c.Sportsmen, c.Numbered);
    // Play picks its sportsmen from the rows, so each category has to be added first. A count of 0
    // still opens the bracket and saves it to the work file, while -2 leaves the work file without
    // the category; the cases need both.
    for (const Case& c : cases)
        if (c.Bouts != -2) t.Play(QString::fromLatin1(c.Category), c.Bouts);
    t.WriteTournament();

    const TLiveResults r = t.Read();
    EXPECT_TRUE(r.Problem.isEmpty()) << r.Problem.toStdString();
    ASSERT_EQ(r.Categories.size(), std::size(cases));
    for (const Case& c : cases) {
        const TLiveCategory* cat = Find(r, QString::fromLatin1(c.Category));
        ASSERT_TRUE(cat) << c.Category;
        EXPECT_EQ(cat->State, c.State) << c.Category << " " << CategoryStateKey(cat->State).toStdString();
        EXPECT_EQ(cat->Sportsmen.size(), c.Sportsmen) << c.Category;
        EXPECT_TRUE(cat->Problem.isEmpty()) << c.Category;
        // Cells are checked for the undrawn category alone, as there is no draw to build a bracket
        // from.
        if (c.State == TCategoryState::NotDrawn) {
            EXPECT_TRUE(cat->Cells.isEmpty()) << c.Category;
        }
    }
}

// One category of eight is played to the end with the first contestant winning 3 : 1 each time, so
// the winner, the scores and the prize lines can be worked out beforehand.
TEST(LiveData, BracketCellsAndPrizesComeFromTheWorkFile) {
    LiveTournament t;
    t.Add(QStringLiteral("60 кг"), 8);
    t.Play(QStringLiteral("60 кг"), -1);
    t.WriteTournament();
    const TLiveResults r = t.Read();
    ASSERT_EQ(r.Categories.size(), 1);
    const TLiveCategory& c = r.Categories[0];
    EXPECT_EQ(c.Rounds, 3);
    EXPECT_EQ(c.Cells.size(), TChessPanel::CellCountFor(3));
    // The first contestant wins every bout: start number 1 takes the final.
    ASSERT_GE(c.Winner, 0);
    const TLiveCell& winner = c.Cells[c.Winner];
    ASSERT_GE(winner.Sportsman, 0);
    EXPECT_EQ(c.Sportsmen[winner.Sportsman].StartNumber, 1);
    EXPECT_TRUE(winner.Bout);
    EXPECT_EQ(winner.Score1, 3);
    EXPECT_EQ(winner.Score2, 1);
    // Both children of the final are the finalists, 1 and 2.
    EXPECT_EQ(c.Sportsmen[c.Cells[winner.Child1].Sportsman].StartNumber, 1);
    EXPECT_EQ(c.Sportsmen[c.Cells[winner.Child2].Sportsman].StartNumber, 2);
    // Every prize line has its sportsman; places 1, 2, 3, 3 are medals.
    ASSERT_EQ(c.Prizes.size(), 6);
    for (const TLivePrize& p : c.Prizes)
        EXPECT_GE(p.Sportsman, 0) << p.Text.toStdString();
    EXPECT_EQ(c.Sportsmen[c.Prizes[0].Sportsman].StartNumber, 1);
    EXPECT_EQ(c.Sportsmen[c.Prizes[1].Sportsman].StartNumber, 2);
    // Six prize lines give four medals: the two lines beyond the third places earn none.
    const QList<TMedal> medals = CategoryMedals(c);
    ASSERT_EQ(medals.size(), 4);
    EXPECT_EQ(medals[0].Place, 1);
    EXPECT_EQ(medals[0].Team, c.Sportsmen[c.Prizes[0].Sportsman].Team);
    // The walkovers of a group of five are not bouts.
    LiveTournament five;
    five.Add(QStringLiteral("50"), 5);
    five.Play(QStringLiteral("50"), 0);
    five.WriteTournament();
    const TLiveResults r5 = five.Read();
    int walkovers = 0;
    for (const TLiveCell& cell : r5.Categories[0].Cells) {
        EXPECT_FALSE(cell.Bout);
        // A walkover is a decided cell with a sportsman that also has a child cell; the child test
        // leaves out the starting cells of the first round. Five sportsmen in a bracket of eight
        // places leave 8 - 5 = 3 of them without an opponent.
        if (cell.Decided && cell.Sportsman >= 0 && cell.Child1 >= 0) ++walkovers;
    }
    EXPECT_EQ(walkovers, 3);
}

TEST(LiveData, ReadingWritesNothingAndSurvivesMissingAndDamagedFiles) {
    LiveTournament t;
    t.Add(QStringLiteral("60"), 4);
    t.Play(QStringLiteral("60"), 1);
    t.WriteTournament();
    // Both files are kept as bytes before the first read, so any rewriting by the reader shows up
    // in the comparisons below, even one that keeps the meaning.
    const QByteArray trn = t.Dir.Read(QStringLiteral("cup.trn"));
    const QByteArray wrk = t.Dir.Read(QStringLiteral("cup.wrk"));
    const TLiveResults r = t.Read();
    EXPECT_EQ(r.Categories.value(0).State, TCategoryState::InProgress);
    EXPECT_EQ(t.Dir.Read(QStringLiteral("cup.trn")), trn);
    EXPECT_EQ(t.Dir.Read(QStringLiteral("cup.wrk")), wrk);
    EXPECT_EQ(QDir(t.Dir.Dir.path()).entryList(QDir::Files).size(), 2); // no backup, no temporary file

    // A damaged bracket block: the fresh bracket, and a word on it.
    QByteArray damaged = wrk;
    // The replacement has the same length, so the separators break but nothing moves. If the work
    // file no longer held this text, nothing would be damaged, the state would stay InProgress and
    // the check below would fail.
    damaged.replace("   /   ", "   x   ");
    t.Dir.Write(QStringLiteral("cup.wrk"), damaged);
    const TLiveResults d = t.Read();
    // The start numbers in the tournament file are enough to set up a bracket again, so the
    // category falls back to Drawn and the one decided bout is lost from the results. value(0)
    // gives a default category if the list is empty, so the test fails instead of crashing.
    EXPECT_EQ(d.Categories.value(0).State, TCategoryState::Drawn);
    EXPECT_FALSE(d.Categories.value(0).Problem.isEmpty());
    // The damaged file is reported but not repaired: the reader leaves it as it found it.
    EXPECT_EQ(t.Dir.Read(QStringLiteral("cup.wrk")), damaged);

    // A tournament file that does not exist gives a problem text and an empty list, which a caller
    // can show like any other result.
    const TLiveResults missing = ReadLiveResults(t.Dir.Path(QStringLiteral("none.trn")), QString());
    EXPECT_FALSE(missing.Problem.isEmpty());
    EXPECT_TRUE(missing.Categories.isEmpty());
}

TEST(LiveData, MedalTableOrdersByGoldSilverBronzeThenTeam) {
    struct Case {
        const char* Name;
        QList<TMedal> Medals;
        QStringList Order;
    };
    // The lower-case name is deliberate. By character code it would sort after the three
    // capitalised ones, so it comes first only when case is ignored.
    const QString a = QStringLiteral("Динамо"), b = QStringLiteral("Спартак"), c = QStringLiteral("Зенит"),
                  d = QStringLiteral("авангард");
    // Each medal is a team and a place. In the first case one gold outranks two silvers, so the
    // order does not come from the total. In the fifth, a team with place 5 or 0 alone gets no row
    // at all, not a row of zeros.
    const Case cases[] = {
        {"gold first", {{b, 2}, {b, 2}, {a, 1}}, {a, b}},
        {"silver breaks a tie of gold", {{a, 1}, {b, 1}, {b, 2}, {a, 3}, {a, 3}}, {b, a}},
        {"bronze breaks a tie of silver", {{a, 3}, {b, 3}, {b, 3}}, {b, a}},
        {"equal counts go by name ignoring case", {{c, 1}, {a, 1}, {d, 1}}, {d, a, c}},
        {"fifth places and nonsense count nothing", {{a, 5}, {b, 0}, {c, 3}}, {c}},
        {"blanks around a team are one team", {{QStringLiteral(" Динамо "), 1}, {a, 1}}, {a}},
        {"nothing", {}, {}},
    };
    for (const Case& k : cases) {
        const QList<TMedalRow> rows = MedalTable(k.Medals);
        QStringList order;
        for (const TMedalRow& r : rows)
            order << r.Team;
        EXPECT_EQ(order, k.Order) << k.Name;
    }
    // The cases above compare the order alone, so the counts are checked here: places 1, 2, 3, 3
    // give 1 gold, 1 silver and 2 bronze.
    const QList<TMedalRow> rows = MedalTable(QList<TMedal>{{a, 1}, {a, 2}, {a, 3}, {a, 3}, {b, 2}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Gold, 1);
    EXPECT_EQ(rows[0].Silver, 1);
    EXPECT_EQ(rows[0].Bronze, 2);
}

TEST(LiveData, MedalTableOfATournamentCountsDecidedPrizeLines) {
    LiveTournament t;
    // Generated teams run Динамо, Спартак, Зенит by index: in a played eight the winner is 1 (Динамо),
    // the runner-up 2 (Спартак).
    t.Add(QStringLiteral("60"), 8);
    t.Add(QStringLiteral("70"), 8);
    t.Play(QStringLiteral("60"), -1);
    t.Play(QStringLiteral("70"), 7); // final decided, no third places yet
    t.WriteTournament();
    const TLiveResults r = t.Read();
    // The sums run over all teams. Category 60 gives one gold, one silver and two bronze; category
    // 70 gives one gold and one silver, and its open third places must add nothing. That makes 2,
    // 2 and 2.
    int gold = 0, silver = 0, bronze = 0;
    for (const TMedalRow& m : r.Medals) {
        gold += m.Gold;
        silver += m.Silver;
        bronze += m.Bronze;
    }
    EXPECT_EQ(gold, 2);
    EXPECT_EQ(silver, 2);
    EXPECT_EQ(bronze, 2);
    ASSERT_FALSE(r.Medals.isEmpty());
    EXPECT_EQ(r.Medals[0].Team, QStringLiteral("Динамо"));
    // Both categories are filled from the same generated people, so both winners belong to one
    // team.
    EXPECT_EQ(r.Medals[0].Gold, 2);
}

TEST(LivePages, TextsFromTheFilesAreEscapedInPagesAndEncodedInJson) {
    // Markup and quotes are put into every kind of text that reaches a page: surname, name, team,
    // society, category and the tournament's title.
    const QString hostile = QStringLiteral("<script>alert(\"x\")</script>");
    const QString quote = QStringLiteral("O'Нил & \"Сыновья\"");
    LiveTournament t;
    t.Add(QStringLiteral("<b>60</b>"), {{hostile, quote, quote, QStringLiteral("<img src=x>")},
                                        {QStringLiteral("Петров"), QStringLiteral("Пётр"),
                                         QStringLiteral("Динамо"), QStringLiteral("МВД")}});
    t.Play(QStringLiteral("<b>60</b>"), -1);
    t.WriteTournament();
    // Called directly and not through Read, which has no way to pass a title.
    const TLiveResults r = ReadLiveResults(t.TournamentPath(), t.WorkPath(), QStringLiteral("Кубок <&>"));
    ASSERT_EQ(r.Categories.size(), 1);
    const TLiveCategory& c = r.Categories[0];
    const QByteArray pages[] = {TLiveSite::IndexPage(r, 1), TLiveSite::CategoryPage(r, c, 1),
                                TLiveSite::MedalsPage(r, 1)};
    for (const QByteArray& page : pages) {
        // Each fragment can appear only if a text was copied unescaped. The script tag is looked
        // for together with its alert, because a page may well have a script tag of its own.
        for (const char* raw : {"<script>alert", "<img", "<b>60", "O'", "\"Сыновья\"", "<&>"})
            EXPECT_FALSE(page.contains(QByteArray(raw))) << raw;
    }
    const QByteArray category = pages[1];
    EXPECT_TRUE(category.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"));
    EXPECT_TRUE(category.contains(QStringLiteral("O&#39;Нил &amp; &quot;Сыновья&quot;").toUtf8()));
    EXPECT_TRUE(pages[0].contains("&lt;b&gt;60&lt;/b&gt;"));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("O&#39;Нил &amp; &quot;Сыновья&quot;").toUtf8()));

    // JSON is parsed back and must give the original text. HTML escapes here would be part of the
    // data and would show up as &lt; in the value.
    const QJsonObject json = QJsonDocument::fromJson(TLiveSite::CategoryJson(c)).object();
    EXPECT_EQ(json.value(QStringLiteral("name")).toString(), QStringLiteral("<b>60</b>"));
    const QJsonArray sportsmen = json.value(QStringLiteral("sportsmen")).toArray();
    ASSERT_EQ(sportsmen.size(), 2);
    EXPECT_EQ(sportsmen[0].toObject().value(QStringLiteral("surname")).toString(), hostile);
    EXPECT_EQ(sportsmen[0].toObject().value(QStringLiteral("name")).toString(), quote);
    const QJsonObject list = QJsonDocument::fromJson(TLiveSite::CategoriesJson(r, 1)).object();
    EXPECT_EQ(list.value(QStringLiteral("title")).toString(), QStringLiteral("Кубок <&>"));
}

TEST(LivePages, OnlyGetAndHeadAndOnlyTheSitesPaths) {
    LiveTournament t;
    t.Add(QStringLiteral("60"), 4);
    t.Add(QStringLiteral("70"), 3, false);
    t.WriteTournament();
    // The site is asked directly, with no server or socket, and answers from the results it was
    // last given.
    TLiveSite site;
    site.SetResults(t.Read());
    struct Case {
        const char* Method;
        const char* Path;
        int Status;
    };
    // Two categories exist, so 0 and 1 are found and 2 is the first index out of range. An index
    // has to be written plainly, which rules out 01 and -1, and 60 is a category's name and not
    // its index. PATCH on an unknown path gives 405 and not 404: the method is judged before the
    // path.
    const Case cases[] = {
        {"GET", "/", 200},
        {"HEAD", "/", 200},
        {"GET", "/category/0", 200},
        {"GET", "/category/1", 200},
        {"GET", "/medals", 200},
        {"GET", "/api/categories", 200},
        {"GET", "/api/categories/1", 200},
        {"GET", "/api/medals", 200},
        {"GET", "/api/version", 200},
        {"GET", "/style.css", 200},
        {"GET", "/live.js", 200},
        {"GET", "/category/2", 404},
        {"GET", "/api/categories/01", 404},
        {"GET", "/api/categories/-1", 404},
        {"GET", "/api/categories/60", 404},
        {"GET", "/category/0/", 404},
        {"GET", "/../cup.trn", 404},
        {"GET", "/%2e%2e/cup.wrk", 404},
        {"GET", "/cup.trn", 404},
        {"GET", "/style.css/../cup.trn", 404},
        {"POST", "/", 405},
        {"PUT", "/api/categories/0", 405},
        {"DELETE", "/api/categories", 405},
        {"OPTIONS", "/", 405},
        {"PATCH", "/nowhere", 405},
    };
    for (const Case& c : cases) {
        const TLiveResponse r = site.Respond(c.Method, QString::fromLatin1(c.Path));
        EXPECT_EQ(r.Status, c.Status) << c.Method << " " << c.Path;
        bool allow = false;
        for (const auto& h : r.Headers)
            if (h.first == "Allow") allow = h.second == "GET, HEAD";
        // The comparison works both ways: a 405 must carry exactly this Allow header, and no other
        // answer may.
        EXPECT_EQ(allow, c.Status == 405) << c.Method << " " << c.Path;
    }
}

TEST(LivePages, VersionChangesOnlyWithTheResults) {
    LiveTournament t;
    t.Add(QStringLiteral("60"), 4);
    t.Play(QStringLiteral("60"), 0);
    t.WriteTournament();
    TLiveSite site;
    site.SetResults(t.Read());
    const quint64 first = site.Version();
    site.SetResults(t.Read()); // read again a moment later: the same results
    EXPECT_EQ(site.Version(), first);
    // Play opens the saved bracket, decides one more bout and rewrites the work file alone. The
    // tournament file is the same as before, so the new version comes from the bout.
    t.Play(QStringLiteral("60"), 1);
    site.SetResults(t.Read());
    EXPECT_GT(site.Version(), first);
}

TEST(LiveQrCode, EncodesTheAddressWithFinderPatterns) {
    const QString url = QStringLiteral("http://192.168.1.20:8080/");
    const QList<QList<bool>> m = QrModules(url);
    // 21 modules a side is the smallest QR code; the assertion also keeps the corner indexes below
    // within the matrix.
    ASSERT_GE(m.size(), 21);
    EXPECT_EQ((m.size() - 21) % 4, 0); // versions grow by four modules
    // The three finder patterns: a dark 7x7 ring with a dark 3x3 centre, at three corners.
    const int n = int(m.size());
    // The fourth corner, at the bottom right, has no finder pattern, which is how a reader tells
    // which way up the code is.
    for (const auto& [x0, y0] : {std::pair{0, 0}, std::pair{n - 7, 0}, std::pair{0, n - 7}}) {
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(m[y0][x0 + i] && m[y0 + 6][x0 + i] && m[y0 + i][x0] && m[y0 + i][x0 + 6]);
            // The light ring inside the dark one is 5 modules wide, so i % 5 keeps the 7 steps on
            // offsets 1 to 5 of its top row.
            EXPECT_FALSE(m[y0 + 1][x0 + 1 + (i % 5)]);
        }
        EXPECT_TRUE(m[y0 + 3][x0 + 3]);
    }
    const QImage image = QrCodeImage(url, 4);
    ASSERT_FALSE(image.isNull());
    // Four light modules on each side add 8 to the width, and each module is 4 pixels: a matrix of
    // 25 would give (25 + 8) * 4 = 132. The first module of the code then starts at pixel 4 * 4 =
    // 16.
    EXPECT_EQ(image.width(), (n + 8) * 4);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));   // the quiet zone
    EXPECT_EQ(image.pixelColor(16, 16), QColor(Qt::black)); // the first module of a finder pattern
}
