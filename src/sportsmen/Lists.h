#pragma once
// The sportsman record (ten text cells of a table row), the texts derived from it, and the sportsman objects
// the draw and the bracket work on.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TKelGrid;

enum Column {
    ColStartNumber = 0,
    ColSurname = 1,
    ColName = 2,
    ColTeam = 3,
    ColSociety = 4,
    ColWeight = 5,
    ColBirthYear = 6,
    ColRank = 7,
    ColCoach = 8,
    ColPlace = 9,
};
inline constexpr int ColumnCount = 10;

// The ten column headings of every sportsmen table, row 0.
const QStringList& ColumnHeadings();

inline constexpr std::array<int, 7> PowersOfTwo{1, 2, 4, 8, 16, 32, 64};
// The smallest k in 0..6 with n <= 2^k; 7 when n > 64.
int RoundsFor(int n);

// Texts derived from the cells of a row.
QString MakeFullName(const QString& surname, const QString& name);
QString MakeTeamSociety(const QString& team, const QString& society);
QString MakeShortName(const QString& surname, const QString& name);
// The integer of a start number cell (leading blanks, optional sign); `ok` false and 0 when it is none.
int ParseStartNumber(const QString& cell, bool* ok = nullptr);

class TSp;
class TSportsmenList;

// The weight of the separation pair of two sportsmen in a draw task (0 when they form none).
using TPairWeight = std::function<int(const TSp*, const TSp*)>;

// One sportsman of a table (the view, or rows of their own for work out of sight). It reads and writes its
// texts through that table and its Row; without a table its cells read empty and writes go nowhere.
class TSp {
public:
    explicit TSp(int row, TKelGrid* table = nullptr);
    virtual ~TSp();
    TSp(const TSp&) = delete;
    TSp& operator=(const TSp&) = delete;

    int Row;
    int Side = 0;
    // The pulls and the key of the draw grow with the square of a pair's weight: 64 bits hold them for any
    // weight a stored task may carry.
    qint64 Pressure1 = 0;
    qint64 Pressure2 = 0;
    TSp* Anchor = nullptr;
    qint64 PickKey = 65535;
    TSportsmenList* Partners;

    int GetStartNumber() const;
    void SetStartNumber(int n);
    void SetPlace(const QString& text);
    QString GetPlace() const;
    QString GetFullName() const;
    QString GetTeamSociety() const;
    QString GetTeam() const;
    QString GetShortName() const;
    QString GetCaption() const;
    QString GetPlainCaption() const;
    // The weights of the pairs with each of the Partners.
    qint64 SumWeight(const TPairWeight& pairWeight) const;

    QString Cell(int column) const;
    TKelGrid* Table() const { return Grid; }

private:
    TKelGrid* Grid;
};

// An ordered list of references to sportsmen; it does not own them. `table` is the table it is made over:
// the sportsmen AddNew makes read and write their rows there.
class TSportsmenList {
public:
    explicit TSportsmenList(TKelGrid* table = nullptr) : Grid(table) {}
    virtual ~TSportsmenList();
    TSportsmenList(const TSportsmenList&) = delete;
    TSportsmenList& operator=(const TSportsmenList&) = delete;

    virtual void Clear();
    virtual void Exchange(int i, int j);
    virtual int IndexOf(const TSp* item) const;
    virtual void Move(int from, int to);

    void Add(TSp* item);
    TSp* AddNew(int row);
    void AddAll(const TSportsmenList& other);
    void Remove(TSp* item);
    void FreeAll();
    // How many times the list has freed its sportsmen: references taken before a change of it are gone.
    quint64 FreedTimes() const { return Frees; }
    bool Contains(const TSp* item) const { return IndexOf(item) >= 0; }
    bool IsEmpty() const { return List.isEmpty(); }
    int Count() const { return int(List.size()); }
    TSp* Items(int i) const;
    TSp* FindByShortName(const QString& text) const;
    TSp* FindByStartNumber(int n) const;
    // The draw fields of every sportsman back to their start; unless `write` is false (a check run of the
    // draw), also start number 0 and place "б/м".
    void ResetForDraw(bool write);
    void SortBySumWeight(const TPairWeight& pairWeight);
    // The same quicksort on any descending key (SortBySumWeight uses SumWeight).
    void SortByKeyDescending(const std::function<qint64(const TSp*)>& key);
    TKelGrid* GridTable() const { return Grid; }

protected:
    QList<TSp*> List;

private:
    TKelGrid* Grid;
    quint64 Frees = 0;
};

// All sportsmen of a table, one per row in row order; it owns its items.
class TSpList : public TSportsmenList {
public:
    explicit TSpList(TKelGrid* table);
    ~TSpList() override;
    void MakeList();
    void UpdateTable() {}
};
