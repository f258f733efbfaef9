#pragma once
// A tournament desk for the draw dialogs' tests: a tournament file in a temporary program folder, the view
// showing one weight category sorted by team as "Жеребьёвка" leaves it, the work file, scripted answers,
// and a way to act inside modal dialogs.
#include "draw/SpPanel.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "support/Modal.h"
#include "support/ScriptedAmbiguity.h"
#include "support/TestSupport.h"
#include "tournaments/WFile.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// One sportsman of the tournament file.
struct Sportsman {
    QString Surname;
    QString Name;
    QString Team;
    QString Society = QStringLiteral("Динамо");
    QString Start = QStringLiteral("0");
    QString Weight = QStringLiteral("60");
};

// Twelve sportsmen of three teams, four each, in the order of the file.
inline QList<Sportsman> TwelveOfThreeTeams() {
    const QStringList surnames{"Агеев", "Борисов", "Васильев", "Громов", "Данилов", "Егоров",
                               "Жуков", "Зайцев",  "Ильин",    "Козлов", "Лебедев", "Морозов"};
    const QStringList names{"Антон", "Борис", "Виктор", "Глеб",   "Денис", "Егор",
                            "Жан",   "Захар", "Игорь",  "Кирилл", "Лев",   "Максим"};
    const QStringList teams{"Москва", "Тула", "Орёл"};
    QList<Sportsman> list;
    for (int i = 0; i < 12; ++i)
        list.append({surnames[i], names[i], teams[i % 3], QStringLiteral("Динамо")});
    return list;
}

// Numbers 1..n in file order.
inline QList<Sportsman> Numbered(QList<Sportsman> list) {
    for (int i = 0; i < int(list.size()); ++i)
        list[i].Start = QString::number(i + 1);
    return list;
}

inline QByteArray TournamentBytes(const QList<Sportsman>& list) {
    QString text;
    for (const Sportsman& s : list)
        text += s.Start + u';' + s.Surname + u';' + s.Name + u';' + s.Team + u';' + s.Society + u';' +
                s.Weight + QStringLiteral(";1990;КМС;Тренер;б/м;\r\n");
    return Text::ToCp1251(text);
}

// The files of one tournament and the view showing its category "60".
class DeskFiles {
public:
    TempAppDir Dir;
    ScopedScriptedPrompts Prompts{Dir.Io};
    // The question the draw asks; each test hands it to the draw it starts.
    ScriptedAmbiguity Ambiguity;

    QString TournamentFile() const { return Dir.Path(QStringLiteral("Турнир.trn")); }
    QString WorkFileName() const { return Dir.Path(QStringLiteral("Турнир.wrk")); }

    // Writes the tournament file and, when given, the work file.
    void Write(const QList<Sportsman>& list, const QByteArray& work = {}) {
        Dir.Write(QStringLiteral("Турнир.trn"), TournamentBytes(list));
        if (!work.isEmpty()) Dir.Write(QStringLiteral("Турнир.wrk"), work);
    }
    // Loads the tournament into the view, shows the category and sorts it by team.
    static void ShowCategory(TKelStrGrid& view, TWorkFile& work, const QString& tournament,
                             const QString& workFile) {
        ASSERT_TRUE(view.OpenTournamentFile(tournament));
        work.SetFileName(workFile);
        view.Base->SelectWeightCategory(QStringLiteral("60"));
        view.SortByKey(1);
    }
    QByteArray SavedTournament() const { return Dir.Read(QStringLiteral("Турнир.trn")); }
    QByteArray SavedWork() const { return Dir.Read(QStringLiteral("Турнир.wrk")); }
};

// The start numbers of the view's rows, in row order.
inline QStringList StartNumbers(const TKelStrGrid& view) {
    QStringList n;
    for (int r = 1; r < view.RowCount(); ++r)
        n.append(view.Cell(ColStartNumber, r));
    return n;
}

// The row of the view holding the surname (0 when none).
inline int RowOf(const TKelStrGrid& view, const QString& surname) {
    for (int r = 1; r < view.RowCount(); ++r)
        if (view.Cell(ColSurname, r) == surname) return r;
    return 0;
}
