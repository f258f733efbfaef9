/*
 * Plays the person at the prompts from queues that a test fills beforehand. A message or box is
 * logged first, then handed to OnShow, and only then answered, so a callback can still queue the
 * answer for the box that is open. The scoped variant swaps itself into file states while it
 * lives.
 */
#include "support/ScriptedPrompts.h"

void ScriptedPrompts::Message(const QString& text) {
    Shown s{QString(), text, Icon::None, Buttons::Ok};
    Log.append(s);
    if (OnShow) OnShow(s);
}

Answer ScriptedPrompts::Box(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                            Answer defaultButton) {
    Shown s{caption, text, icon, buttons, defaultButton};
    Log.append(s);
    if (OnShow) OnShow(s);
    if (!Answers.empty()) {
        const Answer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    // With the script empty the question is agreed to; defaultButton is logged but does not decide
    // the answer.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

bool ScriptedPrompts::Input(const QString& caption, const QString& prompt, QString& value) {
    Log.append(Shown{caption, prompt, Icon::None, Buttons::OkCancel});
    // Kept before the scripted text overwrites it; on Cancel the value stays as the caller set it.
    InputPresets.append(value);
    if (Inputs.empty()) return false;
    value = Inputs.front();
    Inputs.pop_front();
    return true;
}

QString ScriptedPrompts::OpenFileName(FileDialogSetup&) {
    if (FileNames.empty()) return QString();
    QString f = FileNames.front();
    FileNames.pop_front();
    return f;
}

QString ScriptedPrompts::SaveFileName(FileDialogSetup& setup) {
    // Takes from the same queue as the open dialog, so names are queued in the order the dialogs
    // come.
    return OpenFileName(setup);
}

QString ScriptedPrompts::FolderName(FileDialogSetup&) {
    if (Folders.empty()) return QString();
    QString f = Folders.front();
    Folders.pop_front();
    return f;
}

QStringList ScriptedPrompts::Texts() const {
    QStringList t;
    for (const Shown& s : Log)
        t.append(s.Text);
    return t;
}

ScopedScriptedPrompts::ScopedScriptedPrompts(std::initializer_list<Text::TFileState*> files) {
    for (Text::TFileState* f : files) {
        Attached.emplace_back(f, f->Prompts);
        f->Prompts = this;
    }
}
ScopedScriptedPrompts::~ScopedScriptedPrompts() {
    // Undone last first: a state listed twice saved `this` the second time, and only this order
    // ends with its original prompts.
    for (auto it = Attached.rbegin(); it != Attached.rend(); ++it)
        it->first->Prompts = it->second;
}
