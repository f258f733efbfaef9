#include "bracket/BracketRename.h"

#include "base/CommaText.h"
#include "base/Text.h"
#include "bracket/ChessPnl.h"
#include "tournaments/WFile.h"

#include <QHash>
#include "sportsmen/CategoryRows.h"
#include "sportsmen/Lists.h"
#include "sportsmen/Namesakes.h"
#include "sportsmen/SSGrids.h"

namespace {

QString CellOf(const QStringList& row, int column) {
    return column < row.size() ? row[column] : QString();
}

// Indexed like PrizeHolders and the saved prize lines: two third and two fifth places.
const char* const PrizeLabels[6] = {"1.", "2.", "3.", "3.", "5.", "5."};

} // namespace

TBracketRename RenameInWorkFile(TWorkFile& work, const QList<QStringList>& rows, int edited,
                                const QStringList& newRow) {
    TBracketRename result;
    if (edited < 0 || edited >= rows.size()) return result;
    const QStringList& oldRow = rows[edited];
    const QString category = Text::Trim(CellOf(oldRow, ColWeight));
    if (category != Text::Trim(CellOf(newRow, ColWeight))) return result;
    const TWorkCategory* saved = work.FindCategory(category);
    if (!saved) return result;

    // The category over rows of its own, as it was and as it is: the view and its places stay untouched.
    // A correction may also rename a namesake who was not edited: one who no longer shares his ShortName
    // loses his start number from his name, one who now shares it gains it.
    TCategoryRows own(rows);
    TSportsmenList& list = own.List;
    QList<QStringList> newRows = rows;
    newRows[edited] = newRow;
    TCategoryRows corrected(newRows);
    const TCategoryNames oldNames(list), newNames(corrected.List);
    QList<QString> oldName, newName, newCaption;
    bool renamed = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TSp& was = *list.Items(i);
        const TSp& is = *corrected.List.Items(i);
        oldName.append(oldNames.Name(was));
        newName.append(newNames.Name(is));
        newCaption.append(newNames.PlainCaption(is));
        renamed = renamed || oldName[i] != newName[i] || oldNames.PlainCaption(was) != newCaption[i];
    }
    if (!renamed) return result;
    const QString oldShort = list.Items(edited)->GetShortName();

    QStringList chess = saved->Chess;
    QStringList prize = saved->Prize;
    QStringList task = saved->Task;

    if (!chess.isEmpty()) {
        // Read out of sight: a panel is neither Editable nor saved unless it is shown for work.
        TChessPanel panel;
        panel.WorkFile = &work;
        panel.WeightCategory = &category;
        panel.QuietRestore = true;
        if (!panel.Build(&list, true) || panel.LastRestore.Kind != TRestoreReport::TKind::Restored) {
            result.Problem =
                QStringLiteral("Сохранённую \"шахматку\" категории %1 восстановить не удалось: участник %2 "
                               "в ней не переименован.")
                    .arg(category, Text::Trim(oldShort));
            if (!panel.LastRestore.Detail.isEmpty())
                result.Problem += QStringLiteral("\r\n") + panel.LastRestore.Detail;
        } else {
            // The cells of those renamed: the line keeps its scores, only the name before the first ";" is
            // the new one.
            for (qsizetype i = 0; i < panel.CellList.size() && i < chess.size(); ++i) {
                const int at = panel.CellList[i]->Sportsman ? list.IndexOf(panel.CellList[i]->Sportsman) : -1;
                if (at < 0) continue;
                const qsizetype semicolon = chess[i].indexOf(u';');
                if (semicolon < 0 || chess[i].left(semicolon) == u"nil") continue;
                if (chess[i].left(semicolon) != newName[at]) chess[i] = newName[at] + chess[i].mid(semicolon);
            }
            for (int i = 0; i < 6 && i < prize.size(); ++i) {
                const int at = panel.PrizeHolders[i] ? list.IndexOf(panel.PrizeHolders[i]) : -1;
                if (at < 0) continue;
                const QString line = QString::fromLatin1(PrizeLabels[i]) + u' ' + newCaption[at];
                if (Text::Trim(prize[i]) != Text::Trim(line)) prize[i] = line;
            }
        }
    }

    // The task names each sportsman by his name of the category; a ShortName two sportsmen share without
    // a start number (a task saved so before) cannot say which of them a pair meant, and stays as it is.
    QHash<QString, int> byOldName;
    for (int i = 0; i < list.Count(); ++i)
        if (NamedBy(list, oldName[i]).size() == 1) byOldName.insert(oldName[i], i);
    for (QString& line : task) {
        QStringList fields = Text::FromCommaText(line);
        if (fields.size() < 3) continue;
        bool changed = false;
        for (int f = 0; f < 2; ++f) {
            const auto it = byOldName.constFind(fields[f]);
            if (it == byOldName.cend() || newName[*it] == fields[f]) continue;
            fields[f] = newName[*it];
            changed = true;
        }
        if (changed) line = Text::ToCommaText(fields);
    }

    if (chess == saved->Chess && prize == saved->Prize && task == saved->Task) return result;
    TWorkCategory& store = work.GetCategory(category);
    const TWorkCategory before = store;
    store.Chess = chess;
    store.Prize = prize;
    store.Task = task;
    if (!work.Save()) {
        store.Chess = before.Chess;
        store.Prize = before.Prize;
        store.Task = before.Task;
        result.Failed = true;
        return result;
    }
    result.Changed = true;
    return result;
}

TBracketRename RenameAfterEdit(TWorkFile& work, const TKelStrGrid& view, int row, const QStringList& before) {
    // Data rows of the view start at 1.
    if (row < 1 || row >= view.RowCount()) return {};
    const QString category = Text::Trim(CellOf(before, ColWeight));
    if (category.isEmpty()) return {};
    QList<QStringList> all = view.Base->RowsOutsideView();
    // With 40 rows outside the view, view row 3 lands at 40 + 3 - 1 = 42.
    const qsizetype at = all.size() + row - 1;
    for (int r = 1; r < view.RowCount(); ++r)
        all.append(view.RowValues(r));
    // The view already shows the new values; the old row takes their place here, and the new one
    // is passed separately at the end.
    all[at] = before;
    QList<QStringList> rows;
    int edited = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (Text::Trim(CellOf(all[i], ColWeight)) != category) continue;
        // Taken before the append, so it is his index among the category's rows: 3 if three of
        // them come before him.
        if (i == at) edited = int(rows.size());
        rows.append(all[i]);
    }
    return RenameInWorkFile(work, rows, edited, view.RowValues(row));
}
