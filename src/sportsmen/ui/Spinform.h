#pragma once
// The sportsman card "Информация о спортсмене": one field per column of the sportsman record. It edits a row
// of the view, enters a new row and enters the query ("Запрос :"). The tables reach it through ICard.
#include "sportsmen/Card.h"
#include "sportsmen/CardFields.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKelBaseGrid;

class TAddSp : public QDialog, public ICard {
    Q_OBJECT
public:
    TAddSp(TKelBaseGrid* base, TDeskIo& io, QWidget* parent = nullptr);

    TKelBaseGrid* Base;

    QGroupBox* BelongingBox; // "Принадлежность"
    QGroupBox* SportsmanBox; // "Спортсмен"
    QGroupBox* ProtectedBox; // "Защищённые поля"
    QComboBox* CB1;          // "Команда", tag 3
    QComboBox* CB2;          // "Общество", tag 4
    QComboBox* CB3;          // "Весовая категория", tag 5
    QLineEdit* Edit1;        // "Фамилия", tag 1
    QLineEdit* Edit2;        // "Имя", tag 2
    QLineEdit* Edit3;        // "Г. Р.", tag 6
    QLineEdit* Edit4;        // "Разряд", tag 7
    QLineEdit* Edit5;        // "Тренер", tag 8
    QLineEdit* Edit6;        // "Стартовый номер", tag 0
    QLineEdit* Edit7;        // "Место", tag 9
    std::array<QLabel*, 10> Cond{};
    QCheckBox* ClearProtectChkBox;
    QWidget* ConditionsPanel;
    std::array<QPushButton*, 6> ConditionButtons{};
    QPushButton* ClearQueryButt;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    TCardDictionaries Dictionaries;
    TQueryEntry QueryEntry;

    // The field of a column and its text.
    QWidget* Field(int column) const;
    QString FieldText(int column) const;
    void SetFieldText(int column, const QString& text);

    // ICard.
    bool ShowNew() override;
    bool EditRow(int row) override;
    bool EditQuery() override;
    void SetQuery(const QStringList& values) override;
    QStringList GetFields() const override;

    // The parts of the card's uses before and after the modal run, so each can be driven on its own.
    void LoadRow(int row);
    // The fields of a new row: start number 0, place "б/м", no surname, name, year or rank.
    void StartNewRow();
    void BeginQuery();
    bool FinishQuery(bool ok);

    void FormActivate();
    void FormDeactivate();
    void ConditionButtonClick(int code);
    void ClearQueryButtClick();
    void ClearProtectChkBoxClick();

    // The raw texts of the ten fields, untrimmed.
    QStringList FieldTexts() const;

protected:
    void accept() override;
    void changeEvent(QEvent* event) override;

private:
    // FormActivate, the modal run and FormDeactivate; true on OK.
    bool RunModal();
    void FillCombo(QComboBox* box, const QStringList& entries, bool match);
    void ClearSigns();
    // A query is being entered (from BeginQuery to FinishQuery).
    bool Querying = false;
};
