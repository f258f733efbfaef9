/*
 * Builds the options dialog in code and keeps its controls in step with Model, which holds the
 * values while the dialog is open. The constructor fills the controls from Model first and
 * connects their change handlers afterwards; from then on each change by the user goes back into
 * Model. Model.Filling marks changes made by the code itself, so that the radio buttons do not
 * answer them as a choice. Model.Apply is called only from ApplyOptions, which Run reaches after
 * OK.
 */
#include "draw/ui/TaskOptionsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The picture of "Цвет...": four small squares of colour.
QIcon PaletteIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // The remainder gives the column and the quotient the row: square 3 starts at (8, 8). A 7
        // pixel rectangle with its outline covers 8 pixels, so the four fill the 16 by 16 picture
        // exactly.
        p.drawRect((i % 2) * 8, (i / 2) * 8, 7, 7);
    }
    return QIcon(pm);
}
} // namespace

// TColourSwatch

TColourSwatch::TColourSwatch(int level, QWidget* parent)
    : QLabel(QString::number(level), parent), Level(level) {
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The level's colour is set as the Window role of the palette, which the label paints only
    // with this on.
    setAutoFillBackground(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setMinimumSize(32, 22);
}

void TColourSwatch::SetColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    // The numbers on the dark swatches of levels 0 and 1 are white.
    pal.setColor(QPalette::WindowText, Level <= 1 ? QColor(Qt::white) : QColor(Qt::black));
    setPalette(pal);
}

void TColourSwatch::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit Clicked(Level);
}

// TTaskOptions

TTaskOptions::TTaskOptions(TDrawSettings& settings, TCLineList* task, TCmList* teams,
                           TSportsmenList* sportsmen, QWidget* parent)
    : QDialog(parent), Model(settings, task, teams, sportsmen) {
    setWindowTitle(TaskOptionsCaption());
    setModal(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Приоритеты"), this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Число уровней"), GroupBox1);
    RadioButtons = new QButtonGroup(this);
    auto* radios = new QGridLayout(RadioGroup1);
    const QStringList items{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("Авто")};
    for (int i = 0; i < int(items.size()); ++i) {
        auto* b = new QRadioButton(items[i], RadioGroup1);
        // The id is also the index in RadioItems and the value compared with Model.LevelItem, so
        // the order of the texts matters: "1" is item 0 and "Авто" item 5.
        RadioButtons->addButton(b, i);
        RadioItems.append(b);
        // Three columns, filled from top to bottom.
        radios->addWidget(b, i % 2, i / 2);
    }

    StaticText1 = new QLabel(QStringLiteral("Цвет  линий  разброса"), GroupBox1);
    auto* swatches = new QHBoxLayout;
    for (int i = 0; i < LevelColourCount; ++i) {
        Swatches[i] = new TColourSwatch(i, GroupBox1);
        // A click only moves the spin box, whose valueChanged then tells Model, so both ways of
        // choosing a level share one path. SpinEdit1 does not exist yet at this point; the handler
        // reads the member when the click comes.
        connect(Swatches[i], &TColourSwatch::Clicked, this,
                [this](int level) { SpinEdit1->setValue(level); });
        swatches->addWidget(Swatches[i]);
    }
    StaticText2 = new QLabel(QStringLiteral("Уровень"), GroupBox1);
    SpinEdit1 = new QSpinBox(GroupBox1);
    // The range matches the indices of Swatches, which CurrentSwatch uses without a check.
    SpinEdit1->setRange(0, LevelColourCount - 1);
    SpinEdit1->setValue(0);
    StaticText2->setBuddy(SpinEdit1);
    SelectColorSB = new QToolButton(GroupBox1);
    SelectColorSB->setText(QStringLiteral("Цвет..."));
    SelectColorSB->setIcon(PaletteIcon());
    SelectColorSB->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SelectColorSB->setAutoRaise(true);

    auto* level = new QHBoxLayout;
    level->addWidget(StaticText2);
    level->addWidget(SpinEdit1);
    level->addStretch(1);
    level->addWidget(SelectColorSB);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(RadioGroup1);
    group->addWidget(StaticText1);
    group->addLayout(swatches);
    group->addLayout(level);

    CheckBox2 = new QCheckBox(QStringLiteral("Учитывать общество при командном разбросе"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Контроль корректности задания"), this);
    CheckBox1->setChecked(true);
    StaticText3 = new QLabel(QStringLiteral("Задержка подсказки, мс"), this);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setRange(0, 500);
    SpinEdit2->setSingleStep(25);
    SpinEdit2->setValue(DefaultHintDelay);
    StaticText3->setBuddy(SpinEdit2);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* delay = new QHBoxLayout;
    delay->addWidget(StaticText3);
    delay->addStretch(1);
    delay->addWidget(SpinEdit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(CheckBox2);
    layout->addWidget(CheckBox1);
    layout->addLayout(delay);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Replaces the starting values given above with those of Model. It stands before the
    // connections below, so this filling does not call their handlers.
    FillControls();

    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int v) { Model.LevelChanged(v); });
    connect(SelectColorSB, &QToolButton::clicked, this, [this] { SelectColorSBClick(); });
    connect(RadioButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of choice toggles two buttons, the old one off and the new one on; only the new
        // one counts. Changes made by ShowLevelItem and a repeat of the present item stop here
        // too.
        if (!checked || Model.Filling || id == Model.LevelItem) return;
        // The model answers with the item to show, which need not be the one clicked, and the mark
        // moves there.
        ShowLevelItem(Model.LevelItemChosen(id));
    });
    // clicked, unlike toggled, is not sent when the code sets the box, so only the user's clicks
    // ask the model. The box then shows the model's answer, even when that undoes the click.
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool checked) {
        const QSignalBlocker quiet(CheckBox2);
        CheckBox2->setChecked(Model.SpreadByClubClicked(checked));
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool checked) { Model.Check = checked; });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) { Model.Delay = v; });

    // Kept as a replaceable function, so the rest of the colour choice can run without a window.
    // On cancel it returns false and leaves `chosen` untouched; without a start colour the dialog
    // opens with its own.
    RunColourDialog = [this](const QColor* start, QColor& chosen) {
        QColorDialog dlg(this);
        if (start) dlg.setCurrentColor(*start);
        if (dlg.exec() != QDialog::Accepted) return false;
        chosen = dlg.selectedColor();
        return chosen.isValid();
    };

    // The size given for the dialog, larger only where the texts need it.
    const QSize hint = sizeHint();
    // Has to follow the layout and the filling, as the hint comes from the finished controls. A
    // hint of 300 by 320 gives 300 by 335.
    setFixedSize(qMax(283, hint.width()), qMax(335, hint.height()));
}

void TTaskOptions::FillControls() {
    // Set for the whole filling, since the radio handler would otherwise take the shown item for a
    // choice if this ran after the connections.
    Model.Filling = true;
    for (int i = 0; i < LevelColourCount; ++i)
        Swatches[i]->SetColour(Model.Colours[i]);
    CheckBox1->setChecked(Model.Check);
    ShowLevelItem(Model.LevelItem);
    SpinEdit2->setValue(Model.Delay);
    CheckBox2->setChecked(Model.ByClub);
    Model.Filling = false;
}

void TTaskOptions::ShowLevelItem(int item) {
    // An item outside the list leaves the marked button as it is.
    if (item < 0 || item >= RadioItems.size()) return;
    // The former value is put back instead of false, because FillControls calls this with the flag
    // set and still has controls to fill after it.
    const bool filling = Model.Filling;
    Model.Filling = true;
    // The group is exclusive, so this also clears the button marked before.
    RadioItems[item]->setChecked(true);
    Model.Filling = filling;
}

void TTaskOptions::SelectColorSBClick() {
    QColor chosen;
    const QColor start = Model.DialogColour;
    // Null is passed while no dialog colour has been set. A cancelled dialog leaves both the model
    // and the swatch unchanged.
    if (!RunColourDialog || !RunColourDialog(Model.DialogColourSet ? &start : nullptr, chosen)) return;
    Model.ColourChosen(chosen);
    CurrentSwatch()->SetColour(chosen);
}

void TTaskOptions::ApplyOptions() {
    Model.Check = CheckBox1->isChecked();
    // The spin box keeps to 0 to 500, so a pause of 800 in Model is shown as 500 and applied as
    // 500.
    Model.Delay = SpinEdit2->value();
    Model.Apply();
}

bool TTaskOptions::Run() {
    // Cancel returns before ApplyOptions, so Model.Apply does not run.
    if (exec() != QDialog::Accepted) return false;
    ApplyOptions();
    return true;
}
