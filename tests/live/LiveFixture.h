#pragma once
// A tournament in a temporary program folder: its file written as the desk writes it, and brackets played
// through the bracket model, which writes the work file as the desk does (a temporary file renamed over the
// old one) after every decision.
#include "bracket/ChessPnl.h"
#include "live/LiveData.h"
#include "sportsmen/SSGrids.h"
#include "support/TestSupport.h"
#include "tournaments/WFile.h"

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

struct TLivePerson {
    QString Surname;
    QString Name;
    QString Team;
    QString Society;
};

class LiveTournament {
public:
    TempAppDir Dir;
    QList<QStringList> Rows;
    TWorkFile Work;

    LiveTournament() { Work.SetFileName(WorkPath()); }

    QString TournamentPath() const { return Dir.Path(QStringLiteral("cup.trn")); }
    QString WorkPath() const { return Dir.Path(QStringLiteral("cup.wrk")); }

    static TLivePerson Generated(int i) {
        static const char* const stems[] = {"Бел", "Вор", "Гром", "Жук", "Зуб", "Кол", "Лис", "Мор", "Сом"};
        static const char* const ends[] = {"ов", "ин", "ский", "ев", "ан", "енко", "ук", "ич"};
        static const char* const names[] = {"Иван", "Олег", "Сергей", "Антон"};
        static const char* const teams[] = {"Динамо", "Спартак", "Зенит"};
        return {QString::fromUtf8(stems[i / 8 % 9]) + QString::fromUtf8(ends[i % 8]),
                QString::fromUtf8(names[i % 4]), QString::fromUtf8(teams[i % 3]), QStringLiteral("МВД")};
    }

    // The sportsmen of a category, with start numbers 1..n when `numbered`, 0 otherwise.
    void Add(const QString& category, const QList<TLivePerson>& people, bool numbered = true) {
        for (int i = 0; i < people.size(); ++i) {
            const TLivePerson& p = people[i];
            Rows.append({numbered ? QString::number(i + 1) : QStringLiteral("0"), p.Surname, p.Name, p.Team,
                         p.Society, category, QStringLiteral("2001"), QStringLiteral("КМС"),
                         QStringLiteral("Петров"), QStringLiteral("б/м")});
        }
    }
    void Add(const QString& category, int n, bool numbered = true) {
        QList<TLivePerson> people;
        for (int i = 0; i < n; ++i)
            people.append(Generated(i));
        Add(category, people, numbered);
    }

    // The tournament file, written as the desk writes it.
    void WriteTournament() {
        TKelGrid grid;
        for (const QStringList& row : Rows)
            grid.AppendRow(row);
        ASSERT_TRUE(grid.SaveToTextFile(TournamentPath()));
    }

    // Opens the category's bracket as the desk does (placed by the start numbers the first time, restored
    // from the work file later) and decides `bouts` more bouts, -1 for all: the first contestant wins 3 : 1.
    // Every decision rewrites the work file.
    void Play(const QString& category, int bouts) {
        TKelGrid grid;
        for (const QStringList& row : Rows)
            if (row[ColWeight] == category) grid.AppendRow(row);
        TSportsmenList list(&grid);
        for (int r = 1; r < grid.RowCount(); ++r)
            list.AddNew(r);
        TChessPanel panel;
        panel.WorkFile = &Work;
        panel.WeightCategory = &category;
        panel.QuietRestore = true;
        panel.Editable = true;
        const bool saved = Work.FindCategory(category) && !Work.FindCategory(category)->Chess.isEmpty();
        ASSERT_TRUE(panel.Build(&list, saved));
        if (!saved) panel.PlaceByStartNumbers();
        for (int done = 0; bouts < 0 || done < bouts; ++done) {
            TSpR* next = NextBout(panel);
            if (!next) break;
            next->Score1 = 3;
            next->Score2 = 1;
            panel.Assign(next, next->Child1->Sportsman);
        }
        ASSERT_TRUE(panel.SaveToWorkFile());
        list.FreeAll();
    }

    // The bout to decide next: the main bracket from its first round up, then the repechage groups.
    static TSpR* NextBout(const TChessPanel& panel) {
        TSpR* best = nullptr;
        for (TSpR* c : panel.CellList) {
            if (!c->Enabled || c->Sportsman) continue;
            if (!best || (best->IsRepechage && !c->IsRepechage) ||
                (best->IsRepechage == c->IsRepechage && c->Level > best->Level))
                best = c;
        }
        return best;
    }

    TLiveResults Read() const { return ReadLiveResults(TournamentPath(), WorkPath()); }
};

// Waits until `done` holds, looking every 50 ms, for at most `ms`; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QThread::msleep(50);
    }
    return done();
}
