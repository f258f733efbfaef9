#pragma once
// What a sportsmen table tells the window that shows it: the weight category chosen or dropped, the caption,
// the sort mark, the hint of the table, the focus, whether the table is shown and the card's corrections. The
// view's base table tells them through the view's; a table nobody listens to tells nobody.
#include <QObject>
#include <QString>
#include <QStringList>

class TTableEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A query for one weight category was run (true), or the view was rebuilt by any other query (false).
    void WeightCategoryChosen(bool chosen);
    // The whole tournament is shown again: the caption names the tournament.
    void TournamentCaptionRequested();
    void CaptionChanged(const QString& caption);
    // The table was sorted by this column (the surname and team sorts mark their column).
    void SortItemChecked(int column);
    // The hint shown in the status line while the pointer is over the table.
    void HintChanged(const QString& hint);
    void FocusRequested();
    void VisibleChanged(bool visible);
    // The card changed a row of the view; `before` is the row as it was. A listener that wrote what the
    // tournament file has to follow asks the view for a save (TKelStrGrid::RequestSave).
    void SportsmanEdited(int row, const QStringList& before);
};
