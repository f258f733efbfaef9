#pragma once
// The creation form "Создать турнир": name, start and end dates (dd.mm.yy), place and file of a tournament;
// also used to change an entry of the list.
#include "tournaments/Registry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QGroupBox;

class TTrnCreateForm : public QDialog, public ITrnCreateForm {
    Q_OBJECT
public:
    explicit TTrnCreateForm(const TDeskIo& io, QWidget* parent = nullptr);

    // The program's folder, where "Просмотр..." starts.
    const TDeskIo& Io;

    QGroupBox* GroupBox1; // "Соревнования"
    QLineEdit* Edit1;     // "Название соревнований"
    QLineEdit* MaskEdit1; // "Начало соревнований", dd.mm.yy
    QLineEdit* MaskEdit2; // "Конец соревнований", dd.mm.yy
    QLineEdit* Edit2;     // "Место проведения"
    QLineEdit* Edit3;     // "Файл"
    QPushButton* BitBtn3; // "Просмотр..."
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // ITrnCreateForm.
    bool ShowModal() override;
    void SetValues(const QString& name, const QString& startDate, const QString& endDate,
                   const QString& place, const QString& file) override;
    QString FileText() const override;
    void SetFileText(const QString& file) override;
    QStringList ReadFields() const override;

    // The date fields' texts with blanks for positions not entered ("  .  .  " when empty).
    QString StartDate() const;
    QString EndDate() const;

    // The check before closing with OK: trims the name in place; false (with the message shown) when the
    // entry is incomplete or holds what the registry cannot.
    bool FormCloseQuery();
    void BitBtn3Click();

protected:
    void accept() override;
};
