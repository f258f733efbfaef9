#pragma once
// The preview of an import of entries, shown before anything is written: the rows of the list as the desk
// will take them (added, or already in the tournament) and the rows refused with their reasons.
// "Импортировать" accepts, "Отмена" (or Esc) writes nothing.
#include "exchange/EntriesImport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class TEntriesPreview : public QDialog {
    Q_OBJECT
public:
    TEntriesPreview(const TEntriesPlan& plan, const QString& fileName, QWidget* parent = nullptr);

    QLabel* SummaryLabel;
    QTableView* Table;
    QPlainTextEdit* RefusalsBox;
    QPushButton* ImportButton;
    QPushButton* CancelButton;
};
