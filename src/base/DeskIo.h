#pragma once
// What the desk's start-up and its files go by, in one place a test can set: made once with the desk.

struct TDeskIo {
    // The pause after the main window is made, while the splash is on screen, in milliseconds.
    int StartupPause = 2000;
};
