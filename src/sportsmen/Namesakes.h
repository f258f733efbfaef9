#pragma once
// Sportsmen of one list who share a ShortName ("Иванов И. " for Иванов Игорь and Иванов Илья). The work file
// keeps the draw task and the bracket by ShortName, so such sportsmen must be told apart by other means,
// and the desk says so where it cannot.
#include <QList>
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
