#pragma once
// The dictionary dialog "Словарь": one of the three dictionaries at a time, shown sorted, with adding and
// deleting entries; the shown dictionary is saved on switching and whenever the dialog loses activation.
#include "sportsmen/Dictionaries.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class TKelStrGrid;

class TOpt : public QDialog {
    Q_OBJECT
public:
    explicit TOpt(TDeskIo& io, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* Button1; // "Команда", tag 1
    QPushButton* Button3; // "Общество", tag 2
    QPushButton* Button2; // "Весовая категория", tag 3
    QPushButton* Button6; // "Удалить"
    QPushButton* Button5; // "Добавить"
    QPushButton* BitBtn1; // "Закрыть"

    TDictionaryEditor Editor;

    void ButtonClick(int tag);
    void AddButtClick();
    void ListBox1DblClick();
    void Button6Click();
    void FormDeactivate();

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    // Asks for an entry with the input box; false on Cancel or when the text cannot be written.
    bool AskEntry(QString& text);
    void ShowEntries(int current);
};

// The view's "Словарь...": a fresh dialog shown modally, freed, and the focus back to the view.
void ShowDictionary(TKelStrGrid& view, TDeskIo& io);
