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
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The page image centred in the area between the tool bar and the status bar, on the workspace colour.
class TPageView : public QWidget {
public:
    TPageView(TPreviewForm* form, QWidget* parent) : QWidget(parent), Form(form) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
        setPalette(p);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(Form->Preview.PageLeft, Form->Preview.PageTop, Form->Preview.PageBitmap);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (!QCoreApplication::closingDown() && Form->isVisible()) Form->Refit();
    }

private:
    TPreviewForm* Form;
};

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, QWidget* w) {
    return QIcon::fromTheme(QString::fromLatin1(name), w->style()->standardIcon(fallback));
}
} // namespace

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
    ExitItem = action(QStringLiteral("Выход"), QStringLiteral("Закрыть"), {}, &TPreviewForm::CloseSBClick);

    MainMenu = new QMenuBar(this);
    ProtocolMenu = MainMenu->addMenu(QStringLiteral("Протокол"));
    ProtocolMenu->addAction(ReportKindItem);
    ProtocolMenu->addAction(SetSpacesItem);
    ProtocolMenu->addSeparator();
    ProtocolMenu->addAction(PrintItem);
    ProtocolMenu->addSeparator();
    ProtocolMenu->addAction(ExitItem);
    layout->setMenuBar(MainMenu);

    // The pop-up names the same actions a little differently.
    PopupMenu = new QMenu(this);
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
    PopupMenu->addSeparator();
    popup(QStringLiteral("Закрыть"), ExitItem);

    ToolBar = new QWidget(this);
    ToolBar->setFixedHeight(33);
    auto* bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(0);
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
    bar->addSpacing(8);
    CloseSB =
        button("CloseSB", QStringLiteral("Закрыть"),
               ThemeIcon("window-close", QStyle::SP_DialogCloseButton, this), &TPreviewForm::CloseSBClick);
    bar->addStretch(1);
    layout->addWidget(ToolBar);

    PageView = new TPageView(this, this);
    layout->addWidget(PageView, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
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

TPreviewForm::~TPreviewForm() {
    if (Preview.Reports.ReportPrinter == QtPrinter.get()) Preview.Reports.ReportPrinter = nullptr;
}

int TPreviewForm::ShowModal() {
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refit();
}

void TPreviewForm::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu->popup(event->globalPos());
}

void TPreviewForm::Refit() {
    Preview.FitPage(PageView->width(), PageView->height(), 0);
    ShowPageInfo();
    Redraw();
}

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

void TPreviewForm::LeftPageSBClick() {
    if (Preview.PreviousPage()) ShowControls();
}

void TPreviewForm::RightPageSBClick() {
    if (Preview.NextPage()) ShowControls();
}

void TPreviewForm::PrintSBClick() {
    Preview.PrintCurrentPage();
}

void TPreviewForm::CloseSBClick() {
    reject();
}

void TPreviewForm::ReportKindItemClick() {
    const int kind = KindDialog ? KindDialog->ChooseKind() : Preview.Reports.CurrentReportKind;
    Preview.ApplyKind(kind);
    Refit();
}

void TPreviewForm::SetSpacesClick() {
    if (SetupDialog) SetupDialog->Execute();
    Refit();
}

void TPreviewForm::SetupSBClick() {
    QtPrinter->RunSetupDialog(this);
    Refit();
}
