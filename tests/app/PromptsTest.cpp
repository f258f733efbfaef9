/*
 * Tests the Qt prompts against real dialogs. A handler registered beforehand with WhenModal reads
 * the title, icon or folder of the modal window and closes it, which lets the blocking prompt call
 * return to the test. What the handler saw travels out through locals captured by reference and is
 * compared afterwards. One test uses ScriptedPrompts and reads its log instead, and the last
 * installs Qt's Russian translation and looks up button and dialog texts.
 */
#include "app/ui/QtPrompts.h"
#include "app/ui/Startup.h"
#include "support/Modal.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

struct ShownBox {
    QString Title;
    QMessageBox::Icon IconKind = QMessageBox::NoIcon;
};

// Shows a box through `show`, notes its title and icon and closes it with its first button.
ShownBox Watch(const std::function<void()>& show) {
    ShownBox seen;
    // Registered before show(), because a modal box holds its caller until it is closed. Writing
    // into the local `seen` by reference works as the box is gone before Watch returns.
    WhenModal([&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        seen.Title = box->windowTitle();
        seen.IconKind = box->icon();
        // Which button is clicked does not matter here: the answer of the box is dropped by the
        // callers.
        box->buttons().first()->click();
    });
    show();
    return seen;
}

TEST(QtPromptsBox, TheTitleIsTheCaptionGivenAndAnEmptyCaptionLeavesItEmpty) {
    QtPrompts prompts;
    const QString deleting = QString::fromUtf8("Турнир удаляется с диска");
    // The result dialog's entry messages and the registry's creation questions name no caption.
    const ShownBox empty = Watch([&] {
        prompts.Box(QString(), QString::fromUtf8("Вы не указали счет ..."), Icon::Information, Buttons::Ok);
    });
    // trimmed() lets a title made only of blanks count as empty.
    EXPECT_TRUE(empty.Title.trimmed().isEmpty()) << empty.Title.toStdString();
    // Information differs from the NoIcon that ShownBox starts with, so this also shows that the
    // handler ran.
    EXPECT_EQ(empty.IconKind, QMessageBox::Information);
    const ShownBox noIcon = Watch([&] {
        prompts.Box(QString(), QString::fromUtf8(" Файле \"cup.trn\" уже существует."), Icon::None,
                    Buttons::OkCancel);
    });
    EXPECT_TRUE(noIcon.Title.trimmed().isEmpty()) << noIcon.Title.toStdString();
    EXPECT_EQ(noIcon.IconKind, QMessageBox::NoIcon);

    const ShownBox named = Watch(
        [&] { prompts.Box(deleting, QStringLiteral("Название : А"), Icon::Information, Buttons::OkCancel); });
    EXPECT_EQ(named.Title, deleting);

    // The information box carries the system's default title itself.
    const ShownBox info = Watch(
        [&] { ShowInfoBox(prompts, QString::fromUtf8("Отменить результат схватки?"), Buttons::YesNo); });
    EXPECT_EQ(info.Title, QString::fromUtf8("Информация"));
    EXPECT_EQ(info.IconKind, QMessageBox::Information);
}

TEST(QtPromptsBox, TheInformationBoxNamesItsCaption) {
    ScriptedPrompts prompts;
    ShowInfoBox(prompts, QString::fromUtf8("Параметры турнира даны не полностью"));
    // An ASSERT, because Log[0] is read below.
    ASSERT_EQ(prompts.Log.size(), 1);
    EXPECT_EQ(prompts.Log[0].Caption, QString::fromUtf8("Информация"));
    EXPECT_EQ(prompts.Log[0].IconKind, Icon::Information);
}

// The folder dialog opens where it is asked, under its caption, and gives the folder chosen; Cancel gives
// none.
TEST(QtPromptsFolder, ChoosesAFolderOrNothing) {
    TempAppDir dir;
    QDir().mkpath(dir.Path(QStringLiteral("протоколы")));
    QtPrompts prompts;
    FileDialogSetup setup;
    setup.Caption = QStringLiteral("Все протоколы в PDF");
    setup.Directory = dir.Path(QStringLiteral("протоколы"));
    // Nothing is selected in the dialog, so accepting gives the folder it opened in, and rejecting
    // gives an empty string.
    for (const bool accept : {true, false}) {
        QString title, opened;
        bool folders = false;
        WhenModal<QFileDialog>([&](QFileDialog* dlg) {
            title = dlg->windowTitle();
            opened = dlg->directory().absolutePath();
            folders = dlg->fileMode() == QFileDialog::Directory;
            // accept() is protected in QFileDialog, so the slot is called by its name through the
            // meta-object.
            QMetaObject::invokeMethod(dlg, accept ? "accept" : "reject");
        });
        const QString chosen = prompts.FolderName(setup);
        EXPECT_EQ(title, setup.Caption);
        EXPECT_EQ(opened, setup.Directory);
        EXPECT_TRUE(folders);
        EXPECT_EQ(chosen, accept ? setup.Directory : QString());
    }
}

} // namespace

TEST(QtTranslation, StandardDialogsAndButtonsSpeakRussian) {
    QTranslator translator;
    ASSERT_TRUE(InstallQtTranslation(translator)) << "qtbase_ru is not installed (qt6-translations-l10n)";
    // Takes out the mnemonic marks, so that "&Нет" compares equal to "Нет". The string comes by
    // value because remove() changes it in place.
    auto plain = [](QString s) { return s.remove(u'&'); };
    // Built after the translator is installed, so that the button texts are looked up in Russian.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(plain(buttons.button(QDialogButtonBox::Cancel)->text()), "Отмена");
    EXPECT_EQ(plain(buttons.button(QDialogButtonBox::Save)->text()), "Сохранить");
    EXPECT_EQ(plain(buttons.button(QDialogButtonBox::Yes)->text()), "Да");
    EXPECT_EQ(plain(buttons.button(QDialogButtonBox::No)->text()), "Нет");
    // The file dialog's own texts, and the question before a file is replaced.
    EXPECT_EQ(plain(QCoreApplication::translate("QFileDialog", "File &name:")), "Имя файла:");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
              "%1 уже существует.\nЗаменить его?");
    // A lookup without a translation returns its source text, so being different is enough to show
    // that one exists.
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), "Print");
    EXPECT_NE(QCoreApplication::translate("QFontDialog", "Select Font"), "Select Font");
    // With the translator gone the lookup below falls back to its English source, and later tests
    // in the same process are not left with Russian texts.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(plain(QCoreApplication::translate("QPlatformTheme", "Cancel")), "Cancel");
}
