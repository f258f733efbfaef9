// gen_tournament FILE [ROWS] [SEED]: writes a generated tournament file in code page 1251.
#include "Generator.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_tournament FILE [ROWS] [SEED]\n");
        return 2;
    }
    TournamentSetup setup;
    if (argc > 2) setup.Rows = std::atoi(argv[2]);
    if (argc > 3) setup.Seed = unsigned(std::atoi(argv[3]));
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(GenerateTournamentFile(setup));
    return 0;
}
