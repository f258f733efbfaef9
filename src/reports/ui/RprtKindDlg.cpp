/*
 * Lets the user pick one report kind by radio button; a button's position in Items is the kind's
 * number. The selection is remembered when the dialog is shown, checked on OK and put back on
 * Cancel, so ChooseKind can return whatever is checked once the dialog closes.
 */
#include "reports/ui/RprtKindDlg.h"

#include "base/Common.h"
#include "reports/RprtKind.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TReportKind::~TReportKind() = default;

TReportKind::TReportKind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReportKind"));
    setWindowTitle(QStringLiteral("Отчёт"));
    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Тип отчёта"), this);
    auto* group = new QVBoxLayout(RadioGroup1);
    for (const QString& name : ReportKindNames()) {
        auto* b = new QRadioButton(name, RadioGroup1);
        group->addWidget(b);
        Items.append(b);
    }
    // One button is checked from the start, so the group has a selection before SetSelected is
    // called; this needs at least one kind name.
    Items.first()->setChecked(true);
    layout->addWidget(RadioGroup1);
    auto* buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    OkButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TReportKind::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TReportKind::reject);
    layout->addWidget(buttons);
}

int TReportKind::Selected() const {
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i]->isChecked()) return i;
    return 0;
}

void TReportKind::SetSelected(int kind) {
    if (InRange(0, kind, int(Items.size()) - 1)) Items[kind]->setChecked(true);
}

void TReportKind::showEvent(QShowEvent* event) {
    Remembered = Selected();
    QDialog::showEvent(event);
}

int TReportKind::ChooseKind() {
    exec();
    return Selected();
}

void TReportKind::accept() {
    if (!KindAllowed(Selected(), WeightCategoryChosen)) {
        // QDialog::accept is not reached here, so the dialog stays open and another kind can be
        // picked.
        ShowPlainMessage((Io ? Io->Prompts() : Unanswered), QString::fromUtf8(NoWeightCategoryText));
        return;
    }
    QDialog::accept();
}

void TReportKind::reject() {
    // Cancel, Esc and the close box all leave the kind as it was.
    SetSelected(Remembered);
    QDialog::reject();
}
