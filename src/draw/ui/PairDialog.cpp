/*
 * Edits one pair of the task through a model that holds the state and decides what is visible and
 * enabled. EditPair prepares the model for two circles, copies it to the controls, runs the dialog
 * and applies the model only on OK. Slider and check box write to the model at once. Task and
 * Sportsmen are set from outside before the first use.
 */
#include "draw/ui/PairDialog.h"

#include "draw/NewDraw2.h"
#include "draw/ui/SpPanelWidget.h"
#include "sportsmen/Lists.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

TLineInit::TLineInit(const TDrawSettings& settings, QWidget* parent) : QDialog(parent), Model(settings) {
    setModal(true);
    setWindowTitle(SetPairCaption());

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label2 = new QLabel(Bevel1);
    Label3 = new QLabel(Bevel1);
    for (QLabel* l : {Label2, Label3}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    auto* names = new QVBoxLayout(Bevel1);
    names->addWidget(Label2);
    names->addWidget(Label3);

    ST1 = new QLabel(PriorityLabelCaption(), this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    // Qt's default page step is 10; with 1 a click beside the handle moves by a single level.
    TrackBar1->setPageStep(1);
    ST1->setBuddy(TrackBar1);
    CheckBox1 = new QCheckBox(ChangePriorityCheckCaption(), this);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { Model.SetPosition(v); });
    // clicked comes only from the person, not from setChecked. The switch can change what the
    // other controls should show, so all of them are refreshed.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool checked) {
        Model.CheckBoxClicked(checked);
        ShowModel();
    });

    auto* slider = new QHBoxLayout;
    slider->addWidget(ST1);
    slider->addWidget(TrackBar1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bevel1);
    layout->addLayout(slider);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(474, 180);
}

void TLineInit::ShowModel() {
    // The controls follow the model; their own signals would write back what they are being given.
    const QSignalBlocker sliderQuiet(TrackBar1);
    const QSignalBlocker checkQuiet(CheckBox1);
    setWindowTitle(Model.Caption());
    Label2->setText(Model.FirstCaption());
    Label3->setText(Model.SecondCaption());
    // The range comes before the value, because a slider cuts its value to the range it has. With
    // an old range of 0..2 a position of 4 would become 2. A negative maximum is shown as 0.
    TrackBar1->setRange(0, Model.SliderMax > 0 ? Model.SliderMax : 0);
    TrackBar1->setValue(Model.Position);
    TrackBar1->setVisible(Model.SliderVisible());
    ST1->setVisible(Model.SliderVisible());
    TrackBar1->setEnabled(Model.SliderEnabled());
    ST1->setEnabled(Model.PriorityLabelEnabled());
    CheckBox1->setVisible(Model.CheckBoxVisible());
    CheckBox1->setChecked(Model.CheckBoxChecked);
}

void TLineInit::SetCancelMode(bool on) {
    Model.SetCancelMode(on);
    ShowModel();
}

// Gives true only when OK was pressed and the model was applied. A missing circle, a pair the
// model refuses and a cancelled dialog all give false, the first two without showing anything.
bool TLineInit::EditPair(TNewShape* first, TNewShape* second) {
    if (!first || !second) return false;
    // The model gets the number of sportsmen, or 0 when no list has been set.
    if (!Model.Prepare(Task, first->Sportsman, second->Sportsman, Sportsmen ? Sportsmen->Count() : 0))
        return false;
    // The dialog is reused, so its controls still show the previous pair until the model is copied
    // to them.
    ShowModel();
    BitBtn1->setFocus();
    if (exec() != QDialog::Accepted) return false;
    Model.Apply();
    return true;
}
