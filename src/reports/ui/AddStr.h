#pragma once
// The line editor "Задайте параметры строки": text, alignment and font of a header or footer line, with a
// sample that shows the text in the font. The sample's font carries over from one use to the next.
#include "base/DeskIo.h"
#include "reports/PrintOpt.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TAddStrForm : public QDialog {
    Q_OBJECT
public:
    // The desk whose prompts it tells and asks through, given by whoever makes it; none: the safe answers.
    const TDeskIo* Io = nullptr;
    UnansweredPrompts Unanswered;
    explicit TAddStrForm(QWidget* parent = nullptr);
    ~TAddStrForm() override;

    QLineEdit* Edit1;
    QGroupBox* RadioGroup1;
    QButtonGroup* Alignments;
    QPushButton* Button1;
    QLabel* TestPanel;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Edits an existing line; true when it was changed (OK).
    bool EditLine(THeaderStr& line);
    // A new line on OK, none otherwise.
    std::unique_ptr<THeaderStr> EditLine();

    // The font dialog; tests replace it. Returns false on Cancel.
    std::function<bool(QFont& font, QWidget* parent)> ChooseFont;

    QFont SampleFont() const;
    void SetSampleFont(const QFont& font);
    int SelectedAlignment() const;

protected:
    void showEvent(QShowEvent* event) override;
    // OK: refused with a message while the text holds a control character.
    void accept() override;

private:
    bool Run();
};

// The font dialog of the page setup: TrueType fonts only, no effects.
bool ChooseTrueTypeFont(QFont& font, QWidget* parent);
