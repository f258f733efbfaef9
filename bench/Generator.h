#pragma once
// Writes realistic large tournament files for the benchmarks: Russian surnames and names, a few hundred teams
// and clubs, about a hundred weight categories, some duplicates and blank lines. The seed makes a file
// reproducible.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TournamentSetup {
    int Rows = 20000;
    unsigned Seed = 1;
    int Teams = 300;
    int Clubs = 200;
    int Categories = 100;
    double DuplicateShare = 0.01;
    double BlankShare = 0.005;
};

// The file's lines (without line ends), in the tournament file's format.
QStringList GenerateTournamentLines(const TournamentSetup& setup);
// The file's bytes: code page 1251, CR LF.
QByteArray GenerateTournamentFile(const TournamentSetup& setup);
// The path of a generated tournament file of `rows` rows in a temporary folder; written once per run.
QString GeneratedTournamentPath(int rows, unsigned seed = 7);
// The weight categories the generator uses, in order.
QStringList GeneratedCategories(int count);
