#pragma once
// What the tables and the other logic tell the main window: the enabling states, the caption, the sort mark,
// the hint of the table and the focus. The main window installs itself; without it nothing is shown.
#include <QString>

class IMainWindowHooks {
public:
    virtual ~IMainWindowHooks() = default;
    virtual void SetWeightCategoryChosen(bool chosen) = 0;
    virtual void ShowTournamentCaption(bool show) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void CheckSortItem(int index, bool checked) = 0;
    // The main window's hint shown in the status line while the pointer is over the table.
    virtual void SetTableHint(const QString& hint) = 0;
    virtual void FocusView() = 0;
    virtual void SetViewVisible(bool visible) = 0;
};

IMainWindowHooks& MainHooks();
void SetMainHooks(IMainWindowHooks* hooks);
