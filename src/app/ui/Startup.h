#pragma once
// The program's start: single instance, splash, main window, the long-lived dialogs, the event loop.
int RunValdor(int argc, char* argv[]);

class TMainForm;
// The dialogs that live for the whole run, created after the main window in their fixed order.
void CreateLongLivedDialogs(TMainForm* main);
