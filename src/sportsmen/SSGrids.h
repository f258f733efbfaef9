#pragma once
// The sportsmen tables: the hidden base table of all sportsmen of the tournament and the view the main window
// shows. Both are ten columns of text with the headings in row 0 and sportsmen in rows 1 and below; a table
// always has at least one data row.
// The sources by what they hold: SSGrids.cpp the cells, rows and sorts of every table; TournamentFile.cpp
// the line form and the file; Query.cpp the query and the rebuilt view; Transliteration.cpp the Latin
// names; SportsmenView.cpp the view's commands.
#include "base/Prompts.h"
#include "base/TextFile.h"
#include "sportsmen/Lists.h"
#include "sportsmen/TableEvents.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class ICard;
class TKelBaseGrid;
class TKelStrGrid;

// Told when the rows of a table change, so a widget can show them. Changes between BeginUpdate and
// EndUpdate arrive as one reset.
class IGridListener {
public:
    virtual ~IGridListener() = default;
    virtual void GridReset() = 0;
    virtual void GridCellChanged(int row, int col) = 0;
    virtual void GridColumnsResized() = 0;
};

class TKelGrid {
public:
    TKelGrid();
    virtual ~TKelGrid() = default;
    TKelGrid(const TKelGrid&) = delete;
    TKelGrid& operator=(const TKelGrid&) = delete;

    // Cells.
    int RowCount() const { return int(Rows.size()); }
    int ColCount() const { return ColumnCount; }
    const QString& Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& value);
    const QStringList& RowValues(int row) const;
    void SetRowValues(int row, const QStringList& values);
    // What the table shows in a cell (the view shows transliterated names while asked to).
    virtual QString DisplayCell(int col, int row) const { return Cell(col, row); }
    // False for a column whose cells are shown otherwise than they are stored (DisplayCell differs).
    virtual bool DisplaysCellsAsStored(int col) const {
        Q_UNUSED(col);
        return true;
    }

    int CursorRow = 1;
    void SetCursorRow(int row);

    // Row operations.
    void AutoSizeColumns();
    // Measures a text as AutoSizeColumns does, in the table's font (a text once; the widths are kept for
    // the next measuring in the same font). Valid while the table and its font stay.
    std::function<int(const QString&)> TextMeasure();
    void InsertRow(int index, const QStringList& values);
    void InsertRowAtCursor(const QStringList& values) { InsertRow(CursorRow, values); }
    void AppendRow(const QStringList& values);
    void DeleteRow(int index);
    void DeleteCurrentRow() { DeleteRow(CursorRow); }
    bool IsRowEmpty(int index) const;
    bool RowsEqual(int a, int b) const;
    bool AreAllRowsEmpty() const;
    void RemoveEmptyAndDuplicateRows();
    void ClearRows();
    virtual void SortByColumn(int column);
    virtual void SortByKey(int mode);

    QString GetFullName(int row) const;
    QString GetTeamSociety(int row) const;
    QString GetTeam(int row) const;
    QString GetWeightCategory(int row) const;
    QString GetShortName(int row) const;

    // The tournament file's line form.
    QString RowToLine(int row) const;
    void AppendLine(const QString& line);
    // AppendLine for every line of a text (lines end with CR LF, CR or LF); equal cells share one text.
    void AppendLines(QStringView text);
    // The same for the bytes of a code page 1251 file (a first Text::KindGuardLine skipped).
    void AppendCp1251Lines(QByteArrayView bytes);
    // AppendLines and then RemoveEmptyAndDuplicateRows over the whole table, in one pass: a line that is
    // empty or repeats a row already held is never stored.
    void AppendDistinctLines(QStringView text);
    void AppendDistinctCp1251Lines(QByteArrayView bytes);
    bool SaveToTextFile(const QString& name);
    // The rows' lines, and the bytes SaveToTextFile writes (with Text::KindGuardLine first where needed).
    QStringList FileLines() const;
    QByteArray FileBytes() const;
    // True when the file holds what SaveToTextFile would write, or reads back as the same table.
    bool SameAsFile(const QString& name) const;

    static QString Transliterate(const QString& text);
    virtual void TransliterateNames();

    // The view's count of sportsmen: 0 for a single empty row.
    int ViewCount() const;

    // The state of the files the table reads and writes: the desk's, set by whoever owns the table; a table
    // given none keeps its own. The base table of a view goes by the view's.
    Text::TFileState* Files = nullptr;
    virtual Text::TFileState& FileState() const { return Files ? *Files : OwnFiles; }

    bool AutoSave = false;
    bool AutoSizeEnabled = true;
    QFont Font;
    int DefaultRowHeight = 20;
    std::array<int, ColumnCount> ColWidths{};

    IGridListener* Listener = nullptr;
    // What the table tells the window that shows it (the view's base table tells it through the view's).
    TTableEvents Events;
    void BeginUpdate() { ++UpdateDepth; }
    void EndUpdate();

    // Splits a tournament file line into ten cells.
    static QStringList SplitLine(const QString& line);

protected:
    void CheckRow(int index, int low, int high) const;
    void NotifyReset();
    void NotifyCell(int row, int col);
    // Sorts rows 1..last by keys, ascending, with the quicksort whose order of equal keys is part of the
    // result.
    template <typename Key> void QuickSortRows(std::vector<Key>& keys);
    void ReserveForLines(qsizetype lineEnds);
    // Keeps the rows whose flag is set, in their order (RemoveEmptyAndDuplicateRows' last step).
    void KeepRows(const std::vector<bool>& keep);
    // The lines of a text that `pieces` gives to `feed` piece by piece, each piece ending where a line ends
    // (the last where the text ends), with the size of the whole text; appended as AppendDistinctLines
    // appends them. When `pieces` returns false the table is left as it was, and false is returned.
    // What the reading learns of the rows it leaves is kept in RowsRead. With `widthsFor`, that includes
    // the widths its AutoSizeColumns would find for this table, unless rows held before stay whose widths
    // are not known, or a row that goes holds other texts than the row it repeats.
    template <typename Char>
    using Feed = std::function<void(const Char* piece, qsizetype size, qsizetype whole)>;
    template <typename Char>
    bool AppendDistinctLinesOf(const std::function<bool(const Feed<Char>&)>& pieces,
                               TKelGrid* widthsFor = nullptr);
    // What a reading found out about the rows it left, none of them empty or repeated, for the list of
    // rows it left; dropped by every change of the rows. The hash of row r, folded to 32 bits, is at r - 1;
    // the widest text of each column, when there is one, was measured in Font.
    struct ReadRows {
        const QStringList* List = nullptr;
        qsizetype Size = 0;
        std::vector<quint32> Hashes;
        std::optional<std::array<int, ColumnCount>> Widest;
        QFont Font;
        bool For(const QList<QStringList>& rows) const {
            return List == rows.constData() && Size == rows.size();
        }
    };
    std::optional<ReadRows> RowsRead;
    // Takes widths made while reading as the column widths, when they were made for this table's rows as
    // they are and in its font; false otherwise.
    bool TakeReadWidths(const std::optional<ReadRows>& read);
    void RowsChanged() {
        RowsDistinct = false;
        RowsRead.reset();
    }
    // Appends the file bytes of rows from..to-1 (code page 1251, CR LF) to `out`.
    void AppendFileBytes(int from, int to, QByteArray& out) const;

    QList<QStringList> Rows;
    // True while RemoveEmptyAndDuplicateRows would change nothing: set by it and by the operations that
    // leave no empty or repeated row behind, kept by sorting, cleared by every other change of the rows.
    bool RowsDistinct = true;
    int UpdateDepth = 0;
    bool ChangedWhileUpdating = false;

private:
    mutable Text::TFileState OwnFiles;
    // Widths of the texts measured by AutoSizeColumns, valid for MeasuredFont.
    QHash<QString, int> MeasuredWidths;
    QFont MeasuredFont;
    bool MeasuredWithFonts = false;
};

// The query of the base table: one value and one condition per column.
enum QueryCondition {
    CondGreater = 0,
    CondGreaterEqual = 1,
    CondEqual = 2,
    CondLessEqual = 3,
    CondLess = 4,
    CondNotEqual = 5
};
QString ConditionSign(int code);
bool ConditionHolds(int code, const QString& cell, const QString& value);

class TKelBaseGrid : public TKelGrid {
public:
    explicit TKelBaseGrid(TKelStrGrid* view);
    Text::TFileState& FileState() const override;

    TKelStrGrid* View;
    QString CurrentFile;
    QStringList QueryValues;
    std::array<int, ColumnCount> QueryConditions{};
    ICard* Card = nullptr;

    // File layer.
    bool ReadFile(const QString& name);
    bool LoadFile(const QString& name);
    bool SaveToFile(const QString& name);
    // Adds the sportsmen of the current file, as it is on disk, to another file; the tables then show the
    // current file again. False, with nothing written, when either file cannot be read.
    bool AddToFile(const QString& name);
    void SetCurrentFile(const QString& name);
    // The view holds edits a rebuild would drop: rows the base table lacks, or base rows of its query it
    // no longer shows.
    bool ViewEdited() const;
    // "Сохранить" would change the current file: the view is edited, or the base table is not what the
    // file holds. False without a current file.
    bool HasUnsavedChanges() const;

    // Query.
    bool IsQueryEmpty();
    void ClearQuery();
    void ApplyQuery();
    void MergeView();
    void SelectWeightCategory(const QString& category);
    void SelectTeam(const QString& team, const QString& society);
    void SelectSportsman(const QString& surname, const QString& name);
    bool RunQuery();
    QString QuerySummary() const;
    // True when a base row passes the query as it stands.
    bool RowPasses(const QStringList& row) const;
    // The base rows the view does not stand for (outside the query it was built with): with the view's
    // rows after them, the whole tournament as a save writes it.
    QList<QStringList> RowsOutsideView() const;

    void ShowAll();
    void ClearAll();

private:
    void RepairQuery();
    // The query with which the view was last built; MergeView removes the rows it selects.
    QStringList AppliedValues;
    std::array<int, ColumnCount> AppliedConditions{};
};

// The view: the table the main window shows and the desk works in.
class TKelStrGrid : public TKelGrid {
public:
    TKelStrGrid();
    ~TKelStrGrid() override;

    TKelBaseGrid* Base;
    TSpList* Sportsmen;

    QString DisplayCell(int col, int row) const override;
    bool DisplaysCellsAsStored(int col) const override;
    // The names in Latin letters are shown (and printed) while this is set; the cells keep the Cyrillic
    // names, so saves, the work file and the draw still find the sportsmen.
    bool Transliterated() const { return ShowTransliterated; }
    void TransliterateNames() override;

    // Editing through the card; false when nothing was changed.
    bool AddSportsman();
    bool InsertSportsman();
    bool EditSportsman();
    bool DeleteSportsman();
    // Refuses editing while the names are shown transliterated, with a short message.
    bool EditingAllowed() const;
    // Asked by a listener of Events.SportsmanEdited: the tournament file is saved as soon as the card's
    // edit is done (the sportsman's saved bracket was renamed with him and written).
    void RequestSave() { SaveRequested = true; }

    // Both rebuild the view; with unsaved edits in it they ask first. False when nothing was rebuilt.
    bool ResetQuery();
    bool RunQuery();
    // True when the view may be rebuilt: it holds no edits, or the person agrees to drop them.
    bool ConfirmDropEdits();
    bool IsWeightCategoryQuery();
    bool StartNumbersComplete();
    void CloseTable();

    bool OpenTournamentFile(const QString& name);
    bool Save();
    bool SaveAs();
    bool AddToFile();
    bool AddFromFile();

    // The file dialogs' set-up, shared by open and save; each remembers the filter entry last used.
    FileDialogSetup OpenDialog;
    FileDialogSetup SaveDialog;

    bool Visible = false;
    void SetVisible(bool visible);

    // The weight category last chosen in the tournament manager.
    QString CurrentWeightCategory;
    // The number of view rows after the last rebuild (a single blank row counts as one).
    int ViewRowCount = 0;

private:
    friend class TKelBaseGrid;
    bool ShowTransliterated = false;
    bool SaveRequested = false;
};

// Filter of the tournament file dialogs.
constexpr char TournamentFileFilter[] = "Списки спортсменов  ( *.trn )|*.trn|Таблицы Paradox ( *.db )|*.db|"
                                        "Текстовые файлы ( *.txt )|*.txt|Все файлы ( *.* )|*.*";
