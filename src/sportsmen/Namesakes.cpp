/*
 * Groups the sportsmen of a list by equal short names and words a warning about them.
 * FindNamesakes yields the groups, and NamesakesWarning puts each on a line of its own through
 * NamesakesText. The groups hold the list's own pointers, so they last only as long as its
 * sportsmen do.
 */
#include "sportsmen/Namesakes.h"

#include "base/Text.h"
#include "sportsmen/Lists.h"

#include <QHash>

QList<QList<TSp*>> FindNamesakes(const TSportsmenList& list) {
    QHash<QString, int> groupOf;
    QList<QList<TSp*>> all;
    for (int i = 0; i < list.Count(); ++i) {
        TSp* sp = list.Items(i);
        const QString name = sp->GetShortName();
        const auto it = groupOf.constFind(name);
        if (it == groupOf.cend()) {
            // The hash stores the group's place in all, so the size is taken before the group is
            // appended. Names A, B, A, C make groups of 2, 1 and 1, and only the first is
            // returned.
            groupOf.insert(name, int(all.size()));
            all.append({sp});
        } else {
            all[*it].append(sp);
        }
    }
    QList<QList<TSp*>> shared;
    for (const QList<TSp*>& g : all)
        if (g.size() > 1) shared.append(g);
    return shared;
}

QList<TSp*> WithShortName(const TSportsmenList& list, const QString& shortName) {
    QList<TSp*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->GetShortName() == shortName) out.append(list.Items(i));
    return out;
}

QString NamesakesText(const QList<TSp*>& sportsmen) {
    QString text;
    for (qsizetype i = 0; i < sportsmen.size(); ++i) {
        // Three sportsmen are joined as "A, B и C", two as "A и B".
        if (i > 0) text += i + 1 == sportsmen.size() ? QStringLiteral(" и ") : QStringLiteral(", ");
        text += Text::Trim(sportsmen[i]->GetFullName()) + QStringLiteral(" [") +
                sportsmen[i]->GetTeamSociety() + u']';
    }
    return text;
}

QString NamesakesWarning(const QString& category, const QList<QList<TSp*>>& groups) {
    if (groups.isEmpty()) return QString();
    QString text =
        QStringLiteral("В категории %1 одинаковое краткое имя у участников:").arg(Text::Trim(category));
    // Each group must hold at least one sportsman, as first() is read. The two-argument arg fills
    // both places in one pass, so a percent sign in a name is not taken for a place.
    for (const QList<TSp*>& g : groups)
        text += QStringLiteral("\r\n\"%1\": %2").arg(Text::Trim(g.first()->GetShortName()), NamesakesText(g));
    text +=
        QStringLiteral("\r\nЗадание на жеребьёвку и \"шахматка\" хранят участников по краткому имени: пары "
                       "задания с таким именем при следующем открытии задания отбрасываются, а схватку "
                       "таких участников между собой сохранённая \"шахматка\" восстановить не сможет.");
    return text;
}
