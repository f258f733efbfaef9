/*
 * Drives the report dialogs, the PDF printer and the main window's preview through widget clicks
 * and keys, then checks the report options, the PDF files and the scripted prompts. Modal calls
 * block, so a test first queues its input with WhenOpen and then makes the call that opens the
 * window; what it sees inside is kept in locals or fixture fields and checked after the call
 * returns. Answers to file dialogs come from a queue of names that has to be filled before the
 * print that uses them. The page setup and preview fixtures let the windows and the test share one
 * set of report options, so a change made in a widget can be read back from the options.
 */
#include "app/ui/Main.h"
#include "app/ui/Startup.h"
#include "reports/ReportFixtures.h"
#include "reports/ui/AddStr.h"
#include "reports/ui/PreviewForm.h"
#include "reports/ui/PrintOptDlg.h"
#include "reports/ui/QtPrinter.h"
#include "reports/ui/ReportWiring.h"
#include "reports/ui/RprtKindDlg.h"
#include "support/ScriptedTournamentList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Runs `act` as soon as the modal dialog about to open is running.
void WhenOpen(std::function<void()> act) {
    // A zero timer fires when an event loop next runs, which here is the loop started by the modal
    // call that follows. So this must be queued before that call, once for each opening, and the
    // action has to close the window or the call never returns.
    QTimer::singleShot(0, qApp, std::move(act));
}

// Prompts that remember the file dialog they were asked.
class FilePrompts : public ScopedScriptedPrompts {
public:
    using ScopedScriptedPrompts::ScopedScriptedPrompts;
    // Copied before the base class handles the request, so it holds what the caller proposed even
    // if the scripted answer alters the setup.
    FileDialogSetup LastSetup;
    // Counts requests whatever the answer, so a test can tell that no file dialog was asked for at
    // all.
    int FileDialogs = 0;
    QString SaveFileName(FileDialogSetup& setup) override {
        LastSetup = setup;
        ++FileDialogs;
        return ScriptedPrompts::SaveFileName(setup);
    }
};

// Counts page objects in the raw bytes. The line end in the pattern keeps out the page tree node:
// a two-page file has two "/Type /Page" entries and one "/Type /Pages", and the result is 2. This
// relies on the page dictionaries being written uncompressed.
int PdfPages(const QByteArray& pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"));
}

} // namespace

TEST(ReportKindDialog, BracketKindsNeedAWeightCategoryAndCancelKeepsTheKind) {
    TDeskIo io;
    ScopedScriptedPrompts prompts{io};
    TReportKind dialog;
    dialog.Io = &io;
    EXPECT_EQ(dialog.windowTitle(), "Отчёт");
    EXPECT_EQ(dialog.Selected(), 0);

    bool stayedOpen = false;
    // OK is refused here and leaves the dialog open, so the same action must also press Cancel.
    // The visibility is noted between the two clicks, since after ChooseKind returns the dialog is
    // hidden either way.
    WhenOpen([&] {
        dialog.Items[1]->click();
        dialog.OkButton->click();
        stayedOpen = dialog.isVisible();
        dialog.CancelButton->click();
    });
    // Item 1 was checked, yet the result is the kind held before the call, 0.
    EXPECT_EQ(dialog.ChooseKind(), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompts.Texts(), QStringList{"Не выбрана весовая категория"});

    // A protocol table needs no category; the close box counts as Cancel.
    WhenOpen([&] {
        dialog.Items[4]->click();
        dialog.OkButton->click();
    });
    EXPECT_EQ(dialog.ChooseKind(), 4);
    WhenOpen([&] {
        dialog.Items[3]->click();
        dialog.close();
    });
    // Item 3 was clicked before closing, but 4 from the previous accepted call is kept.
    EXPECT_EQ(dialog.ChooseKind(), 4);

    dialog.SetWeightCategoryChosen(true);
    WhenOpen([&] {
        dialog.Items[2]->click();
        dialog.OkButton->click();
    });
    EXPECT_EQ(dialog.ChooseKind(), 2);
    // Still the single message from the first attempt: with the category flag set, kind 2 passes
    // without a prompt.
    EXPECT_EQ(prompts.Texts().size(), 1);
}

TEST(LineEditor, NewAndEditedLinesAndTheSampleFontCarriesOver) {
    TAddStrForm editor;
    QFont large = HeaderLineFont();
    large.setPointSize(30);
    // Stands in for the font chooser behind Button1. Returning true means a font was picked; the
    // 30 points make it easy to tell from the header font the line starts with.
    editor.ChooseFont = [&large](QFont& f, QWidget*) {
        f = large;
        return true;
    };

    THeaderStr line(QStringLiteral("Старый"), HeaderLineFont(), AlignLeftEdge);
    WhenOpen([&] {
        EXPECT_EQ(editor.Edit1->text(), "Старый");
        EXPECT_EQ(editor.TestPanel->text(), "Старый");
        EXPECT_TRUE(editor.Alignments->button(AlignLeftEdge)->isChecked());
        editor.Edit1->setText(QStringLiteral("Новый"));
        EXPECT_EQ(editor.TestPanel->text(), "Новый");
        editor.Alignments->button(AlignRightEdge)->click();
        editor.Button1->click();
        editor.OkButton->click();
    });
    // This overload edits the given line in place and returns whether OK was pressed. The one
    // without arguments returns a new line owned by the caller, or null on Cancel.
    ASSERT_TRUE(editor.EditLine(line));
    EXPECT_EQ(line.Text, "Новый");
    EXPECT_EQ(line.Alignment, AlignRightEdge);
    EXPECT_EQ(line.Font.pointSize(), 30);

    // A new line starts empty, centred, with the sample in the font last chosen.
    std::unique_ptr<THeaderStr> added;
    WhenOpen([&] {
        EXPECT_EQ(editor.Edit1->text(), "");
        // With no text to show, the panel falls back to a fixed sample phrase, while Edit1 itself
        // stays empty so that the phrase cannot end up in the line.
        EXPECT_EQ(editor.TestPanel->text(), "Проба пера из гусиного крыла");
        EXPECT_TRUE(editor.Alignments->button(AlignCentre)->isChecked());
        EXPECT_EQ(editor.SampleFont().pointSize(), 30);
        editor.Edit1->setText(QStringLiteral("Судья"));
        editor.OkButton->click();
    });
    added = editor.EditLine();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Text, "Судья");
    EXPECT_EQ(added->Alignment, AlignCentre);
    EXPECT_EQ(added->Font.pointSize(), 30);

    // Cancel changes nothing and makes nothing.
    WhenOpen([&] {
        editor.Edit1->setText(QStringLiteral("мимо"));
        editor.CancelButton->click();
    });
    EXPECT_FALSE(editor.EditLine(line));
    // The typed text was dropped: the line still has what the first, accepted edit gave it.
    EXPECT_EQ(line.Text, "Новый");
    WhenOpen([&] { editor.CancelButton->click(); });
    EXPECT_FALSE(editor.EditLine());
}

TEST(LineEditor, APastedLineBreakIsRefusedWithTheEditorOpen) {
    TDeskIo io;
    ScopedScriptedPrompts prompts{io};
    TAddStrForm editor;
    editor.Io = &io;
    bool stayedOpen = false;
    WhenOpen([&] {
        editor.Edit1->setText(QStringLiteral("Главный судья\r\nСекретарь"));
        editor.OkButton->click();
        stayedOpen = editor.isVisible();
        editor.Edit1->setText(QStringLiteral("Главный судья"));
        editor.OkButton->click();
        // If the corrected text were refused too, EditLine would never return. Closing the editor
        // here turns that case into a failed check on the result instead of a hang.
        if (editor.isVisible()) editor.CancelButton->click();
    });
    const std::unique_ptr<THeaderStr> added = editor.EditLine();
    EXPECT_TRUE(stayedOpen);
    // One message for two presses of OK: the first was refused, the second went through silently.
    // The pair of characters 13 and 10 is reported together, not as two messages.
    ASSERT_EQ(prompts.Log.size(), 1);
    EXPECT_TRUE(prompts.LastText().startsWith(QStringLiteral(
        "Поле \"Текст\" содержит управляющие знаки «перевод строки» (коды 13 и 10).\r\nТакие знаки")))
        << prompts.LastText().toStdString();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Text, QStringLiteral("Главный судья"));
}

// Member order matters. Io comes before the prompts that attach to it, and Reports before Options,
// which is a reference into it. Dialog works on that same object, so the tests read its changes
// straight from Options.
struct PageSetupDialogTest : ::testing::Test {
    TDeskIo Io;
    ScopedScriptedPrompts Prompts{Io};
    TReportState Reports;
    TReportOptions& Options = Reports.ReportOptions;
    TAddStrForm Editor;
    TReportOptionsDialog Dialog{Options};
    PageSetupDialogTest() {
        Editor.Io = &Io;
        Dialog.LineEditor = &Editor;
    }
};

TEST_F(PageSetupDialogTest, ShowsAndSetsTheFlagsMarginsAndFonts) {
    EXPECT_EQ(Dialog.windowTitle(), "Настойка параметров");
    EXPECT_EQ(Dialog.Notebook->currentIndex(), 1);
    EXPECT_EQ(Dialog.Notebook->tabText(1), "Отчёт...");
    // After a weighing protocol.
    Options.SetColVisible(ColStartNumber, false);
    Options.SetColVisible(ColWeight, false);
    Options.SetColVisible(ColPlace, false);
    Options.Numbering = false;
    Options.SurnameAlignment = 0;
    // Loads the options into the controls. The dialog is never shown in these tests, so the call
    // is made by hand, and it has to follow the option changes above for the boxes to reflect
    // them.
    Dialog.FormActivate();
    for (int tag = 0; tag < ColumnCount; ++tag)
        EXPECT_EQ(Dialog.ColumnBoxes[tag]->isChecked(), tag != 0 && tag != 5 && tag != 9) << tag;
    EXPECT_FALSE(Options.VisibleCols[ColPlace]); // showing changed nothing
    EXPECT_FALSE(Dialog.IsNumberCheckBox->isChecked());
    EXPECT_TRUE(Dialog.SurnameItems[0]->isChecked());

    // From here on each click is checked in Options directly, with no OK pressed: the controls
    // write through at once.
    Dialog.ColumnBoxes[ColPlace]->click();
    EXPECT_TRUE(Options.VisibleCols[ColPlace]);
    // The surname is always printed.
    EXPECT_FALSE(Dialog.ColumnBoxes[ColSurname]->isEnabled());
    EXPECT_TRUE(Dialog.ColumnBoxes[ColSurname]->isChecked());
    Dialog.IsNumberCheckBox->click();
    EXPECT_TRUE(Options.Numbering);
    Dialog.SurnameItems[1]->click();
    EXPECT_EQ(Options.SurnameAlignment, 1);

    EXPECT_EQ(Dialog.SpinEdit1->minimum(), 5);
    EXPECT_EQ(Dialog.SpinEdit1->maximum(), 100);
    EXPECT_EQ(Dialog.SpinEdit1->singleStep(), 5);
    // The margin goes from 5 to 10 in one step.
    Dialog.SpinEdit1->stepUp();
    // The spin box clamps 200 to its maximum, and the clamped 100 is what reaches BottomMargin.
    Dialog.SpinEdit4->setValue(200);
    EXPECT_EQ(Options.LeftMargin, 10);
    EXPECT_EQ(Options.BottomMargin, 100);

    QFont chosen(QStringLiteral("Arial"), 14);
    Dialog.ChooseFont = [&chosen](QFont& f, QWidget*) {
        f = chosen;
        return true;
    };
    Dialog.ChFontButt2->click();
    EXPECT_EQ(Options.RowsFont.pointSize(), 14);
    EXPECT_EQ(Dialog.RowsFontTestPanel->font().pointSize(), 14);
    // The second font button changes the rows font alone; the titles keep their 10 points.
    EXPECT_EQ(Options.TitlesFont.pointSize(), 10);
    // A chooser that returns false counts as cancelled, so the font must stay as it was.
    Dialog.ChooseFont = [](QFont&, QWidget*) { return false; };
    Dialog.ChFontButt1->click();
    EXPECT_EQ(Options.TitlesFont.pointSize(), 10);
}

TEST_F(PageSetupDialogTest, AddsEditsAndDeletesHeaderAndFooterLines) {
    Options.AddHeaderLine(std::make_unique<THeaderStr>(QStringLiteral("Протокол"), HeaderLineFont(), 2));
    Dialog.FormActivate();
    ASSERT_EQ(Dialog.HeadList->count(), 1);

    WhenOpen([&] {
        Editor.Edit1->setText(QStringLiteral("Главный судья"));
        Editor.OkButton->click();
    });
    // Opens the editor modally, which is why its input is queued first. The accepted line goes
    // into both the options and the list widget, and the two must stay in step because rows are
    // used as line indexes.
    Dialog.Button3->click();
    ASSERT_EQ(Options.FooterCount(), 1);
    EXPECT_EQ(Options.FooterLine(0)->Text, "Главный судья");
    EXPECT_EQ(Dialog.FootList->item(0)->text(), "Главный судья");

    // Nothing selected: deleting and editing do nothing.
    Dialog.Button2->click();
    // No input is queued for the editor, so if it opened here the test would block.
    Dialog.EditString(0);
    EXPECT_EQ(Options.HeaderCount(), 1);

    Dialog.HeadList->setCurrentRow(0);
    WhenOpen([&] {
        Editor.Edit1->setText(QStringLiteral("Протокол взвешивания"));
        Editor.OkButton->click();
    });
    // Return on the list edits the current row. The text is replaced in place, so the count stays
    // at one.
    QTest::keyClick(Dialog.HeadList, Qt::Key_Return);
    EXPECT_EQ(Options.HeaderLine(0)->Text, "Протокол взвешивания");
    EXPECT_EQ(Dialog.HeadList->item(0)->text(), "Протокол взвешивания");

    // The row selected before the edit is still current, so this deletes the header line and
    // leaves the footer alone.
    Dialog.Button2->click();
    EXPECT_EQ(Options.HeaderCount(), 0);
    EXPECT_EQ(Dialog.HeadList->count(), 0);
    EXPECT_EQ(Options.FooterCount(), 1);
}

struct PdfPrinterTest : ::testing::Test {
    TempAppDir Dir;
    FilePrompts Prompts{Dir.Io};
    TQtReportPrinter Printer{Dir.Io, true};
};

TEST_F(PdfPrinterTest, PaperCodesOrientationAndPageSizeInDeviceUnits) {
    TDeviceMode mode;
    ASSERT_TRUE(Printer.GetDeviceMode(mode));
    EXPECT_EQ(mode.PaperSize, 9);
    EXPECT_EQ(mode.Orientation, 1);
    EXPECT_EQ(mode.DpiX, 600);
    // A4 is 210 by 297 mm: 210 / 25.4 * 600 is about 4961 and 297 / 25.4 * 600 about 7016. The
    // tolerance of 3 absorbs rounding in the page layout.
    EXPECT_NEAR(mode.PhysWidth, 4961, 3);
    EXPECT_NEAR(mode.PhysHeight, 7016, 3);

    struct Case {
        int code, orientation;
        QPageSize::PageSizeId id;
    } cases[] = {
        {9, 2, QPageSize::A4}, {8, 1, QPageSize::A3}, {11, 2, QPageSize::A5}, {1, 1, QPageSize::Letter}};
    // The same printer goes through all the cases, so each one also shows that nothing of the
    // previous paper or orientation is left over.
    for (const Case& c : cases) {
        ASSERT_TRUE(Printer.SetPaper(c.code, c.orientation));
        ASSERT_TRUE(Printer.GetDeviceMode(mode));
        EXPECT_EQ(mode.PaperSize, c.code);
        EXPECT_EQ(mode.Orientation, c.orientation);
        EXPECT_EQ(Printer.Printer.pageLayout().pageSize().id(), c.id);
        // Orientation 2 swaps the physical sides: A4 then measures about 7016 by 4961, wider than
        // high.
        EXPECT_EQ(mode.PhysWidth > mode.PhysHeight, c.orientation == 2) << c.code;
    }
}

TEST_F(PdfPrinterTest, AJobGoesToThePdfFileNamedForIt) {
    // Queued without an extension; the printer adds ".pdf", as the LastPdfFile check below shows.
    Prompts.FileNames.push_back(Dir.Path("взвешивание"));
    int drawn = 0;
    const bool printed =
        Printer.PrintPage(QStringLiteral("Протокол взвешивания"), [&drawn](QPainter& canvas) {
            ++drawn;
            canvas.drawText(100, 100, QStringLiteral("Иванов"));
        });
    ASSERT_TRUE(printed);
    EXPECT_EQ(drawn, 1);
    // The proposed name is the job title plus the extension, independent of the name then chosen.
    EXPECT_EQ(Prompts.LastSetup.FileName, "Протокол взвешивания.pdf");
    EXPECT_EQ(Prompts.LastSetup.Directory, Dir.Io.AppDir());
    EXPECT_TRUE(Prompts.LastSetup.Filter.contains("*.pdf"));
    EXPECT_EQ(Printer.LastPdfFile, Dir.Path("взвешивание.pdf"));
    const QByteArray pdf = Dir.Read("взвешивание.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 1);

    // Choosing no file prints nothing.
    EXPECT_FALSE(Printer.PrintPage(QStringLiteral("Запрос"), [&drawn](QPainter&) { ++drawn; }));
    // The queued name was used up by the first job, so this dialog gives no file. The count
    // staying at 1 shows that the drawing callback is not run for a job that has nowhere to go.
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(Dir.Exists("Запрос.pdf"));

    // A file that cannot be written is reported, not taken for printed.
    Prompts.FileNames.push_back(Dir.Path("нет/такой/папки.pdf"));
    EXPECT_FALSE(Printer.PrintPage(QStringLiteral("Запрос"), [](QPainter&) {}));
    EXPECT_TRUE(Prompts.LastText().startsWith("Не удалось записать файл"))
        << Prompts.LastText().toStdString();
}

// Members are built in order of dependence: the desk on the directory's Io, the form on the desk,
// and the report windows on the desk's reports with the form as parent. The pointers below are
// shortcuts into Windows.
struct MainPreviewTest : ::testing::Test {
    TempAppDir Dir;
    FilePrompts Prompts{Dir.Io};
    TDesk Desk{Dir.Io};
    TMainForm Form{Desk};
    TReportWindows Windows = CreateReportWindows(Desk.Reports, Desk.Io, &Form);
    TAddStrForm* Editor = Windows.LineEditor;
    TPreviewForm* Preview = Windows.Preview;
    TReportKind* Kind = Windows.Kind;
    TReportOptionsDialog* Setup = Windows.Setup;
    ScriptedTournamentList List;
    QStringList Headers, Footers, Panels;
    bool WasModal = false;

    MainPreviewTest() {
        ConnectReportWindows(&Form, Windows);
        // Starts from an empty grid so that the rows added below alone decide the page count,
        // which several tests expect to be 2.
        Form.View->ClearRows();
        // Two pages.
        for (int i = 0; i < 70; ++i)
            Form.View->AppendRow(SportsmanRow(i));
        Form.View->AutoSizeColumns();
        List.Row = QStringList{"Кубок города", "1-2 мая 1997", "Тверь", "cup.trn"};
        Form.Tournaments = &List;
        // Without an open tournament the preview refuses to open, so every test starts with one.
        Form.SetTournamentOpen(true);
    }
    // Notes what the open preview shows, then closes it with Esc.
    void CloseWhenShown() {
        // Call this right before the click that opens the preview. Everything is noted while the
        // window is up, as the modal state is gone afterwards, and the lists are cleared first so
        // that a test can use it twice. Esc then ends the modal loop and lets the click return.
        WhenOpen([this] {
            WasModal = Preview->isVisible() && Preview->isModal() && Form.PreviewShown;
            Headers.clear();
            Footers.clear();
            for (int i = 0; i < Desk.Reports.ReportOptions.HeaderCount(); ++i)
                Headers.append(Desk.Reports.ReportOptions.HeaderLine(i)->Text);
            for (int i = 0; i < Desk.Reports.ReportOptions.FooterCount(); ++i)
                Footers.append(Desk.Reports.ReportOptions.FooterLine(i)->Text);
            Panels.clear();
            for (QLabel* l : Preview->Panels)
                Panels.append(l->text());
            QTest::keyClick(Preview, Qt::Key_Escape);
        });
    }
};

TEST_F(MainPreviewTest, PreviewOpensWithTheHeadersOfTheKindAndTheTournament) {
    Form.View->CurrentWeightCategory = QStringLiteral("60 кг");
    Form.SetWeightCategoryChosen(true);
    CloseWhenShown();
    Form.PreviewItemClick();
    EXPECT_TRUE(WasModal);
    EXPECT_FALSE(Form.PreviewShown);
    EXPECT_FALSE(Preview->isVisible());
    // The lines are the title of the kind, three lines from the tournament list, the weight
    // category and a spacer of blanks.
    EXPECT_EQ(Headers,
              (QStringList{"Протокол взвешивания", "Кубок города", "1-2 мая 1997", "Тверь", "60 кг", "   "}));
    EXPECT_EQ(Footers, (QStringList{"                       ", "Подписи_______________________"}));
    EXPECT_EQ(Desk.Reports.ReportOptions.HeaderLine(1)->Font.family(), "Arial Cyr");
    EXPECT_TRUE(Desk.Reports.ReportOptions.HeaderLine(1)->Font.bold());
    EXPECT_EQ(Desk.Reports.ReportOptions.HeaderLine(1)->Alignment, AlignCentre);
    // The kind follows from the category: 0 when one is chosen, 4 when not, as the second half of
    // the test checks.
    EXPECT_EQ(Kind->Selected(), 0);
    EXPECT_EQ(Preview->Preview.ReportGrid, Form.View);
    ASSERT_EQ(Panels.size(), 4);
    EXPECT_EQ(Panels[0], "Формат листа : A4");
    EXPECT_EQ(Panels[1], "Ширина :  210");
    EXPECT_EQ(Panels[2], "Высота :  297");
    EXPECT_EQ(Panels[3], "Протокол взвешивания : страница 1 из 2");
    EXPECT_FALSE(Desk.Reports.ReportOptions.VisibleCols[ColWeight]);

    // Without a chosen category the query is previewed; the category last chosen stays in the header.
    Form.SetWeightCategoryChosen(false);
    CloseWhenShown();
    Form.PreviewItemClick();
    // QStringList::value gives an empty string for a missing index, so a short header fails the
    // check instead of running past the end.
    EXPECT_EQ(Headers.value(0), "Запрос");
    EXPECT_EQ(Headers.value(4), "60 кг");
    EXPECT_EQ(Kind->Selected(), 4);
}

TEST_F(MainPreviewTest, NoPreviewWithoutATournamentAndEmptyHeadersWithoutTheList) {
    Form.SetTournamentOpen(false);
    Form.PreviewItemClick(); // would block in the modal window if it opened
    EXPECT_FALSE(Form.PreviewShown);
    // Headers are built when the preview opens, so a refused opening leaves none behind.
    EXPECT_EQ(Desk.Reports.ReportOptions.HeaderCount(), 0);

    Form.SetTournamentOpen(true);
    Form.Tournaments = nullptr;
    CloseWhenShown();
    Form.PreviewItemClick();
    // Missing tournament data leaves empty lines rather than fewer lines, so the category keeps
    // index 4 and the spacer index 5.
    EXPECT_EQ(Headers, (QStringList{"Запрос", "", "", "", "", "   "}));
}

TEST_F(MainPreviewTest, FirstPrintOpensThePreviewLaterOnesPrintThePageShown) {
    // Queued before the first print on purpose: that print must leave the name unused for the
    // second one.
    Prompts.FileNames.push_back(Dir.Path("page2.pdf"));
    WhenOpen([this] {
        // Moves to the last page, where the button to the right must go grey and the one to the
        // left come alive. WasModal merely carries the result of this check out of the action.
        Preview->RightPageSB->click();
        WasModal = Preview->Panels[3]->text() == "Запрос : страница 2 из 2" &&
                   !Preview->RightPageSB->isEnabled() && Preview->LeftPageSB->isEnabled();
        Preview->CloseSB->click();
    });
    Form.PrintSBClick();
    EXPECT_TRUE(WasModal);
    EXPECT_EQ(Prompts.FileDialogs, 0);

    // No input is queued, so this call must print without opening the preview. It takes the page
    // left showing when the preview was closed, page 2, and writes it as a file of one page.
    Form.PrintSBClick();
    EXPECT_EQ(Prompts.FileDialogs, 1);
    EXPECT_EQ(Prompts.LastSetup.FileName, "Запрос.pdf");
    const QByteArray pdf = Dir.Read("page2.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(Preview->Preview.CurPage, 2);
}

TEST_F(MainPreviewTest, PrintAllPagesIsOneFileOfEveryPageFromThePreviewAndTheMenu) {
    EXPECT_EQ(Form.PrintAllItem->text(), "Печать всех страниц");
    EXPECT_EQ(Form.PrintAllItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    EXPECT_EQ(Form.PrintItem->actions().indexOf(Form.PrintAllItem), 2);
    EXPECT_EQ(Preview->PrintAllItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    EXPECT_TRUE(Preview->ProtocolMenu->actions().contains(Preview->PrintAllItem));

    // In the preview, from its second page: every page all the same.
    Prompts.FileNames = {Dir.Path("all.pdf"), Dir.Path("again.pdf")};
    WhenOpen([this] {
        Preview->RightPageSB->click();
        QApplication::setActiveWindow(Preview); // shortcuts go to the active window
        QTest::keyClick(Preview, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        Preview->CloseSB->click();
    });
    Form.PrintAllItemClick(); // the first print of the run opens the preview
    // A single request, made by the shortcut inside the preview. The menu click that opened the
    // window did not print by itself, or there would be two.
    EXPECT_EQ(Prompts.FileDialogs, 1);
    EXPECT_EQ(Prompts.LastSetup.FileName, "Запрос.pdf");
    EXPECT_EQ(PdfPages(Dir.Read("all.pdf")), 2);

    // Later, from the main window at once.
    Form.PrintAllItemClick();
    EXPECT_EQ(Prompts.FileDialogs, 2);
    EXPECT_EQ(PdfPages(Dir.Read("again.pdf")), 2);
}

TEST_F(MainPreviewTest, ThePreviewZoomsByButtonsKeysAndTheWheel) {
    // Takes nine values in a fixed order: the zoom after fit page, zoom in, Ctrl and minus, Ctrl
    // and plus, the wheel, fit width and twenty more steps, then two flags stored as 0 or 1. The
    // checks at the end go by these indexes, so a new note must go in with them.
    std::vector<int> zooms;
    QString label;
    WhenOpen([&] {
        auto note = [&] { zooms.push_back(Preview->Preview.ZoomPercent); };
        QApplication::setActiveWindow(Preview); // shortcuts go to the active window
        Preview->FitPageSB->click();
        note();
        Preview->ZoomInSB->click();
        note();
        QTest::keyClick(Preview, Qt::Key_Minus, Qt::ControlModifier);
        note();
        QTest::keyClick(Preview, Qt::Key_Plus, Qt::ControlModifier);
        note();
        // One notch of the wheel, 120 units, with Ctrl held. It is sent to the viewport because
        // that is the widget of a scroll area that receives wheel events.
        QWheelEvent wheel(QPointF(50, 50), Preview->PageScroll->viewport()->mapToGlobal(QPoint(50, 50)),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(Preview->PageScroll->viewport(), &wheel);
        note();
        Preview->FitWidthSB->click();
        note();
        // Read before the further zooming so that it belongs to zooms[5].
        label = Preview->ZoomLabel->text();
        // The page image grows with the zoom; a page wider than the window scrolls.
        for (int i = 0; i < 20; ++i)
            Preview->ZoomInSB->click();
        // Twenty steps are more than enough to reach the limit of 400 percent, where the zoom in
        // button is disabled.
        note();
        zooms.push_back(Preview->PageView->width() > Preview->PageScroll->viewport()->width());
        zooms.push_back(Preview->ZoomInSB->isEnabled());
        Preview->FitPageSB->click();
        Preview->CloseSB->click();
    });
    Form.PreviewItemClick();
    // Stops the test if the action did not run to its end, since the lines below index the vector
    // directly.
    ASSERT_EQ(zooms.size(), 9u);
    const int fit = zooms[0];
    EXPECT_GE(fit, 50);
    EXPECT_GT(zooms[1], fit);
    EXPECT_LT(zooms[2], zooms[1]);
    // A step down followed by a step up returns to exactly the same percentage.
    EXPECT_EQ(zooms[3], zooms[1]);
    EXPECT_GT(zooms[4], zooms[3]);
    EXPECT_GT(zooms[5], fit); // a portrait page's width fills more of the window than the whole page
    EXPECT_EQ(label, QString::number(zooms[5]) + " %");
    EXPECT_EQ(zooms[6], 400);
    EXPECT_EQ(zooms[7], 1);
    EXPECT_EQ(zooms[8], 0);
}

TEST_F(MainPreviewTest, KindChangeInThePreviewRedrawsAsABracketSheet) {
    Form.View->CurrentWeightCategory = QStringLiteral("60 кг");
    // Kind 1 is a bracket kind, which the kind dialog refuses while no category is chosen; its OK
    // would then leave the dialog open and block the test.
    Form.SetWeightCategoryChosen(true);
    WhenOpen([this] {
        // Queued from inside the preview's action, just before the trigger that opens the second
        // modal window. Queued earlier, next to the outer one, it would run in the preview's own
        // loop, before the kind dialog is up.
        WhenOpen([this] {
            Kind->Items[1]->click();
            Kind->OkButton->click();
        });
        Preview->ReportKindItem->trigger();
        // The trigger returns only after the kind dialog has closed, so the panels and headers
        // read here already belong to the new kind.
        Panels.clear();
        for (QLabel* l : Preview->Panels)
            Panels.append(l->text());
        Headers = QStringList{Desk.Reports.ReportOptions.HeaderLine(0)->Text};
        // A single sheet leaves nowhere to page to, so both buttons are off. A bitmap wider than
        // high shows that the bracket is laid out in landscape, although the paper is still A4.
        WasModal = !Preview->LeftPageSB->isEnabled() && !Preview->RightPageSB->isEnabled() &&
                   Preview->Preview.PageBitmap.width() > Preview->Preview.PageBitmap.height();
        Preview->CloseSBClick();
    });
    Form.PreviewItemClick();
    EXPECT_EQ(Panels.value(3), "Стартовый протокол : страница 1 из 1");
    EXPECT_EQ(Panels.value(0), "Формат листа : A4");
    EXPECT_EQ(Headers, QStringList{"Стартовый протокол"});
    EXPECT_TRUE(WasModal);
    // The choice lasts beyond the preview, because it is kept in the desk's report state and not
    // in the window.
    EXPECT_EQ(Desk.Reports.CurrentReportKind, KindStart);
}
