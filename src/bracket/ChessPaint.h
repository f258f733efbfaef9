#pragma once
// How the bracket window looks: the panel's captions, prize lines and connectors, and each cell with its
// line, name and score. The window's widgets call these with their own painter.
#include "bracket/ChRects.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QPainter;

inline const QString GroupACaptionText = QStringLiteral("Группа  \"А\"");
inline const QString GroupBCaptionText = QStringLiteral("Группа  \"В\"");
inline const QString WinnerCaptionText = QStringLiteral("Победитель");
inline const QString PrizeCaptionText = QStringLiteral("Призеры");
inline const QString RepechageACaptionText = QStringLiteral("Утешительные встречи, группа \"А\"");
inline const QString RepechageBCaptionText = QStringLiteral("Утешительные встречи, группа \"В\"");

// The scores of a bout as the bracket shows them: "10   /   0".
QString BoutScoreText(const TSpR& cell);

// The panel's metrics for its font: RowH and CellW.
int PanelRowHeight(const QFont& font);
int PanelCellWidth(const QFont& font);

// Captions, prize lines and connectors, in panel coordinates.
void PaintChessPanel(QPainter& canvas, const TChessPanel& panel, const TChessRects& rects, const QFont& font);

// One cell in its own coordinates (0, 0, width, height); `palette` gives the button face and shadows. A
// position beyond `viewRowCount` (the view's rows after its last rebuild) shows only its line.
void PaintChessCell(QPainter& canvas, const TSpR& cell, int viewRowCount, int width, int height, bool focused,
                    const QFont& font, const QPalette& palette);
