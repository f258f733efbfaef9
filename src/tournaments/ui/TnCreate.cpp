/*
 * Builds the dialog for a tournament's name, dates, place and file, and hands its texts over as
 * registry fields. The fields are filled through SetValues, the dialog runs in ShowModal, and
 * ReadFields composes the result from the current texts. OK passes through accept, which closes
 * only when FormCloseQuery agrees; "Отмена" goes straight to reject and skips the check.
 */
#include "tournaments/ui/TnCreate.h"

#include "base/Common.h"
#include "base/Text.h"
#include "tournaments/TrnFields.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

static QLineEdit* DateField(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    // Day and month of one or two digits, the year of two; positions not entered stay blanks.
    e->setInputMask(QStringLiteral("00.00.00; "));
    return e;
}

TTrnCreateForm::TTrnCreateForm(const TDeskIo& io, QWidget* parent) : QDialog(parent), Io(io) {
    setWindowTitle(QStringLiteral("Создать турнир"));
    setFixedSize(419, 236);
    GroupBox1 = new QGroupBox(QStringLiteral("Соревнования"), this);
    Edit1 = new QLineEdit(GroupBox1);
    MaskEdit1 = DateField(GroupBox1);
    MaskEdit2 = DateField(GroupBox1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit3 = new QLineEdit(TournamentFileMask(), GroupBox1);
    BitBtn3 = new QPushButton(QStringLiteral("Просмотр..."), GroupBox1);
    // A focused auto-default button takes Enter over from the default one. With this off here and
    // on "Отмена", Enter stays with OK.
    BitBtn3->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit3, 1);
    fileRow->addWidget(BitBtn3);
    auto* form = new QFormLayout(GroupBox1);
    form->addRow(QStringLiteral("Название соревнований"), Edit1);
    form->addRow(QStringLiteral("Начало соревнований"), MaskEdit1);
    form->addRow(QStringLiteral("Конец соревнований"), MaskEdit2);
    form->addRow(QStringLiteral("Место проведения"), Edit2);
    form->addRow(QStringLiteral("Файл"), fileRow);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &TTrnCreateForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TTrnCreateForm::BitBtn3Click);
}

// Blocks until the dialog closes; false means it was cancelled, whatever the fields then hold.
bool TTrnCreateForm::ShowModal() {
    return exec() == QDialog::Accepted;
}

void TTrnCreateForm::SetValues(const QString& name, const QString& startDate, const QString& endDate,
                               const QString& place, const QString& file) {
    Edit1->setText(name);
    MaskEdit1->setText(startDate);
    MaskEdit2->setText(endDate);
    Edit2->setText(place);
    Edit3->setText(file);
}

QString TTrnCreateForm::FileText() const {
    return Edit3->text();
}
void TTrnCreateForm::SetFileText(const QString& file) {
    Edit3->setText(file);
}

// displayText keeps the mask's blanks, while text() strips them: an empty field would read ".."
// instead of "  .  .  ", and the fixed dd.mm.yy positions would be lost.
QString TTrnCreateForm::StartDate() const {
    return MaskEdit1->displayText();
}
QString TTrnCreateForm::EndDate() const {
    return MaskEdit2->displayText();
}

// Does no checking of its own, so the result is known to fit the registry only after
// FormCloseQuery has returned true.
QStringList TTrnCreateForm::ReadFields() const {
    return ComposeRegistryFields(Edit1->text(), StartDate(), EndDate(), Edit2->text(), Edit3->text());
}

bool TTrnCreateForm::FormCloseQuery() {
    // The trimmed name goes back into the field before the check, so that ReadFields later picks
    // it up; it stays trimmed even when the entry is refused. Place and file are left as typed.
    Edit1->setText(Text::Trim(Edit1->text()));
    const QString why =
        CheckCreationFields(Edit1->text(), StartDate(), EndDate(), Edit2->text(), Edit3->text());
    if (why.isEmpty()) return true;
    // The message is shown over the open form, and the typed texts remain for correction.
    ShowInfoBox(Io.Prompts(), why);
    return false;
}

// Overriding accept puts the check on every way of accepting the dialog, the OK button and Enter
// alike.
void TTrnCreateForm::accept() {
    if (FormCloseQuery()) QDialog::accept();
}

void TTrnCreateForm::BitBtn3Click() {
    FileDialogSetup setup;
    setup.Filter = QStringLiteral("Файлы турниров (*.trn)|*.trn");
    setup.DefaultExt = QStringLiteral("trn");
    setup.Directory = Io.AppDir();
    const QString name = Io.Prompts().OpenFileName(setup);
    // An empty result keeps the text already in the field; otherwise the chosen name replaces it
    // whole, mask included.
    if (!name.isEmpty()) Edit3->setText(name);
}
