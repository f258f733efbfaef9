/*
 * Builds three tables from a tournament's collected results and writes them as one workbook or as
 * three CSV files. ExportResults serves the desk: it asks for a name, settles the extension,
 * refuses the tournament's own files, collects the results and passes them to WriteResults, which
 * picks the format by extension. Both formats draw on the same tables, so a column changed there
 * changes in both. The finished bytes reach the final path through Text::WriteBytes; a workbook is
 * first made in a temporary folder and read back.
 */
#include "exchange/ResultsWriter.h"

#include "base/Common.h"
#include "sportsmen/Lists.h"
#include "tournaments/WFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

namespace {

// A number where the text is one (a year, a place), the text otherwise.
QVariant NumberOrText(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // Printing the number again must give the same text, or digits would be lost: "1998" becomes
    // an int, while "007" (printed as "7") and "+5" stay text.
    if (ok && QString::number(n) == text) return n;
    return text;
}

QString CellText(const QVariant& cell) {
    return cell.typeId() == QMetaType::Int ? QString::number(cell.toInt()) : cell.toString();
}

bool IsNumber(const QVariant& cell) {
    return cell.typeId() == QMetaType::Int;
}

QString CsvField(const QString& text) {
    // The four characters tested here are the ones that would break a line into the wrong fields
    // or rows; other text goes out as it is.
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // The inner quotes are doubled before the outer ones are added, or the outer ones would be
    // doubled too: A "B" becomes "A ""B""".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The separator goes before each field but the first, so a line never ends in one; an
        // empty last field still shows as a trailing ";".
        if (i > 0) line += u';';
        line += CsvField(fields[i]);
    }
    return line + QStringLiteral("\r\n");
}

// The column widths of a sheet, in characters: the widest text of each column, within bounds.
QList<double> ColumnWidths(const TResultsTable& table) {
    QList<double> widths;
    // The headings fix the number of columns measured. Cells beyond them are ignored, and a row
    // shorter than the headings leaves the remaining widths alone.
    for (const QString& h : table.Headings)
        widths.append(double(h.size()));
    for (const QVariantList& row : table.Rows)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], double(CellText(row[c]).size()));
    // The margin of two is added before the bounds apply: a widest text of 3 gives 5 and is raised
    // to 6, one of 70 gives 72 and is cut to 60.
    for (double& w : widths)
        w = std::clamp(w + 2, 6.0, 60.0);
    return widths;
}

// The workbook written by libxlsxwriter into `file`; the library's reason when it fails.
QString WriteWorkbook(const QString& file, const QString& tmpdir, const QList<TResultsTable>& tables) {
    const QByteArray fileName = QFile::encodeName(file);
    // Not const, because options.tmpdir is a plain char pointer into this buffer.
    QByteArray tmp = QFile::encodeName(tmpdir);
    lxw_workbook_options options{};
    // The cells stay in memory until workbook_close, which assembles and writes the file; that is
    // why disk errors are looked for there.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = tmp.data();
    lxw_workbook* book = workbook_new_opt(fileName.constData(), &options);
    if (!book) return QStringLiteral("не удалось начать книгу");
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    for (const TResultsTable& table : tables) {
        const QByteArray title = table.Title.toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(book, title.constData());
        if (!sheet) continue;
        const QList<double> widths = ColumnWidths(table);
        for (qsizetype c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        for (qsizetype c = 0; c < table.Headings.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), table.Headings[c].toUtf8().constData(), heading);
        // One row and no column is frozen, so the headings stay in view while the rows scroll.
        worksheet_freeze_panes(sheet, 1, 0);
        for (qsizetype r = 0; r < table.Rows.size(); ++r) {
            const QVariantList& row = table.Rows[r];
            // Sheet row 0 holds the headings, so table row 0 goes to sheet row 1.
            const lxw_row_t at = lxw_row_t(r + 1);
            for (qsizetype c = 0; c < row.size(); ++c) {
                // An int is stored as a number so that a spreadsheet can sort and add it; as a
                // string, 10 would sort before 9.
                if (IsNumber(row[c])) {
                    worksheet_write_number(sheet, at, lxw_col_t(c), row[c].toInt(), nullptr);
                    continue;
                }
                const QString text = row[c].toString();
                // An empty text leaves the cell unwritten, so the sheet has a truly blank cell
                // there.
                if (!text.isEmpty())
                    worksheet_write_string(sheet, at, lxw_col_t(c), text.toUtf8().constData(), nullptr);
            }
        }
    }
    // A successful call does not reset errno, so an old value left here would be reported as the
    // reason for this failure.
    errno = 0;
    // The library frees the book in this call whether or not it succeeds; neither the book nor its
    // sheets and formats may be used afterwards.
    const lxw_error error = workbook_close(book);
    if (error == LXW_NO_ERROR) return QString();
    // The system's reason when there is one (a full disk), else the library's.
    if (errno != 0) return Text::WriteErrorReason(errno);
    return QStringLiteral("ошибка записи книги (%1)").arg(QString::fromUtf8(lxw_strerror(error)));
}

bool WriteXlsx(Text::TFileState& files, const TTournamentResults& results, const QString& path) {
    // The library writes a file of its own; it is put in place as the desk writes every file, whole and
    // synced, or not at all.
    QTemporaryDir dir;
    // Empty as long as nothing has failed. Each failing step fills it, and the single check below
    // tells the desk.
    QString reason;
    QByteArray bytes;
    if (!dir.isValid()) {
        reason = QStringLiteral("не удалось создать временную папку");
    } else {
        // The library keeps its own temporary files in the same folder, and QTemporaryDir removes
        // it with its contents on return.
        const QString temporary = dir.filePath(QStringLiteral("results.xlsx"));
        reason = WriteWorkbook(temporary, dir.path(),
                               {PlacesTable(results), BoutsTable(results), MedalsTable(results)});
        if (reason.isEmpty()) {
            QFile f(temporary);
            if (f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
            else
                reason = f.errorString();
        }
    }
    if (!reason.isEmpty()) {
        QString text = QStringLiteral("Не удалось записать файл \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(path), reason);
        // Nothing above has opened the target path, so an existing file there still has its old
        // contents.
        if (QFileInfo::exists(path)) text += QStringLiteral("\r\nПрежнее содержимое файла сохранено.");
        ShowPlainMessage(files.Ask(), text);
        return false;
    }
    return Text::WriteBytes(files, path, bytes);
}

// Gives different spellings of a path one form to compare: relative paths are completed and "."
// and ".." are folded as text. The file need not exist, and links are not followed.
QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

TResultsTable PlacesTable(const TTournamentResults& results) {
    TResultsTable t;
    t.Title = QStringLiteral("Места");
    const QStringList& h = ColumnHeadings();
    // Headings and cells are matched by position alone, so this order and that of the rows below
    // must change together.
    t.Headings = {h[ColWeight],  h[ColPlace],     h[ColSurname], h[ColName], h[ColTeam],
                  h[ColSociety], h[ColBirthYear], h[ColRank],    h[ColCoach]};
    for (const TCategoryResults& c : results.Categories) {
        for (const TPlaceResult& p : c.Places) {
            const TResultSportsman& s = p.Sportsman;
            // A place number above 0 is written as a number; otherwise the place's own text stands
            // in the cell.
            t.Rows.append({c.Name, p.PlaceNumber > 0 ? QVariant(p.PlaceNumber) : QVariant(p.Place), s.Surname,
                           s.Name, s.Team, s.Society, NumberOrText(s.BirthYear), s.Rank, s.Coach});
        }
    }
    return t;
}

TResultsTable BoutsTable(const TTournamentResults& results) {
    TResultsTable t;
    t.Title = QStringLiteral("Схватки");
    t.Headings = {QStringLiteral("Весовая категория"), QStringLiteral("Круг"),
                  QStringLiteral("Участник 1"),        QStringLiteral("Команда 1"),
                  QStringLiteral("Участник 2"),        QStringLiteral("Команда 2"),
                  QStringLiteral("Победитель"),        QStringLiteral("Очки победителя"),
                  QStringLiteral("Очки проигравшего")};
    // The scores are given by winner and loser, not by first and second contestant, so they can be
    // read only together with the winner's name in the same row.
    for (const TCategoryResults& c : results.Categories)
        for (const TBoutResult& b : c.Bouts)
            t.Rows.append({c.Name, b.Round, b.First.FullName(), b.First.Team, b.Second.FullName(),
                           b.Second.Team, b.Winner().FullName(), b.WinnerScore, b.LoserScore});
    return t;
}

TResultsTable MedalsTable(const TTournamentResults& results) {
    TResultsTable t;
    t.Title = QStringLiteral("Медали");
    t.Headings = {QStringLiteral("Команда"), QStringLiteral("Золото"), QStringLiteral("Серебро"),
                  QStringLiteral("Бронза")};
    for (const TMedalRow& m : results.Medals)
        t.Rows.append({m.Team, m.Gold, m.Silver, m.Bronze});
    return t;
}

TResultsFormat ResultsFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A bare extension is not taken for a name: ".csv" has an empty base name and gives None. Only
    // the last extension counts, so "a.csv.xlsx" is a workbook.
    if (QFileInfo(path).completeBaseName().isEmpty()) return TResultsFormat::None;
    if (suffix == u"xlsx") return TResultsFormat::Xlsx;
    if (suffix == u"csv") return TResultsFormat::Csv;
    return TResultsFormat::None;
}

QStringList CsvResultFiles(const QString& path) {
    // Expects a path that ResultsFormatOf judged to be CSV, since four characters are cut whatever
    // they are. From "cup.CSV" come "cup.CSV" as typed, "cup-схватки.csv" and "cup-медали.csv".
    const QString stem = path.left(path.size() - 4); // without ".csv"
    return {path, stem + QStringLiteral("-схватки.csv"), stem + QStringLiteral("-медали.csv")};
}

bool ResultsOverwriteTournament(const QString& path, const QString& tournamentFile) {
    if (tournamentFile.isEmpty()) return false;
    const QString trn = Absolute(tournamentFile);
    const QString wrk = Absolute(TWorkFile::NameFor(trn));
    // A CSV path stands for three files, and the two derived names have to be compared as well as
    // the chosen one.
    const QStringList outputs = ResultsFormatOf(path) == TResultsFormat::Csv ? CsvResultFiles(Absolute(path))
                                                                             : QStringList{Absolute(path)};
    for (const QString& out : outputs) {
        const QFileInfo info(out);
        // Equal paths are caught even when no file exists yet. For an existing output the
        // QFileInfo comparison also finds the same file under another name, such as a link.
        if (out == trn || out == wrk || (info.exists() && (info == QFileInfo(trn) || info == QFileInfo(wrk))))
            return true;
    }
    return false;
}

QByteArray CsvBytes(const TResultsTable& table) {
    QString text = CsvLine(table.Headings);
    for (const QVariantList& row : table.Rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QVariant& cell : row)
            fields.append(CellText(cell));
        text += CsvLine(fields);
    }
    // Spreadsheet programs recognise UTF-8 by this mark; without it Excel may read the Cyrillic
    // text in the system's code page.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool WriteResults(Text::TFileState& files, const TTournamentResults& results, const QString& path,
                  QStringList* written) {
    const Text::WriteFailureScope scope(files);
    switch (ResultsFormatOf(path)) {
    case TResultsFormat::Xlsx:
        if (!WriteXlsx(files, results, path)) return false;
        if (written) written->append(Absolute(path));
        return true;
    case TResultsFormat::Csv: {
        const QStringList names = CsvResultFiles(path);
        // All three tables are rendered before the first file is written, so from here on only a
        // failed write can leave the set incomplete.
        const QByteArray contents[3] = {CsvBytes(PlacesTable(results)), CsvBytes(BoutsTable(results)),
                                        CsvBytes(MedalsTable(results))};
        for (int i = 0; i < 3; ++i) {
            // The first failure ends the loop, and `written` then names just the files that were
            // finished.
            if (!Text::WriteBytes(files, names[i], contents[i])) return false;
            if (written) written->append(Absolute(names[i]));
        }
        return true;
    }
    case TResultsFormat::None:
        break;
    }
    ShowPlainMessage(files.Ask(), QStringLiteral("Результаты записываются в файл .xlsx или .csv, а не в %1.")
                                      .arg(QDir::toNativeSeparators(path)));
    return false;
}

bool ExportResults(Text::TFileState& files, const QList<QStringList>& rows, const TWorkFile& work,
                   const QString& tournamentFile, QStringList* written) {
    IPrompts& ask = files.Ask();
    FileDialogSetup setup;
    setup.Caption = QStringLiteral("Экспорт результатов");
    // The order matters: FilterIndex 1, tested below, is taken to mean the second entry, CSV.
    setup.Filter = QStringLiteral("Книга Excel (*.xlsx)|*.xlsx|Текст CSV (*.csv)|*.csv");
    const QFileInfo tournament(tournamentFile);
    setup.Directory = tournamentFile.isEmpty() ? QString() : tournament.absolutePath();
    setup.FileName = tournamentFile.isEmpty()
                         ? QStringLiteral("Результаты.xlsx")
                         : tournament.completeBaseName() + QStringLiteral(" - результаты.xlsx");
    QString path = ask.SaveFileName(setup);
    if (path.isEmpty()) return false;
    // The extension is added, not exchanged: "cup.doc" becomes "cup.doc.xlsx" or "cup.doc.csv".
    if (ResultsFormatOf(path) == TResultsFormat::None) {
        // A name typed without its extension takes the one of the chosen filter.
        path += setup.FilterIndex == 1 ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
        // The name has changed since the dialog returned it, so a file already under the completed
        // name needs its own question. Any answer but Yes ends the export.
        if (QFileInfo::exists(path) &&
            ask.Box(QString(), QStringLiteral("Файл %1 уже существует.\r\nЗаменить его?").arg(path),
                    Icon::Question, Buttons::YesNo, Answer::No) != Answer::Yes)
            return false;
    }
    // Checked once the extension is settled, because the format decides which files would be
    // written.
    if (ResultsOverwriteTournament(path, tournamentFile)) {
        ShowPlainMessage(
            ask, QStringLiteral("Результаты не записываются в файл турнира или в его рабочий файл: %1")
                     .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const TTournamentResults results = CollectResults(rows, work);
    // Problems are told but do not stop the export; what could be collected is still written.
    for (const QString& problem : results.Problems())
        ShowPlainMessage(ask, problem);
    // Gathered in a list of its own, so the caller's `written` is replaced only after every file
    // has been written.
    QStringList paths;
    if (!WriteResults(files, results, path, &paths)) return false;
    ShowPlainMessage(ask, QStringLiteral("Результаты записаны:\r\n") +
                              QDir::toNativeSeparators(paths.join(QStringLiteral("\r\n"))));
    if (written) *written = paths;
    return true;
}
