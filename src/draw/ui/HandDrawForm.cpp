/*
 * Lets the person type a start number for each sportsman in a two-column table and passes the
 * numbers on for acceptance. Run fills the table anew and shows it modally. OK gathers the cells
 * and offers them to Draw, and the dialog closes only if they are accepted. The rows keep the
 * order of Draw.Lines from filling to acceptance.
 */
#include "draw/ui/HandDrawForm.h"

#include "sportsmen/Lists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

THandDrawForm::THandDrawForm(TSportsmenList* sportsmen, QWidget* parent) : QDialog(parent), Draw(sportsmen) {
    setWindowTitle(HandDrawCaption());
    setModal(true);

    SG = new QTableWidget(0, 2, this);
    SG->setHorizontalHeaderLabels({QStringLiteral("Фамилия"), QStringLiteral("Nj")});
    SG->verticalHeader()->hide();
    SG->setFrameShape(QFrame::NoFrame);
    SG->setShowGrid(true);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts at any click or key on a cell; the names are kept out of it by their item
    // flags in Fill.
    SG->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SG->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG->horizontalHeader()->setStretchLastSection(false);
    QPalette pal = SG->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    SG->setPalette(pal);
    const QFontMetrics fm(SG->font());
    SG->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("WWWWWWWWWWWWWWWWWWWW")));
    SG->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("WWW")));
    // Needed for Enter to step down the number column, see eventFilter.
    SG->installEventFilter(this);

    BitBtn1 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    // Enter moves on to the next number; OK is pressed on purpose.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { OkClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SG, 1);
    layout->addLayout(buttons);

    // Room for the vertical scroll bar is counted in from the start, because the window cannot be
    // resized and a long list will need it.
    const int tableWidth = SG->columnWidth(0) + SG->columnWidth(1) + 2 * SG->frameWidth() +
                           SG->verticalScrollBar()->sizeHint().width() + 4;
    const QMargins m = layout->contentsMargins();
    setFixedSize(qMax(316, tableWidth + m.left() + m.right()), 292);
}

void THandDrawForm::Fill() {
    const QList<THandDraw::Line> lines = Draw.Lines();
    SG->clearContents();
    SG->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        auto* name = new QTableWidgetItem(lines[i].Name);
        // Without ItemIsEditable the name can be selected but not changed. The number item keeps
        // the default flags and stays editable.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SG->setItem(i, 0, name);
        SG->setItem(i, 1, new QTableWidgetItem(lines[i].Number));
    }
    if (!lines.isEmpty()) SG->setCurrentCell(0, 1);
}

void THandDrawForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SG->setFocus();
}

bool THandDrawForm::Run() {
    // Filling first throws away whatever was typed in an earlier, cancelled run.
    Fill();
    return exec() == QDialog::Accepted;
}

QStringList THandDrawForm::NumberCells() const {
    QStringList cells;
    for (int r = 0; r < SG->rowCount(); ++r) {
        const QTableWidgetItem* item = SG->item(r, 1);
        // A cell without an item gives an empty string, so the list has one entry per row and
        // stays in step with the sportsmen.
        cells.append(item ? item->text() : QString());
    }
    return cells;
}

void THandDrawForm::OkClick() {
    // A number still being typed counts: moving off the cell commits it.
    const int row = SG->currentRow();
    const int col = SG->currentColumn();
    SG->setCurrentIndex(QModelIndex());
    // On refusal the dialog stays open with the typed numbers, and the person is put back on the
    // cell they came from.
    if (!Draw.Accept(NumberCells())) {
        if (row >= 0) SG->setCurrentCell(row, col);
        return;
    }
    accept();
}

bool THandDrawForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SG && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && SG->rowCount() > 0) {
            // With 5 rows, row 2 leads to 3 and the last row, 4, stays at 4. Without a current
            // row, -1 + 1 gives the first. The step always lands in the number column.
            const int next = SG->currentRow() + 1 < SG->rowCount() ? SG->currentRow() + 1 : SG->currentRow();
            SG->setCurrentCell(next, 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
