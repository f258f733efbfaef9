#pragma once
// Sportsmen of one list who share a ShortName ("Иванов И. " for Иванов Игорь and Иванов Илья). The work file
// keeps the draw task and the bracket by ShortName, so such sportsmen must be told apart by other means,
// and the desk says so where it cannot.
#include <QList>
#include <QSet>
#include <QString>

class TSp;
class TSportsmenList;

// Every ShortName that two or more sportsmen of the list share, with those sportsmen in list order; the
// groups in the order their first sportsman stands in the list.
QList<QList<TSp*>> FindNamesakes(const TSportsmenList& list);
// The sportsmen of the list whose ShortName is `shortName`, in list order.
QList<TSp*> WithShortName(const TSportsmenList& list, const QString& shortName);
// "Иванов Игорь [Динамо  МВД] и Иванов Илья [Динамо  МВД]": the full names and teams, joined by ", " and a
// final " и ".
QString NamesakesText(const QList<TSp*>& sportsmen);
// The message that names every group of namesakes of a category (empty when there are none).
QString NamesakesWarning(const QString& category, const QList<QList<TSp*>>& groups);

// "Иванов И. №3": the ShortName without its closing blank, " №" and the start number.
QString NamesakeName(const TSp& sp);
// A saved name is the sportsman's: his ShortName, or his ShortName with his start number.
bool IsNamedBy(const TSp& sp, const QString& saved);
// The sportsmen of the list a saved name names, in list order.
QList<TSp*> NamedBy(const TSportsmenList& list, const QString& saved);

// How the work file, the bracket and its sheets name the sportsmen of one category: by ShortName, except
// that namesakes carry their start numbers ("Иванов И. №3"), so that each is told from the other.
class TCategoryNames {
public:
    TCategoryNames() = default;
    explicit TCategoryNames(const TSportsmenList& list);
    bool IsNamesake(const TSp& sp) const;
    // The name the work file keeps him by.
    QString Name(const TSp& sp) const;
    // The cell's caption: "3. Петров П.  [Динамо  МВД]", for a namesake "Иванов И. №3 [Динамо  МВД]".
    QString Caption(const TSp& sp) const;
    // The prize line's caption: "Петров П.    [Динамо  МВД]", for a namesake "Иванов И. №3   [Динамо  МВД]".
    QString PlainCaption(const TSp& sp) const;

private:
    QSet<QString> Shared;
};
