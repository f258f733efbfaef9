#pragma once
// What the desk has open: one object, made once in main() (and once in each test that starts a desk) and
// handed down by reference to whoever needs a part of it. Each member has this object as its only owner;
// windows learn of changes through the Qt signals of the models they are given.
#include "bracket/WFile.h"
#include "sportsmen/SSGrids.h"

struct TDesk {
    // The work file of the open tournament: draw tasks, brackets and prize lists of every weight category.
    TWorkFile WorkFile;

    // The sportsmen: the view the main window shows, with the base table of the whole tournament behind it,
    // the weight category last chosen and the number of rows of the last rebuild.
    TKelStrGrid View;
};
