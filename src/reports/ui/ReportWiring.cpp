/*
 * Builds the report dialogs, links them to each other and to the desk's report state, and later
 * opens the preview over that state. The set of windows returned by the first function is handed
 * to the second, which puts the kind, header lines, table and paper in place before showing the
 * preview.
 */
#include "reports/ui/ReportWiring.h"

#include "reports/PrintOpt.h"
#include "reports/ReportState.h"
#include "reports/ui/AddStr.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/PrintOptDlg.h"
#include "reports/ui/RprtKindDlg.h"
#include "tournaments/TournamentList.h"

#include <memory>

TReportWindows CreateReportWindows(TReportState& reports, const TDeskIo& io, QWidget* parent) {
    TReportWindows w;
    w.LineEditor = new TAddStrForm(parent);
    w.LineEditor->Io = &io;
    w.Preview = new TPreviewForm(reports, io, parent);
    w.Kind = new TReportKind(parent);
    w.Kind->Io = &io;
    w.Setup = new TReportOptionsDialog(reports.ReportOptions, parent);
    w.Preview->KindDialog = w.Kind;
    w.Preview->SetupDialog = w.Setup;
    w.Setup->LineEditor = w.LineEditor;
    QObject::connect(w.Setup, &TReportOptionsDialog::PrinterSetupRequested, w.Preview,
                     &TPreviewForm::SetupSBClick);
    return w;
}

void OpenPreview(const TReportWindows& windows, TReportState& reports, const TKelGrid* view,
                 const QStringList& tournamentRow, const QString& weightCategory) {
    if (windows.Kind) windows.Kind->SetSelected(reports.CurrentReportKind);
    SetReportLines(reports.ReportOptions, reports.CurrentReportKind, tournamentRow, weightCategory);

    TPreviewForm* form = windows.Preview;
    // Without a preview window the header lines are still set, but the paper settings stay
    // untouched.
    if (!form) return;
    form->Preview.ReportGrid = view;
    SetKindPaper(reports.PrinterMetrics, reports.CurrentReportKind);
    reports.ApplyPaperSettings();
    form->ShowModal();
}
