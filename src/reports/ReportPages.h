#pragma once
// The pages of a report as they print: the header lines, the protocol table or the bracket sheet, the footer
// lines and "Стр. N из M", laid out on the printer's page in its device units. The printer, a PDF file and
// the preview all draw these pages; the preview draws them scaled onto an image of the printer's
// resolution, so that it shows the very page the printer gets.
//
// Without any window: make a TReportState, give it a printer (TPdfReportPrinter for a PDF file), open the
// report with OpenReport, then TReportPages(reports, &view, &sheet).PrintAll().
#include "reports/ReportState.h"

#include <QString>
#include <memory>
#include <QStringList>

class QPainter;
class TKelGrid;

// The bracket sheet of the current weight category, which the bracket kinds print.
class IBracketSheet {
public:
    virtual ~IBracketSheet() = default;
    // Draws the sheet into the area, restored from the work file when asked, names centred (alignment 1)
    // or from the left (0). Returns the y below the sheet.
    virtual int Draw(QPainter& canvas, const QFont& titlesFont, const QFont& rowsFont, const TCustRect& area,
                     bool restore, int surnameAlignment) = 0;
};

// "Стр. N из M".
QString PageNumberText(int page, int pageCount);

// Opens a report as the desk's preview does: the kind becomes current, the header lines name it, the
// tournament (its registry entry: name, dates, place) and the weight category, the footer lines are the
// signature lines, and the printer gets A4 in the kind's orientation.
void OpenReport(TReportState& reports, int kind, const QStringList& tournamentEntry,
                const QString& weightCategory);

class TReportPages {
public:
    // The pages of the current report kind of `reports`, on its page setup and printer metrics. The
    // protocol tables print the rows of `grid`, the bracket kinds the `sheet` (none: an empty page between
    // the header and the footer).
    TReportPages(TReportState& reports, const TKelGrid* grid, IBracketSheet* sheet = nullptr);

    TReportState& Reports;
    const TKelGrid* Grid;
    IBracketSheet* Sheet;

    // The number of pages (a bracket sheet is one page).
    int PageCount();
    // Draws page `page` (from 1; brought into 1..PageCount) in the printer's device units, the sheet of
    // paper white and everything clipped to it. The canvas's device must have the printer's resolution;
    // it may be scaled.
    void DrawPage(QPainter& canvas, int page);
    // One print job on the reports' printer: page `page`, or every page. False when nothing was printed.
    bool PrintPage(int page);
    bool PrintAll();

private:
    void ForceKindColumns();
    int PageNumberHeight(QPainter& canvas) const;
    TCustRect TableArea(QPainter& canvas, int top) const;
    // The rows the protocol table prints: the weighing protocol's by surname, whatever the grid's order (as
    // `valdor pdf` prints it); every other kind's as the grid holds them.
    const TKelGrid* Table();
    std::shared_ptr<TKelGrid> SortedTable;
};
