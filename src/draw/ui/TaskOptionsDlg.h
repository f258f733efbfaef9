#pragma once
// The draw options dialog "Настройка параметров": line colours of the priority levels, the number of
// levels, the club in the default team task, the check after every change and the hint pause. Created for
// one use from the task dialog's menu and freed afterwards.
#include "draw/TaskOpt.h"

#include <QDialog>
#include <QLabel>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// A colour swatch of a level; a click chooses the level.
class TColourSwatch : public QLabel {
    Q_OBJECT
public:
    TColourSwatch(int level, QWidget* parent);
    int Level;
    void SetColour(const QColor& colour);

signals:
    void Clicked(int level);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TTaskOptions : public QDialog {
    Q_OBJECT
public:
    // Shows and changes `settings`.
    TTaskOptions(TDrawSettings& settings, TCLineList* task, TCmList* teams, TSportsmenList* sportsmen,
                 QWidget* parent = nullptr);

    TTaskOptionsModel Model;

    // Runs the dialog and applies the settings on OK; true on OK.
    bool Run();
    // OK: the settings take the dialog's values.
    void ApplyOptions();

    // The colour dialog, from the start colour when one is given; false when nothing was chosen. Tests
    // answer it themselves.
    std::function<bool(const QColor* start, QColor& chosen)> RunColourDialog;

    QGroupBox* GroupBox1;
    QGroupBox* RadioGroup1;
    QButtonGroup* RadioButtons;
    QList<QRadioButton*> RadioItems;
    QLabel* StaticText1;
    std::array<TColourSwatch*, LevelColourCount> Swatches{};
    QLabel* StaticText2;
    QSpinBox* SpinEdit1;
    QToolButton* SelectColorSB;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox1;
    QLabel* StaticText3;
    QSpinBox* SpinEdit2;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // "Отмена"

    // The swatch of the level shown in SpinEdit1.
    TColourSwatch* CurrentSwatch() const { return Swatches[Model.Level]; }
    void SelectColorSBClick();

private:
    void FillControls();
    void ShowLevelItem(int item);
};
