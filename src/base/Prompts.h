#pragma once
// The one seam for a person's answers: messages, questions, input boxes and file dialogs. The desk's
// TDeskIo holds the prompts it asks through: the program gives it the Qt implementation, tests scripted
// prompts that answer from a script.
#include <QString>
#include <QStringList>

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Question, Warning };

struct FileDialogSetup {
    QString Caption;
    QString Filter;     // "Описание|*.ext|..." pairs
    QString DefaultExt; // without the dot
    QString Directory;
    QString FileName;    // proposed name of the file in Directory; empty proposes none
    int FilterIndex = 0; // 0-based entry to preselect; updated to the entry used
    bool ConfirmCreate = false;
};

class IPrompts {
public:
    virtual ~IPrompts() = default;
    // A plain message with OK, the application title as caption, no icon.
    virtual void Message(const QString& text) = 0;
    // A message box with an icon, a caption and buttons; returns the button pressed. `defaultButton` is the
    // button Enter presses; one that is not among the buttons leaves the box's usual default (the first).
    // Esc answers Cancel, or No when there is no Cancel.
    virtual Answer Box(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                       Answer defaultButton = Answer::Ok) = 0;
    // An input box; false on Cancel. `value` holds the initial text and receives the answer.
    virtual bool Input(const QString& caption, const QString& prompt, QString& value) = 0;
    // File dialogs; an empty result means the person chose nothing.
    virtual QString OpenFileName(FileDialogSetup& setup) = 0;
    virtual QString SaveFileName(FileDialogSetup& setup) = 0;
    // A folder dialog (the caption and the folder it opens in from `setup`); empty when nothing was chosen.
    virtual QString FolderName(FileDialogSetup& setup) = 0;
};

// The answer of a box that nobody answers: Cancel, or No where there is no Cancel; OK for a plain message.
Answer UnansweredBoxAnswer(Buttons buttons);

// Nobody to ask: every question takes the safe answer (UnansweredBoxAnswer), as if Esc had been pressed, an
// input box is cancelled and a file dialog chooses nothing. What asks before it is given prompts asks this.
class UnansweredPrompts : public IPrompts {
public:
    void Message(const QString&) override {}
    Answer Box(const QString&, const QString&, Icon, Buttons buttons, Answer) override {
        return UnansweredBoxAnswer(buttons);
    }
    bool Input(const QString&, const QString&, QString&) override { return false; }
    QString OpenFileName(FileDialogSetup&) override { return QString(); }
    QString SaveFileName(FileDialogSetup&) override { return QString(); }
    QString FolderName(FileDialogSetup&) override { return QString(); }
};
