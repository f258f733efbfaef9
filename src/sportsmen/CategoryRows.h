#pragma once
// A category's sportsmen over rows of their own: a table holding copies of the rows and the list of its
// sportsmen, for work out of sight (a bracket restored to read its results, or to carry a correction into
// it). Whatever is built over them writes into these rows only, never into the desk's view.
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

#include <QList>
#include <QStringList>

class TCategoryRows {
public:
    // The rows in their order; the sportsman of row i (from 0) is List.Items(i).
    explicit TCategoryRows(const QList<QStringList>& rows);
    ~TCategoryRows() { List.FreeAll(); }
    TCategoryRows(const TCategoryRows&) = delete;
    TCategoryRows& operator=(const TCategoryRows&) = delete;

    TKelGrid Grid;
    TSportsmenList List{&Grid};
};
