#pragma once
// The main window's state as the draw task editor needs it: its caption (the questions carry it), the flag
// "the dialog is open" and the shown bracket.
#include <QString>

class IDrawMainWindow {
public:
    virtual ~IDrawMainWindow() = default;
    virtual QString MainCaption() const = 0;
    virtual void SetDrawDialogOpen(bool open) = 0;
    virtual bool IsBracketShown() const = 0;
    virtual void ShowBracket(bool show) = 0;
};
