#pragma once
// A weight category for the draw tests: the view with its sportsmen, a work file and the draw task over
// them, and a scripted random generator.
#include "base/Random.h"
#include "draw/NewDraw2.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"
#include "tournaments/WFile.h"

#include <QList>
#include <deque>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// One row of the sportsmen table.
inline QStringList Row(const QString& surname, const QString& name, const QString& team,
                       const QString& society = QStringLiteral("Динамо"), const QString& start = QString()) {
    return {start,
            surname,
            name,
            team,
            society,
            QStringLiteral("60"),
            QStringLiteral("1990"),
            QStringLiteral("КМС"),
            QStringLiteral("Тренер"),
            QString()};
}

class Category {
public:
    explicit Category(const QList<QStringList>& rows) {
        View.CurrentWeightCategory = QStringLiteral("60");
        Task.WeightCategory = &View.CurrentWeightCategory;
        for (const QStringList& r : rows)
            View.AppendRow(r);
        View.Sportsmen->MakeList();
    }
    // Sportsmen named by surname only, each of his own team unless told.
    static Category Named(const QStringList& surnames, const QStringList& teams = {}) {
        QList<QStringList> rows;
        for (qsizetype i = 0; i < surnames.size(); ++i)
            rows.append(Row(surnames[i], QStringLiteral("Иван"),
                            i < teams.size() ? teams[i] : QStringLiteral("Команда %1").arg(i)));
        return Category(rows);
    }
    // n sportsmen С0, С1, ... of one team, with start numbers 70, 71, ... and the place column empty.
    static Category Numbered(int n) {
        QList<QStringList> rows;
        for (int i = 0; i < n; ++i)
            rows.append(Row(QStringLiteral("С%1").arg(i), QStringLiteral("Иван"), QStringLiteral("Т"),
                            QStringLiteral("Д"), QString::number(70 + i)));
        return Category(rows);
    }
    Category(Category&&) = delete;

    TSpList& List() { return *View.Sportsmen; }
    int Count() { return List().Count(); }
    TSp* Sp(int i) { return List().Items(i); }
    TSp* By(const QString& surname) {
        for (int i = 0; i < Count(); ++i)
            if (Sp(i)->Cell(ColSurname) == surname) return Sp(i);
        ADD_FAILURE() << "no sportsman " << surname.toStdString();
        return nullptr;
    }
    QString Surname(const TSp* sp) const { return sp->Cell(ColSurname); }
    // Surnames of a list, joined by blanks.
    QString Names(const TSportsmenList& list) const {
        QStringList n;
        for (int i = 0; i < list.Count(); ++i)
            n.append(Surname(list.Items(i)));
        return n.join(u' ');
    }
    // Every cell of the data rows.
    QList<QStringList> Cells() const {
        QList<QStringList> c;
        for (int r = 1; r < View.RowCount(); ++r)
            c.append(View.RowValues(r));
        return c;
    }

    TKelStrGrid View;
    TWorkFile Work;
    TCLineList Task{View.Sportsmen, &Work};
    // What the category's table, work file and task tell or ask.
    ScopedScriptedPrompts Prompts{&View.FileState(), &Work.FileState()};
};

// Replaces the numbers of a generator with a script for its lifetime and records every n asked for.
class ScriptedRandom {
public:
    explicit ScriptedRandom(TRandom& random, std::deque<int> values = {})
        : Random(random), Values(std::move(values)) {
        Random.SetSource([this](int n) {
            Asked.append(n);
            if (Values.empty()) {
                ++Unscripted;
                return 0;
            }
            const int v = Values.front();
            Values.pop_front();
            return v;
        });
    }
    ~ScriptedRandom() { Random.SetSource({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    TRandom& Random;
    std::deque<int> Values;
    QList<int> Asked;
    int Unscripted = 0;
};
