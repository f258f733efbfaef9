/*
 * Puts the program's prompt calls on screen as modal Qt dialogs and turns their outcome back into
 * plain answers, strings and flags. Message, Box and Input pass their text through ScreenText
 * first, so Qt sees LF line breaks. OpenFileName and SaveFileName share RunDialog, which reads the
 * caller's setup and writes the chosen filter back into it. A cancelled file or folder dialog
 * comes back as an empty string.
 */
#include "app/ui/QtPrompts.h"

#include "base/Common.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// Looked up afresh for each prompt; null when no window of the program is active, and the dialog
// then stands without a parent.
QWidget* Parent() {
    return QApplication::activeWindow();
}
} // namespace

QString QtPrompts::ScreenText(const QString& text) {
    QString t = text;
    // CR LF pairs must go first: with lone CRs replaced before them, "a\r\nb" would show two line
    // breaks instead of one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString QtPrompts::BoxTitle(const QString& caption) {
    // The window system shows the program's name in place of an empty title; a blank keeps the bar empty.
    return caption.isEmpty() ? QStringLiteral(" ") : caption;
}

void QtPrompts::Message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), ScreenText(text),
                    QMessageBox::Ok, Parent());
    box.exec();
}

Answer QtPrompts::Box(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                      Answer defaultButton) {
    QMessageBox::Icon qi = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Information:
        qi = QMessageBox::Information;
        break;
    case Icon::Question:
        qi = QMessageBox::Question;
        break;
    case Icon::Warning:
        qi = QMessageBox::Warning;
        break;
    }
    QMessageBox::StandardButtons sb = QMessageBox::Ok;
    if (buttons == Buttons::OkCancel) sb = QMessageBox::Ok | QMessageBox::Cancel;
    if (buttons == Buttons::YesNo) sb = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel) sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(qi, BoxTitle(caption), ScreenText(text), sb, Parent());
    // button() gives null for a button the box was not built with, so one sequence of captions
    // serves each button set.
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Отмена"));
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("Да"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("Нет"));
    const QMessageBox::StandardButton def = defaultButton == Answer::Yes  ? QMessageBox::Yes
                                            : defaultButton == Answer::No ? QMessageBox::No
                                            : defaultButton == Answer::Cancel ? QMessageBox::Cancel
                                                                              : QMessageBox::Ok;
    // A default outside the chosen set is passed over: a YesNo box called with the default
    // argument Ok has no such button, and Qt picks the default itself.
    if (box.button(def)) box.setDefaultButton(def);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel and whatever else exec() returns end here; a YesNo caller has no Cancel to handle, so
    // it gets No.
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

// The text passed in is the starting content of the edit line and is replaced only on acceptance.
// An accepted empty text is told from a cancel by the result alone.
bool QtPrompts::Input(const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString v =
        QInputDialog::getText(Parent(), caption, ScreenText(prompt), QLineEdit::Normal, value, &ok);
    if (ok) value = v;
    return ok;
}

QStringList QtPrompts::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Descriptions and patterns come in pairs, and a last part without a partner is dropped.
    // "Files (*.a;*.b)|*.a;*.b" splits into two parts and gives the single entry "Files (*.a
    // *.b)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        // The descriptions already name their patterns in brackets; Qt reads the patterns from there.
        if (!desc.contains(u'('))
            desc += QStringLiteral(" (%1)").arg(parts[i + 1]);
        else
            desc = desc.left(desc.indexOf(u'(')).trimmed() + QStringLiteral(" (") +
                   parts[i + 1].split(u';').join(u' ') + u')';
        out.append(desc);
    }
    return out;
}

static QString RunDialog(FileDialogSetup& setup, bool save) {
    QFileDialog dlg(Parent(), setup.Caption.isEmpty()
                                  ? (save ? QStringLiteral("Сохранить как") : QStringLiteral("Открыть"))
                                  : setup.Caption);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a name that does not exist yet be accepted; without it the question about
    // creating the file below could not be reached.
    dlg.setFileMode(save || setup.ConfirmCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtPrompts::NameFilters(setup.Filter);
    dlg.setNameFilters(filters);
    // The index counts from 0 here; one out of range leaves the dialog's own choice of filter.
    if (setup.FilterIndex >= 0 && setup.FilterIndex < filters.size())
        dlg.selectNameFilter(filters[setup.FilterIndex]);
    dlg.setDefaultSuffix(setup.DefaultExt);
    dlg.setDirectory(setup.Directory.isEmpty() ? QDir::currentPath() : setup.Directory);
    // Selected after setDirectory because a full path in FileName moves the dialog to its own
    // folder, which a later setDirectory would undo.
    if (!setup.FileName.isEmpty()) dlg.selectFile(setup.FileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    // Stored before the question below, so the caller sees the new filter even when creation is
    // declined. With an empty filter list this becomes -1, which the range check above accepts on
    // the next call.
    setup.FilterIndex = int(filters.indexOf(dlg.selectedNameFilter()));
    const QString name = dlg.selectedFiles().first();
    if (!save && setup.ConfirmCreate && !QFileInfo::exists(name)) {
        const QString q =
            QStringLiteral("Файл %1 не существует.\nСоздать его?").arg(QFileInfo(name).fileName());
        // Closing the question counts as No, and the caller sees the same empty name as after a
        // cancel.
        if (QMessageBox::question(Parent(), dlg.windowTitle(), q) != QMessageBox::Yes) return QString();
    }
    return name;
}

QString QtPrompts::OpenFileName(FileDialogSetup& setup) {
    return RunDialog(setup, false);
}
QString QtPrompts::SaveFileName(FileDialogSetup& setup) {
    return RunDialog(setup, true);
}
// Unlike the two file prompts it only reads the setup and leaves it unchanged.
QString QtPrompts::FolderName(FileDialogSetup& setup) {
    return QFileDialog::getExistingDirectory(
        Parent(), setup.Caption.isEmpty() ? QStringLiteral("Выбор папки") : setup.Caption,
        setup.Directory.isEmpty() ? QDir::currentPath() : setup.Directory,
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}
