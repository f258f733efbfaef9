// The printed bracket sheet on a whole landscape page at the printer's resolution, with the longest names,
// teams, clubs and tournament name a desk meets: for every bracket size the sheet keeps within the area
// between the header and the footer lines (scaled when it would not), every text stays inside its cell by
// the padding, shrinks and then is cut with "…" rather than run over, no two texts overlap, and the lines are
// thick enough to see. A category without a bracket gets a message on the page.
#include "bracket/BracketFixture.h"
#include "bracket/ChessPaint.h"
#include "reports/ChessSheet.h"
#include "reports/Preview.h"
#include "reports/PrintOpt.h"
#include "reports/ReportFixtures.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace {

// A page that keeps every text (its baseline start, width and font) and every line's pen width.
struct PageText {
    QPointF Pos;
    qreal Width;
    QFont Font;
    QString Text;
};

// Records the painter's calls in place of painting them. Texts and lines are kept in drawing
// order, while pixmaps, rectangles and polygons are dropped, so nothing here can be checked about
// fills or frames drawn as rectangles.
class PageEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones and turning calls into
    // others. The engine applies no transform itself, so the positions it keeps are the ones
    // passed to the painter.
    PageEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<PageText> Texts;
    std::vector<qreal> LineWidths;
    // Has to return true, because otherwise QPainter would not become active and would ignore the
    // drawing calls.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
        // The painter passes the state on before it draws. The pen is valid only when its dirty
        // flag is set, so it is stored here for the line calls that follow.
        if (s.state() & QPaintEngine::DirtyPen) Pen = s.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Texts.push_back({p, item.width(), item.font(), item.text()});
    }
    void drawLines(const QLineF*, int count) override {
        // One entry per line, all with the current pen: a call with three lines adds the same
        // width three times. The coordinates are not needed.
        LineWidths.insert(LineWidths.end(), count, Pen.widthF());
    }
    void drawLines(const QLine*, int count) override {
        LineWidths.insert(LineWidths.end(), count, Pen.widthF());
    }
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    QPen Pen;
};

class Page : public QPaintDevice {
public:
    Page(int width, int height, int dpi) : W(width), H(height), Dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &Engine; }
    // Mutable because paintEngine() is const in QPaintDevice and still has to hand out an engine
    // that can be written to.
    mutable PageEngine Engine;
    // The text was drawn with its advance and its baseline inside `box`.
    bool DrawnWithin(const QString& text, const QRect& box) const {
        for (const PageText& t : Engine.Texts) {
            // The slack is one pixel on each side. QRect::right() is left + width - 1, so a box at
            // 100 with width 50 has right() 149 and a true edge of 150, and the text may end at
            // 151.
            if (t.Text == text && t.Pos.x() >= box.left() - 1 && t.Pos.x() + t.Width <= box.right() + 2 &&
                t.Pos.y() >= box.top() && t.Pos.y() <= box.bottom() + 1)
                return true;
        }
        // One matching drawing is enough; the same text may also stand elsewhere on the page.
        return false;
    }
    // Gives the first drawing of the text, or null when it was not drawn. The pointer leads into
    // Engine.Texts, so it holds only until another text is drawn or the page is gone.
    const PageText* Find(const QString& text) const {
        for (const PageText& t : Engine.Texts)
            if (t.Text == text) return &t;
        return nullptr;
    }

protected:
    // Font sizes in points become pixels through the resolution given here: 8 pt at 600 dpi is 8 *
    // 600 / 72, about 66.7 pixels.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return W;
        case PdmHeight:
            return H;
        case PdmWidthMM:
            return int(W * 25.4 / Dpi);
        case PdmHeightMM:
            return int(H * 25.4 / Dpi);
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return Dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this value by the same scale to get the ratio as a fraction, so it has to
            // agree with the plain ratio of 1 above.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int W, H, Dpi;
};

constexpr int Dpi = 600;
// About 23.6 pixels to a millimetre; turns the sheet's millimetre constants into page pixels.
const double PixelsPerMM = Dpi / 25.4;

// Exactly `length` characters: the text repeated and cut.
QString Sized(const QString& text, int length) {
    QString s = text;
    // Each pass adds a space as well, so the loop ends even for an empty text. Sized("ab", 4)
    // grows to "ab ab" and is cut to "ab a"; the cut may fall inside a word.
    while (s.size() < length)
        s += u' ' + text;
    return s.left(length);
}

// Surnames of 25 characters, teams and clubs of 40, distinct short names for 64 sportsmen.
Person Longest(int i) {
    static const QString letters = QStringLiteral("АБВГДЕЖЗИКЛМНОПР");
    static const char* const names[] = {"Иван", "Олег", "Сергей", "Антон"};
    // The letter changes with each i and the first name with each sixteen, so 16 * 4 = 64 pairs
    // are distinct: 17 gives "Б" with "Олег". From 64 on the names repeat. Team numbers differ
    // within the 64, club numbers come round every ten.
    return {QStringLiteral("Кондратьев-Святополк") + letters[i % 16].toLower() + QStringLiteral("ский"),
            QString::fromUtf8(names[i / 16 % 4]),
            QStringLiteral("Спортивная школа олимпийского резерва %1").arg(i % 100, 2, 10, QChar(u'0')),
            QStringLiteral("Добровольное спортивное общество Динамо%1").arg(i % 10)};
}

const QString TournamentName = Sized(
    QStringLiteral("Открытое первенство Центрального федерального округа по самбо среди юношей и девушек "
                   "памяти заслуженного тренера России"),
    120);

// The rows font is in points; the margin is in millimetres and is used for all four sides.
struct PageSetup {
    const char* Name;
    int RowsPoints;
    int Margins;
};
// The second and third setups each change one value of the default, so a failure points to the
// font or to the margins.
const PageSetup Setups[] = {{"default", 8, 5}, {"rows 10 pt", 10, 5}, {"margins 20 mm", 8, 20}};

} // namespace

// Members are built in the order of declaration, and each one here uses earlier ones: Reports
// takes the printer, Options refers into Reports, Preview takes Reports. Keep that order when
// adding or moving members.
class SheetPageTest : public BracketTest {
public:
    FakePrinter Printer{Dpi};
    TestReports Reports{&Printer};
    TReportOptions& Options = Reports.ReportOptions;
    TPreview Preview{Reports};
    TBracketSheet Sheet{&View, &Work};

    void SetUp() override {
        BracketTest::SetUp();
        Preview.BracketSheet = &Sheet;
    }

    void MakeLongest(int n) {
        QList<Person> people;
        for (int i = 0; i < n; ++i)
            people.append(Longest(i));
        MakeCategory(people);
    }
    // Every bout decided, the first contestant winning 4 to 2.
    void PlayToTheEnd() {
        // The search starts over after every win, since a result can open further cells. It stops
        // when no enabled cell lacks a sportsman, so it depends on each win filling the cell it
        // was given.
        for (;;) {
            TSpR* open = nullptr;
            for (TSpR* c : Panel.CellList)
                if (c->Enabled && !c->Sportsman) {
                    open = c;
                    break;
                }
            if (!open) return;
            Win(open, NumberIn(open->Child1), 4, 2);
        }
    }
    // The page of `kind` as the printer gets it, with the report's header and footer lines.
    std::unique_ptr<Page> PrintPage(int kind, const PageSetup& setup) {
        // The options are shared by all the pages of a test, so they go back to their defaults
        // first; otherwise the font or margins of the previous setup would stay.
        Options.Reset();
        Options.RowsFont.setPointSize(setup.RowsPoints);
        Options.LeftMargin = Options.RightMargin = Options.TopMargin = Options.BottomMargin = setup.Margins;
        Preview.ApplyKind(kind);
        SetReportLines(Options, kind,
                       {TournamentName, QStringLiteral("21.12.26 - 22.12.26"), QStringLiteral("Тула")},
                       Category);
        const TPrinterMetrics& m = Reports.PrinterMetrics;
        auto page = std::make_unique<Page>(m.PhysWidth, m.PhysHeight, Dpi);
        // The painter is destroyed after the return value is made. That works because the page is
        // on the heap: only its owning pointer moves, and the painter still finds the device
        // alive.
        QPainter canvas(page.get());
        Preview.DrawPage(canvas, false);
        return page;
    }
};

TEST_F(SheetPageTest, EverySizeKeepsItsTextsInTheirCellsAndTheFooterOnThePaper) {
    const double pad = SheetTextPaddingMM * PixelsPerMM;
    const double minPixels = SheetMinTextPoints * Dpi / 72.0;
    // 5 and 33 lie just past a power of two, while 2, 8 and 64 are full ones, so both part-filled
    // and full brackets are printed.
    for (int n : {2, 5, 8, 33, 64}) {
        MakeLongest(n);
        BuildPlaced();
        PlayToTheEnd();
        for (int kind : {KindStart, KindContest}) {
            for (const PageSetup& setup : Setups) {
                SCOPED_TRACE(testing::Message() << n << " sportsmen, kind " << kind << ", " << setup.Name);
                const std::unique_ptr<Page> page = PrintPage(kind, setup);
                // Sheet.Last describes the latest drawing only, so it is read after PrintPage and
                // before the next page.
                const TSheetDrawing& d = Sheet.Last;
                // With a message there would be no bracket, and the checks over the texts below
                // would prove nothing.
                ASSERT_TRUE(d.Message.isEmpty());
                const QRect paper(0, 0, Reports.PrinterMetrics.PhysWidth, Reports.PrinterMetrics.PhysHeight);
                const QRect area(d.Area.Left, d.Area.Top, d.Area.Width(), d.Area.Height());

                // The sheet ends inside its area, so the footer lines below it stay on the paper.
                EXPECT_LE(d.Bottom, d.Area.Bottom);
                const PageText* signature = page->Find(QStringLiteral("Подписи_______________________"));
                ASSERT_TRUE(signature);
                // The position is the baseline, so the descent is added to reach the lowest part
                // of the letters. The metrics are taken for the page, to measure at its resolution
                // and not at the screen's.
                EXPECT_LE(signature->Pos.y() + QFontMetricsF(signature->Font, page.get()).descent(),
                          paper.bottom());

                int cut = 0;
                for (qsizetype i = 0; i < d.Texts.size(); ++i) {
                    const TSheetText& t = d.Texts[i];
                    const std::string what = t.Text.toStdString();
                    EXPECT_TRUE(area.contains(t.Cell)) << what;
                    EXPECT_TRUE(paper.contains(t.Bounds)) << what;
                    // The padding is a fraction of a pixel off whole numbers while Bounds holds
                    // whole pixels, hence the one pixel of slack here and on the right.
                    EXPECT_GE(t.Bounds.left(), t.Cell.left() + pad - 1) << what;
                    EXPECT_LE(t.Bounds.right(), t.Cell.right() - pad + 1) << what;
                    EXPECT_GE(t.Bounds.top(), t.Cell.top()) << what;
                    EXPECT_LE(t.Bounds.bottom(), t.Cell.bottom()) << what;
                    EXPECT_GE(t.PixelSize, minPixels - 0.5) << what;
                    // Starting at i + 1 compares each pair once: four texts give six comparisons.
                    // The drawn rectangles are compared, not the cells.
                    for (qsizetype k = i + 1; k < d.Texts.size(); ++k) {
                        EXPECT_FALSE(t.Bounds.intersects(d.Texts[k].Bounds))
                            << what << " / " << d.Texts[k].Text.toStdString() << " cells " << t.Cell.y()
                            << "," << t.Cell.x() << " " << t.Cell.width() << "x" << t.Cell.height() << " and "
                            << d.Texts[k].Cell.y() << "," << d.Texts[k].Cell.x() << " "
                            << d.Texts[k].Cell.width() << "x" << d.Texts[k].Cell.height() << " b "
                            << t.Bounds.bottom() << " " << d.Texts[k].Bounds.top();
                    }
                    // What reached the page is that text, within its rectangle.
                    EXPECT_TRUE(page->DrawnWithin(t.Text, t.Bounds)) << what;
                    if (t.Text.endsWith(u'…')) {
                        ++cut;
                        // A cut name keeps its start number and the start of the surname.
                        EXPECT_GE(t.Text.size(), 6) << what;
                    }
                }
                // The teams of the first round never fit whole beside a 25-letter surname.
                EXPECT_GT(cut, 0);
                // Unlike the loop above, this one covers everything that reached the page, the
                // header and footer lines included, but checks it only across the width.
                for (const PageText& drawn : page->Engine.Texts) {
                    const std::string what = drawn.Text.toStdString();
                    EXPECT_GE(drawn.Pos.x(), paper.left()) << what;
                    EXPECT_LE(drawn.Pos.x() + drawn.Width, paper.right() + 1) << what;
                }
                for (qreal w : page->Engine.LineWidths)
                    EXPECT_GE(w, SheetMinLineMM * PixelsPerMM - 0.01);
            }
        }
    }
}

TEST_F(SheetPageTest, PrizeLinesStayInTheirColumn) {
    MakeLongest(8);
    BuildPlaced();
    PlayToTheEnd();
    // The returned page is dropped at once; the test needs only what the sheet keeps in Last.
    PrintPage(KindContest, Setups[0]);
    const TSheetDrawing& d = Sheet.Last;
    const QRect prize(d.Rects.PrizeRect.Left, d.Rects.PrizeRect.Top, d.Rects.PrizeRect.Width,
                      d.Rects.PrizeRect.Height);
    int lines = 0;
    for (const TSheetText& t : d.Texts) {
        if (!prize.contains(t.Cell)) continue;
        ++lines;
        // The running count stands for the line, so the texts must come in order from the first
        // prize down. The expected numbers are 1, 2, 3, 3, 5, 5: the fourth line repeats 3 and the
        // sixth repeats 5.
        EXPECT_TRUE(t.Text.startsWith(QString::number(lines == 4   ? 3
                                                      : lines == 6 ? 5
                                                                   : lines) +
                                      u'.'))
            << lines;
        EXPECT_TRUE(prize.contains(t.Bounds)) << t.Text.toStdString();
    }
    EXPECT_EQ(lines, 6);
}

TEST_F(SheetPageTest, LargerSheetsAreScaledIntoTheArea) {
    // Sixty-four sportsmen with a 10 pt rows font within 20 mm margins: the fonts shrink, the sheet still
    // fills the area's width and ends within its bottom.
    MakeLongest(64);
    BuildPlaced();
    PrintPage(KindStart, {"both", 10, 20});
    const TSheetDrawing& d = Sheet.Last;
    EXPECT_LT(d.Scale, 1);
    EXPECT_GT(d.Scale, 0.6);
    EXPECT_LE(d.Bottom, d.Area.Bottom);
    // With the check before it, this puts the end of the sheet in the last 5 * RH of the area, so
    // a scale much smaller than needed fails too.
    EXPECT_GT(d.Bottom, d.Area.Bottom - 5 * d.Rects.RH);
    EXPECT_EQ(d.Rects.GroupACaption.Top, d.Area.Top);
    const TCellRect& last = Sheet.Panel.Cells[6][2]->PrintRect;
    // Left + Width is the edge just past the cell, so Area.Right is compared as an edge of that
    // kind, not as QRect::right() would give it.
    EXPECT_EQ(last.Left + last.Width, d.Area.Right);

    // Eight on the default page fit as they are.
    MakeLongest(8);
    BuildPlaced();
    PrintPage(KindStart, Setups[0]);
    // Exactly 1, with no tolerance: a sheet that fits must not be scaled at all.
    EXPECT_EQ(Sheet.Last.Scale, 1);
}

TEST_F(SheetPageTest, CategoriesWithoutABracketGetAMessage) {
    struct Case {
        int Sportsmen;
        QString Message;
    } cases[] = {
        {0, QStringLiteral("В весовой категории нет спортсменов: сетка не составляется.")},
        {1, QStringLiteral("В весовой категории один спортсмен: сетка не составляется.")},
        {65, QStringLiteral("Участников в весовой категории: 65. \"Шахматка\" рассчитана не более чем на 64 "
                            "участника.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sportsmen);
        // BuildPlaced is left out on purpose in these cases: the page has to come out with its
        // message though no bracket was built.
        MakeCategory(c.Sportsmen);
        for (int kind : {KindStart, KindContest}) {
            const std::unique_ptr<Page> page = PrintPage(kind, Setups[0]);
            EXPECT_EQ(Sheet.Last.Message, c.Message);
            ASSERT_TRUE(page->Find(c.Message));
            EXPECT_FALSE(page->Find(WinnerCaptionText));
            EXPECT_FALSE(page->Find(PrizeCaptionText));
            EXPECT_LE(Sheet.Last.Bottom, Sheet.Last.Area.Bottom);
        }
        // Nothing asked, nothing written.
        EXPECT_TRUE(Said.Log.isEmpty());
        EXPECT_FALSE(Dir.Exists("cup.wrk"));
    }
    // The smallest and the largest category that get a bracket, next to the refused 1 and 65
    // above.
    EXPECT_EQ(BracketSheetRefusal(2), QString());
    EXPECT_EQ(BracketSheetRefusal(64), QString());
}

TEST(DrawFittedTextTest, ShrinksThenCuts) {
    Page page(4000, 1000, Dpi);
    QPainter canvas(&page);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    const double pad = SheetTextPaddingMM * PixelsPerMM;
    const double base = 8.0 * Dpi / 72;
    const double smallest = SheetMinTextPoints * Dpi / 72;
    const QString name = QStringLiteral("Кондратьев-Святопольский И.");
    // The width of the whole name at 8 pt on this page; the cell widths below are derived from it,
    // so the cases hold whatever font stands in for Arial.
    const int natural = int(QFontMetricsF(font, &page).horizontalAdvance(name));
    // If the name were 1000 pixels wide, a cell of 1100 holds it as it is. One with 900 between
    // the paddings needs a font about a tenth smaller, which is still allowed. One of 500 would
    // need less than half the size, so the name is shrunk and then cut.
    struct Case {
        int Width;
        unsigned Format;
        bool Smaller; // drawn below its own size
        bool Cut;     // cut with "…"
    } cases[] = {
        {natural + 100, DtVCenter, false, false},
        {natural + 100, DtCenter | DtBottom, false, false},
        {natural * 9 / 10 + int(2 * pad), DtVCenter, true, false},
        {natural / 2, DtVCenter, true, true},
        {int(2 * pad) + 150, DtVCenter, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        const QRect cell(100, 100, c.Width, 80);
        const TSheetText t = DrawFittedText(canvas, font, cell, c.Format, TBackgroundMode::Transparent, name);
        // Half a pixel of slack, as the size in pixels may be rounded: the full size is 66.67, so
        // 67 or 66.5 does not count as smaller.
        EXPECT_EQ(t.PixelSize < base - 0.5, c.Smaller);
        EXPECT_GE(t.PixelSize, smallest - 0.5);
        EXPECT_EQ(t.Text.endsWith(u'…'), c.Cut);
        // An uncut text must be the name unchanged, so letters lost without "…" fail here.
        EXPECT_EQ(t.Text == name, !c.Cut);
        EXPECT_GE(t.Bounds.left(), cell.left() + pad - 1);
        EXPECT_LE(t.Bounds.right(), cell.right() - pad + 1);
        EXPECT_TRUE(cell.contains(t.Bounds));
        if (c.Format & DtBottom) {
            // Bottom alignment is exact: the cell starts at 100 and is 80 high, so both rectangles
            // end at 179.
            EXPECT_EQ(t.Bounds.bottom(), cell.bottom());
        }
        if (c.Format & DtCenter) {
            // Whole-pixel widths and centres can each be rounded, so two pixels of difference are
            // allowed.
            EXPECT_NEAR(t.Bounds.center().x(), cell.center().x(), 2);
        }
    }
    // A cell no wider than its padding gets no text.
    EXPECT_EQ(
        DrawFittedText(canvas, font, QRect(0, 0, 10, 80), DtVCenter, TBackgroundMode::Opaque, name).Text,
        QString());
}
