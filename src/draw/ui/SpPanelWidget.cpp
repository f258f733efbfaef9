/*
 * Shows each sportsman as a numbered child widget and paints the pair lines on the frame beneath
 * them. LoadPanel makes the circles in list order, and that order is the shared key: an index in
 * Shapes is what the choice, the geometry functions and the Row numbers of the lines refer to. A
 * double-click travels from the circle through ChooseShape to Choice, whose signals come back to
 * mark circles or ask for a repaint. Line geometry is not stored but worked out from the panel's
 * width at every paint, so it follows the circles that PlaceShapes moves on a resize.
 */
#include "draw/ui/SpPanelWidget.h"

#include "draw/NewDraw2.h"
#include "draw/TaskOpt.h"
#include "sportsmen/Lists.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// TNewShape

TNewShape::TNewShape(const TDrawSettings& settings, QWidget* parent) : QWidget(parent), Settings(settings) {
    setFixedSize(2 * ShapeRadius, 2 * ShapeRadius);
    HintTimer.setSingleShot(true);
    connect(&HintTimer, &QTimer::timeout, this, [this] { ShowHint(); });
}

// PlaceShapes passes the number of circles as the widest number, so with 120 circles each one is
// fitted to "120" and all numbers come out in the same size.
void TNewShape::SetRadius(int radius, const QString& widestNumber) {
    // Must be set before OutlineWidth is called below, which reads it.
    Radius = radius;
    setFixedSize(2 * radius, 2 * radius);
    if (radius >= ShapeRadius) {
        // The panel's font again.
        setFont(QFont());
    } else {
        // Inside the outline of the face.
        QFont f = parentWidget() ? parentWidget()->font() : QWidget::font();
        // The width left between the outlines: radius 10 has a 2 pixel outline and gives 20 - 4 =
        // 16, radius 7 a 1 pixel outline and gives 14 - 2 = 12. The search starts from the
        // parent's font, not the circle's own, so a number shrunk earlier can grow again.
        const int room = 2 * radius - 2 * OutlineWidth();
        int pixels = QFontInfo(f).pixelSize();
        // A font set in points is turned into pixels here, so that the loop can go down pixel by
        // pixel. It stops at 5 even when the number is still too wide.
        f.setPixelSize(pixels);
        while (pixels > 5 && QFontMetrics(f).horizontalAdvance(widestNumber) > room)
            f.setPixelSize(--pixels);
        setFont(f);
    }
    update();
}

int TNewShape::OutlineWidth() const {
    return Radius >= 8 ? 2 : 1;
}

void TNewShape::ShowSelected(bool selected) {
    if (selected == IsSelected) return;
    IsSelected = selected;
    update();
}

void TNewShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // The Active group keeps the mark in its full colour while the window is not the active one.
    const QColor face =
        IsSelected ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Button);
    const QColor outline = IsSelected ? QColor(Qt::white) : QColor(Qt::black);
    const QColor text = IsSelected ? QColor(Qt::white) : pal.color(QPalette::ButtonText);
    const int pen = OutlineWidth();
    p.setPen(QPen(outline, pen));
    p.setBrush(face);
    // The pen is centred on the ellipse's edge, so the box is drawn in by half of it: at width 20
    // and pen 2 it runs from 1 to 19 and the outline just touches the widget's border.
    p.drawEllipse(QRectF(pen / 2.0, pen / 2.0, width() - pen, height() - pen));
    p.setPen(text);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::number(Number));
}

void TNewShape::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepted before the test, so a double-click on a disabled circle or with another button ends
    // here and does not go on to the panel.
    event->accept();
    if (ShapeEnabled && event->button() == Qt::LeftButton) emit DoubleClicked(this);
}

void TNewShape::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Settings is a reference, so a changed pause counts from the next time the pointer enters. A
    // negative pause is taken as none.
    HintTimer.start(Settings.HintPause < 0 ? 0 : Settings.HintPause);
}

void TNewShape::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    HintTimer.stop();
    QToolTip::hideText();
}

void TNewShape::ShowHint() {
    // Leaving the circle stops the pause, so the pointer is still on it.
    QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())), Hint, this);
}

// THintPauseFilter

THintPauseFilter::THintPauseFilter(QWidget* root, const TDrawSettings& settings)
    : QObject(root), Root(root), Settings(settings) {
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, [this] {
        // Target is a QPointer and turns null if the widget is destroyed during the pause.
        if (Target && Target->isVisible())
            QToolTip::showText(Target->mapToGlobal(QPoint(Target->width() / 2, Target->height())),
                               Target->toolTip(), Target);
    });
    // The platform asks for a hint of whatever widget the pointer rests on, in any window.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// Gives the object as a widget when it has a tool tip and is Root or lies inside it in the same
// window, otherwise null. The circles keep their text in Hint and set no tool tip, so they are
// left to their own timer.
QWidget* THintPauseFilter::Hinted(QObject* object) const {
    if (!object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (w->toolTip().isEmpty() || (w != Root && !Root->isAncestorOf(w))) return nullptr;
    return w;
}

bool THintPauseFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        // Entering another hinted widget, such as a child of the present one, replaces Target and
        // starts the pause again.
        if (QWidget* w = Hinted(watched)) {
            Target = w;
            Timer.start(Settings.HintPause < 0 ? 0 : Settings.HintPause);
        }
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        if (watched == Target) {
            Timer.stop();
            Target = nullptr;
            QToolTip::hideText();
        }
        break;
    case QEvent::ToolTip:
        // Shown by the pause above, not by the platform's.
        if (Hinted(watched)) return true;
        break;
    default:
        break;
    }
    return false;
}

// TSpPanel

TSpPanel::TSpPanel(const TDrawSettings& settings, QWidget* parent)
    : QFrame(parent), Settings(settings), Choice(settings) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    // LoadPanel resets Choice while Shapes is empty, so an index without a circle has to be
    // dropped here.
    connect(&Choice, &TShapeChoice::SelectionChanged, this, [this](int k, bool selected) {
        if (k >= 0 && k < Shapes.size()) Shapes[k]->ShowSelected(selected);
    });
    connect(&Choice, &TShapeChoice::Linked, this, [this] { LinkShapes(); });
    connect(&Choice, &TShapeChoice::CheckRun, this, &TSpPanel::CheckRun);
}

TNewShape* TSpPanel::FirstShape() const {
    return Choice.First >= 0 && Choice.First < Shapes.size() ? Shapes[Choice.First] : nullptr;
}

// Without a list the panel is empty, without a task it has no lines. Both pointers are kept and
// Task is read at every paint, so the task must live as long as the panel shows it.
void TSpPanel::LoadPanel(TSportsmenList* list, TCLineList* task) {
    List = list;
    Task = task;
    Shapes.ClearShapes();
    Loading = true;
    const int count = list ? list->Count() : 0;
    Choice.Reset(count);
    for (int k = 0; k < count; ++k) {
        TSp* sp = list->Items(k);
        auto* shape = new TNewShape(Settings, this);
        shape->Number = k + 1;
        shape->Sportsman = sp;
        shape->ShortHint = sp->GetShortName();
        shape->Hint = shape->ShortHint + u'\n' + QStringLiteral(" [") + sp->GetTeamSociety() + u']';
        connect(shape, &TNewShape::DoubleClicked, this, &TSpPanel::ChooseShape);
        Shapes.append(shape);
        // A child added to a parent that is already visible stays hidden until it is shown.
        shape->show();
    }
    // Only now, because radius and positions depend on the final number of circles.
    PlaceShapes();
    // Every pair links its two circles; each link only asks for a repaint.
    if (task)
        for (int i = 0; i < task->Count(); ++i)
            LinkShapes();
    Loading = false;
    update();
}

void TSpPanel::LinkShapes() {
    if (!Loading) update();
}

// PairEditor is read at each choice, so it may be set after the panel is loaded.
void TSpPanel::ChooseShape(TNewShape* shape) {
    Choice.Choose(IndexOf(shape), PairEditor);
}

void TSpPanel::ChooseByIndex(int index) {
    if (index >= 0 && index < Shapes.size()) ChooseShape(Shapes[index]);
}

void TSpPanel::SetShapesEnabled(bool enabled) {
    for (TNewShape* s : Shapes)
        s->SetShapeEnabled(enabled);
}

void TSpPanel::PlaceShapes() {
    const int count = int(Shapes.size());
    const int radius = ShapeRadiusFor(count, width());
    for (int k = 0; k < count; ++k) {
        TNewShape* s = Shapes[k];
        // New circles already have ShapeRadius, so the font search runs only when the size really
        // changes.
        if (s->Radius != radius) s->SetRadius(radius, QString::number(count));
        const QPoint centre = ShapeCentre(k, count, width());
        s->CentreX = centre.x();
        s->CentreY = centre.y();
        s->setGeometry(ShapeBox(k, count, width()));
    }
}

void TSpPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceShapes();
}

void TSpPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // The circles are child widgets and are painted over this, so they cover the line ends.
    if (!Task || Shapes.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < Task->Count(); ++i) {
        const TCLine* line = Task->Items(i);
        // A line that lacks one of its sportsmen is passed over.
        if (line->Sp1 && line->Sp2) DrawPairLine(p, line->Sp1->Row, line->Sp2->Row, line->Weight);
    }
}

void TSpPanel::DrawPairLine(QPainter& painter, int p, int q, int weight) {
    // Takes the same count and width as PlaceShapes, which keeps the line ends on the circles. A
    // result that is neither straight nor an arc draws nothing.
    const TPairLine g = PairLineGeometry(p, q, int(Shapes.size()), width());
    painter.setPen(QPen(PairColour(Settings, weight), 1));
    if (g.Shape == TPairLine::Straight)
        painter.drawLine(g.From, g.To);
    else if (g.Shape == TPairLine::Arc)
        painter.drawArc(g.ArcBox(), g.StartAngle16, g.SpanAngle16);
}
