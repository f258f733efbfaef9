#pragma once
// The program's start: single instance, splash, main window, the long-lived dialogs, the event loop.
int RunValdor(int argc, char* argv[]);
