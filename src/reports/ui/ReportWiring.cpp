#include "reports/ui/ReportWiring.h"

#include "app/AppState.h"
#include "app/ui/Main.h"
#include "reports/PrintOpt.h"
#include "reports/ui/AddStr.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/PrintOptDlg.h"
#include "reports/ui/RprtKindDlg.h"
#include "tournaments/TournamentList.h"

#include <memory>

TAddStrForm* CreateAddStrForm(TMainForm* main) {
    return new TAddStrForm(main);
}

TPreviewForm* CreatePreviewForm(TMainForm* main) {
    auto* form = new TPreviewForm(main);
    if (main) {
        QObject::connect(main, &TMainForm::PreviewRequested, form, [main] {
            // The preview is marked closed however it ends.
            try {
                ShowPreview(*main, true);
            } catch (...) {
                ShowPreview(*main, false);
                throw;
            }
            ShowPreview(*main, false);
        });
        QObject::connect(main, &TMainForm::DirectPrintRequested, form, [] {
            if (TPreviewForm* f = PreviewForm()) f->PrintSBClick();
        });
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
    const QStringList row = main.Tournaments ? main.Tournaments->CurrentRowValues() : QStringList();
    auto cell = [&row](int i) { return i < row.size() ? row[i] : QString(); };

    TReportOptions& options = ReportOptions();
    const QFont font = HeaderLineFont();
    options.ClearHeaderLines();
    for (const QString& text : {ReportKindName(CurrentReportKind), cell(0), cell(1), cell(2),
                                main.View->CurrentWeightCategory, QStringLiteral("   ")})
        options.AddHeaderLine(std::make_unique<THeaderStr>(text, font, AlignCentre));
    options.ClearFooterLines();
    for (const QString& text :
         {QStringLiteral("                       "), QStringLiteral("Подписи_______________________")})
        options.AddFooterLine(std::make_unique<THeaderStr>(text, font, AlignCentre));

    TPreviewForm* form = PreviewForm();
    if (!form) return;
    form->Preview.ReportGrid = main.View;
    PrinterMetrics.PaperSize = PaperA4;
    PrinterMetrics.Orientation = KindOrientation(CurrentReportKind);
    ApplyPaperSettings();
    form->ShowModal();
}
