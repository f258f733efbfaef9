/*
 * Turns one tournament into a folder of PDF files. Read, from disk, or Take, from an open desk,
 * must first fill the view's base table, the work file and the header entry. Plan then names the
 * files category by category, and Write goes through that plan, drawing each protocol into memory
 * with ProtocolPdf before saving its bytes. The view is shared state: SelectCategory narrows it to
 * one category, and the tables and the bracket sheet are built on the rows it then shows, so they
 * are rebuilt whenever the category changes.
 */
#include "reports/ProtocolFiles.h"
#include "reports/ReportPages.h"

#include "base/Common.h"
#include "base/DeskIo.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "reports/ChessSheet.h"
#include "reports/Printer.h"
#include "reports/ReportState.h"
#include "sportsmen/InformLists.h"
#include "tournaments/Registry.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <climits>
#include <memory>

namespace {
// Resolution of the PDF pages: what a desk laser printer gives, as the preview's PDF printing has it.
constexpr int PdfResolution = 600;

bool ForbiddenInFileName(QChar c) {
    static constexpr char16_t Forbidden[] = u"\\/:*?\"<>|";
    return c.unicode() < 32 || c.category() == QChar::Other_Control ||
           std::char_traits<char16_t>::find(Forbidden, 9, c.unicode()) != nullptr;
}

// A place as the final protocol orders it: a number by its value, anything else ("б/м", nothing) after.
int PlaceRank(const QString& place) {
    // "3" gives 3, while "0", "-1" and "б/м" all give INT_MAX, so they compare equal and keep the
    // order they had.
    bool ok = false;
    const int n = Text::Trim(place).toInt(&ok);
    return ok && n > 0 ? n : INT_MAX;
}

// The printer metrics of a PDF page of the layout, as the reports read them from a printer.
void SetPdfMetrics(TPrinterMetrics& m, const QPageLayout& layout) {
    m.PaperSize = PaperA4;
    m.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const TPaperSizeMM size = PaperSizeMM(m.PaperSize);
    m.PaperWidthMM = size.Width;
    m.PaperHeightMM = size.Height;
    m.PaperRatio = size.Width / size.Height;
    m.DpiX = m.DpiY = PdfResolution;
    m.XPixelsPerMM = m.YPixelsPerMM = PdfResolution * PixelsPerMMFactor;
    const QRect full = layout.fullRectPixels(PdfResolution);
    m.PhysWidth = full.width();
    m.PhysHeight = full.height();
}

// A table of the rows, its columns sized to their texts as the view sizes its own.
std::unique_ptr<TKelGrid> TableOf(const QList<QStringList>& rows, const QFont& font) {
    auto table = std::make_unique<TKelGrid>();
    table->Font = font;
    for (const QStringList& row : rows)
        table->AppendRow(row);
    table->AutoSizeColumns();
    return table;
}
} // namespace

QString SafeFileName(const QString& name) {
    // Works on a copy and swaps character for character, so the length stays. Different names can
    // become one, as "60/1" and "60:1" both give "60_1"; TFileNames tells such files apart.
    QString s = name;
    for (QChar& c : s)
        if (ForbiddenInFileName(c)) c = u'_';
    return s;
}

QString TFileNames::Take(const QString& stem, const QString& extension) {
    // The first name tried has no number, and the count starts at 2. After "A.pdf" is taken,
    // "a.pdf" folds to the same key and becomes "a (2).pdf". Only the folded form is remembered;
    // the caller gets the name in its own letter case.
    QString name = stem + extension;
    for (int n = 2; Taken.contains(name.toCaseFolded()); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
    Taken.insert(name.toCaseFolded());
    return name;
}

QString ProtocolFileStem(const QString& category, int kind) {
    return SafeFileName(Text::Trim(category) + QStringLiteral(" - ") + ReportKindName(kind));
}

bool HasSavedBracket(const TWorkFile& workFile, const QString& category) {
    const TWorkCategory* c = workFile.FindCategory(category);
    // A category the work file does not know gives a null pointer and counts as not saved.
    return c && (!c->Chess.isEmpty() || !c->Prize.isEmpty());
}

QList<int> CategoryProtocolKinds(bool withBracket) {
    if (withBracket) return {KindWeighing, KindStart, KindContest, KindFinal};
    return {KindWeighing, KindFinal};
}

QList<QStringList> ProtocolRows(const TKelGrid& table, int kind) {
    // The sorting is done on a copy, so the caller's table keeps its order. Row 0 is the heading:
    // it is neither copied nor returned.
    TKelGrid sorted;
    for (int r = 1; r < table.RowCount(); ++r)
        sorted.AppendRow(table.RowValues(r));
    if (kind == KindWeighing || kind == KindFinal) sorted.SortByColumn(ColSurname);
    QList<QStringList> rows;
    for (int r = 1; r < sorted.RowCount(); ++r)
        rows.append(sorted.RowValues(r));
    // The sort by surname above has to come first, because the stable sort keeps it among equal
    // places. Surnames А, Б, В, Г with places 3, б/м, 1, 3 come out as В, А, Г, Б.
    if (kind == KindFinal)
        std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
            return PlaceRank(a[ColPlace]) < PlaceRank(b[ColPlace]);
        });
    return rows;
}

QStringList TournamentEntryFor(TDeskIo& io, const QString& tournamentFile) {
    const QStringList entry = RegistryEntryFor(io, io.Files, tournamentFile);
    if (!entry.isEmpty()) return entry;
    return {QFileInfo(tournamentFile).completeBaseName(), QString(), QString(), tournamentFile};
}

QByteArray ProtocolPdf(int kind, const TKelGrid* table, IBracketSheet* sheet, const QStringList& entry,
                       const QString& category) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return QByteArray();
    QPdfWriter writer(&buffer);
    writer.setCreator(QString::fromUtf8(ApplicationTitle));
    writer.setTitle(Text::Trim(category) + QStringLiteral(" - ") + ReportKindName(kind));
    writer.setResolution(PdfResolution);
    // No margins on the writer's side: the painter's origin is then the corner of the sheet, and
    // the margins come from the report options through GetContentRect.
    const QPageLayout layout(PageSizeForPaperCode(PaperA4),
                             KindOrientation(kind) == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setPageLayout(layout);

    // A page setup of its own, from the defaults: the desk's is left as the person set it.
    TReportState reports;
    // Kind, lines and metrics all have to be set before the pages are counted or drawn, since
    // TReportPages reads them from reports. The metrics are filled from the PDF layout, not from a
    // printer.
    reports.CurrentReportKind = kind;
    SetReportLines(reports.ReportOptions, kind, entry, category);
    SetPdfMetrics(reports.PrinterMetrics, layout);
    TReportPages pages(reports, table, sheet);

    QPainter canvas;
    if (!canvas.begin(&writer)) return QByteArray();
    const int count = pages.PageCount();
    for (int page = 1; page <= count; ++page) {
        // The writer opens with its first page, so a new one is asked for only from page 2 on.
        if (page > 1 && !writer.newPage()) {
            canvas.end();
            return QByteArray();
        }
        pages.DrawPage(canvas, page);
    }
    // Ending the painter makes the writer finish the document, so the bytes are a complete PDF
    // only after this.
    if (!canvas.end()) return QByteArray();
    return bytes;
}

TTournamentProtocols::TTournamentProtocols(Text::TFileState& files) : Files(files) {
    View.Files = &Files;
    WorkFile.Files = &Files;
}

bool TTournamentProtocols::Read(const QString& tournamentFile, const QStringList& entry) {
    Entry = entry;
    if (!View.OpenTournamentFile(tournamentFile)) return false;
    const QFileInfo file(tournamentFile);
    // Emptied before the work file is read: if that file is missing, no bracket of a tournament
    // read earlier may remain.
    WorkFile.Categories.clear();
    WorkFile.FileName = QDir(file.path()).filePath(TWorkFile::NameFor(file.fileName()));
    QString text;
    switch (Text::ReadCp1251(Files, WorkFile.FileName, text)) {
    case Text::ReadStatus::Ok:
        WorkFile.FromLines(Text::SplitLines(text));
        return true;
    // No work file is a valid state: without categories in it WithBracket is false throughout, and
    // each category gets its weighing and final protocols only.
    case Text::ReadStatus::Missing:
        return true;
    case Text::ReadStatus::Refused:
        return false; // the reader has said why
    case Text::ReadStatus::Failed:
        break;
    }
    ShowPlainMessage(Files.Ask(), QStringLiteral("Не удалось прочитать файл \"%1\".").arg(WorkFile.FileName));
    return false;
}

void TTournamentProtocols::Take(const TKelStrGrid& view, const TWorkFile& workFile,
                                const QStringList& entry) {
    Entry = entry;
    // The whole tournament as "Сохранить" writes it: the rows outside the view, then the view's.
    QList<QStringList> rows = view.Base->RowsOutsideView();
    for (int r = 1; r < view.RowCount(); ++r)
        if (!view.IsRowEmpty(r)) rows.append(view.RowValues(r));
    TKelBaseGrid& base = *View.Base;
    base.ClearAll();
    base.BeginUpdate();
    for (const QStringList& row : std::as_const(rows))
        base.AppendRow(row);
    base.RemoveEmptyAndDuplicateRows();
    base.EndUpdate();
    base.ShowAll();
    View.Font = view.Font;
    WorkFile.FileName = workFile.FileName;
    // Passing through text lines gives a copy of its own by the same parser Read uses, including
    // changes at the desk that are not on disk yet.
    WorkFile.FromLines(workFile.ToLines());
}

QStringList TTournamentProtocols::Categories() const {
    TInformLists lists;
    lists.Build(*View.Base);
    return lists.WeightNames.Texts();
}

int TTournamentProtocols::SelectCategory(const QString& category) {
    // The selection stays after the return: later reads of View see this category until the next
    // call.
    View.Base->SelectWeightCategory(category);
    return View.ViewCount();
}

bool TTournamentProtocols::WithBracket(const QString& category, int sportsmen) const {
    // A category of one sportsman has no bracket to print.
    return sportsmen >= 2 && HasSavedBracket(WorkFile, category);
}

QList<TProtocolFile> TTournamentProtocols::Plan() {
    QList<TProtocolFile> plan;
    // One register for the whole plan, since the files of all categories share a folder. Planning
    // leaves the view on the last category, so Write has to select each one again.
    TFileNames names;
    for (const QString& category : Categories()) {
        const bool withBracket = WithBracket(category, SelectCategory(category));
        for (int kind : CategoryProtocolKinds(withBracket))
            plan.append(
                {category, kind, names.Take(ProtocolFileStem(category, kind), QStringLiteral(".pdf"))});
    }
    return plan;
}

bool TTournamentProtocols::Write(const QString& folder, const std::function<void(const QString&)>& written) {
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
        ShowPlainMessage(Files.Ask(), QStringLiteral("Не удалось создать папку \"%1\".").arg(dir));
        return false;
    }
    const QList<TProtocolFile> plan = Plan();
    QString category;
    // Forces the tables and the sheet to be built for the first file, whatever its category
    // compares equal to.
    bool first = true;
    std::unique_ptr<TKelGrid> weighingTable, finalTable;
    std::unique_ptr<TBracketSheet> sheet;
    for (const TProtocolFile& file : plan) {
        if (first || file.Category != category) {
            first = false;
            category = file.Category;
            sheet.reset(); // its bracket stands on the rows of the category before
            SelectCategory(category);
            // The tables as the tournament file holds them, before a restored bracket writes its places.
            weighingTable = TableOf(ProtocolRows(View, KindWeighing), View.Font);
            finalTable = TableOf(ProtocolRows(View, KindFinal), View.Font);
            // The sheet builds its own bracket over the view, never Editable: nothing is written, and a
            // failed restore is told here, once, naming the category.
            sheet = std::make_unique<TBracketSheet>(&View, &WorkFile);
            sheet->Panel.QuietRestore = true;
        }
        // A protocol kind is given a table and no sheet, a bracket kind a sheet and no table.
        const TKelGrid* table = file.Kind == KindWeighing ? weighingTable.get()
                                : file.Kind == KindFinal  ? finalTable.get()
                                                          : nullptr;
        const QByteArray pdf =
            ProtocolPdf(file.Kind, table, IsProtocolKind(file.Kind) ? nullptr : sheet.get(), Entry, category);
        // DrawPage asks the sheet for the saved bracket for KindContest only, so the outcome of
        // the restore is read after that file is drawn. A category has one such file, which keeps
        // its outcome from being told twice. None of the outcomes stops the run; the PDF is still
        // written.
        if (file.Kind == KindContest) {
            const TRestoreReport& restore = sheet->Panel.LastRestore;
            switch (restore.Kind) {
            case TRestoreReport::TKind::Restored:
                for (const QString& w : restore.Warnings)
                    ShowPlainMessage(Files.Ask(), w);
                break;
            case TRestoreReport::TKind::Mismatch:
                ShowPlainMessage(Files.Ask(), restore.Detail);
                break;
            case TRestoreReport::TKind::NoBlock:
            case TRestoreReport::TKind::Damaged:
                ShowPlainMessage(Files.Ask(), Text::Trim(category) +
                                                  QStringLiteral(": Невозможно восстановить \"шахматку\".\r\n"
                                                                 "Файл ") +
                                                  WorkFile.FileName +
                                                  QStringLiteral("\r\n отсутствует или поврежден."));
                break;
            }
        }
        const QString path = QDir(dir).filePath(file.FileName);
        // ProtocolPdf reports failure by an empty array. The whole document is in memory by now,
        // so a failed drawing has not touched the file.
        if (pdf.isEmpty()) {
            ShowPlainMessage(Files.Ask(), QStringLiteral("Не удалось записать файл \"%1\".").arg(path));
            return false;
        }
        if (!Text::WriteBytes(Files, path, pdf)) return false; // the writer has said why
        if (written) written(path);
    }
    return true;
}
