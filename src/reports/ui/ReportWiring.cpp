#include "reports/ui/ReportWiring.h"

#include "app/AppState.h"
#include "app/ui/Main.h"
#include "reports/PrintOpt.h"
#include "reports/ui/AddStr.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/PrintOptDlg.h"
#include "reports/ui/RprtKindDlg.h"

TAddStrForm* CreateAddStrForm(TMainForm* main) {
    return new TAddStrForm(main);
}

TPreviewForm* CreatePreviewForm(TMainForm* main) {
    auto* form = new TPreviewForm(main);
    if (main) {
        main->ShowPreviewHook = [main] {
            // The preview is marked closed however it ends.
            try {
                ShowPreview(*main, true);
            } catch (...) {
                ShowPreview(*main, false);
                throw;
            }
            ShowPreview(*main, false);
        };
        main->PrintDirect = [] {
            if (TPreviewForm* f = PreviewForm()) f->PrintSBClick();
        };
    }
    return form;
}

TReportKind* CreateReportKind(TMainForm* main) {
    auto* dialog = new TReportKind(main);
    if (main) dialog->WeightCategoryChosen = [main] { return main->WeightCategoryChosen; };
    return dialog;
}

TReportOptionsDialog* CreateReportOptions(TMainForm* main) {
    auto* dialog = new TReportOptionsDialog(ReportOptions(), main);
    dialog->PrinterSetup = [] {
        if (TPreviewForm* f = PreviewForm()) f->SetupSBClick();
    };
    return dialog;
}

void ShowPreview(TMainForm& main, bool show) {
    if (show == main.PreviewShown || !main.TournamentOpen) return;
    main.PreviewShown = show;
    main.UpdateCommands();
    if (!show) return;

    if (TReportKind* kind = ReportKind()) kind->SetSelected(CurrentReportKind);
    const QStringList row = main.CurrentTournamentRow ? main.CurrentTournamentRow() : QStringList();
    SetReportLines(ReportOptions(), CurrentReportKind, row, CurrentWeightCategory);

    TPreviewForm* form = PreviewForm();
    if (!form) return;
    form->Preview.ReportGrid = main.View;
    SetKindPaper(PrinterMetrics, CurrentReportKind);
    ApplyPaperSettings();
    form->ShowModal();
}
