/*
 * Copies the given rows into a table of its own from row 1, then lists their sportsmen.
 */
#include "sportsmen/CategoryRows.h"

TCategoryRows::TCategoryRows(const QList<QStringList>& rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == 0)
            Grid.SetRowValues(1, rows[i]);
        else
            Grid.InsertRow(Grid.RowCount(), rows[i]);
    }
    for (int r = 1; r < Grid.RowCount(); ++r)
        List.AddNew(r);
}
