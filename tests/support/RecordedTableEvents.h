/*
 * Connects lambdas to the table's signals in the constructor; each then updates public fields that
 * a test reads directly. Some fields keep the latest value, others a count or the whole sequence.
 */
#pragma once
// What a sportsmen table tells the window that shows it, recorded as it is told.
#include "sportsmen/SSGrids.h"

#include <QList>
#include <QObject>
#include <QString>

struct RecordedTableEvents {
    explicit RecordedTableEvents(TKelGrid& table) {
        const TTableEvents* e = &table.Events;
        // Told true and then false, WeightCategoryChosen ends false while Chosen holds both, in
        // order.
        QObject::connect(e, &TTableEvents::WeightCategoryChosen, [this](bool c) {
            WeightCategoryChosen = c;
            Chosen.append(c);
        });
        QObject::connect(e, &TTableEvents::TournamentCaptionRequested, [this] { ++TournamentCaptions; });
        QObject::connect(e, &TTableEvents::CaptionChanged, [this](const QString& c) { Caption = c; });
        QObject::connect(e, &TTableEvents::SortItemChecked, [this](int column) { Checked.append(column); });
        QObject::connect(e, &TTableEvents::HintChanged, [this](const QString& h) { Hint = h; });
        QObject::connect(e, &TTableEvents::FocusRequested, [this] { ++Focused; });
        QObject::connect(e, &TTableEvents::VisibleChanged, [this](bool v) { Visible = v; });
    }
    // The lambdas hold this object's address, so a copy would record nothing. The connections last
    // as long as the table's Events, so the recorder must outlive the last signal.
    RecordedTableEvents(const RecordedTableEvents&) = delete;
    RecordedTableEvents& operator=(const RecordedTableEvents&) = delete;

    bool WeightCategoryChosen = false;
    QList<bool> Chosen;
    int TournamentCaptions = 0;
    QString Caption;
    QList<int> Checked;
    QString Hint;
    int Focused = 0;
    bool Visible = false;
};
