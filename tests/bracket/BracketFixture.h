#pragma once
// A weight category "60 кг" in the view, a work file in a temporary program folder, a bracket panel and
// scripted bout results.
#include "bracket/ChessPnl.h"
#include "sportsmen/SSGrids.h"
#include "support/ScriptedBoutPrompt.h"
#include "support/TestSupport.h"
#include "tournaments/WFile.h"

#include <gtest/gtest.h>

// Readable failures: texts print as UTF-8.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The lines as the work file gives them back: it keeps no blank at a line's end ("5. " comes back "5.").
inline QStringList Trimmed(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        out.append(Text::Trim(l));
    return out;
}

inline const QString Category = QStringLiteral("60 кг");

struct Person {
    QString Surname;
    QString Name;
    QString Team;
    QString Society;
};

class BracketTest : public ::testing::Test {
public:
    TempAppDir Dir;
    TKelStrGrid View;
    TWorkFile Work;
    ScopedScriptedPrompts Said{&Dir.Io.Files, &View.FileState(), &Work.FileState()};
    ScriptedBoutResultPrompt Results;
    TChessPanel Panel;

    void SetUp() override {
        Panel.Editable = true;
        Work.SetFileName(Dir.Path("cup.wrk"));
        Panel.WorkFile = &Work;
        Panel.View = &View;
        Panel.ResultPrompt = &Results;
    }

    static QStringList Row(int number, const Person& p, const QString& category = Category) {
        return {number > 0 ? QString::number(number) : QString(),
                p.Surname,
                p.Name,
                p.Team,
                p.Society,
                category,
                QStringLiteral("2001"),
                QStringLiteral("КМС"),
                QStringLiteral("Петров"),
                QStringLiteral("б/м")};
    }

    // Surnames that give distinct short names for up to 64 (and more) sportsmen.
    static Person Generated(int i) {
        static const char* const stems[] = {"Бел", "Вор", "Гром", "Жук", "Зуб", "Кол", "Лис", "Мор", "Сом"};
        static const char* const ends[] = {"ов", "ин", "ский", "ев", "ан", "енко", "ук", "ич"};
        static const char* const names[] = {"Иван", "Олег", "Сергей", "Антон"};
        return {QString::fromUtf8(stems[i / 8 % 9]) + QString::fromUtf8(ends[i % 8]),
                QString::fromUtf8(names[i % 4]), QString::fromUtf8(i % 2 ? "Динамо" : "Спартак"),
                QString::fromUtf8(i % 3 ? "МВД" : "ДСО")};
    }

    // The view holds the people with start numbers 1..n (0 for none when `numbered` is off); a sportsman of
    // another category stays in the base only.
    void MakeCategory(const QList<Person>& people, bool numbered = true) {
        View.Base->ClearAll();
        View.Base->AppendRow(Row(1, {"Чужой", "Пётр", "Зенит", "ДСО"}, QStringLiteral("70 кг")));
        for (int i = 0; i < people.size(); ++i)
            View.Base->AppendRow(Row(numbered ? i + 1 : 0, people[i]));
        View.Base->SelectWeightCategory(Category);
        View.Sportsmen->MakeList();
    }
    void MakeCategory(int n, bool numbered = true) {
        QList<Person> people;
        for (int i = 0; i < n; ++i)
            people.append(Generated(i));
        MakeCategory(people, numbered);
    }

    // The five sportsmen of the desk's worked example, placed, and its first `steps` decisions: 5 beats 1,
    // 3 beats 5, 2 beats 4, 4 beats 1 in group A, 3 beats 2 in the final.
    static QList<Person> FivePeople() {
        return {{"Антонов", "Андрей", "Динамо", "МВД"},
                {"Борисов", "Борис", "Спартак", "ДСО"},
                {"Васильев", "Виктор", "Зенит", "ДСО"},
                {"Григорьев", "Глеб", "Динамо", "МВД"},
                {"Дмитриев", "Денис", "Локомотив", "ДСО"}};
    }
    // The desk's five bouts, the first `steps` of them, over these five sportsmen.
    void PlayFive(int steps) { PlayFive(FivePeople(), steps); }
    void PlayFive(const QList<Person>& people, int steps) {
        MakeCategory(people);
        BuildPlaced();
        if (steps > 0) Win(M(2, 1), 5, 3, 1);
        if (steps > 1) Win(M(1, 1), 3, 5, 0);
        if (steps > 2) Win(M(1, 2), 2, 7, 7);
        if (steps > 3) Win(R(1, 1, 1), 4, 10, 0);
        if (steps > 4) Win(M(0, 1), 3, 3, 1);
    }

    // Plays a placed bracket of 8 to the end: the lower start number wins every main bout, the first
    // contestant every repechage bout.
    void PlayEightToTheEnd() {
        for (int level = 2; level >= 0; --level)
            for (int j = 1; j <= (1 << level); ++j) {
                TSpR* c = M(level, j);
                Win(c, Min(NumberIn(c->Child1), NumberIn(c->Child2)), 4, 2);
            }
        for (int g = 1; g <= 2; ++g)
            for (int round = 2; round >= 1; --round)
                Win(R(g, round, 1), NumberIn(R(g, round, 1)->Child1), 2, 1);
    }

    void BuildPlaced() {
        ASSERT_TRUE(Panel.Build(View.Sportsmen, false));
        Panel.PlaceByStartNumbers();
    }

    TSp* No(int startNumber) const { return View.Sportsmen->FindByStartNumber(startNumber); }
    QString Place(int startNumber) const { return No(startNumber)->GetPlace(); }
    QString Short(int startNumber) const { return No(startNumber)->GetShortName(); }
    QString Plain(int startNumber) const { return No(startNumber)->GetPlainCaption(); }
    int NumberIn(const TSpR* cell) const { return cell->Sportsman ? cell->Sportsman->GetStartNumber() : 0; }

    // Decides the bout of `cell`: the sportsman with start number `winner` wins `winnerScore` to
    // `loserScore`.
    void Win(TSpR* cell, int winner, int winnerScore, int loserScore) {
        ASSERT_TRUE(cell->Child1 && cell->Child1->Sportsman && cell->Child2->Sportsman) << Label(cell);
        const bool first = NumberIn(cell->Child1) == winner;
        ASSERT_TRUE(first || NumberIn(cell->Child2) == winner) << Label(cell) << " " << winner;
        Results.Answers.push_back(ScriptedBoutResultPrompt::Win(No(winner), first ? winnerScore : loserScore,
                                                                first ? loserScore : winnerScore));
        ASSERT_EQ(Panel.DecideBout(cell), TBoutOutcome::Result);
    }
    void Clear(TSpR* cell) {
        Results.Answers.push_back(ScriptedBoutResultPrompt::Clear());
        ASSERT_EQ(Panel.DecideBout(cell), TBoutOutcome::Clear);
    }

    TSpR* M(int level, int position) const { return Panel.Cells[level][position]; }
    TSpR* R(int group, int round, int slot) const { return Panel.Repechage[group][round][slot]; }

    // "M2.1" for Cells[2][1], "A3.2" / "B3.2" for Repechage[1|2][3][2].
    static std::string Label(const TSpR* c) {
        if (!c) return "none";
        const QString s =
            c->IsRepechage
                ? QStringLiteral("%1%2.%3").arg(c->Position == 1 ? 'A' : 'B').arg(c->Level).arg(c->Slot)
                : QStringLiteral("M%1.%2").arg(c->Level).arg(c->Position);
        return s.toStdString();
    }
    // Every bout whose two contestants are known (decided ones can be decided again).
    std::vector<std::string> EnabledBouts() const {
        std::vector<std::string> out;
        for (const TSpR* c : Panel.CellList)
            if (c->Enabled) out.push_back(Label(c));
        return out;
    }
    // The enabled bouts not decided yet.
    std::vector<std::string> OpenBouts() const {
        std::vector<std::string> out;
        for (const TSpR* c : Panel.CellList)
            if (c->Enabled && !c->Sportsman) out.push_back(Label(c));
        return out;
    }

    // Expected CHESS lines from codes: "-" for "nil;", "3" for sportsman 3 with 0 / 0, "3:5/1" with scores.
    QStringList Chess(const std::vector<std::string>& codes) const {
        QStringList lines;
        for (const std::string& code : codes) {
            if (code == "-") {
                lines.append(QStringLiteral("nil;"));
                continue;
            }
            const QString c = QString::fromStdString(code);
            const QStringList parts = c.split(u':');
            const QStringList scores = parts.size() > 1 ? parts[1].split(u'/') : QStringList{"0", "0"};
            lines.append(Short(parts[0].toInt()) + QStringLiteral(";%1   /   %2;").arg(scores[0], scores[1]));
        }
        return lines;
    }
    // Expected PRIZE lines: a start number puts that sportsman on the line, 0 leaves the bare label and -1
    // the label with a blank (a line emptied by a cleared result).
    QStringList Prize(const std::vector<std::pair<const char*, int>>& lines) const {
        QStringList out;
        for (const auto& [label, n] : lines) {
            const QString l = QString::fromLatin1(label);
            out.append(n > 0 ? l + u' ' + Plain(n) : n < 0 ? l + u' ' : l);
        }
        return out;
    }

    // The category's blocks as the file on disk holds them.
    QStringList DiskChess() const {
        TWorkFile disk;
        disk.SetFileName(Work.FileName);
        return disk.GetChessLines(Category);
    }
    QStringList DiskPrize() const {
        TWorkFile disk;
        disk.SetFileName(Work.FileName);
        return disk.GetPrizeLines(Category);
    }

    QString RestoreFailure() const {
        return QStringLiteral("Невозможно восстановить \"шахматку\".\r\nФайл ") + Work.FileName +
               QStringLiteral("\r\n отсутствует или поврежден.");
    }
};
