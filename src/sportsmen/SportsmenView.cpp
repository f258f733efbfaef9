// The view: the table the main window shows and the desk works in, edited through the card, rebuilt by
// the query, and the tournament file commands.
#include "sportsmen/SSGrids.h"

#include "base/Common.h"
#include "base/Text.h"
#include "sportsmen/Card.h"

#include <QFileInfo>
#include <QSet>
#include <utility>

// Keeps the rows the desk works in and passes file, query and card work to Base, which holds the
// whole tournament. Card results are written into the view's rows first; Base takes them in with
// MergeView when it saves, and ShowAll or a query rebuilds the view from Base. Anything that
// rebuilds the view by query therefore asks about unsaved edits first. Adding, inserting and
// editing are refused while names are shown transliterated.
TKelStrGrid::TKelStrGrid() {
    OpenDialog.Filter = QString::fromUtf8(TournamentFileFilter);
    OpenDialog.DefaultExt = QStringLiteral("trn");
    OpenDialog.ConfirmCreate = true;
    SaveDialog.Filter = OpenDialog.Filter;
    SaveDialog.DefaultExt = OpenDialog.DefaultExt;
    Sportsmen = new TSpList(this);
    Base = new TKelBaseGrid(this);
}

TKelStrGrid::~TKelStrGrid() {
    delete Base;
    delete Sportsmen;
}

bool TKelStrGrid::DisplaysCellsAsStored(int col) const {
    return !ShowTransliterated || (col != ColSurname && col != ColName);
}

QString TKelStrGrid::DisplayCell(int col, int row) const {
    // Row 0 holds the headings, so it is never transliterated; the stored cells keep their
    // original text.
    if (ShowTransliterated && row > 0 && (col == ColSurname || col == ColName))
        return Transliterate(Cell(col, row));
    return Cell(col, row);
}

void TKelStrGrid::TransliterateNames() {
    ShowTransliterated = true;
    NotifyReset();
    AutoSizeColumns();
}

bool TKelStrGrid::EditingAllowed() const {
    if (!ShowTransliterated) return true;
    ShowPlainMessage(FileState().Ask(),
                     QStringLiteral("Фамилии и имена показаны латиницей.\r\nЧтобы изменить список, нажмите "
                                    "\"Отменить запрос\"."));
    return false;
}

bool TKelStrGrid::AddSportsman() {
    if (!EditingAllowed()) return false;
    // Without a card, or when the card is cancelled, nothing changes and the result is false.
    const bool ok = Base->Card && Base->Card->ShowNew();
    if (ok) {
        AppendRow(Base->Card->GetFields());
        CursorRow = RowCount() - 1;
        AutoSizeColumns();
        if (AutoSave) Save();
    }
    emit Events.FocusRequested();
    return ok;
}

bool TKelStrGrid::InsertSportsman() {
    if (!EditingAllowed()) return false;
    const bool ok = Base->Card && Base->Card->ShowNew();
    if (ok) {
        InsertRowAtCursor(Base->Card->GetFields());
        AutoSizeColumns();
    }
    emit Events.FocusRequested();
    return ok;
}

bool TKelStrGrid::EditSportsman() {
    if (!EditingAllowed()) return false;
    // Taken before the card opens, so the result goes back to the row that was opened even if the
    // cursor moves.
    const int row = CursorRow;
    const bool ok = Base->Card && Base->Card->EditRow(row);
    if (ok) {
        // Copied before the row is overwritten, because listeners compare the old values with the
        // new ones.
        const QStringList before = RowValues(row);
        SetRowValues(row, Base->Card->GetFields());
        // Cleared first so that only a request made by a listener during this signal counts; the
        // exchange below reads it and clears it again.
        SaveRequested = false;
        emit Events.SportsmanEdited(row, before);
        const bool renamed = std::exchange(SaveRequested, false);
        if (AutoSave || renamed) Save();
    }
    emit Events.FocusRequested();
    AutoSizeColumns();
    return ok;
}

bool TKelStrGrid::DeleteSportsman() {
    DeleteCurrentRow();
    return true;
}

bool TKelStrGrid::ConfirmDropEdits() {
    if (!Base->ViewEdited()) return true;
    return FileState().Ask().Box(QString::fromUtf8(ApplicationTitle),
                                 QStringLiteral("Изменения в таблице не сохранены. Отменить их?"),
                                 Icon::Question, Buttons::YesNo, Answer::No) == Answer::Yes;
}

bool TKelStrGrid::ResetQuery() {
    if (!ConfirmDropEdits()) return false;
    Base->ShowAll();
    return true;
}

bool TKelStrGrid::RunQuery() {
    if (!ConfirmDropEdits()) return false;
    return Base->RunQuery();
}

bool TKelStrGrid::IsWeightCategoryQuery() {
    if (Base->IsQueryEmpty()) return false;
    const QStringList& q = Base->QueryValues;
    // The weight cell must be filled and every other cell blank: a weight together with a team
    // fails at the team column.
    for (int c = 0; c < ColumnCount; ++c)
        if (Text::IsBlank(q[c]) != (c != ColWeight)) return false;
    return true;
}

bool TKelStrGrid::StartNumbersComplete() {
    if (!IsWeightCategoryQuery()) return false;
    QSet<QString> numbers;
    for (int r = 1; r < RowCount(); ++r)
        numbers.insert(Cell(ColStartNumber, r));
    // With three sportsmen, RowCount() is 4 and the texts "1", "2" and "3" must all occur. Start
    // numbers 1, 2, 2 fail at 3, so a duplicate also shows up as a gap. The comparison is by text,
    // so "01" does not count as "1".
    for (int n = 1; n < RowCount(); ++n)
        if (!numbers.contains(QString::number(n))) return false;
    return true;
}

void TKelStrGrid::CloseTable() {
    Base->ClearAll();
    SetVisible(false);
}

void TKelStrGrid::SetVisible(bool visible) {
    Visible = visible;
    emit Events.VisibleChanged(visible);
}

bool TKelStrGrid::OpenTournamentFile(const QString& name) {
    // The previous table is closed before the name is checked, so a missing or unreadable file
    // leaves the table hidden.
    CloseTable();
    if (!QFileInfo(name).isFile()) {
        ShowPlainMessage(FileState().Ask(),
                         QStringLiteral("Файл \"") + name + QStringLiteral("\" не найден."));
        return false;
    }
    if (!Base->LoadFile(name)) return false;
    SetVisible(true);
    // LoadFile fills only the base table; the view gets its rows here.
    Base->ShowAll();
    return true;
}

bool TKelStrGrid::Save() {
    // A tournament that has no file yet asks for a name; cancelling that dialog makes the save
    // return false.
    const bool ok = Base->CurrentFile.isEmpty() ? SaveAs() : Base->SaveToFile(Base->CurrentFile);
    emit Events.FocusRequested();
    return ok;
}

bool TKelStrGrid::SaveAs() {
    const QString name = FileState().Ask().SaveFileName(SaveDialog);
    if (name.isEmpty()) return false;
    return Base->SaveToFile(name);
}

bool TKelStrGrid::AddToFile() {
    if (Base->CurrentFile.isEmpty()) return false; // no tournament to add
    const QString name = FileState().Ask().OpenFileName(OpenDialog);
    if (name.isEmpty()) return false;
    return Base->AddToFile(name);
}

bool TKelStrGrid::AddFromFile() {
    const QString name = FileState().Ask().OpenFileName(OpenDialog);
    if (name.isEmpty()) return false;
    // The view is made anew from the base table in any case: let go of its rows first, so that the base
    // table, whose rows it shares, appends to its own list instead of copying it.
    BeginUpdate();
    ClearRows();
    // ReadFile appends to the rows already held and leaves CurrentFile alone, whereas LoadFile
    // would clear the table first.
    const bool ok = Base->ReadFile(name);
    Base->ShowAll();
    EndUpdate();
    if (AutoSave) Save();
    return ok;
}
