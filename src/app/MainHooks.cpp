/*
 * Hands out the installed main window's hooks, or an object that does nothing, so callers need no
 * null check.
 */
#include "app/MainHooks.h"

namespace {
class NoWindow : public IMainWindowHooks {
public:
    void SetWeightCategoryChosen(bool) override {}
    void ShowTournamentCaption(bool) override {}
    void SetCaption(const QString&) override {}
    void CheckSortItem(int, bool) override {}
    void SetTableHint(const QString&) override {}
    void FocusView() override {}
    void SetViewVisible(bool) override {}
};
IMainWindowHooks* Current = nullptr;
} // namespace

IMainWindowHooks& MainHooks() {
    static NoWindow none;
    return Current ? *Current : none;
}

// The pointer is not owned; null brings back the object that does nothing.
void SetMainHooks(IMainWindowHooks* hooks) {
    Current = hooks;
}
