#pragma once
// The reports in the main window: the long-lived dialogs made at start-up and the preview and print
// commands.
class TMainForm;
class TAddStrForm;
class TPreviewForm;
class TReportKind;
class TReportOptionsDialog;

// Each is made once, owned by the main window, in the start-up order of the long-lived dialogs.
TAddStrForm* CreateAddStrForm(TMainForm* main);
// Also gives the main window its preview ("Просмотр") and direct print.
TPreviewForm* CreatePreviewForm(TMainForm* main);
TReportKind* CreateReportKind(TMainForm* main);
TReportOptionsDialog* CreateReportOptions(TMainForm* main);

// Opens (true) the preview of the current report kind over the view, or marks it closed (false).
void ShowPreview(TMainForm& main, bool show);
