/*
 * Finds sportsmen whose ShortName coincides, and matches saved names back to sportsmen.
 * FindNamesakes groups by exact ShortName; TCategoryNames keeps the shared names from those groups
 * and adds a start number for their holders alone. NamesakeName makes the numbered form and
 * IsNamedBy compares against it, so a saved numbered name stops matching once the sportsman's
 * start number changes.
 */
#include "sportsmen/Namesakes.h"

#include "base/Text.h"
#include "sportsmen/Lists.h"

#include <QHash>

QList<QList<TSp*>> FindNamesakes(const TSportsmenList& list) {
    // Holds positions in `all`, not pointers, since appending may move the groups; `all` also
    // keeps the order of first meeting, which a QHash does not.
    QHash<QString, int> groupOf;
    QList<QList<TSp*>> all;
    for (int i = 0; i < list.Count(); ++i) {
        TSp* sp = list.Items(i);
        const QString name = sp->GetShortName();
        const auto it = groupOf.constFind(name);
        if (it == groupOf.cend()) {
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
        // With three sportsmen, i = 1 gives the comma and i = 2 the conjunction; with two, i = 1
        // is already the last.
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
    // Each group needs at least one sportsman for first(). Both texts go into one arg call, so a
    // percent sign with a digit inside a name is not substituted.
    for (const QList<TSp*>& g : groups)
        text += QStringLiteral("\r\n\"%1\": %2").arg(Text::Trim(g.first()->GetShortName()), NamesakesText(g));
    text += QStringLiteral("\r\nВ задании на жеребьёвку и в \"шахматке\" их краткое имя дополняется стартовым "
                           "номером.");
    return text;
}

QString NamesakeName(const TSp& sp) {
    return Text::Trim(sp.GetShortName()) + QStringLiteral(" №") + QString::number(sp.GetStartNumber());
}

bool IsNamedBy(const TSp& sp, const QString& saved) {
    // The plain form fits every namesake, so NamedBy can return several sportsmen for one saved
    // name.
    if (saved == sp.GetShortName()) return true;
    // Cheap before the whole form is made: the name starts with the surname.
    return saved.contains(u'№') && saved == NamesakeName(sp);
}

QList<TSp*> NamedBy(const TSportsmenList& list, const QString& saved) {
    QList<TSp*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (IsNamedBy(*list.Items(i), saved)) out.append(list.Items(i));
    return out;
}

TCategoryNames::TCategoryNames(const TSportsmenList& list) {
    // One member stands for its group; later changes to the list do not reach this set.
    for (const QList<TSp*>& group : FindNamesakes(list))
        Shared.insert(group.first()->GetShortName());
}

bool TCategoryNames::IsNamesake(const TSp& sp) const {
    // Without shared names, the ShortName need not be built.
    return !Shared.isEmpty() && Shared.contains(sp.GetShortName());
}

QString TCategoryNames::Name(const TSp& sp) const {
    return IsNamesake(sp) ? NamesakeName(sp) : sp.GetShortName();
}

QString TCategoryNames::Caption(const TSp& sp) const {
    if (!IsNamesake(sp)) return sp.GetCaption();
    return NamesakeName(sp) + QStringLiteral(" [") + sp.GetTeamSociety() + u']';
}

QString TCategoryNames::PlainCaption(const TSp& sp) const {
    if (!IsNamesake(sp)) return sp.GetPlainCaption();
    return NamesakeName(sp) + QStringLiteral("   [") + sp.GetTeamSociety() + u']';
}
