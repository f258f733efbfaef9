#pragma once
// The tournament list as a test answers it: what running it returns, the open tournament's entry and the
// current row.
#include "tournaments/TournamentList.h"

#include <QString>
#include <QStringList>
#include <functional>

struct ScriptedTournamentList : ITournamentList {
    // Runs for each ChooseTournament; none: 0, nothing chosen.
    std::function<int()> Choose;
    QStringList Info;
    QStringList Row;

    // The open tournament's entry names only its file.
    void SetFile(const QString& file) { Info = {QString(), QString(), QString(), file}; }

    int ChooseTournament() override { return Choose ? Choose() : 0; }
    QStringList OpenTournamentInfo() const override { return Info; }
    QStringList CurrentRowValues() const override { return Row; }
};
