#pragma once
// The task panel of the draw task dialog: every sportsman of the category is a numbered circle on a large
// circle, every separation pair a line between two circles in the colour of its level. A double-click on
// two circles opens the pair dialog for them.
#include "draw/SpPanel.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPainter;
class TCLineList;
class TSp;
class TSportsmenList;

// One sportsman's circle.
class TNewShape : public QWidget {
    Q_OBJECT
public:
    // The hint waits the hint pause of `settings`.
    explicit TNewShape(const TDrawSettings& settings, QWidget* parent = nullptr);

    int Number = 0;
    QString ShortHint;
    // Two lines: the short name, then the team and club in brackets.
    QString Hint;
    TSp* Sportsman = nullptr;
    int CentreX = 0;
    int CentreY = 0;
    int Radius = ShapeRadius;
    // The circle at another size: its box, its outline and the font of its number follow, the number in
    // the largest font, no larger than the panel's, that fits the circle.
    void SetRadius(int radius, const QString& widestNumber);

    bool Selected() const { return IsSelected; }
    // Shown marked (outline white, face the active caption colour) or not (face the button face colour).
    void ShowSelected(bool selected);
    // The circle reacts to double-clicks only while enabled; its hint shows in either case.
    void SetShapeEnabled(bool enabled) { ShapeEnabled = enabled; }
    bool ShapeIsEnabled() const { return ShapeEnabled; }

signals:
    // A left double-click while enabled.
    void DoubleClicked(TNewShape* shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowHint();
    int OutlineWidth() const;
    const TDrawSettings& Settings;
    bool IsSelected = false;
    bool ShapeEnabled = true;
    QTimer HintTimer;
};

// The hints of every control inside a window appear after the HintPause of the settings, as the circles' do,
// instead of after the platform's own pause.
class THintPauseFilter : public QObject {
public:
    THintPauseFilter(QWidget* root, const TDrawSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Hinted(QObject* object) const;
    QWidget* Root;
    const TDrawSettings& Settings;
    QPointer<QWidget> Target;
    QTimer Timer;
};

// The circles of the panel; it owns them.
class TShapeList : public QList<TNewShape*> {
public:
    ~TShapeList() { ClearShapes(); }
    void ClearShapes() {
        qDeleteAll(*this);
        clear();
    }
};

class TSpPanel : public QFrame {
    Q_OBJECT
public:
    // The lines take the colours of `settings`, the check after a change follows them too.
    explicit TSpPanel(const TDrawSettings& settings, QWidget* parent = nullptr);

    const TDrawSettings& Settings;

    TShapeList Shapes;
    // The circle chosen first for a pair, or none.
    TNewShape* FirstShape() const;
    bool Loading = false;
    TShapeChoice Choice;

    // The circles anew for the list, the lines of the task.
    void LoadPanel(TSportsmenList* list, TCLineList* task);
    void ChooseShape(TNewShape* shape);
    void ChooseByIndex(int index);
    void SetShapesEnabled(bool enabled);
    int IndexOf(const TNewShape* shape) const { return int(Shapes.indexOf(const_cast<TNewShape*>(shape))); }
    // A link of two circles asks for a repaint; while the circles are made the repaint waits.
    void LinkShapes();

    TSportsmenList* List = nullptr;
    TCLineList* Task = nullptr;

    // The pair dialog for two circles (their indices in Shapes); none: no pair is edited.
    IPairEditor* PairEditor = nullptr;

signals:
    // The check run after a change of a pair.
    void CheckRun();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceShapes();
    // The line of the pair of circles p and q (Row numbers) in the colour of the weight's level.
    void DrawPairLine(QPainter& painter, int p, int q, int weight);
};
