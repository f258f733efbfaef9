/*
 * Shows one sportsman record as ten fields and serves as a card for a new or existing row or,
 * while Querying is set, as a query form. ShowNew, EditRow and EditQuery prepare the fields and
 * then go through RunModal, which loads the dictionaries before the modal run and saves them after
 * it. The column number ties the parts together: it selects the widget in Field, the label in Cond
 * and the entry in QueryEntry.Signs and Base->QueryValues. A finished query is stored in Base and
 * also decides which fields stay enabled, which StartNewRow later reads back. Rows are not written
 * to the table here; the texts are handed out through GetFields.
 */
#include "sportsmen/ui/Spinform.h"

#include "base/Common.h"
#include "base/Text.h"
#include "sportsmen/Dictionaries.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

static const char* const CardCaption = "Информация о спортсмене";
static const char* const ProtectQuestion =
    " Прямое редактирование защищённых полей предусматривает\r\nполное понимание Вами Ваших действий. "
    "Продолжать?";

// Base may be null: LoadRow then blanks the fields, and a query changes the card without being
// stored.
TAddSp::TAddSp(TKelBaseGrid* base, TDeskIo& io, QWidget* parent)
    : QDialog(parent), Base(base), Dictionaries(io) {
    setWindowTitle(QString::fromUtf8(CardCaption));
    QFont f = font();
    f.setPointSize(8);
    f.setBold(true);
    setFont(f);

    auto combo = [this](int tag) {
        auto* b = new QComboBox(this);
        b->setEditable(true);
        // Without NoInsert, Enter would add the typed text to the drop-down list, which is meant
        // to hold only what FillCombo puts there.
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setProperty("tag", tag);
        return b;
    };
    auto edit = [this](int tag) {
        auto* e = new QLineEdit(this);
        e->setProperty("tag", tag);
        return e;
    };
    CB1 = combo(ColTeam);
    CB2 = combo(ColSociety);
    CB3 = combo(ColWeight);
    Edit1 = edit(ColSurname);
    Edit2 = edit(ColName);
    Edit3 = edit(ColBirthYear);
    Edit4 = edit(ColRank);
    Edit5 = edit(ColCoach);
    Edit6 = edit(ColStartNumber);
    Edit7 = edit(ColPlace);
    for (int c = 0; c < ColumnCount; ++c) {
        Cond[c] = new QLabel(this);
        Cond[c]->setObjectName(QStringLiteral("Cond%1").arg(c));
        Cond[c]->setMinimumWidth(18);
    }

    // Moves existing fields and condition labels into a titled box, one row per column. They must
    // all be created before the first call, since Field returns member pointers that have no value
    // until then.
    auto group = [this](const char* title, std::initializer_list<int> columns) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(g);
        int row = 0;
        for (int c : columns) {
            grid->addWidget(new QLabel(CardFieldLabels()[c], g), row, 0);
            Field(c)->setParent(g);
            Cond[c]->setParent(g);
            Field(c)->setMinimumWidth(c == ColStartNumber || c == ColPlace ? 80 : 200);
            grid->addWidget(Field(c), row, 1);
            grid->addWidget(Cond[c], row, 2);
            ++row;
        }
        grid->setColumnStretch(1, 1);
        return g;
    };
    BelongingBox = group("Принадлежность", {ColTeam, ColSociety, ColWeight});
    SportsmanBox = group("Спортсмен", {ColSurname, ColName, ColBirthYear, ColRank, ColCoach});
    ProtectedBox = group("Защищённые поля", {ColStartNumber, ColPlace});

    ClearProtectChkBox = new QCheckBox(QStringLiteral("Снять защиту"), this);
    ConditionsPanel = new QWidget(this);
    auto* condRow = new QHBoxLayout(ConditionsPanel);
    condRow->setContentsMargins(0, 0, 0, 0);
    // The code is also the index into ConditionButtons, so the codes must stay within 0 to 5. Code
    // 0 gets Ctrl+1 and code 5 gets Ctrl+6.
    for (int code = CondGreater; code <= CondNotEqual; ++code) {
        auto* b = new QPushButton(ConditionSign(code), ConditionsPanel);
        b->setProperty("tag", code);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        ConditionButtons[code] = b;
        condRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, code] { ConditionButtonClick(code); });
        // The buttons take no focus; Ctrl+1 ... Ctrl+6 apply them to the field being typed in. The shortcut
        // belongs to the button, so it works only while the buttons are shown (a query entry).
        const QKeySequence key(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + code)));
        b->setToolTip(QStringLiteral("Условие \"%1\" для поля ввода (%2)")
                          .arg(ConditionSign(code), key.toString(QKeySequence::NativeText)));
        auto* shortcut = new QShortcut(key, b);
        connect(shortcut, &QShortcut::activated, this, [this, code] { ConditionButtonClick(code); });
    }
    ClearQueryButt = new QPushButton(QStringLiteral("Очистить запрос"), this);
    ClearQueryButt->setAutoDefault(false);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    // Enter in a field presses OK, as the other buttons have auto-default switched off.
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(BelongingBox);
    left->addWidget(SportsmanBox);
    auto* right = new QVBoxLayout;
    right->addWidget(ProtectedBox);
    right->addWidget(ClearProtectChkBox);
    right->addWidget(ConditionsPanel);
    right->addWidget(ClearQueryButt);
    right->addStretch();
    right->addWidget(OkButton);
    right->addWidget(CancelButton);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(ClearProtectChkBox, &QCheckBox::clicked, this, [this] { ClearProtectChkBoxClick(); });
    connect(ClearQueryButt, &QPushButton::clicked, this, &TAddSp::ClearQueryButtClick);
    // OK leads to the overridden accept, which can refuse and keep the card open; Cancel closes
    // without any check.
    connect(OkButton, &QPushButton::clicked, this, &TAddSp::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Start number and place stay locked until ClearProtectChkBoxClick unlocks them.
    Edit6->setEnabled(false);
    Edit7->setEnabled(false);
    ConditionsPanel->setVisible(false);
    ClearQueryButt->setVisible(false);
}

// The single mapping from column to widget. An unknown column gives nullptr, which FieldText reads
// as an empty string and SetFieldText ignores.
QWidget* TAddSp::Field(int column) const {
    switch (column) {
    case ColStartNumber:
        return Edit6;
    case ColSurname:
        return Edit1;
    case ColName:
        return Edit2;
    case ColTeam:
        return CB1;
    case ColSociety:
        return CB2;
    case ColWeight:
        return CB3;
    case ColBirthYear:
        return Edit3;
    case ColRank:
        return Edit4;
    case ColCoach:
        return Edit5;
    case ColPlace:
        return Edit7;
    default:
        return nullptr;
    }
}

QString TAddSp::FieldText(int column) const {
    QWidget* w = Field(column);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
    return QString();
}

void TAddSp::SetFieldText(int column, const QString& text) {
    QWidget* w = Field(column);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* b = qobject_cast<QComboBox*>(w))
        b->setEditText(text);
}

QStringList TAddSp::FieldTexts() const {
    QStringList t;
    for (int c = 0; c < ColumnCount; ++c)
        t.append(FieldText(c));
    return t;
}

QStringList TAddSp::GetFields() const {
    return TrimmedFields(FieldTexts());
}

void TAddSp::ClearSigns() {
    QueryEntry.ClearSigns();
    for (QLabel* l : Cond)
        l->clear();
}

// Replaces the drop-down entries while keeping what is typed. The text is saved first because
// clear() wipes it, and it is put back even when empty, since adding items to an empty combo box
// makes the first one current. Signals are blocked so that the refill does not look like a change
// by the user.
void TAddSp::FillCombo(QComboBox* box, const QStringList& entries, bool match) {
    const QString text = box->currentText();
    box->blockSignals(true);
    box->clear();
    box->addItems(entries);
    const int found = match ? FindNoCase(entries, text) : -1;
    // The entry equal to the text ignoring case gives the text its form; otherwise the text stays as typed.
    if (found >= 0)
        box->setCurrentIndex(found);
    else
        box->setEditText(text);
    box->blockSignals(false);
}

void TAddSp::FormActivate() {
    CB1->setFocus();
    const int reloaded = Dictionaries.Reload();
    QComboBox* boxes[3] = {CB1, CB2, CB3};
    // Dictionaries are numbered from 1, the boxes from 0. Only those numbered up to reloaded have
    // the typed text matched to an entry: with reloaded = 2, teams and societies are matched and
    // weights are just refilled.
    for (int n = DictTeams; n <= DictWeights; ++n)
        FillCombo(boxes[n - 1], Dictionaries.List(n), n <= reloaded);
}

// Refills the lists so that entries added by accept appear in them, without altering the typed
// texts, and then saves. It also runs after Cancel.
void TAddSp::FormDeactivate() {
    QComboBox* boxes[3] = {CB1, CB2, CB3};
    for (int n = DictTeams; n <= DictWeights; ++n)
        FillCombo(boxes[n - 1], Dictionaries.List(n), false);
    Dictionaries.Save();
}

void TAddSp::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The desk switching to another window while the card is open saves the dictionaries too.
    // A list dropping down from one of the fields is no switch to another window.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        !QApplication::activePopupWidget())
        FormDeactivate();
}

// The fields must be filled before this call, because FormActivate matches the texts already in
// the combo boxes against the dictionaries.
bool TAddSp::RunModal() {
    FormActivate();
    const bool ok = exec() == QDialog::Accepted;
    FormDeactivate();
    return ok;
}

void TAddSp::accept() {
    // The tournament file holds every field between ";" on one line in code page 1251: what it cannot hold
    // is refused here, with the card still open and the text as typed. So is a sportsman's row without a
    // surname or a weight category.
    const QStringList fields = GetFields();
    // If no column is reported, -1 makes Field return nullptr and the focus stays where it is.
    int column = -1;
    // The last argument is false for a query, which may leave the surname and weight category
    // empty.
    const QString why = CheckCardFields(fields, &column, !Querying);
    if (!why.isEmpty()) {
        ShowPlainMessage(Dictionaries.Io.Prompts(), why);
        if (QWidget* w = Field(column)) w->setFocus();
        return;
    }
    // Only a card taken with OK teaches the dictionaries.
    Dictionaries.AddTyped(fields[ColTeam], fields[ColSociety], fields[ColWeight]);
    QDialog::accept();
}

void TAddSp::StartNewRow() {
    // A new entrant is not drawn and has no place yet; his team, club, category and coach are most often
    // those of the card before, for quick entry. A field the query holds keeps the query's value.
    SetFieldText(ColStartNumber, QStringLiteral("0"));
    SetFieldText(ColPlace, QStringLiteral("б/м"));
    for (int c : {ColSurname, ColName, ColBirthYear, ColRank}) {
        // A disabled field is the mark that the query fixed it. If the query disabled the birth
        // year, the new row takes the year from QueryValues; an enabled field starts empty.
        const bool byQuery = !Field(c)->isEnabled() && Base && c < Base->QueryValues.size();
        SetFieldText(c, byQuery ? Base->QueryValues[c] : QString());
    }
}

bool TAddSp::ShowNew() {
    StartNewRow();
    // A sportsman's card, also after a query: without the query's conditions and their buttons.
    ConditionsPanel->setVisible(false);
    ClearQueryButt->setVisible(false);
    ClearSigns();
    return RunModal();
}

void TAddSp::LoadRow(int row) {
    const QStringList values = Base && Base->View ? Base->View->RowValues(row) : QStringList();
    // Columns beyond the end of the row are blanked, so no text from the previous card remains: a
    // row of eight values empties columns 8 and 9.
    for (int c = 0; c < ColumnCount; ++c)
        SetFieldText(c, c < values.size() ? values[c] : QString());
    ConditionsPanel->setVisible(false);
    ClearQueryButt->setVisible(false);
    ClearSigns();
}

bool TAddSp::EditRow(int row) {
    LoadRow(row);
    return RunModal();
}

// Must be paired with FinishQuery, which resets Querying and the title. Texts already in the
// fields stay as the starting point of the query.
void TAddSp::BeginQuery() {
    Querying = true;
    setWindowTitle(QStringLiteral("Запрос :"));
    ConditionsPanel->setVisible(true);
    ClearQueryButt->setVisible(true);
    QueryEntry.Start();
    for (QLabel* l : Cond)
        l->clear();
}

bool TAddSp::FinishQuery(bool ok) {
    if (ok) {
        // The result has to be taken first: SetQuery overwrites the fields, and ClearSigns below
        // drops the conditions. On Cancel the query held by Base stays unchanged. The condition
        // buttons are left visible; LoadRow and ShowNew hide them.
        const TCardQuery query = QueryEntry.Result(FieldTexts());
        SetQuery(query.Values);
        if (Base) Base->QueryConditions = query.Conditions;
    }
    Querying = false;
    setWindowTitle(QString::fromUtf8(CardCaption));
    ClearSigns();
    return ok;
}

bool TAddSp::EditQuery() {
    BeginQuery();
    return FinishQuery(RunModal());
}

void TAddSp::SetQuery(const QStringList& values) {
    const QStringList v = QueryValuesOf(values);
    if (Base) Base->QueryValues = v;
    // The values are indexed by column below, so QueryValuesOf has to return one for every column.
    const std::array<bool, 10> enabled = EnabledAfterQuery(v);
    for (int c = 0; c < ColumnCount; ++c) {
        SetFieldText(c, v[c]);
        // Start number and place are skipped because their enabled state belongs to the protection
        // check box.
        if (c != ColStartNumber && c != ColPlace) Field(c)->setEnabled(enabled[c]);
    }
}

void TAddSp::ConditionButtonClick(int code) {
    // Conditions belong to a query; a sportsman's card has none.
    if (!Querying) return;
    // The button takes no focus, so the field being typed in keeps it.
    QWidget* w = focusWidget();
    // Climbs from the focused widget to the nearest input field. An editable combo box contains a
    // line edit of its own, so a line edit found inside one is then exchanged for the combo box,
    // the widget that Field knows.
    while (w && w != this && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
        w = w->parentWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w); e && qobject_cast<QComboBox*>(e->parentWidget()))
        w = e->parentWidget();
    int column = -1;
    for (int c = 0; c < ColumnCount; ++c)
        if (Field(c) == w) column = c;
    // With the focus on a check box or button the climb finds no field, and the click has no
    // effect.
    if (column < 0) return;
    QueryEntry.Apply(column, code);
    Cond[column]->setText(QueryEntry.Signs[column]);
}

// Empties the texts only: the condition signs remain, and Base keeps its former query until the
// card is closed with OK.
void TAddSp::ClearQueryButtClick() {
    for (int c = 0; c < ColumnCount; ++c)
        SetFieldText(c, QString());
}

// Only ticking the box asks for confirmation; any answer but Yes unticks it again. That does not
// call this handler a second time, because setChecked does not emit clicked.
void TAddSp::ClearProtectChkBoxClick() {
    if (ClearProtectChkBox->isChecked() &&
        Dictionaries.Io.Prompts().Box(ClearProtectChkBox->text(), QString::fromUtf8(ProtectQuestion),
                                      Icon::Question, Buttons::YesNo) != Answer::Yes)
        ClearProtectChkBox->setChecked(false);
    // Read from the box after the question, so a declined confirmation leaves both fields locked.
    // Locking keeps the texts in them.
    Edit6->setEnabled(ClearProtectChkBox->isChecked());
    Edit7->setEnabled(ClearProtectChkBox->isChecked());
}
