/*
 * Shows one dictionary at a time in a modal list and turns clicks into calls on Editor, which
 * holds the entries and knows which dictionary is shown. New text passes AskEntry before
 * Editor.Add gets it, and after an edit ShowEntries rebuilds the whole list. List rows are
 * therefore indexes into Editor.Entries, and Button6Click relies on that. Losing activation and
 * closing both end in Editor.Save.
 */
#include "sportsmen/ui/Options.h"

#include "base/Common.h"
#include "sportsmen/CardFields.h"
#include "sportsmen/SSGrids.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TOpt::TOpt(TDeskIo& io, QWidget* parent) : QDialog(parent), Editor(io) {
    setWindowTitle(QStringLiteral("Словарь"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    setPalette(pal);

    ListBox1 = new QListWidget(this);
    ListBox1->setProperty("tag", DictNone);
    Button1 = new QPushButton(QStringLiteral("Команда"), this);
    Button3 = new QPushButton(QStringLiteral("Общество"), this);
    Button2 = new QPushButton(QStringLiteral("Весовая категория"), this);
    Button6 = new QPushButton(QStringLiteral("Удалить"), this);
    Button5 = new QPushButton(QStringLiteral("Добавить"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setProperty("tag", DictTeams);
    Button3->setProperty("tag", DictSocieties);
    Button2->setProperty("tag", DictWeights);
    // QDialog makes its push buttons auto-default; without this Enter in the list could press one
    // of them.
    for (QPushButton* b : {Button1, Button3, Button2, Button6, Button5, BitBtn1})
        b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    buttons->addSpacing(12);
    buttons->addWidget(Button6);
    buttons->addWidget(Button5);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    for (QPushButton* b : {Button1, Button3, Button2})
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b->property("tag").toInt()); });
    connect(Button6, &QPushButton::clicked, this, &TOpt::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &TOpt::AddButtClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
}

// A current outside the list, such as -1 after switching dictionaries, leaves no row chosen.
void TOpt::ShowEntries(int current) {
    ListBox1->clear();
    ListBox1->addItems(Editor.Entries);
    ListBox1->setProperty("tag", Editor.Shown);
    if (current >= 0 && current < ListBox1->count()) ListBox1->setCurrentRow(current);
}

void TOpt::ButtonClick(int tag) {
    Editor.Switch(tag);
    ShowEntries(-1);
}

// The text passed in is what the input box first offers and also receives the answer. A refused
// text does not end the loop; only Cancel gives false.
bool TOpt::AskEntry(QString& text) {
    const QString field = DictionaryFileName(Editor.Shown).isEmpty() ? QStringLiteral("Значение")
                          : Editor.Shown == DictTeams                ? QStringLiteral("Команда")
                          : Editor.Shown == DictSocieties            ? QStringLiteral("Общество")
                                                          : QStringLiteral("Весовая категория");
    for (;;) {
        if (!Editor.Io.Prompts().Input(QStringLiteral("Введите новое значение"), QString(), text))
            return false;
        // The dictionary file is in code page 1251, one entry a line: a character it cannot carry would be
        // changed on saving, and a pasted line break or NUL would split the entry or cut the file short.
        const QString why = FieldRefusal(field, text, false);
        if (why.isEmpty()) return true;
        ShowPlainMessage(Editor.Io.Prompts(), why);
        // Asked again with what was typed, for the person to correct it.
    }
}

void TOpt::AddButtClick() {
    QString text;
    if (!AskEntry(text)) return;
    ShowEntries(Editor.Add(text));
}

// The chosen entry is only the starting text for a new one; nothing is removed here. The text is
// copied out first because ShowEntries destroys the item.
void TOpt::ListBox1DblClick() {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item) return;
    QString text = item->text();
    if (!AskEntry(text)) return;
    ShowEntries(Editor.Add(text));
}

void TOpt::Button6Click() {
    const int row = ListBox1->currentRow();
    // A row can be current without being selected, and then nothing is deleted.
    if (row < 0 || !ListBox1->item(row)->isSelected()) return;
    Editor.Remove(row);
    // The choice stays on the same row, now the next entry. With five entries, deleting row 4
    // gives Min(4, 3) = 3; deleting the sole entry gives -1, no choice.
    ShowEntries(Min(row, int(Editor.Entries.size()) - 1));
}

void TOpt::FormDeactivate() {
    Editor.Save();
}

void TOpt::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes on gaining activation too, hence the isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) FormDeactivate();
}

// Accept and reject, and so Escape and the window's close box, all pass through here, which makes
// it the one place to save on closing.
void TOpt::done(int result) {
    FormDeactivate();
    QDialog::done(result);
}

void ShowDictionary(TKelStrGrid& view, TDeskIo& io) {
    TOpt dialog(io);
    dialog.exec();
    // The dialog is already hidden here but is destroyed only when the function returns.
    emit view.Events.FocusRequested();
}
