#pragma once
// The program's start: single instance, splash, main window, the long-lived dialogs, the event loop.
int RunValdor(int argc, char* argv[]);

class TMainForm;
struct TReportWindows;
// The dialogs that live for the whole run, created after the main window in their fixed order.
void CreateLongLivedDialogs(TMainForm* main);
// The reports' windows in the main window: its preview and direct print, and the report kind dialog's
// question whether a weight category is chosen.
void ConnectReportWindows(TMainForm* main, const TReportWindows& reports);
