/*
 * Keeps the page setup of a report and draws its header and footer lines. Positions come from
 * GetContentRect and fonts from ScaledFont; both give printer sizes while Printing is set and
 * otherwise apply ScaleX, ScaleY and FontScale. The options own their lines, and each line drawn
 * moves `y` down to where the next one starts. SetReportLines replaces all the lines with the
 * texts of a report kind.
 */
#include "reports/PrintOpt.h"

#include "base/Common.h"
#include "reports/FittedText.h"

#include <QFontMetrics>
#include <QPainter>

void InstallReportFonts() {
    // Arial's metric twin; fontconfig gives it for "Arial" already, not for the Cyrillic name.
    const QString family = QStringLiteral("Arial Cyr");
    const QString twin = QStringLiteral("Liberation Sans");
    // Each TReportOptions made runs this; the check keeps the substitution from being added again.
    if (!QFont::substitutes(family).contains(twin)) QFont::insertSubstitution(family, twin);
}

QFont DefaultTitlesFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setBold(true);
    return f;
}

QFont DefaultRowsFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

QFont HeaderLineFont() {
    QFont f(QStringLiteral("Arial Cyr"));
    f.setPointSize(10);
    f.setBold(true);
    return f;
}

// Header and footer lines.

THeaderStr::THeaderStr(const QString& text, const QFont& font, int alignment)
    : Text(text), Alignment(alignment), Font(font) {}

QFont THeaderStr::DrawFont(const TReportOptions& options) const {
    return options.ScaledFont(Font);
}

// The extra 1 is the gap Draw leaves below a line. Both must change together, or HeaderHeight
// would no longer match the space DrawHeaderLines takes.
int THeaderStr::Height(QPainter& canvas, const TReportOptions& options) const {
    const QImage measure = MeasuringImageFor(canvas.device());
    return QFontMetrics(DrawFont(options), &measure).height() + 1;
}

void THeaderStr::Draw(QPainter& canvas, int& y, const TReportOptions& options) const {
    const QFont font = DrawFont(options);
    const TCustRect content = options.GetContentRect();
    const QImage measure = MeasuringImageFor(canvas.device());
    // As high as one line of the unshrunk font, so a long text made smaller does not move the
    // lines below it.
    const QRect box(content.Left, y, content.Width(), QFontMetrics(font, &measure).height());
    // An alignment other than right or centre is drawn at the left.
    int align = Qt::AlignLeft;
    if (Alignment == AlignRightEdge)
        align = Qt::AlignRight;
    else if (Alignment == AlignCentre)
        align = Qt::AlignHCenter;
    // A line too long for the page is shrunk, then cut; its height stays.
    DrawTextFitted(canvas, box, Text, font, align);
    y = box.y() + box.height() + 1;
}

// The page setup.

TReportOptions::TReportOptions(const TPrinterMetrics& metrics) : PrinterMetrics(metrics) {
    InstallReportFonts();
    Reset();
}

// Margins are in millimetres. With all scales at 1 the content rectangle is in printer dots, even
// though Printing is off, until a preview sets its own scales.
void TReportOptions::Reset() {
    LeftMargin = RightMargin = TopMargin = BottomMargin = 5;
    ClearHeaderLines();
    ClearFooterLines();
    TitlesFont = DefaultTitlesFont();
    RowsFont = DefaultRowsFont();
    ScaledRowsFont = RowsFont;
    Numbering = true;
    VisibleCols.fill(true);
    SurnameAlignment = 1;
    Printing = false;
    FontScale = ScaleX = ScaleY = 1;
}

// The pointer still belongs to the options and is good until the line is deleted or the list
// cleared. An empty list has the range 0 to -1, so index 0 is refused too.
THeaderStr* TReportOptions::HeaderLine(int index) const {
    // RaiseListIndexError must not return: the access below has no check of its own.
    if (OutOfRange(0, index, HeaderCount() - 1)) RaiseListIndexError(HeaderCount(), index);
    return HeaderLines[size_t(index)].get();
}

THeaderStr* TReportOptions::FooterLine(int index) const {
    if (OutOfRange(0, index, FooterCount() - 1)) RaiseListIndexError(FooterCount(), index);
    return FooterLines[size_t(index)].get();
}

void TReportOptions::AddHeaderLine(std::unique_ptr<THeaderStr> line) {
    // A null line is dropped, so the loops that draw and measure need not test for one.
    if (line) HeaderLines.push_back(std::move(line));
}

void TReportOptions::AddFooterLine(std::unique_ptr<THeaderStr> line) {
    if (line) FooterLines.push_back(std::move(line));
}

void TReportOptions::DeleteHeaderLine(int index) {
    if (OutOfRange(0, index, HeaderCount() - 1)) RaiseListIndexError(HeaderCount(), index);
    // Erasing destroys the line, and the later ones move down by one index.
    HeaderLines.erase(HeaderLines.begin() + index);
}

void TReportOptions::DeleteFooterLine(int index) {
    if (OutOfRange(0, index, FooterCount() - 1)) RaiseListIndexError(FooterCount(), index);
    FooterLines.erase(FooterLines.begin() + index);
}

void TReportOptions::DrawHeaderLines(QPainter& canvas, int& y) const {
    for (const auto& line : HeaderLines)
        line->Draw(canvas, y, *this);
}

void TReportOptions::DrawFooterLines(QPainter& canvas, int& y) const {
    for (const auto& line : FooterLines)
        line->Draw(canvas, y, *this);
}

// Paints nothing; the canvas only tells the resolution to measure at.
int TReportOptions::HeaderHeight(QPainter& canvas) const {
    int h = 0;
    for (const auto& line : HeaderLines)
        h += line->Height(canvas, *this);
    return h;
}

int TReportOptions::FooterHeight(QPainter& canvas) const {
    int h = 0;
    for (const auto& line : FooterLines)
        h += line->Height(canvas, *this);
    return h;
}

TCustRect TReportOptions::GetContentRect() const {
    const TPrinterMetrics& m = PrinterMetrics;
    TCustRect r;
    r.Left = RoundHalfEven(LeftMargin * m.XPixelsPerMM);
    r.Top = RoundHalfEven(TopMargin * m.YPixelsPerMM);
    // The width between the margins is added to the left edge. With 5 mm margins, 20 dots per mm
    // and a sheet 4200 dots wide, Left is 100 and Right 4100.
    r.Right = r.Left + RoundHalfEven(m.PhysWidth - (RightMargin + LeftMargin) * m.XPixelsPerMM);
    r.Bottom = r.Top + RoundHalfEven(m.PhysHeight - (TopMargin + BottomMargin) * m.YPixelsPerMM);
    // The edges are first rounded to printer dots and then scaled: at ScaleX 0.2 the 100 and 4100
    // become 20 and 820.
    if (!Printing) {
        r.Left = RoundHalfEven(r.Left * ScaleX);
        r.Right = RoundHalfEven(r.Right * ScaleX);
        r.Top = RoundHalfEven(r.Top * ScaleY);
        r.Bottom = RoundHalfEven(r.Bottom * ScaleY);
    }
    return r;
}

QFont TReportOptions::ScaledFont(const QFont& font) const {
    QFont f = font;
    // A font set in pixels reports -1 points and is left as it is. The lower bound matters at
    // small scales: 8 pt at 0.05 would round to 0, which is no valid size.
    if (!Printing && font.pointSize() > 0)
        f.setPointSize(Max(1, RoundHalfEven(font.pointSize() * FontScale)));
    return f;
}

QFont TReportOptions::GetTitlesFont() const {
    return ScaledFont(TitlesFont);
}

// An index outside the columns changes nothing and returns false, where the line methods raise an
// error.
bool TReportOptions::SetColVisible(int index, bool visible) {
    if (OutOfRange(0, index, int(VisibleCols.size()) - 1)) return false;
    VisibleCols[size_t(index)] = visible;
    return true;
}

void SetReportLines(TReportOptions& options, int kind, const QStringList& tournamentEntry,
                    const QString& weightCategory) {
    const QFont font = HeaderLineFont();
    options.ClearHeaderLines();
    for (const QString& text : ReportHeaderTexts(kind, tournamentEntry, weightCategory))
        options.AddHeaderLine(std::make_unique<THeaderStr>(text, font, AlignCentre));
    options.ClearFooterLines();
    for (const QString& text : ReportFooterTexts())
        options.AddFooterLine(std::make_unique<THeaderStr>(text, font, AlignCentre));
}
