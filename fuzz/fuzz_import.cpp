// The import end to end, as `valdor import` and "Импорт заявок..." do it: an entry list (CSV, or .xlsx when
// the input is a zip) into a small tournament. Every row added passed the card's checks: no control
// character, no ";" and nothing code page 1251 lacks enters a cell; the tournament saved by the import
// opens again as the rows the view holds, and the dictionaries it wrote read back.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "exchange/EntriesImport.h"
#include "sportsmen/CardFields.h"
#include "sportsmen/Dictionaries.h"
#include "sportsmen/SSGrids.h"

#include <QDir>
#include <QFile>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 18)) return 0;
    const QByteArray bytes = FuzzBytes(data, size);
    const bool zip = bytes.startsWith("PK");
    TEntriesSheet sheet;
    if (!CheckEntriesFile(FuzzWrite(zip ? QStringLiteral("i.xlsx") : QStringLiteral("i.csv"), bytes), &sheet))
        return 0;

    TDeskIo io;
    io.Folder = QFileInfo(FuzzPath(QStringLiteral("desk/x"))).path();
    QDir().mkpath(io.Folder);
    for (const char* name : {TeamsFileName, SocietiesFileName})
        QFile::remove(io.AppDir() + QString::fromLatin1(name));
    const QString tournament =
        FuzzWrite(QStringLiteral("desk/t.trn"),
                  Text::ToCp1251(QStringLiteral("1;Иванов;Пётр;Север;Старт;60 кг;1990;КМС;Белов;б/м;\r\n")));
    TKelStrGrid view;
    view.Files = &io.Files;
    FUZZ_CHECK(view.OpenTournamentFile(tournament));
    QList<QStringList> held;
    for (int r = 1; r < view.RowCount(); ++r)
        held.append(view.RowValues(r));

    TEntriesPlan plan;
    QString error;
    if (!PlanEntries(sheet, held, plan, error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    for (const TEntry& e : plan.Entries) {
        FUZZ_CHECK(e.Fields.size() == ColumnCount);
        FUZZ_CHECK(CheckCardFields(e.Fields, nullptr, true).isEmpty(), e.Fields.join(u'|'));
        for (const QString& cell : e.Fields)
            FUZZ_CHECK(!HoldsControl(cell), cell);
    }
    FUZZ_CHECK(ImportEntriesIntoView(view, plan, io));

    QList<QStringList> rows = SavedRowsOf(view);
    TKelStrGrid again;
    Text::TFileState files;
    again.Files = &files;
    FUZZ_CHECK(again.OpenTournamentFile(tournament));
    QList<QStringList> read;
    for (int r = 1; r < again.RowCount(); ++r)
        read.append(again.RowValues(r));
    // In the file's order, which the view need not keep.
    std::sort(rows.begin(), rows.end());
    std::sort(read.begin(), read.end());
    FUZZ_CHECK(read == rows, QString::fromLatin1(FuzzRead(tournament).toHex()));
    for (int n : {int(DictTeams), int(DictSocieties)}) {
        QStringList entries;
        const QString path = DictionaryPath(io, n);
        if (!QFile::exists(path)) continue;
        FUZZ_CHECK(ReadDictionary(files, path, entries));
        for (const QString& e : entries)
            FUZZ_CHECK(!HoldsControl(e), e);
    }
    return 0;
}
