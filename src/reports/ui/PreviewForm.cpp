/*
 * Builds the preview window in code and keeps the page on view in step with the window size, the
 * zoom and the print settings. The state of the page lives in Preview: the window asks it for
 * sizes, texts and limits and passes the clicks on to it. Zooming, resizing, showing and the
 * set-up commands end in Refit, which sizes the page, fills the labels and goes on through Redraw
 * to ShowControls. Turning a page takes the short way, straight to ShowControls. The printer is
 * registered in the shared report state, which therefore has to outlive the window.
 */
#include "reports/ui/PreviewForm.h"

#include "base/Common.h"
#include "reports/ui/PrintOptDlg.h"
#include "reports/ui/QtPrinter.h"
#include "reports/ui/RprtKindDlg.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The page image on the workspace colour, centred in the scrolled area when smaller than it.
class TPageView : public QWidget {
public:
    // Qt fills the background before paintEvent runs, so the grey around the page needs no drawing
    // of its own.
    TPageView(TPreviewForm* form, QWidget* parent) : QWidget(parent), Form(form) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
        setPalette(p);
    }

protected:
    // Only copies the image held by Preview; a new page or zoom shows once PageBitmap has been
    // made anew and update() called.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(Form->Preview.PageLeft, Form->Preview.PageTop, Form->Preview.PageBitmap);
    }

private:
    TPreviewForm* Form;
};

// The area the page is scrolled in: it refits the page when resized and zooms on Ctrl and the wheel.
class TPageScroll : public QScrollArea {
public:
    TPageScroll(TPreviewForm* form, QWidget* parent) : QScrollArea(parent), Form(form) {
        setFrameShape(QFrame::NoFrame);
        // The view keeps the size Refit gives it. A resizable widget would be stretched to the
        // viewport instead.
        setWidgetResizable(false);
        // PageLeft and PageTop already place the page inside the view, so the view itself stays in
        // the corner.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
        setPalette(p);
    }

protected:
    // Scroll bars that come or go resize the viewport and lead here again. That settles, because
    // Refit measures the room without scroll bars and so arrives at the same page size the second
    // time. While the form is hidden nothing is fitted; its showEvent does that.
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (!QCoreApplication::closingDown() && Form->isVisible()) Form->Refit();
    }
    // With Ctrl the event ends here, so that the page does not scroll while it is zoomed; any
    // other wheel turn scrolls as usual.
    void wheelEvent(QWheelEvent* event) override {
        if (event->modifiers() & Qt::ControlModifier) {
            Form->WheelZoom(event->angleDelta().y());
            event->accept();
            return;
        }
        QScrollArea::wheelEvent(event);
    }

private:
    TPreviewForm* Form;
};

// The style's standard picture stands in where the icon theme lacks the name, so the button is not
// left blank.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, QWidget* w) {
    return QIcon::fromTheme(QString::fromLatin1(name), w->style()->standardIcon(fallback));
}
} // namespace

// A printer passed in is taken over, otherwise one is made on the same desk. Reports gets only a
// plain pointer to it; the window stays the owner and the destructor withdraws the pointer.
TPreviewForm::TPreviewForm(TReportState& reports, const TDeskIo& io, QWidget* parent,
                           std::unique_ptr<TQtReportPrinter> printer)
    : QDialog(parent), Preview(reports),
      QtPrinter(printer ? std::move(printer) : std::make_unique<TQtReportPrinter>(io)) {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Просмотр"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    reports.ReportPrinter = QtPrinter.get();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Makes an action owned by the window. Adding it to the window itself, and not just to a menu,
    // lets its shortcut work wherever the focus is in the window. An empty key, as for the exit
    // and fit commands, leaves the action without a shortcut.
    auto action = [this](const QString& text, const QString& hint, const QKeySequence& key,
                         void (TPreviewForm::*slot)()) {
        auto* a = new QAction(text, this);
        a->setStatusTip(hint);
        a->setToolTip(hint);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    ReportKindItem = action(QStringLiteral("Тип протокола..."), QStringLiteral("Выбор типа отчёта"),
                            QKeySequence(Qt::CTRL | Qt::Key_K), &TPreviewForm::ReportKindItemClick);
    SetSpacesItem =
        action(QStringLiteral("Параметры страницы..."), QStringLiteral("Настройка пораметров отчёта"),
               QKeySequence(Qt::CTRL | Qt::Key_O), &TPreviewForm::SetSpacesClick);
    PrintItem = action(QStringLiteral("Печать"), QStringLiteral("Печать протокола"),
                       QKeySequence(Qt::CTRL | Qt::Key_P), &TPreviewForm::PrintSBClick);
    PrintAllItem =
        action(QStringLiteral("Печать всех страниц"), QStringLiteral("Печать всех страниц протокола"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TPreviewForm::PrintAllSBClick);
    ExitItem = action(QStringLiteral("Выход"), QStringLiteral("Закрыть"), {}, &TPreviewForm::CloseSBClick);
    ZoomInItem = action(QStringLiteral("Увеличить"), QStringLiteral("Увеличить масштаб"),
                        QKeySequence(Qt::CTRL | Qt::Key_Plus), &TPreviewForm::ZoomInClick);
    // Ctrl with the key of "=" and "+" too, and Ctrl with the plus and minus of the keypad.
    ZoomInItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))});
    ZoomOutItem = action(QStringLiteral("Уменьшить"), QStringLiteral("Уменьшить масштаб"),
                         QKeySequence(Qt::CTRL | Qt::Key_Minus), &TPreviewForm::ZoomOutClick);
    // setShortcuts replaces the key given to action() above, so Ctrl with minus has to be listed
    // again.
    ZoomOutItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Minus),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))});
    FitWidthItem = action(QStringLiteral("По ширине страницы"), QStringLiteral("Страница во всю ширину окна"),
                          {}, &TPreviewForm::FitWidthClick);
    FitPageItem = action(QStringLiteral("Страница целиком"), QStringLiteral("Страница целиком в окне"), {},
                         &TPreviewForm::FitPageClick);

    MainMenu = new QMenuBar(this);
    ProtocolMenu = MainMenu->addMenu(QStringLiteral("Протокол"));
    ProtocolMenu->addAction(ReportKindItem);
    ProtocolMenu->addAction(SetSpacesItem);
    ProtocolMenu->addSeparator();
    ProtocolMenu->addAction(PrintItem);
    ProtocolMenu->addAction(PrintAllItem);
    ProtocolMenu->addSeparator();
    ProtocolMenu->addAction(ExitItem);
    ZoomMenu = MainMenu->addMenu(QStringLiteral("Масштаб"));
    ZoomMenu->addAction(ZoomInItem);
    ZoomMenu->addAction(ZoomOutItem);
    ZoomMenu->addSeparator();
    ZoomMenu->addAction(FitWidthItem);
    ZoomMenu->addAction(FitPageItem);
    layout->setMenuBar(MainMenu);

    // The pop-up names the same actions a little differently.
    PopupMenu = new QMenu(this);
    // A pop-up entry triggers the main menu's action instead of calling the slot, so both menus
    // run the same handler and a disabled action would do nothing from either. The shortcut and
    // hint are copied once, so later changes to the action do not reach the entry.
    auto popup = [this](const QString& text, QAction* same) {
        QAction* a = PopupMenu->addAction(text);
        a->setShortcut(same->shortcut());
        a->setStatusTip(same->statusTip());
        connect(a, &QAction::triggered, same, &QAction::trigger);
    };
    popup(QStringLiteral("Тип  протокола ..."), ReportKindItem);
    popup(QStringLiteral("Параметры страницы ..."), SetSpacesItem);
    PopupMenu->addSeparator();
    popup(QStringLiteral("Печать"), PrintItem);
    popup(QStringLiteral("Печать всех страниц"), PrintAllItem);
    PopupMenu->addSeparator();
    popup(QStringLiteral("Закрыть"), ExitItem);

    ToolBar = new QWidget(this);
    ToolBar->setFixedHeight(33);
    auto* bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(0);
    // Adds the button at the end of the bar, so the order of the calls below is the order on
    // screen.
    auto button = [this, bar](const char* name, const QString& hint, const QIcon& icon,
                              void (TPreviewForm::*slot)()) {
        auto* b = new QToolButton(ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setFixedSize(25, 25);
        b->setIcon(icon);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    LeftPageSB = button("LeftPageSB", QStringLiteral("Предыдущая страница"),
                        ThemeIcon("go-previous", QStyle::SP_ArrowLeft, this), &TPreviewForm::LeftPageSBClick);
    RightPageSB = button("RightPageSB", QStringLiteral("Следующая страница"),
                         ThemeIcon("go-next", QStyle::SP_ArrowRight, this), &TPreviewForm::RightPageSBClick);
    bar->addSpacing(8);
    PrintSB = button("PrintSB", QStringLiteral("Печать протокола"),
                     ThemeIcon("document-print", QStyle::SP_DriveFDIcon, this), &TPreviewForm::PrintSBClick);
    PrintAllSB =
        button("PrintAllSB", QStringLiteral("Печать всех страниц"),
               ThemeIcon("document-print", QStyle::SP_DriveFDIcon, this), &TPreviewForm::PrintAllSBClick);
    PrintAllSB->setText(QStringLiteral("Все"));
    PrintAllSB->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The text beside the icon does not fit the 25 pixels set by button(), so the width is taken
    // from the size hint once text and style are set.
    PrintAllSB->setFixedSize(PrintAllSB->sizeHint().width() + 4, 25);
    bar->addSpacing(8);
    // Zoom buttons show the theme's picture, or a sign where the theme has none.
    auto zoomButton = [&](const char* name, const QString& hint, const char* icon, const QString& sign,
                          void (TPreviewForm::*slot)()) {
        QToolButton* b = button(name, hint, QIcon::fromTheme(QString::fromLatin1(icon)), slot);
        if (!QIcon::hasThemeIcon(QString::fromLatin1(icon))) {
            b->setIcon(QIcon());
            b->setText(sign);
        }
        return b;
    };
    ZoomOutSB = zoomButton("ZoomOutSB", QStringLiteral("Уменьшить масштаб"), "zoom-out", QStringLiteral("−"),
                           &TPreviewForm::ZoomOutClick);
    ZoomInSB = zoomButton("ZoomInSB", QStringLiteral("Увеличить масштаб"), "zoom-in", QStringLiteral("+"),
                          &TPreviewForm::ZoomInClick);
    FitWidthSB = zoomButton("FitWidthSB", QStringLiteral("Страница во всю ширину окна"), "zoom-fit-width",
                            QStringLiteral("↔"), &TPreviewForm::FitWidthClick);
    FitPageSB = zoomButton("FitPageSB", QStringLiteral("Страница целиком в окне"), "zoom-fit-best",
                           QStringLiteral("▣"), &TPreviewForm::FitPageClick);
    ZoomLabel = new QLabel(ToolBar);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setMinimumWidth(48);
    ZoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(ZoomLabel);
    bar->addSpacing(8);
    CloseSB =
        button("CloseSB", QStringLiteral("Закрыть"),
               ThemeIcon("window-close", QStyle::SP_DialogCloseButton, this), &TPreviewForm::CloseSBClick);
    bar->addStretch(1);
    layout->addWidget(ToolBar);

    PageScroll = new TPageScroll(this, this);
    PageView = new TPageView(this, PageScroll);
    PageScroll->setWidget(PageView);
    layout->addWidget(PageScroll, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    // The first three panels are fixed at 150, 100 and 100 pixels and hold the paper's name, width
    // and height. The fourth holds the page status: it is at least 50 wide and, with stretch 1,
    // takes the rest of the bar.
    const int widths[4] = {150, 100, 100, 50};
    for (int i = 0; i < 4; ++i) {
        Panels[i] = new QLabel(StatusBar);
        Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Panels[i]->setMinimumWidth(widths[i]);
        if (i < 3) Panels[i]->setFixedWidth(widths[i]);
        StatusBar->addWidget(Panels[i], i == 3 ? 1 : 0);
    }
    layout->addWidget(StatusBar);
    resize(900, 700);
}

// Runs while QtPrinter still exists, so the report state is not left with a dangling pointer. The
// comparison spares a printer that someone else has registered in the meantime.
TPreviewForm::~TPreviewForm() {
    if (Preview.Reports.ReportPrinter == QtPrinter.get()) Preview.Reports.ReportPrinter = nullptr;
}

// The geometry is set to the free area of the primary screen first, so the window opens there and
// has that size even where maximising is not honoured. CloseSBClick ends the loop through
// reject(), which makes the result 0.
int TPreviewForm::ShowModal() {
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

// Resizes are ignored while the window is hidden, so each showing has to fit the page afresh.
void TPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refit();
}

void TPreviewForm::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu->popup(event->globalPos());
}

// Fits the page in up to two passes, then brings the view, labels, buttons and image up to date.
// FitPage must come before everything that reads the page or view size.
void TPreviewForm::Refit() {
    // The room of the page without scroll bars; a page larger than it one way leaves the other less.
    const QSize room = PageScroll->maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PageScroll);
    int width = room.width();
    int height = room.height();
    // Read again at each refit, since the window can be moved to a screen of another pixel
    // density.
    Preview.DevicePixelRatio = devicePixelRatioF();
    Preview.FitPage(width, height, 0);
    // Both tests use the result of the first pass and count the margin on either side of the page.
    const bool tall = Preview.PageHeight + 2 * TPreview::PageMargin > height;
    const bool wide = Preview.PageWidth + 2 * TPreview::PageMargin > width;
    if (tall || wide) {
        // A page too tall needs the vertical bar, which costs width; one too wide needs the
        // horizontal bar, which costs height. In a room of 900 by 700 with bars of 16, a page that
        // is only too tall is fitted again to 884 by 700.
        if (tall) width -= bar;
        if (wide) height -= bar;
        Preview.FitPage(width, height, 0);
    }
    PageView->resize(Preview.ViewWidth, Preview.ViewHeight);
    ZoomLabel->setText(Preview.ZoomText());
    // Only the buttons are switched off at the limits. The menu items and their shortcuts stay
    // enabled and still call ZoomIn and ZoomOut.
    ZoomInSB->setEnabled(Preview.ZoomPercent < TPreview::MaxZoom);
    ZoomOutSB->setEnabled(Preview.ZoomPercent > TPreview::MinZoom);
    ShowPageInfo();
    Redraw();
}

// The size of the turn does not count: 120 and 240 both give one step. Zero, as from a purely
// sideways wheel, leaves the zoom alone.
void TPreviewForm::WheelZoom(int angleDelta) {
    if (angleDelta > 0)
        ZoomInClick();
    else if (angleDelta < 0)
        ZoomOutClick();
}

void TPreviewForm::ZoomInClick() {
    Preview.ZoomIn();
    Refit();
}

void TPreviewForm::ZoomOutClick() {
    Preview.ZoomOut();
    Refit();
}

// Setting the mode is not enough by itself; the Refit after it supplies the room of the window and
// updates the zoom label and buttons.
void TPreviewForm::FitWidthClick() {
    Preview.SetZoomMode(TZoomMode::FitWidth);
    Refit();
}

void TPreviewForm::FitPageClick() {
    Preview.SetZoomMode(TZoomMode::FitPage);
    Refit();
}

// The image is made before ShowControls asks for the repaint, so that the view does not paint the
// previous one.
void TPreviewForm::Redraw() {
    Preview.DrawPageBitmap();
    ShowControls();
}

void TPreviewForm::ShowControls() {
    LeftPageSB->setEnabled(Preview.CanGoBack());
    RightPageSB->setEnabled(Preview.CanGoForward());
    Panels[3]->setText(Preview.PageStatusText());
    PageView->update();
}

void TPreviewForm::ShowPageInfo() {
    Panels[0]->setText(Preview.PaperNameText());
    Panels[1]->setText(Preview.PaperWidthText());
    Panels[2]->setText(Preview.PaperHeightText());
}

// The paper and zoom stay as they are, so no refit is needed. DrawPageBitmap is not called here
// either: PreviousPage has to leave the new page in PageBitmap before it returns true.
void TPreviewForm::LeftPageSBClick() {
    if (Preview.PreviousPage()) ShowControls();
}

void TPreviewForm::RightPageSBClick() {
    if (Preview.NextPage()) ShowControls();
}

void TPreviewForm::PrintSBClick() {
    Preview.PrintCurrentPage();
}

void TPreviewForm::PrintAllSBClick() {
    Preview.PrintAllPages();
}

void TPreviewForm::CloseSBClick() {
    reject();
}

// Without a dialog the current kind is applied again, so both cases go on through the same
// ApplyKind and Refit.
void TPreviewForm::ReportKindItemClick() {
    const int kind = KindDialog ? KindDialog->ChooseKind() : Preview.Reports.CurrentReportKind;
    Preview.ApplyKind(kind);
    Refit();
}

// The dialog writes each change into its options at once and reports no result, so the page is
// refitted however it was closed.
void TPreviewForm::SetSpacesClick() {
    if (SetupDialog) SetupDialog->Execute();
    Refit();
}

// The refit follows a cancelled printer dialog too, as the result is not looked at.
void TPreviewForm::SetupSBClick() {
    QtPrinter->RunSetupDialog(this);
    Refit();
}
