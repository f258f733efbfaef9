#pragma once
// What the reports keep for the run: the report kind, the page metrics of the printer, the page setup and
// report options, and the printer the pages go to. The desk owns one; the preview, the page setup dialog, the
// main window's print commands and the report headers are given it by reference.
#include "reports/PrintOpt.h"
#include "reports/RprtKind.h"

class IReportPrinter;

class TReportState {
public:
    TReportState() = default;
    TReportState(const TReportState&) = delete;
    TReportState& operator=(const TReportState&) = delete;

    // The report kind 0..4 ("Протокол взвешивания", "Стартовый протокол", "Протокол соревнований",
    // "Итоговый протокол", "Запрос").
    int CurrentReportKind = KindWeighing;
    // The page metrics of the printer, read from it and written back to it.
    TPrinterMetrics PrinterMetrics;
    // The page setup, laid out on PrinterMetrics.
    TReportOptions ReportOptions{PrinterMetrics};
    // The printer the pages go to, not owned: the preview window's in the program, a test's own in tests.
    // None: the metrics stay as they are and nothing prints.
    IReportPrinter* ReportPrinter = nullptr;

    // Reads the metrics from the printer; false, changing nothing, when there is none.
    bool ReadPaperSettings();
    // Writes PaperSize and Orientation to the printer and reads the metrics back; false, changing nothing,
    // when there is none.
    bool ApplyPaperSettings();
};
