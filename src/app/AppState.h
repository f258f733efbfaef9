#pragma once
// Application-wide values kept beside the main window.

// The main window has not yet been activated; its first activation opens the tournament list.
extern bool FirstActivation;
// The print command has not yet been used in this run; the first print goes through the preview.
extern bool FirstPrint;
