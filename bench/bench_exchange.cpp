// Importing entry lists of 1,000, 20,000 and 1,000,000 sportsmen into a tournament of 1,000, as `valdor
// import` does: the list read (CSV in code page 1251, as Russian Excel saves it, or an .xlsx workbook with
// shared strings), its columns mapped, every row checked and looked up in the tournament, the tournament
// file read, the new rows added and the file written. The floor is reading and decoding the same bytes: the
// CSV file's bytes decoded, the workbook's sheet and shared strings unpacked.
//
//   bench_exchange                 all cases
//   bench_exchange --memory [N]    the peak resident memory of `valdor import` of an N-row workbook and
//                                  CSV file (1,000,000 by default) into an empty tournament, and that of a desk
//                                  holding the resulting tournament opened from its file, each in a process
//                                  of its own
#include "Generator.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "exchange/EntriesImport.h"
#include "exchange/EntriesReader.h"
#include "sportsmen/SSGrids.h"

#include "app/CommandLine.h"
#include "app/Desk.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <unzip.h>
#include <zip.h>

namespace {

// The folder is made at the first call and removed with its contents when the process ends
// normally. The list files, the tournament copies and the memory run's tournament all live in it.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The sizes shared by the benchmarks through Apply. The million-row case is registered apart,
// where a benchmark has one.
void Rows(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

// The entries of a generated tournament: surname, name, team, club, category, year, rank, coach.
QList<QStringList> Entries(int rows) {
    // The seed is fixed, so the CSV file, the workbook and ContentRows all work from the same
    // entries. It differs from the default seed of GeneratedTournamentPath, which supplies the
    // tournament imported into.
    TournamentSetup setup;
    setup.Rows = rows;
    setup.Seed = 11;
    QList<QStringList> entries;
    for (const QString& line : GenerateTournamentLines(setup)) {
        const QStringList cells = TKelGrid::SplitLine(line);
        // Cell 0 is left out and cells 1 to 8 are kept, in the order of Headings.
        entries.append(cells.mid(1, 8));
    }
    return entries;
}

// How many of the entries hold something: blank lines of the generated tournament stay blank.
int ContentRows(int rows) {
    // The count is kept per size, because ReadList asks for it in every iteration and generating
    // the entries again would swamp the reading being timed.
    static std::map<int, int> counts;
    if (auto it = counts.find(rows); it != counts.end()) return it->second;
    int n = 0;
    for (const QStringList& cells : Entries(rows))
        for (const QString& c : cells)
            if (!Text::IsBlank(c)) {
                // The first cell with content counts the row once; its other cells no longer
                // matter.
                ++n;
                break;
            }
    return counts[rows] = n;
}

// The order must match the cells returned by Entries: both list files write this row directly
// above them.
const QStringList Headings{"Фамилия",           "Имя",          "Команда", "Клуб",
                           "Весовая категория", "Год рождения", "Разряд",  "Тренер"};

// Writes the list once per size and returns its path. A title line and the headings come first, so
// 1000 entries make 1002 lines, which BM_CsvReadAndDecode checks.
QString CsvPath(int rows) {
    static std::map<int, QString> paths;
    if (auto it = paths.find(rows); it != paths.end()) return it->second;
    QStringList lines{QStringLiteral("Заявки на турнир"), Headings.join(u';')};
    for (QStringList cells : Entries(rows)) {
        // A cell with a comma or a quote is put in quotes and its own quotes are doubled: Клуб
        // "Заря" becomes "Клуб ""Заря""".
        for (QString& c : cells)
            if (c.contains(u',') || c.contains(u'"'))
                c = u'"' + c.replace(u'"', QStringLiteral("\"\"")) + u'"';
        lines.append(cells.join(u';'));
    }
    const QString path = Folder().filePath(QStringLiteral("entries_%1.csv").arg(rows));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Text::LinesCp1251(lines));
    return paths[rows] = path;
}

// The entities this produces for <, >, & and the double quote are also predefined in XML, so the
// result can stand inside a <t> element.
QByteArray Escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// A workbook as Excel writes one: texts in the shared strings, years and ranks that are numbers as numbers.
QString XlsxPath(int rows) {
    static std::map<int, QString> paths;
    if (auto it = paths.find(rows); it != paths.end()) return it->second;
    // The same layout as the CSV file: title, headings, entries. ReadList can therefore expect two
    // rows above the content for either format.
    QList<QStringList> table{{QStringLiteral("Заявки на турнир")}, Headings};
    table += Entries(rows);
    // The list keeps the texts in order of first use and the hash finds a text's position in it,
    // so a repeated team or club is stored once.
    QStringList shared;
    QHash<QString, int> index;
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas."
                       "openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r < table.size(); ++r) {
        // A blank entry still gets its row element, without cells, so later rows keep their
        // numbers.
        sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < table[r].size(); ++c) {
            const QString text = Text::Trim(table[r][c]);
            if (text.isEmpty()) continue;
            // Empty cells are skipped, so the reference alone tells the column: c = 4 in r = 2
            // gives E3. One letter is enough for the eight columns; this would not work past Z.
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r + 1);
            bool number = false;
            // Text that parses whole as an integer, such as the year 1990, is written as a plain
            // value and never enters the shared strings.
            text.toInt(&number);
            if (number) {
                sheet += "<c r=\"" + ref + "\"><v>" + text.toUtf8() + "</v></c>";
                continue;
            }
            auto it = index.constFind(text);
            if (it == index.constEnd()) {
                // The size before the append is the new text's index: the title gets 0 and the
                // first heading 1.
                it = index.insert(text, int(shared.size()));
                shared.append(text);
            }
            sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(*it) + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats."
                     "org/spreadsheetml/2006/main\">";
    // The items must follow the order of the list, since a cell refers to its text by position
    // only.
    for (const QString& s : shared)
        sst += "<si><t>" + Escaped(s) + "</t></si>";
    sst += "</sst>";
    // Serves both as the namespace of r:id and as the stem of the relationship types below. The
    // sheet is found through rId1, which must be the same in the workbook and its relationships.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QList<QPair<QString, QByteArray>> parts = {
        {"xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"" +
                                rel +
                                "\"><sheets><sheet name=\"Заявки\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"" +
             rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
             "Type=\"" +
             rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", sst},
    };
    const QString path = Folder().filePath(QStringLiteral("entries_%1.xlsx").arg(rows));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto& [name, bytes] : parts) {
        // The final 0 turns zip64 off for the entry, so each part has to stay below 4 GB; the
        // unsigned length in the write below has the same limit.
        zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory, without which the archive cannot be opened.
    zipClose(zip, nullptr);
    return paths[rows] = path;
}

void SetCounters(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    // This is the number of generated rows, blank ones included; ContentRows gives the smaller
    // number.
    state.counters["entries"] = double(state.range(0));
}

// The floors.
void BM_CsvReadAndDecode(benchmark::State& state) {
    // The file is generated before the loop, outside the measured time.
    const QString path = CsvPath(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QString text = DecodeEntriesText(f.readAll());
        if (text.count(u'\n') != state.range(0) + 2) state.SkipWithError("the text was not decoded whole");
    }
    SetCounters(state);
}
BENCHMARK(BM_CsvReadAndDecode)->Apply(Rows)->Arg(1000000);

void BM_XlsxUnpackAndDecode(benchmark::State& state) {
    const QString path = XlsxPath(int(state.range(0)));
    for (auto _ : state) {
        unzFile zip = unzOpen64(QFile::encodeName(path).constData());
        qsizetype size = 0;
        // Only the two parts that grow with the number of entries are unpacked.
        for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
            unzLocateFile(zip, part, 0);
            unzOpenCurrentFile(zip);
            QByteArray bytes;
            char chunk[65536];
            // The read returns 0 at the end of the part and a negative number on an error; both
            // end the loop.
            for (int got; (got = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0;)
                bytes.append(chunk, got);
            unzCloseCurrentFile(zip);
            QStringDecoder utf8(QStringConverter::Utf8);
            // The decoder returns a lazy result, and it is the conversion to QString that does the
            // decoding.
            const QString text = utf8.decode(bytes);
            size += text.size();
        }
        unzClose(zip);
        // A loose lower bound: even an empty row element takes 17 characters, so a completely
        // unpacked sheet passes.
        if (size < state.range(0) * 16) state.SkipWithError("the parts were not unpacked");
    }
    SetCounters(state);
}
BENCHMARK(BM_XlsxUnpackAndDecode)->Apply(Rows)->Arg(1000000);

// Reading alone: the cells of the list.
void ReadList(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        // A new sheet for each iteration, so the row count below belongs to one reading.
        TEntriesSheet sheet;
        QString error;
        if (!ReadEntriesFile(path, QString(), sheet, error)) state.SkipWithError(error.toStdString().c_str());
        // The entries, the title and the headings.
        if (sheet.Rows.size() != ContentRows(int(state.range(0))) + 2) state.SkipWithError("not every row was read");
    }
    SetCounters(state);
}
void BM_ReadCsv(benchmark::State& state) {
    ReadList(state, CsvPath(int(state.range(0))));
}
void BM_ReadXlsx(benchmark::State& state) {
    ReadList(state, XlsxPath(int(state.range(0))));
}
BENCHMARK(BM_ReadCsv)->Apply(Rows);
BENCHMARK(BM_ReadXlsx)->Apply(Rows);

// The whole import, as the command does it, into a fresh copy of a tournament of 1,000 sportsmen.
void Import(benchmark::State& state, const QString& list) {
    const QString tournament = Folder().filePath(QStringLiteral("cup.trn"));
    Text::TFileState files;
    int added = 0;
    // Counted before the loop to keep the generation of entries out of the measured time.
    const qsizetype expected = ContentRows(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite, so the old file has to go first. It holds the rows added
        // by the previous iteration, and importing into it again would find those sportsmen
        // already there.
        QFile::remove(tournament);
        QFile::copy(GeneratedTournamentPath(1000), tournament);
        state.ResumeTiming();
        TEntriesPlan plan;
        // The reader hands its rows to the planner's sink as it goes, without a TEntriesSheet
        // between them. The results are then taken from plan.
        TEntriesPlanner planner(plan);
        QString error;
        if (!ReadEntriesRows(list, QString(), planner.Sink(), error))
            state.SkipWithError(error.toStdString().c_str());
        TKelStrGrid view;
        view.Files = &files;
        TKelBaseGrid& base = *view.Base;
        base.ReadFile(tournament);
        QList<QStringList> rows;
        // Row 0 is the heading. The remaining rows are what Finish compares the entries with, so
        // the tournament must be read before that call, and NewRows is used only after it.
        for (int r = 1; r < base.RowCount(); ++r)
            rows.append(base.RowValues(r));
        if (!planner.Finish(rows, error)) state.SkipWithError(error.toStdString().c_str());
        base.BeginUpdate();
        for (const QStringList& row : plan.NewRows())
            base.AppendRow(row);
        base.EndUpdate();
        if (!base.SaveToTextFile(tournament)) state.SkipWithError("save failed");
        added = plan.Added();
        // Every row with content must end up either planned or refused. The test for zero catches
        // a run that added nobody and so would not have measured the appending.
        if (plan.Entries.size() + plan.Refusals.size() != expected || added == 0)
            state.SkipWithError("not every row was planned");
    }
    state.counters["added"] = added;
    SetCounters(state);
}
void BM_ImportCsv(benchmark::State& state) {
    Import(state, CsvPath(int(state.range(0))));
}
void BM_ImportXlsx(benchmark::State& state) {
    Import(state, XlsxPath(int(state.range(0))));
}
BENCHMARK(BM_ImportCsv)->Apply(Rows);
BENCHMARK(BM_ImportXlsx)->Apply(Rows);
// Registered separately because Iterations applies to all sizes of a registration; the smaller
// sizes keep their automatic count.
BENCHMARK(BM_ImportCsv)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXlsx)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Returns the peak resident size in kilobytes from the Linux process status, or -1 where that file
// or its VmHWM line is missing.
long PeakKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

// One of the two processes of --memory: "import TOURNAMENT LIST" runs the command, "desk TOURNAMENT" opens
// the tournament as the desk does; each prints its peak.
int MemoryChild(const QString& job, const QString& tournament, const QString& list) {
    TempAppDir dir;
    if (job == QLatin1String("import")) {
        QString out, err;
        QTextStream o(&out), e(&err);
        TCommandContext context(o, e);
        context.Io.Folder = dir.Dir.path();
        const int status = RunCommand(context, {QStringLiteral("import"), tournament, list});
        o.flush();
        std::printf("import (status %d): %s", status, out.toUtf8().constData());
    } else {
        // Declared before the desk, so the scripted answers are in place when it is built and
        // outlast it.
        ScopedScriptedPrompts prompts{dir.Io};
        TDesk desk{dir.Io};
        desk.View.OpenTournamentFile(tournament);
        std::printf("desk: %d sportsmen\n", int(desk.View.ViewCount()));
    }
    // The high-water mark does not fall when memory is released, so it can be read after the desk
    // or the command's objects are gone.
    std::printf("peak %.1f MB\n", PeakKb() / 1024.0);
    return 0;
}

int MeasureMemory(int rows) {
    for (const QString& list : {XlsxPath(rows), CsvPath(rows)}) {
        std::printf("%s\n", QFileInfo(list).fileName().toUtf8().constData());
        // The children write to the same output. Without the flush, a redirected file name could
        // appear after their lines.
        std::fflush(stdout);
        const QString tournament = Folder().filePath(QStringLiteral("memory.trn"));
        QFile::remove(tournament);
        // Leaves an empty file as the tournament to import into.
        QFile(tournament).open(QIODevice::WriteOnly);
        // The order matters: the import fills the tournament that the desk then opens.
        for (const char* job : {"import", "desk"}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            // Runs this same program again. The list is passed to the desk job too, because main
            // accepts the child form only with all three arguments.
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-child"), QString::fromLatin1(job), tournament, list});
            // Waits without a time limit, as the default of 30 seconds could cut off a large
            // import and the next job needs its finished file.
            p.waitForFinished(-1);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which chooses the platform plugin; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The memory forms are handled before the benchmark library starts, so these processes run no
    // benchmarks.
    if (argc >= 5 && std::strcmp(argv[1], "--memory-child") == 0)
        return MemoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));
    if (argc >= 2 && std::strcmp(argv[1], "--memory") == 0)
        return MeasureMemory(argc >= 3 ? std::atoi(argv[2]) : 1000000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
