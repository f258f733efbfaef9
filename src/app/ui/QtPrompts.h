#pragma once
// The prompts as the desk sees them: Qt message boxes, input boxes and file dialogs.
#include "base/Prompts.h"

class QWidget;

class QtPrompts : public IPrompts {
public:
    void Message(const QString& text) override;
    Answer Box(const QString& caption, const QString& text, Icon icon, Buttons buttons,
               Answer defaultButton = Answer::Ok) override;
    bool Input(const QString& caption, const QString& prompt, QString& value) override;
    QString OpenFileName(FileDialogSetup& setup) override;
    QString SaveFileName(FileDialogSetup& setup) override;
    QString FolderName(FileDialogSetup& setup) override;

    // The texts of the system write line breaks as CR, LF or CR LF.
    static QString ScreenText(const QString& text);
    // The window title of a box: the caption as given; an empty caption leaves the title bar empty.
    static QString BoxTitle(const QString& caption);
    // "Описание|*.ext|..." as a Qt name filter list.
    static QStringList NameFilters(const QString& filter);
};
