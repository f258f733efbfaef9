#pragma once
// Acting on a modal dialog of the desk from a test: the action runs once the dialog's own loop is running.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void WhenModal(std::function<void(QWidget*)> act, QWidget* above = nullptr) {
    QTimer::singleShot(0, [act, above] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == above) return WhenModal(act, above);
        act(w);
    });
}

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
