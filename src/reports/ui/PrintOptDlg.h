#pragma once
// The page setup dialog "Настойка параметров": margins, header and footer lines and the printer on the page
// "Общие"; shown columns, fonts, numbering and the alignment of names on bracket sheets on "Отчёт...".
// It edits the page setup it is given directly.
#include "reports/PrintOpt.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TAddStrForm;

class TReportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReportOptionsDialog(TReportOptions& options, QWidget* parent = nullptr);
    ~TReportOptionsDialog() override;

    TReportOptions& Options;
    QTabWidget* Notebook;
    QSpinBox *SpinEdit1, *SpinEdit2, *SpinEdit3, *SpinEdit4;
    QListWidget *HeadList, *FootList;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    QList<QCheckBox*> ColumnBoxes; // CheckBox1..CheckBox10, tags 0..9
    QLabel *TitlesFontTestPanel, *RowsFontTestPanel;
    QPushButton *ChFontButt1, *ChFontButt2;
    QCheckBox* IsNumberCheckBox;
    QGroupBox* RadioGroup1;
    QList<QRadioButton*> SurnameItems;
    QPushButton* CloseButton;

    // The header and footer line editor; none: lines are neither added nor edited.
    TAddStrForm* LineEditor = nullptr;
    // The font dialog; tests replace it. Returns false on Cancel.
    std::function<bool(QFont& font, QWidget* parent)> ChooseFont;

    // Shows the dialog modally.
    void Execute();
    // Fills the controls from the page setup.
    void FormActivate();
    void AddString(int tag);
    void DelString(int tag);
    void EditString(int tag);

signals:
    // "Принтер...": the preview's printer set-up.
    void PrinterSetupRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Filling = false;
    void ChangeFont(int tag);
};
