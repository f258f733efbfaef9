#pragma once
// The main window as the logic sees it, recording what it is told.
#include "app/MainHooks.h"

struct RecordingHooks : IMainWindowHooks {
    RecordingHooks() { SetMainHooks(this); }
    ~RecordingHooks() override { SetMainHooks(nullptr); }
    bool WeightCategoryChosen = false;
    QString Caption;
    int Focused = 0;
    void SetWeightCategoryChosen(bool chosen) override { WeightCategoryChosen = chosen; }
    void ShowTournamentCaption(bool) override {}
    void SetCaption(const QString& caption) override { Caption = caption; }
    void CheckSortItem(int, bool) override {}
    void SetTableHint(const QString&) override {}
    void FocusView() override { ++Focused; }
    void SetViewVisible(bool) override {}
};
