#pragma once
// A sportsman's surname, name, team or club corrected after his category's bracket was saved: the work file
// keeps him by his ShortName (CHESS and TASK lines) and his caption (PRIZE lines), so those are renamed with
// him. The saved bracket is restored out of sight and renamed cell by cell, never by replacing texts, which
// would also hit another sportsman of the same ShortName.
#include <QList>
#include <QString>
#include <QStringList>

class TKelStrGrid;
class TWorkFile;

struct TBracketRename {
    bool Changed = false; // the work file holds other lines now and was written
    bool Failed = false;  // the work file could not be written (the writer said so); nothing was changed
    QString Problem;      // the saved bracket could not be restored: it keeps the old name
};

// `rows` are the rows of the sportsman's weight category as they stood before the correction, in the order
// the category's view shows them, `edited` his index among them and `newRow` his row after it. Nothing
// happens when he changed his category or kept his ShortName and caption, or when the category has nothing
// saved.
TBracketRename RenameInWorkFile(TWorkFile& work, const QList<QStringList>& rows, int edited,
                                const QStringList& newRow);

// The same after the card changed row `row` of the view (`before`: its values until then): the category's
// rows come from the whole tournament, the base rows outside the view first, then the view's.
TBracketRename RenameAfterEdit(TWorkFile& work, const TKelStrGrid& view, int row, const QStringList& before);
