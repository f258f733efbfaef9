#pragma once
// The five report kinds of the desk, the printer page metrics that turn millimetres into device pixels, and
// the layout of a protocol table page (the weighing, final and query protocols).
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QPaintDevice;
class QPainter;
class TKelGrid;

// Report kinds, as the kind dialog lists them.
enum ReportKindIndex {
    KindWeighing = 0, // "Протокол взвешивания"
    KindStart = 1,    // "Стартовый протокол" (bracket sheet)
    KindContest = 2,  // "Протокол соревнований" (bracket sheet)
    KindFinal = 3,    // "Итоговый протокол"
    KindQuery = 4,    // "Запрос"
};
inline constexpr int ReportKindCount = 5;

const QStringList& ReportKindNames();
// The kind's name; empty outside 0..4.
QString ReportKindName(int kind);
// Kinds 0, 3 and 4 print the view as a table, need no chosen weight category and are portrait; the two
// bracket sheets are the rest.
bool IsProtocolKind(int kind);
bool KindNeedsWeightCategory(int kind);
// 1 portrait, 2 landscape.
int KindOrientation(int kind);
// The kind dialog closes with `kind` unless it needs a weight category and none is chosen.
bool KindAllowed(int kind, bool weightCategoryChosen);
inline constexpr const char* NoWeightCategoryText = "Не выбрана весовая категория";
// The kind the preview and the first print open with: the weighing protocol when a weight category is
// chosen, otherwise the query.
int PreviewStartKind(bool weightCategoryChosen);
// The header lines a report opens with: the kind's name, the tournament's name, dates and place (cells 0 to 2
// of its registry entry, empty where the entry is shorter), the weight category (empty when none is chosen)
// and three blanks.
QStringList ReportHeaderTexts(int kind, const QStringList& tournamentEntry, const QString& weightCategory);
// The footer lines a report opens with: twenty-three blanks, then the signature line.
QStringList ReportFooterTexts();

// A drawing area in device pixels.
struct TCustRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int GetLeft() const { return Left; }
    int GetTop() const { return Top; }
    int GetRight() const { return Right; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TCustRect&) const = default;
};

// The desk's inch is 210/8.5 = 24.70588 mm: dots per inch times this factor gives pixels per millimetre.
inline constexpr double PixelsPerMMFactor = 0.040476191;
inline constexpr double MMPerInch = 210.0 / 8.5;

// Paper codes of the printer set-up (the Windows numbering every desk printer driver knows).
inline constexpr int PaperA3 = 8;
inline constexpr int PaperA4 = 9;
inline constexpr int PaperA5 = 11;
inline constexpr int PaperUser = 256;

struct TPaperSizeMM {
    double Width = 210;
    double Height = 297;
};
// Nominal width and height of a paper code, whatever the orientation; for code 256 the printer's own paper
// width and length in tenths of a millimetre; any code outside the table gives A4.
TPaperSizeMM PaperSizeMM(int paperSize, int userWidthTenths = 0, int userLengthTenths = 0);

// The page metrics of a printer (TReportState holds the desk's).
struct TPrinterMetrics {
    int PaperSize = PaperA4;
    int Orientation = 1; // 1 portrait, 2 landscape
    double PaperWidthMM = 210;
    double PaperHeightMM = 297;
    double PaperRatio = 210.0 / 297.0;
    double XPixelsPerMM = 600 * PixelsPerMMFactor;
    double YPixelsPerMM = 600 * PixelsPerMMFactor;
    int DpiX = 600;
    int DpiY = 600;
    int PhysWidth = 4961; // device units, following the orientation
    int PhysHeight = 7016;
};
// The paper of a report of `kind`: A4, portrait or landscape as the kind prints.
void SetKindPaper(TPrinterMetrics& metrics, int kind);

// The visible-column flags of the page setup: flag i shows column i of the sportsman record.
using TVisibleCols = std::array<bool, 21>;

struct TProtocolPage {
    int PageCount = 1;
    int Bottom = 0; // the y just below the table
};

// Where the cells of a protocol table go. Each column is as wide as its widest text in the whole report
// (its heading in the titles font, its rows in the rows font) plus 1 mm of padding on either side; the
// table spans the area, any room left shared in proportion to those widths. Where the texts are wider than
// the area, the narrow columns keep their widths and the wide ones are cut to one common width: first no
// narrower than keeps their texts whole at 6 pt, and only where even that does not fit no narrower than
// their headings (the surname column still whole while there is room for that); the longest texts are
// fitted into them (FitText). Rows and the heading are one line of
// their font high plus 1 mm above and below; the rules are 0.25 mm thick.
struct TProtocolColumn {
    int Col = -1; // the column of the sportsman record; -1 the row-number column
    int Start = 0;
    int End = 0;
};
struct TProtocolLayout {
    std::vector<TProtocolColumn> Columns;
    int Padding = 0;  // left and right in a cell
    int PaddingY = 0; // above and below
    int RuleWidth = 1;
    int HeadingHeight = 0;
    int RowHeight = 0;
    int RowsPerPage = 1;
    int PageCount = 1;
};
// `device` gives the resolution the table is laid out at (the printer's).
TProtocolLayout LayoutProtocolTable(const TKelGrid& grid, const TCustRect& area,
                                    const TVisibleCols& visibleCols, const QFont& titlesFont,
                                    const QFont& rowsFont, bool numbering, const QPaintDevice* device);
// The title of the row-number column.
QString NumberColumnTitle();

// The page count of `dataRows` rows at `rowsPerPage`.
int ProtocolPageCount(int dataRows, int rowsPerPage);

// Draws page `page` (from 1) of the view as a protocol table laid out by LayoutProtocolTable on the canvas's
// device.
TProtocolPage DrawProtocolPage(const TKelGrid& grid, QPainter& canvas, const TCustRect& area,
                               const TVisibleCols& visibleCols, const QFont& titlesFont,
                               const QFont& rowsFont, int page, bool numbering);
