#pragma once
// Prompts answered from a script: every question takes the next scripted answer (OK or Yes when the script
// is empty), every text shown is recorded so a test can check what the person saw.
#include "base/DeskIo.h"
#include "base/Prompts.h"

#include <QList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class ScriptedPrompts : public IPrompts {
public:
    struct Shown {
        QString Caption;
        QString Text;
        Icon IconKind = Icon::None;
        Buttons ButtonSet = Buttons::Ok;
        Answer DefaultButton = Answer::Ok;
    };

    std::deque<Answer> Answers;    // for Box
    std::deque<QString> Inputs;    // for Input; an empty deque answers Cancel
    QStringList InputPresets;      // the value every Input opened with, in order
    std::deque<QString> FileNames; // for the file dialogs; an empty deque answers "nothing chosen"
    std::deque<QString> Folders;   // for the folder dialog; an empty deque answers "nothing chosen"
    QList<Shown> Log;              // every message and box, in order
    // Called for every message and box before it is answered (a test may act "while the box is open").
    std::function<void(const Shown&)> OnShow;

    void Message(const QString& text) override;
    Answer Box(const QString& caption, const QString& text, Icon icon, Buttons buttons,
               Answer defaultButton = Answer::Ok) override;
    bool Input(const QString& caption, const QString& prompt, QString& value) override;
    QString OpenFileName(FileDialogSetup& setup) override;
    QString SaveFileName(FileDialogSetup& setup) override;
    QString FolderName(FileDialogSetup& setup) override;

    QStringList Texts() const;
    QString LastText() const { return Log.isEmpty() ? QString() : Log.last().Text; }
};

// A ScriptedPrompts that the given file states (a desk's, a bare table's or work file's) ask through for
// the lifetime of the object; each state's previous prompts come back afterwards.
class ScopedScriptedPrompts : public ScriptedPrompts {
public:
    ScopedScriptedPrompts(std::initializer_list<Text::TFileState*> files);
    explicit ScopedScriptedPrompts(Text::TFileState& files) : ScopedScriptedPrompts({&files}) {}
    explicit ScopedScriptedPrompts(TDeskIo& io) : ScopedScriptedPrompts({&io.Files}) {}
    ~ScopedScriptedPrompts() override;
    ScopedScriptedPrompts(const ScopedScriptedPrompts&) = delete;
    ScopedScriptedPrompts& operator=(const ScopedScriptedPrompts&) = delete;
    std::vector<std::pair<Text::TFileState*, IPrompts*>> Attached;
};
