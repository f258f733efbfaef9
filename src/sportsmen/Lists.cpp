/*
 * Derives a sportsman's texts from the cells of a table row and keeps the sportsman objects in
 * ordered lists. A TSp holds a row number and a table pointer, not the texts, so its getters read
 * the table anew and show whatever stands in that row now. Lists hold bare pointers and may share
 * sportsmen; FreeAll on one of them leaves the others dangling. TSpList calls it on each MakeList
 * and when it is destroyed.
 */
#include "sportsmen/Lists.h"

#include "base/Common.h"
#include "base/QuickSort.h"
#include "base/Text.h"
#include "sportsmen/SSGrids.h"

const QStringList& ColumnHeadings() {
    static const QStringList h{QStringLiteral("№j"),       QStringLiteral("Фамилия"),
                               QStringLiteral("Имя"),      QStringLiteral("Команда"),
                               QStringLiteral("Общество"), QStringLiteral("Весовая категория"),
                               QStringLiteral("Г.Р."),     QStringLiteral("Разряд"),
                               QStringLiteral("Тренер"),   QStringLiteral("Место")};
    return h;
}

// For n = 5 the powers 1, 2 and 4 are too small and 8 fits, so the result is 3; zero or less gives
// 0.
int RoundsFor(int n) {
    for (int k = 0; k < int(PowersOfTwo.size()); ++k)
        if (n <= PowersOfTwo[k]) return k;
    return 7;
}

QString MakeFullName(const QString& surname, const QString& name) {
    return surname + u' ' + name;
}

QString MakeTeamSociety(const QString& team, const QString& society) {
    return team + QStringLiteral("  ") + society;
}

QString MakeShortName(const QString& surname, const QString& name) {
    QChar initial = name.isEmpty() ? QChar(u' ') : name[0];
    // Only a to z are raised, 32 being the distance between the cases in ASCII; other letters stay
    // as typed. "Ivanov" and "igor" give "Ivanov I. ", and the final blank belongs to the text
    // that searches compare.
    if (initial >= u'a' && initial <= u'z') initial = QChar(initial.unicode() - 32);
    return surname + u' ' + initial + QStringLiteral(". ");
}

int ParseStartNumber(const QString& cell, bool* ok) {
    qsizetype i = 0;
    const qsizetype n = cell.size();
    while (i < n && cell[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (cell[i] == u'+' || cell[i] == u'-')) {
        negative = cell[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    const qsizetype digits = i;
    for (; i < n; ++i) {
        const QChar c = cell[i];
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
        // Stopping here keeps a long row of digits from overflowing 64 bits. As i has not reached
        // n, the cell is then refused below.
        if (value > qint64(INT_MAX) + 1) break;
    }
    // A negative number may reach 2147483648, one more than INT_MAX. A sign without digits fails i
    // > digits, and "12 " fails i == n because of its trailing blank.
    const bool valid = i == n && i > digits && (negative ? value <= qint64(INT_MAX) + 1 : value <= INT_MAX);
    if (ok) *ok = valid;
    if (!valid) return 0;
    return int(negative ? -value : value);
}

// TSp

TSp::TSp(int row, TKelGrid* table) : Row(row), Partners(new TSportsmenList), Grid(table) {}
// Deletes the list object alone; the partners in it belong to someone else.
TSp::~TSp() {
    delete Partners;
}

QString TSp::Cell(int column) const {
    return Grid ? Grid->Cell(column, Row) : QString();
}

int TSp::GetStartNumber() const {
    return ParseStartNumber(Cell(ColStartNumber));
}

void TSp::SetStartNumber(int n) {
    if (!Grid) return;
    Grid->SetCell(ColStartNumber, Row, QString::number(n));
}

void TSp::SetPlace(const QString& text) {
    if (Grid) Grid->SetCell(ColPlace, Row, text);
}

QString TSp::GetPlace() const {
    return Cell(ColPlace);
}
QString TSp::GetFullName() const {
    return MakeFullName(Cell(ColSurname), Cell(ColName));
}
QString TSp::GetTeamSociety() const {
    return MakeTeamSociety(Cell(ColTeam), Cell(ColSociety));
}
QString TSp::GetTeam() const {
    return Cell(ColTeam);
}
QString TSp::GetShortName() const {
    return MakeShortName(Cell(ColSurname), Cell(ColName));
}

// Start number 0, which an unreadable cell also gives, means no number and drops the prefix. With
// 7 the text is "7. Иванов И.  [Динамо  МВД]".
QString TSp::GetCaption() const {
    const QString core = GetShortName() + QStringLiteral(" [") + GetTeamSociety() + u']';
    const int n = GetStartNumber();
    return n != 0 ? QString::number(n) + QStringLiteral(". ") + core : core;
}

QString TSp::GetPlainCaption() const {
    return GetShortName() + QStringLiteral("   [") + GetTeamSociety() + u']';
}

qint64 TSp::SumWeight(const TPairWeight& pairWeight) const {
    qint64 sum = 0;
    if (!pairWeight) return 0;
    for (int i = 0; i < Partners->Count(); ++i)
        sum += pairWeight(this, Partners->Items(i));
    return sum;
}

// TSportsmenList

TSportsmenList::~TSportsmenList() {
    List.clear();
}

void TSportsmenList::Clear() {
    List.clear();
}

// Items is called for its range check alone: a bad index is reported before the list is touched.
void TSportsmenList::Exchange(int i, int j) {
    Items(i);
    Items(j);
    List.swapItemsAt(i, j);
}

int TSportsmenList::IndexOf(const TSp* item) const {
    return int(List.indexOf(const_cast<TSp*>(item)));
}

void TSportsmenList::Move(int from, int to) {
    Items(from);
    Items(to);
    List.move(from, to);
}

void TSportsmenList::Add(TSp* item) {
    List.append(item);
}

// The list only refers to the new object: Clear and Remove drop the pointer, and FreeAll is what
// deletes it.
TSp* TSportsmenList::AddNew(int row) {
    TSp* sp = new TSp(row, Grid);
    List.append(sp);
    return sp;
}

void TSportsmenList::AddAll(const TSportsmenList& other) {
    List.append(other.List);
}

void TSportsmenList::Remove(TSp* item) {
    List.removeOne(item);
}

void TSportsmenList::FreeAll() {
    // The order of deletion does not matter, since a sportsman's destructor never reaches into its
    // partners.
    qDeleteAll(List);
    List.clear();
    ++Frees;
}

TSp* TSportsmenList::Items(int i) const {
    if (i < 0 || i >= List.size()) RaiseListIndexError(int(List.size()), i);
    return List[i];
}

TSp* TSportsmenList::FindByShortName(const QString& text) const {
    for (TSp* sp : List)
        if (sp->GetShortName() == text) return sp;
    return nullptr;
}

// Searching for 0 finds the first sportsman without a readable number.
TSp* TSportsmenList::FindByStartNumber(int n) const {
    for (TSp* sp : List)
        if (sp->GetStartNumber() == n) return sp;
    return nullptr;
}

void TSportsmenList::ResetForDraw(bool write) {
    for (TSp* sp : List) {
        sp->Side = 0;
        sp->Pressure1 = 0;
        sp->Pressure2 = 0;
        sp->Anchor = nullptr;
        sp->PickKey = 65535;
        if (write) {
            sp->SetStartNumber(0);
            sp->SetPlace(QStringLiteral("б/м"));
        }
    }
}

void TSportsmenList::SortBySumWeight(const TPairWeight& pairWeight) {
    SortByKeyDescending([&pairWeight](const TSp* sp) { return sp->SumWeight(pairWeight); });
}

void TSportsmenList::SortByKeyDescending(const std::function<qint64(const TSp*)>& key) {
    if (List.size() < 2) return;
    // Keys are computed once and travel with their items.
    std::vector<qint64> keys(List.size());
    for (qsizetype i = 0; i < List.size(); ++i)
        keys[i] = key(List[i]);
    // Each swap of two keys is repeated on the list, so keys[i] stays the key of List[i]
    // throughout the sort.
    DeskQuickSort(keys, std::greater<qint64>(), [this](int i, int j) { Exchange(i, j); });
}

// TSpList

TSpList::TSpList(TKelGrid* table) : TSportsmenList(table) {}

// The base destructor only drops the pointers, so the owned sportsmen have to be deleted here.
TSpList::~TSpList() {
    FreeAll();
}

// Pointers taken from the list earlier are dead after this call. Row 0 holds the headings, so item
// i stands for row i + 1; without a table the list ends up empty.
void TSpList::MakeList() {
    FreeAll();
    if (!GridTable()) return;
    for (int r = 1; r < GridTable()->RowCount(); ++r)
        AddNew(r);
}
