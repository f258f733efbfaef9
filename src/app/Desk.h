#pragma once
// What the desk has open: one object, made once in main() (and once in each test that starts a desk) and
// handed down by reference to whoever needs a part of it. Each member has this object as its only owner;
// windows learn of changes through the Qt signals of the models they are given.
#include "base/DeskIo.h"
#include "base/Random.h"
#include "draw/TaskOpt.h"
#include "reports/ReportState.h"
#include "sportsmen/SSGrids.h"
#include "tournaments/WFile.h"

struct TDesk {
    // The desk's start-up and files: the program's folder and the pause of the splash (RunValdor waits it
    // out once the main window is made).
    TDeskIo Io;

    TDesk() { ShareFiles(); }
    explicit TDesk(const TDeskIo& io) : Io(io) { ShareFiles(); }
    TDesk(const TDesk&) = delete;
    TDesk& operator=(const TDesk&) = delete;

    // The work file of the open tournament: draw tasks, brackets and prize lists of every weight category.
    TWorkFile WorkFile;

    // The sportsmen: the view the main window shows, with the base table of the whole tournament behind it,
    // the weight category last chosen and the number of rows of the last rebuild.
    TKelStrGrid View;

    // The reports: the report kind, the printer's page metrics, the page setup and report options, and the
    // printer the pages go to (the preview window's).
    TReportState Reports;

    // The draw: its settings (from the defaults at every start, kept only in memory) and the generator its
    // halves fall by, seeded from the clock at start-up.
    TDrawSettings DrawSettings;
    TRandom Random;

private:
    // The work file and the tables read and write with the desk's file state, so that a command's write
    // failures are told in one message and a refused file is kept from every writer.
    void ShareFiles() {
        WorkFile.Files = &Io.Files;
        View.Files = &Io.Files;
    }
};
