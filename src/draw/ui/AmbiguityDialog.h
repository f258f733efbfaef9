#pragma once
// The ambiguity question of the automatic draw: "Прдолжить" (the draw adds pairs itself; it has the focus)
// or "Коррекция задания" (the draw stops). Created once at start-up and handed to the draw task dialog as
// the question its draws ask.
#include "draw/Ambiguity.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TInf1 : public QDialog, public IAmbiguityQuestion {
    Q_OBJECT
public:
    explicit TInf1(QWidget* parent = nullptr);

    // The modal result of "Прдолжить"; "Коррекция задания" closes with Accepted (OK).
    static constexpr int IgnoreResult = 2;

    // Shows the question modally; the draw asks it through AskAmbiguity.
    AmbiguityAnswer Show() override;

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1; // "Прдолжить"
    QPushButton* BitBtn2; // "Коррекция задания"

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The largest font, no larger than the dialog's, in which the widest of the three lines fits the window.
    void FitMemoFont();
};
