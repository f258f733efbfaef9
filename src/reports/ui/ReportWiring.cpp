#include "reports/ui/ReportWiring.h"

#include "reports/PrintOpt.h"
#include "reports/ReportState.h"
#include "reports/ui/AddStr.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/PrintOptDlg.h"
#include "reports/ui/RprtKindDlg.h"

#include <memory>

TReportWindows CreateReportWindows(TReportState& reports, QWidget* parent) {
    TReportWindows w;
    w.LineEditor = new TAddStrForm(parent);
    w.Preview = new TPreviewForm(reports, parent);
    w.Kind = new TReportKind(parent);
    w.Setup = new TReportOptionsDialog(reports.ReportOptions, parent);
    w.Preview->KindDialog = w.Kind;
    w.Preview->SetupDialog = w.Setup;
    w.Setup->LineEditor = w.LineEditor;
    TPreviewForm* preview = w.Preview;
    w.Setup->PrinterSetup = [preview] { preview->SetupSBClick(); };
    return w;
}

void OpenPreview(const TReportWindows& windows, TReportState& reports, const TKelGrid* view,
                 const QStringList& tournamentRow, const QString& weightCategory) {
    if (windows.Kind) windows.Kind->SetSelected(reports.CurrentReportKind);
    const QStringList& row = tournamentRow;
    auto cell = [&row](int i) { return i < row.size() ? row[i] : QString(); };

    TReportOptions& options = reports.ReportOptions;
    const QFont font = HeaderLineFont();
    options.ClearHeaderLines();
    for (const QString& text : {ReportKindName(reports.CurrentReportKind), cell(0), cell(1), cell(2),
                                weightCategory, QStringLiteral("   ")})
        options.AddHeaderLine(std::make_unique<THeaderStr>(text, font, AlignCentre));
    options.ClearFooterLines();
    for (const QString& text :
         {QStringLiteral("                       "), QStringLiteral("Подписи_______________________")})
        options.AddFooterLine(std::make_unique<THeaderStr>(text, font, AlignCentre));

    TPreviewForm* form = windows.Preview;
    if (!form) return;
    form->Preview.ReportGrid = view;
    reports.PrinterMetrics.PaperSize = PaperA4;
    reports.PrinterMetrics.Orientation = KindOrientation(reports.CurrentReportKind);
    reports.ApplyPaperSettings();
    form->ShowModal();
}
