/*
 * Shows a planned import of entries and lets the user accept or cancel it; the dialog only reports
 * the choice through its result and imports nothing itself. The constructor builds it all from the
 * plan: a summary of the counts, a table of the entries, the refused lines and the two buttons.
 * The table reads its cells from the plan through TEntriesModel whenever the view asks, while the
 * summary and the refusals are turned into text once.
 */
#include "exchange/ui/EntriesPreview.h"

#include "sportsmen/Lists.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What becomes of a row of the list.
QString Verdict(const TEntry& e) {
    // Tested before Present, so an entry that is both a repeat and already in the tournament is
    // shown as a repeat.
    if (e.RepeatOf > 0) return QStringLiteral("повтор строки %1").arg(e.RepeatOf);
    return e.Present ? QStringLiteral("уже в турнире") : QStringLiteral("будет добавлен");
}

// The rows of the plan: the row number, the eight columns a list fills and what becomes of the row.
class TEntriesModel : public QAbstractTableModel {
public:
    explicit TEntriesModel(const TEntriesPlan& plan, QObject* parent)
        : QAbstractTableModel(parent), Plan(plan) {}

    // The model is flat: under a valid parent both counts are 0, or a view would take the cells to
    // have children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(Plan.Entries.size());
    }
    // Column 0 is the row number, 1 to 8 are the entry's fields and 9 is the verdict; data,
    // headerData and the width set in the dialog all rely on these numbers.
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 10; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= Plan.Entries.size()) return {};
        const TEntry& e = Plan.Entries[index.row()];
        if (role == Qt::DisplayRole) {
            if (index.column() == 0) return e.Row;
            if (index.column() == 9) return Verdict(e);
            // value() gives an empty cell where an entry has fewer fields, instead of reading past
            // the end.
            return e.Fields.value(index.column()); // columns 1..8: surname .. coach
        }
        // Grey depends on Present alone; a repeat of a row that is not yet in the tournament keeps
        // the normal colour.
        if (role == Qt::ForegroundRole && e.Present) return QColor(Qt::gray);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        if (section == 0) return QStringLiteral("Строка");
        if (section == 9) return QStringLiteral("Итог");
        return ColumnHeadings().value(section);
    }

private:
    // A reference, not a copy: the plan passed to the dialog must stay alive and unchanged for as
    // long as the table is shown.
    const TEntriesPlan& Plan;
};

} // namespace

TEntriesPreview::TEntriesPreview(const TEntriesPlan& plan, const QString& fileName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("EntriesPreview"));
    setWindowTitle(QStringLiteral("Импорт заявок"));
    auto* layout = new QVBoxLayout(this);

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    const int repeats = plan.Repeats();
    // Repeats are taken out of the skipped count so that no row is told twice: with 5 skipped, 2
    // of them repeats, the text says 3 already present and 2 repeats. Without repeats that part is
    // left out.
    SummaryLabel->setText(
        QStringLiteral("Файл: %1\nБудет добавлено: %2; уже в турнире (будут пропущены): %3; ")
            .arg(QFileInfo(fileName).fileName())
            .arg(plan.Added())
            .arg(plan.Skipped() - repeats) +
        (repeats > 0 ? QStringLiteral("повторы строк списка (будут пропущены): %1; ").arg(repeats) : QString()) +
        QStringLiteral("отклонено: %1.").arg(plan.Refusals.size()));
    layout->addWidget(SummaryLabel);

    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("EntriesTable"));
    // setModel does not take ownership, so the table is made the model's parent and deletes it.
    Table->setModel(new TEntriesModel(plan, Table));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    // Sized from the first rows: a long list is not measured whole.
    Table->horizontalHeader()->setResizeContentsPrecision(200);
    Table->resizeColumnsToContents();
    // The verdict is never cut, whichever rows were measured: the column is as wide as its longest text.
    int verdict = Table->horizontalHeader()->sectionSizeHint(9);
    // The two fixed verdicts are measured once. A repeat's text holds a row number and varies in
    // length, so each one is measured.
    QStringList verdicts = {QStringLiteral("будет добавлен"), QStringLiteral("уже в турнире")};
    for (const TEntry& e : plan.Entries)
        if (e.RepeatOf > 0) verdicts.append(Verdict(e));
    const QFontMetrics metrics(Table->font());
    // Room for the cell's margin on both sides, plus 12 pixels to spare.
    const int padding = 2 * Table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table) + 12;
    for (const QString& v : verdicts)
        verdict = qMax(verdict, metrics.horizontalAdvance(v) + padding);
    Table->setColumnWidth(9, qMax(Table->columnWidth(9), verdict));
    // The table takes three parts of the spare height to the refusals' one, and all of it when the
    // refusals are hidden.
    layout->addWidget(Table, 3);

    RefusalsBox = new QPlainTextEdit(this);
    RefusalsBox->setObjectName(QStringLiteral("RefusalsBox"));
    RefusalsBox->setReadOnly(true);
    RefusalsBox->setPlainText(plan.RefusalLines().join(u'\n'));
    auto* refusalsLabel = new QLabel(QStringLiteral("Отклонённые строки:"), this);
    layout->addWidget(refusalsLabel);
    layout->addWidget(RefusalsBox, 1);
    refusalsLabel->setVisible(!plan.Refusals.isEmpty());
    RefusalsBox->setVisible(!plan.Refusals.isEmpty());

    auto* buttons = new QDialogButtonBox(this);
    ImportButton = buttons->addButton(QStringLiteral("Импортировать"), QDialogButtonBox::AcceptRole);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    CancelButton = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Nothing to add: only the way back.
    ImportButton->setEnabled(plan.Added() > 0);
    (plan.Added() > 0 ? ImportButton : CancelButton)->setDefault(true);
    // The role given to each button decides which of these signals it sends, so the captions can
    // change without touching the connections.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 560);
}
