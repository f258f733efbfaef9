#pragma once
// The page setup of the printed reports: margins, header and footer lines, the columns a protocol table
// shows, its two fonts, row numbering and the alignment of names on bracket sheets. It lives for the whole
// run in memory; nothing of it is stored on disk.
#include "reports/RprtKind.h"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class TReportOptions;

// Alignment of a header or footer line within the content width.
enum HeaderAlignment { AlignLeftEdge = 0, AlignRightEdge = 1, AlignCentre = 2 };

// One header or footer line: its text, alignment and its own copy of a font.
class THeaderStr {
public:
    THeaderStr(const QString& text, const QFont& font, int alignment);

    QString Text;
    int Alignment;
    QFont Font;

    // The font the line is drawn in: its own, shrunk for the preview while not printing.
    QFont DrawFont(const TReportOptions& options) const;
    // Draws the line across the content rectangle at `y` and moves `y` below it (one pixel of space).
    void Draw(QPainter& canvas, int& y, const TReportOptions& options) const;
    // The height Draw advances by.
    int Height(QPainter& canvas, const TReportOptions& options) const;
};

using THeaderLines = std::vector<std::unique_ptr<THeaderStr>>;

class TReportOptions {
public:
    // The pages are laid out on the metrics of the printer; `metrics` outlives the options.
    explicit TReportOptions(const TPrinterMetrics& metrics);
    TReportOptions(const TReportOptions&) = delete;
    TReportOptions& operator=(const TReportOptions&) = delete;

    const TPrinterMetrics& PrinterMetrics;

    // Margins in millimetres, 5 to 100.
    int LeftMargin = 5;
    int RightMargin = 5;
    int TopMargin = 5;
    int BottomMargin = 5;
    static constexpr int MinMargin = 5;
    static constexpr int MaxMargin = 100;

    QFont TitlesFont;
    QFont RowsFont;
    QFont ScaledRowsFont;
    bool Numbering = true;
    TVisibleCols VisibleCols;
    int SurnameAlignment = 1; // 0 "По левому краю", 1 "По центру"

    // Preview scale, set by the preview's page fitting.
    bool Printing = false;
    double FontScale = 1;
    double ScaleX = 1;
    double ScaleY = 1;

    // Header and footer lines; the lists own their lines.
    int HeaderCount() const { return int(HeaderLines.size()); }
    int FooterCount() const { return int(FooterLines.size()); }
    THeaderStr* HeaderLine(int index) const;
    THeaderStr* FooterLine(int index) const;
    void AddHeaderLine(std::unique_ptr<THeaderStr> line);
    void AddFooterLine(std::unique_ptr<THeaderStr> line);
    void DeleteHeaderLine(int index);
    void DeleteFooterLine(int index);
    void ClearHeaderLines() { HeaderLines.clear(); }
    void ClearFooterLines() { FooterLines.clear(); }
    void DrawHeaderLines(QPainter& canvas, int& y) const;
    void DrawFooterLines(QPainter& canvas, int& y) const;
    int HeaderHeight(QPainter& canvas) const;
    int FooterHeight(QPainter& canvas) const;

    // The margins as a rectangle on the printer's page, or on the preview's page while not printing.
    TCustRect GetContentRect() const;
    // TitlesFont, shrunk for the preview while not printing.
    QFont GetTitlesFont() const;
    // A font shrunk by FontScale while not printing (sizes stay whole points, at least 1).
    QFont ScaledFont(const QFont& font) const;
    // Sets flag `index` of VisibleCols; false, changing nothing, for an index outside 0..20.
    bool SetColVisible(int index, bool visible);

    // Every value back to the start of a run.
    void Reset();

private:
    THeaderLines HeaderLines;
    THeaderLines FooterLines;
};

// The header and footer lines of a report as it opens (ReportHeaderTexts, ReportFooterTexts), in place of
// any before, each centred in the header line font.
void SetReportLines(TReportOptions& options, int kind, const QStringList& tournamentEntry,
                    const QString& weightCategory);

// Makes "Arial Cyr", the font of the header lines, Liberation Sans (Arial's metric twin) wherever it is not
// installed. Done once for the process wherever pages are made; doing it again changes nothing.
void InstallReportFonts();

// The fonts of a fresh run.
QFont DefaultTitlesFont();
QFont DefaultRowsFont();
// "Arial Cyr", 10 pt, bold: the font of the header and footer lines a report opens with.
QFont HeaderLineFont();
