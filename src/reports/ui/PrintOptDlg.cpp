/*
 * Builds the page setup dialog and binds its controls straight to the TReportOptions it was given.
 * Each change is written at once, so there is no Cancel and closing the dialog has nothing left to
 * save. Data flows the other way in FormActivate, which refills the controls at construction and
 * at each showing; Filling keeps the check boxes and radio buttons from writing back meanwhile.
 * Rows of the two line lists must match the indexes of the header and footer lines in the options,
 * since adding, deleting and editing go by row. In these methods tag 0 means the header and 1 the
 * footer.
 */
#include "reports/ui/PrintOptDlg.h"

#include "base/Common.h"
#include "reports/ui/AddStr.h"
#include "sportsmen/Lists.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The arrows move by 5, so from 5 they reach 10, 15 and so on up to 100. The starting value is set
// before any signal is connected and therefore does not touch the options.
QSpinBox* MarginField(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(TReportOptions::MinMargin, TReportOptions::MaxMargin);
    s->setSingleStep(5);
    s->setValue(5);
    // A value typed outside 5..100 comes back into range when the field loses the focus.
    s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return s;
}
} // namespace

TReportOptionsDialog::~TReportOptionsDialog() = default;

// Options is kept by reference and must outlive the dialog. The closing FormActivate gives the
// controls their values even before the first showing.
TReportOptionsDialog::TReportOptionsDialog(TReportOptions& options, QWidget* parent)
    : QDialog(parent), Options(options), ChooseFont(ChooseTrueTypeFont) {
    setObjectName(QStringLiteral("ReportOptions"));
    setWindowTitle(QStringLiteral("Настойка параметров"));
    auto* layout = new QVBoxLayout(this);
    Notebook = new QTabWidget(this);
    layout->addWidget(Notebook);

    // "Общие".
    auto* general = new QWidget(Notebook);
    auto* g = new QGridLayout(general);
    auto* margins = new QGroupBox(QStringLiteral("Отступы при печати"), general);
    auto* m = new QGridLayout(margins);
    SpinEdit1 = MarginField(margins);
    SpinEdit2 = MarginField(margins);
    SpinEdit3 = MarginField(margins);
    SpinEdit4 = MarginField(margins);
    const QStringList marginCaptions{QStringLiteral("Слева   (мм)"), QStringLiteral("Справа (мм)"),
                                     QStringLiteral("Сверху  (мм)"), QStringLiteral("Снизу   (мм)")};
    // Captions and fields are paired by position, so both lists have to keep the order left,
    // right, top, bottom.
    const QList<QSpinBox*> fields{SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4};
    for (int i = 0; i < 4; ++i) {
        m->addWidget(new QLabel(marginCaptions[i], margins), i, 0);
        m->addWidget(fields[i], i, 1);
    }
    g->addWidget(margins, 0, 0, 2, 1);
    // Values are stored while they are typed, as soon as they are in range. Typing 100 stores 10
    // on the way and then 100, while the single 1 is below the range and is not stored.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int v) { Options.LeftMargin = v; });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) { Options.RightMargin = v; });
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this](int v) { Options.TopMargin = v; });
    connect(SpinEdit4, &QSpinBox::valueChanged, this, [this](int v) { Options.BottomMargin = v; });

    // Builds one group for header or footer lines. The pointers come in by reference because the
    // widgets are made here and have to land in the dialog's fields. The handlers copy the tag, as
    // they run long after this call has ended.
    auto lines = [&](const QString& caption, QListWidget*& list, QPushButton*& add, QPushButton*& del,
                     int tag) {
        auto* box = new QGroupBox(caption, general);
        auto* l = new QGridLayout(box);
        list = new QListWidget(box);
        list->installEventFilter(this);
        add = new QPushButton(QStringLiteral("Добавить"), box);
        del = new QPushButton(QStringLiteral("Удалить"), box);
        l->addWidget(list, 0, 0, 3, 1);
        l->addWidget(add, 0, 1);
        l->addWidget(del, 1, 1);
        connect(add, &QPushButton::clicked, this, [this, tag] { AddString(tag); });
        connect(del, &QPushButton::clicked, this, [this, tag] { DelString(tag); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, tag] { EditString(tag); });
        return box;
    };
    g->addWidget(lines(QStringLiteral("Верхний колонтитул"), HeadList, Button1, Button2, 0), 0, 1);
    g->addWidget(lines(QStringLiteral("Нижний колонтитул"), FootList, Button3, Button4, 1), 1, 1);
    Button5 = new QPushButton(QStringLiteral("Принтер..."), general);
    g->addWidget(Button5, 2, 0, Qt::AlignLeft);
    // The click is passed on as a signal; the dialog holds no printer, so the set-up is left to
    // whoever connects to it.
    connect(Button5, &QPushButton::clicked, this, &TReportOptionsDialog::PrinterSetupRequested);
    Notebook->addTab(general, QStringLiteral("Общие"));

    // "Отчёт...".
    auto* report = new QWidget(Notebook);
    auto* r = new QGridLayout(report);
    auto* columns = new QGroupBox(QStringLiteral("Показать столбцы"), report);
    auto* c = new QGridLayout(columns);
    for (int tag = 0; tag < ColumnCount; ++tag) {
        auto* box = new QCheckBox(ColumnHeadings()[tag], columns);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(tag + 1));
        // Five boxes to a column: tag 7 goes to row 2 of the second column, counting rows from 0.
        c->addWidget(box, tag % 5, tag / 5);
        // Appended before the surname is skipped below, so that a position in ColumnBoxes stays
        // equal to the column's tag. FormActivate relies on that.
        ColumnBoxes.append(box);
        if (tag == ColSurname) {
            // The surname is in every protocol: the box shows it and cannot hide it.
            box->setEnabled(false);
            continue;
        }
        // setChecked in FormActivate raises toggled as well; the flag lets only the user's clicks
        // reach the options.
        connect(box, &QCheckBox::toggled, this, [this, tag](bool on) {
            if (!Filling) Options.SetColVisible(tag, on);
        });
    }
    r->addWidget(columns, 0, 0, 2, 1);

    auto* fonts = new QGroupBox(QStringLiteral("Шрифты"), report);
    auto* f = new QGridLayout(fonts);
    TitlesFontTestPanel = new QLabel(QStringLiteral("Шрифт заголовков"), fonts);
    RowsFontTestPanel = new QLabel(QStringLiteral("Шрифт строк"), fonts);
    for (QLabel* panel : {TitlesFontTestPanel, RowsFontTestPanel}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumSize(180, 32);
    }
    ChFontButt1 = new QPushButton(QStringLiteral("Изменить..."), fonts);
    ChFontButt2 = new QPushButton(QStringLiteral("Изменить..."), fonts);
    f->addWidget(TitlesFontTestPanel, 0, 0);
    f->addWidget(ChFontButt1, 0, 1);
    f->addWidget(RowsFontTestPanel, 1, 0);
    f->addWidget(ChFontButt2, 1, 1);
    connect(ChFontButt1, &QPushButton::clicked, this, [this] { ChangeFont(0); });
    connect(ChFontButt2, &QPushButton::clicked, this, [this] { ChangeFont(1); });
    r->addWidget(fonts, 0, 1);

    IsNumberCheckBox = new QCheckBox(QStringLiteral("Нумерация строк"), report);
    connect(IsNumberCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling) Options.Numbering = on;
    });
    r->addWidget(IsNumberCheckBox, 1, 1);

    RadioGroup1 = new QGroupBox(QStringLiteral("Выравнивание фамилий участников в \"шахматке\""), report);
    auto* a = new QVBoxLayout(RadioGroup1);
    for (const QString& item : {QStringLiteral("По левому краю"), QStringLiteral("По центру")}) {
        auto* b = new QRadioButton(item, RadioGroup1);
        a->addWidget(b);
        // Taken before the append, so the first button gets 0 and the second 1, the values stored
        // in SurnameAlignment.
        const int index = int(SurnameItems.size());
        SurnameItems.append(b);
        // A change raises toggled on both buttons. Going from left to centre, the first reports
        // off and is ignored, and the second reports on and stores 1.
        connect(b, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on && !Filling) Options.SurnameAlignment = index;
        });
    }
    r->addWidget(RadioGroup1, 2, 0, 1, 2);
    Notebook->addTab(report, QStringLiteral("Отчёт..."));
    Notebook->setCurrentIndex(1);

    auto* buttons = new QDialogButtonBox(this);
    CloseButton = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    FormActivate();
}

void TReportOptionsDialog::Execute() {
    exec();
}

// Refills before the dialog appears, so changes made to the options since the last showing are
// seen.
void TReportOptionsDialog::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

// Copies the options into the controls. Filling has to be reset at the end, or later clicks on the
// boxes would be ignored.
void TReportOptionsDialog::FormActivate() {
    Filling = true;
    SpinEdit1->setValue(Options.LeftMargin);
    SpinEdit2->setValue(Options.RightMargin);
    SpinEdit3->setValue(Options.TopMargin);
    SpinEdit4->setValue(Options.BottomMargin);
    IsNumberCheckBox->setChecked(Options.Numbering);
    // The surname is ticked whatever VisibleCols says, in keeping with its disabled box.
    for (int tag = 0; tag < ColumnBoxes.size(); ++tag)
        ColumnBoxes[tag]->setChecked(tag == ColSurname || Options.VisibleCols[size_t(tag)]);
    // The index is tested before it picks a button, as SurnameItems has entries 0 and 1 only.
    if (InRange(0, Options.SurnameAlignment, int(SurnameItems.size()) - 1))
        SurnameItems[Options.SurnameAlignment]->setChecked(true);
    TitlesFontTestPanel->setFont(Options.TitlesFont);
    RowsFontTestPanel->setFont(Options.RowsFont);
    // Lists are rebuilt in the order of the options, so row i is line i again. Clearing them also
    // drops the selection.
    HeadList->clear();
    for (int i = 0; i < Options.HeaderCount(); ++i)
        HeadList->addItem(Options.HeaderLine(i)->Text);
    FootList->clear();
    for (int i = 0; i < Options.FooterCount(); ++i)
        FootList->addItem(Options.FooterLine(i)->Text);
    Filling = false;
}

// The sample panel's font is the starting point. The dialog works on a copy, so Cancel, or having
// no font dialog at all, leaves both panel and options alone.
void TReportOptionsDialog::ChangeFont(int tag) {
    QLabel* panel = tag == 0 ? TitlesFontTestPanel : RowsFontTestPanel;
    QFont font = panel->font();
    if (!ChooseFont || !ChooseFont(font, this)) return;
    panel->setFont(font);
    (tag == 0 ? Options.TitlesFont : Options.RowsFont) = font;
}

void TReportOptionsDialog::AddString(int tag) {
    TAddStrForm* editor = LineEditor;
    if (!editor) return;
    std::unique_ptr<THeaderStr> line = editor->EditLine();
    if (!line) return;
    (tag == 0 ? HeadList : FootList)->addItem(line->Text);
    // The list took its text before this, because moving the line away leaves the pointer empty.
    if (tag == 0)
        Options.AddHeaderLine(std::move(line));
    else
        Options.AddFooterLine(std::move(line));
}

void TReportOptionsDialog::DelString(int tag) {
    QListWidget* list = tag == 0 ? HeadList : FootList;
    const int row = list->currentRow();
    // The current row can be unselected, so being current is not enough: a line the user does not
    // see marked must not be deleted.
    if (row < 0 || !list->currentItem() || !list->currentItem()->isSelected()) return;
    if (tag == 0)
        Options.DeleteHeaderLine(row);
    else
        Options.DeleteFooterLine(row);
    // takeItem hands the item over to the caller, so it has to be deleted here. With the line gone
    // from the options too, the later rows and indexes move up together.
    delete list->takeItem(row);
}

void TReportOptionsDialog::EditString(int tag) {
    QListWidget* list = tag == 0 ? HeadList : FootList;
    const int row = list->currentRow();
    TAddStrForm* editor = LineEditor;
    if (row < 0 || !list->currentItem() || !list->currentItem()->isSelected() || !editor) return;
    THeaderStr* line = tag == 0 ? Options.HeaderLine(row) : Options.FooterLine(row);
    // Whether the line was changed need not be known: the row is set from the line itself in
    // either case.
    editor->EditLine(*line);
    list->item(row)->setText(line->Text);
}

// Enter and Space on either list act like a double click. Returning true stops the key there, even
// if no line is selected; otherwise Enter could go on to the dialog and press its default button.
bool TReportOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == HeadList || watched == FootList)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            EditString(watched == HeadList ? 0 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
