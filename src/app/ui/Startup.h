#pragma once
// The program's start: single instance, splash, main window, the long-lived dialogs, the event loop.
int RunValdor(int argc, char* argv[]);

class QTranslator;
class TMainForm;
// Loads Qt's own Russian texts (qtbase_ru from Qt's translations folder) into `translator` and installs it,
// so that the standard dialogs and buttons speak Russian. False when the translation is not installed.
bool InstallQtTranslation(QTranslator& translator);
struct TReportWindows;
// The dialogs that live for the whole run, created after the main window in their fixed order.
void CreateLongLivedDialogs(TMainForm* main);
// The reports' windows in the main window: its preview and direct print, and the report kind dialog's
// question whether a weight category is chosen.
void ConnectReportWindows(TMainForm* main, const TReportWindows& reports);
