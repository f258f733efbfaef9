// The query of the base table: the six conditions, building the view from the rows that pass, the
// manager's selections, putting the view back into the base table, and whether the view holds edits a
// rebuild would drop.
#include "sportsmen/SSGrids.h"

#include "base/Text.h"
#include "sportsmen/Card.h"
#include "sportsmen/GridText.h"

#include <array>
#include <vector>

using namespace GridText;

QString ConditionSign(int code) {
    static const char* const signs[6] = {">", ">=", "=", "<=", "<", "<>"};
    return code >= 0 && code < 6 ? QString::fromLatin1(signs[code]) : QString();
}

static bool Holds(int code, int comparison) {
    switch (code) {
    case CondGreater:
        return comparison > 0;
    case CondGreaterEqual:
        return comparison >= 0;
    case CondEqual:
        return comparison == 0;
    case CondLessEqual:
        return comparison <= 0;
    case CondLess:
        return comparison < 0;
    case CondNotEqual:
        return comparison != 0;
    default:
        return false;
    }
}

bool ConditionHolds(int code, const QString& cell, const QString& value) {
    return Holds(code, Text::CompareCp1251(TrimmedView(cell), TrimmedView(value)));
}

static QStringList TenBlanks() {
    return QStringList(QList<QString>(ColumnCount, QStringLiteral(" ")));
}

namespace {
// The columns of a query that take part (those whose value is not blank), each with its trimmed value,
// worked out once for all the rows tested.
class QueryTerms {
public:
    QueryTerms(const QStringList& values, const std::array<int, ColumnCount>& conditions) {
        for (int c = 0; c < ColumnCount && c < values.size(); ++c)
            if (!Text::IsBlank(values[c])) Terms.push_back({c, conditions[c], Text::Trim(values[c])});
    }
    bool Passes(const QStringList& row) const {
        for (const Term& t : Terms)
            if (!Holds(t.Condition, Text::CompareCp1251(TrimmedView(row[t.Column]), t.Value))) return false;
        return true;
    }

private:
    struct Term {
        int Column;
        int Condition;
        QString Value;
    };
    std::vector<Term> Terms;
};
} // namespace

namespace {
// Whether rows are empty (every cell blank), their cells found by where their texts are stored.
class EmptyRows {
public:
    bool operator()(const QStringList& row) {
        for (const QString& c : row)
            if (!Blank.Get(c, [](const QString& t) { return Text::IsBlank(t); })) return false;
        return true;
    }

private:
    ByPlace<bool> Blank;
};
} // namespace

// For the rows of a table (row 0 its headings) that RemoveEmptyAndDuplicateRows would leave as they are
// (`distinct`): true when appending rows 1.. as AppendRow appends them to a cleared table headed `heading`
// gives these rows themselves, which is so when none of them is empty (or there is only one) and the
// headings are alike.
static bool SameWhenAppended(const QList<QStringList>& rows, bool distinct, const QStringList& heading) {
    if (!distinct || rows.size() < 2 || rows[0] != heading) return false;
    if (rows.size() == 2) return rows[1].size() == ColumnCount;
    // Not every row is empty, so none is.
    for (const QString& c : rows[1])
        if (!Text::IsBlank(c)) return true;
    return false;
}

static bool AllBlank(const QStringList& values) {
    for (const QString& v : values)
        if (!Text::IsBlank(v)) return false;
    return true;
}

TKelBaseGrid::TKelBaseGrid(TKelStrGrid* view)
    : View(view), QueryValues(TenBlanks()), AppliedValues(TenBlanks()) {
    QueryConditions.fill(CondEqual);
    AppliedConditions.fill(CondEqual);
}

void TKelBaseGrid::RepairQuery() {
    if (QueryValues.size() != ColumnCount) QueryValues = TenBlanks();
}

bool TKelBaseGrid::IsQueryEmpty() {
    RepairQuery();
    return AllBlank(QueryValues);
}

void TKelBaseGrid::ClearQuery() {
    QueryConditions.fill(CondEqual);
    if (!IsQueryEmpty()) {
        if (Card) Card->SetQuery(TenBlanks());
        QueryValues = TenBlanks();
    }
}

bool TKelBaseGrid::RowPasses(const QStringList& row) const {
    if (QueryValues.size() != ColumnCount || AllBlank(QueryValues)) return true;
    return QueryTerms(QueryValues, QueryConditions).Passes(row);
}

void TKelBaseGrid::ApplyQuery() {
    TKelStrGrid& v = *View;
    const bool empty = IsQueryEmpty();
    v.BeginUpdate();
    v.ShowTransliterated = false;
    v.ClearRows();
    const bool autoSize = v.AutoSizeEnabled;
    v.AutoSizeEnabled = false;
    const QueryTerms query(QueryValues, QueryConditions);
    const QList<QStringList>& rows = std::as_const(Rows);
    // AppendRow for each row that passes, told once: a row takes the place of an empty last row.
    EmptyRows isEmpty;
    bool lastEmpty = v.IsRowEmpty(v.RowCount() - 1);
    bool appended = false, asStored = true;
    if (empty && SameWhenAppended(rows, RowsDistinct, v.Rows[0])) {
        // Every row shown, none of them empty or repeated, gives the base table's list as it is: the view
        // shares it, and an edit of either table copies it for that table alone.
        v.Rows = rows;
        appended = true;
    } else if (empty) {
        v.Rows.reserve(rows.size()); // the whole tournament shown: its list is made at its size at once
    }
    for (qsizetype r = appended ? rows.size() : 1; r < rows.size(); ++r) {
        if (!empty && !query.Passes(rows[r])) continue;
        const QStringList& row = rows[r];
        if (row.size() != ColumnCount) {
            v.AppendRow(row);
            asStored = false;
        } else if (lastEmpty) {
            v.Rows.last() = row;
        } else {
            v.Rows.append(row);
        }
        lastEmpty = isEmpty(v.Rows.last());
        appended = true;
    }
    // Rows of a table without empty or repeated rows, in its order: neither has the view.
    v.RowsDistinct = RowsDistinct && asStored;
    if (appended) v.NotifyReset();
    v.AutoSizeEnabled = autoSize;
    // The widths found while this table was read stand for a view of all its rows, as they were read.
    if (!(autoSize && v.TakeReadWidths(RowsRead))) v.AutoSizeColumns();
    v.EndUpdate();
    AppliedValues = QueryValues;
    AppliedConditions = QueryConditions;
    emit v.Events.HintChanged(QuerySummary());
    v.ViewRowCount = v.RowCount() - 1;
    emit v.Events.WeightCategoryChosen(false);
    emit v.Events.FocusRequested();
}

QString TKelBaseGrid::QuerySummary() const {
    QString s = QStringLiteral("Запрос : ");
    for (int c = 0; c < ColumnCount; ++c) {
        if (c > 0) s += QStringLiteral(", ");
        const int code = QueryConditions[c];
        if (code != CondEqual) s += ConditionSign(code);
        s += c < QueryValues.size() ? QueryValues[c] : QString();
    }
    s += QStringLiteral(". Выбрано участников : %1").arg(View->ViewCount());
    return s;
}

QList<QStringList> TKelBaseGrid::RowsOutsideView() const {
    QList<QStringList> out;
    if (AllBlank(AppliedValues)) return out;
    const QueryTerms applied(AppliedValues, AppliedConditions);
    for (qsizetype r = 1; r < Rows.size(); ++r)
        if (!applied.Passes(Rows[r])) out.append(Rows[r]);
    return out;
}

void TKelBaseGrid::MergeView() {
    TKelStrGrid& v = *View;
    // Rows inside the query the view was built with are replaced by the view's rows.
    const bool all = AllBlank(AppliedValues);
    if (all) {
        // The whole view put back, as it is without empty and repeated rows: the base table shares its list.
        v.RemoveEmptyAndDuplicateRows();
        if (SameWhenAppended(v.Rows, true, Rows[0])) {
            // The widths read stand for the rows read, not for the view's (whose list may come to lie where
            // the list read lay).
            if (v.Rows.constData() != Rows.constData()) RowsRead.reset();
            Rows = v.Rows;
            RowsDistinct = true;
            NotifyReset();
            return;
        }
    }
    QList<QStringList> kept;
    kept.reserve(Rows.size() + v.RowCount());
    kept.append(Rows[0]);
    const QueryTerms applied(AppliedValues, AppliedConditions);
    const QList<QStringList>& rows = std::as_const(Rows);
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (!all && !applied.Passes(rows[r])) kept.append(rows[r]);
    if (kept.size() == 1) kept.append(QStringList(QList<QString>(ColumnCount)));
    RowsRead.reset();
    Rows = std::move(kept);
    v.RemoveEmptyAndDuplicateRows();
    // AppendRow for each row of the view, told once: a row takes the place of an empty last row.
    const QList<QStringList>& viewRows = std::as_const(v.Rows);
    Rows.reserve(Rows.size() + viewRows.size());
    EmptyRows isEmpty;
    bool lastEmpty = IsRowEmpty(RowCount() - 1);
    for (qsizetype r = 1; r < viewRows.size(); ++r) {
        if (lastEmpty)
            Rows.last() = viewRows[r];
        else
            Rows.append(viewRows[r]);
        lastEmpty = isEmpty(viewRows[r]);
    }
    // The whole view put back: the rows of the view, which has no empty or repeated row now.
    RowsDistinct = all;
    NotifyReset();
}

void TKelBaseGrid::SelectWeightCategory(const QString& category) {
    ClearQuery();
    QueryValues[ColWeight] = category;
    ApplyQuery();
    View->CurrentWeightCategory = category;
    emit View->Events.WeightCategoryChosen(true);
}

void TKelBaseGrid::SelectTeam(const QString& team, const QString& society) {
    ClearQuery();
    QueryValues[ColTeam] = team;
    QueryValues[ColSociety] = society;
    ApplyQuery();
}

void TKelBaseGrid::SelectSportsman(const QString& surname, const QString& name) {
    ClearQuery();
    QueryValues[ColSurname] = surname;
    QueryValues[ColName] = name;
    ApplyQuery();
}

bool TKelBaseGrid::RunQuery() {
    const bool ok = Card && Card->EditQuery();
    if (ok) ApplyQuery();
    emit View->Events.FocusRequested();
    return ok;
}

void TKelBaseGrid::ShowAll() {
    ClearQuery();
    ApplyQuery();
    emit View->Events.TournamentCaptionRequested();
}

void TKelBaseGrid::ClearAll() {
    View->ClearRows();
    View->ShowTransliterated = false;
    ClearQuery();
    SetCurrentFile(QString());
    ClearRows();
}

bool TKelBaseGrid::ViewEdited() const {
    // A rebuild of the view loses a row of the view that the base table does not hold (added or changed
    // there) and brings back a row of the base that the view was built with and no longer shows (deleted
    // or changed). The order of the rows is no edit. Cells are compared as they read back from a file,
    // where an empty cell is a blank.
    const QList<QStringList>& rows = std::as_const(Rows);
    const QList<QStringList>& view = std::as_const(View->Rows);
    const bool all = AllBlank(AppliedValues);
    const QueryTerms applied(AppliedValues, AppliedConditions);
    const auto inQuery = [&](qsizetype r) { return !IsRowEmpty(int(r)) && (all || applied.Passes(rows[r])); };
    const auto stored = [](const QString& c) { return c.isEmpty() ? QStringView(u" ") : QStringView(c); };
    const auto same = [&](const QStringList& a, const QStringList& b) {
        if (a.constData() == b.constData()) return true; // the view's untouched rows share the base's
        for (int c = 0; c < ColumnCount; ++c)
            if (stored(a[c]) != stored(b[c])) return false;
        return true;
    };

    // Mostly the view shows the rows of its query in the base's order, as it was built.
    {
        qsizetype v = 1, r = 1;
        for (;; ++v, ++r) {
            while (v < view.size() && View->IsRowEmpty(int(v)))
                ++v;
            while (r < rows.size() && !inQuery(r))
                ++r;
            if (v == view.size() || r == rows.size() || !same(view[v], rows[r])) break;
        }
        if (v == view.size() && r == rows.size()) return false;
    }

    // Otherwise as sets of rows.
    ByPlace<quint64> cellHashes;
    const auto hash = [&](const QStringList& row) {
        quint64 h = 0;
        for (int c = 0; c < ColumnCount; ++c) {
            const quint64 ch = cellHashes.Get(row[c], [&](const QString& t) { return HashText(stored(t)); });
            h = (h ^ ch) * 0x9E3779B97F4A7C15ull + quint64(c);
        }
        return h ^ (h >> 31);
    };
    HashIndex inBase(rows.size()), inView(view.size());
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (!IsRowEmpty(int(r)))
            inBase.FindOrAdd(hash(rows[r]), int(r), [&](int k) { return same(rows[k], rows[r]); });
    for (qsizetype v = 1; v < view.size(); ++v) {
        if (View->IsRowEmpty(int(v))) continue;
        const quint64 h = hash(view[v]);
        // Looking a row up adds it when it is missing; then the answer is known anyway.
        if (inBase.FindOrAdd(h, int(rows.size() + v),
                             [&](int k) { return k < rows.size() && same(rows[k], view[v]); }) < 0)
            return true;
        inView.FindOrAdd(h, int(v), [&](int k) { return same(view[k], view[v]); });
    }
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (inQuery(r) && inView.FindOrAdd(hash(rows[r]), int(r) + int(view.size()), [&](int k) {
                return k < view.size() && same(view[k], rows[r]);
            }) < 0)
            return true;
    return false;
}
