/*
 * A modal dialog for one header or footer style line: its text, alignment and font. The widgets
 * themselves hold the values being edited; the sample label's own font is the chosen font. Both
 * EditLine methods fill the widgets, run the dialog and read the widgets back only after it is
 * accepted, which accept refuses while the text contains control characters.
 */
#include "reports/ui/AddStr.h"

#include "base/Common.h"
#include "sportsmen/CardFields.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString SampleText = QStringLiteral("Проба пера из гусиного крыла");
} // namespace

TAddStrForm::~TAddStrForm() = default;

bool ChooseTrueTypeFont(QFont& font, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QStringLiteral("Шрифт"),
                                              QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    // On cancel the caller's font is left as it was.
    if (ok) font = chosen;
    return ok;
}

// The font chooser is a replaceable member that starts as the real font dialog.
TAddStrForm::TAddStrForm(QWidget* parent) : QDialog(parent), ChooseFont(ChooseTrueTypeFont) {
    setObjectName(QStringLiteral("AddStrForm"));
    setWindowTitle(QStringLiteral("Задайте параметры строки"));
    auto* layout = new QVBoxLayout(this);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("Текст   "), this));
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumWidth(320);
    textRow->addWidget(Edit1, 1);
    layout->addLayout(textRow);

    RadioGroup1 = new QGroupBox(QStringLiteral("Выравнивание"), this);
    auto* group = new QGridLayout(RadioGroup1);
    Alignments = new QButtonGroup(this);
    const QStringList items{QStringLiteral("По левому  краю"), QStringLiteral("По правому  краю"),
                            QStringLiteral("По центру")};
    // The index becomes the button's id, and SelectedAlignment returns that id as the alignment.
    // The order of the items must therefore follow the alignment constants.
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], RadioGroup1);
        Alignments->addButton(b, i);
        group->addWidget(b, 0, i);
    }
    Alignments->button(AlignCentre)->setChecked(true);
    layout->addWidget(RadioGroup1);

    auto* sampleRow = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Шрифт"), this);
    sampleRow->addWidget(Button1, 0, Qt::AlignTop);
    TestPanel = new QLabel(SampleText, this);
    TestPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TestPanel->setAlignment(Qt::AlignCenter);
    TestPanel->setMinimumHeight(48);
    TestPanel->setFont(HeaderLineFont());
    sampleRow->addWidget(TestPanel, 1);
    layout->addLayout(sampleRow);

    auto* buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    OkButton->setDefault(true);
    // accept is virtual, so this connection reaches the override below with its text check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The sample follows the typing, so setting Edit1 from code can also overwrite the sample's
    // text.
    connect(Edit1, &QLineEdit::textChanged, TestPanel, &QLabel::setText);
    connect(Button1, &QPushButton::clicked, this, [this] {
        QFont f = SampleFont();
        // A cleared chooser makes the button do nothing, and a cancelled choice leaves the
        // sample's font alone.
        if (ChooseFont && ChooseFont(f, this)) SetSampleFont(f);
    });
}

QFont TAddStrForm::SampleFont() const {
    return TestPanel->font();
}
void TAddStrForm::SetSampleFont(const QFont& font) {
    TestPanel->setFont(font);
}
int TAddStrForm::SelectedAlignment() const {
    // The group reports -1 when no button is checked; that counts as centred.
    return Alignments->checkedId() < 0 ? AlignCentre : Alignments->checkedId();
}

void TAddStrForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done on each showing, since one dialog object can be run repeatedly and would otherwise keep
    // the focus where it was.
    Edit1->setFocus();
}

void TAddStrForm::accept() {
    // A line is drawn on one line of the page: a pasted line break or Tab is refused with the editor open.
    const QString why = ControlCharRefusal(QStringLiteral("Текст"), Edit1->text());
    if (!why.isEmpty()) {
        ShowPlainMessage((Io ? Io->Prompts() : Unanswered), why);
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

bool TAddStrForm::Run() {
    return exec() == QDialog::Accepted;
}

bool TAddStrForm::EditLine(THeaderStr& line) {
    Edit1->setText(line.Text);
    // Edit1 sends no signal when its text does not change. If it is empty while the sample shows
    // the stock phrase, opening an empty line would leave that phrase without this call.
    TestPanel->setText(line.Text);
    // An alignment with no button of its own is shown as left, and is stored as left if the user
    // accepts.
    if (QAbstractButton* b = Alignments->button(line.Alignment))
        b->setChecked(true);
    else
        Alignments->button(AlignLeftEdge)->setChecked(true);
    SetSampleFont(line.Font);
    // Cancelling returns before the line is touched.
    if (!Run()) return false;
    line.Text = Edit1->text();
    line.Alignment = SelectedAlignment();
    line.Font = SampleFont();
    return true;
}

std::unique_ptr<THeaderStr> TAddStrForm::EditLine() {
    Edit1->clear();
    // This has to follow the clearing, whose signal would otherwise blank the sample. The font is
    // not reset, so a new line starts with the one last set in this dialog.
    TestPanel->setText(SampleText);
    Alignments->button(AlignCentre)->setChecked(true);
    // Null means cancelled; an accepted line may still have empty text.
    if (!Run()) return nullptr;
    return std::make_unique<THeaderStr>(Edit1->text(), SampleFont(), SelectedAlignment());
}
