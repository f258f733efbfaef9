/*
 * Decides which texts the sportsman card may keep and prepares its values for rows, queries and
 * dictionary files, without touching a window. Text checks run through FieldRefusal, which asks
 * ControlCharRefusal first; an empty result means accepted, otherwise the result is the message to
 * show. A query entry goes from Start through Apply to Result and holds its conditions between
 * those calls. The dictionary lists are filled by Reload, grown in memory by AddTyped and written
 * out by Save.
 */
#include "sportsmen/CardFields.h"

#include "base/Text.h"
#include "sportsmen/Dictionaries.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"

// Reports the first offending character and stops there, so a text with several needs a fresh
// check after each correction. The scan goes by the string's length, so a NUL in the middle is
// found too.
QString ControlCharRefusal(const QString& field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // DEL and the control characters U+0080..U+009F too: code page 1251 writes U+0098 as a byte
        // of its own, which the file's readers drop.
        if (u >= 32 && u != 127 && (u < 0x80 || u > 0x9F)) continue;
        QString what;
        // A CR directly followed by LF is reported as one line break with both codes: "А\r\nБ"
        // stops at index 1 and gets the plural wording. A lone CR or LF falls through to the
        // single-character names below.
        const bool pair = u == 13 && i + 1 < text.size() && text[i + 1] == u'\n';
        if (pair)
            what = QStringLiteral("управляющие знаки «перевод строки» (коды 13 и 10)");
        else if (const char* name = u == 0    ? "NUL"
                                    : u == 9  ? "табуляция"
                                    : u == 10 ? "перевод строки"
                                    : u == 13 ? "возврат каретки"
                                              : nullptr)
            what = QStringLiteral("управляющий знак «%1» (код %2)").arg(QString::fromUtf8(name)).arg(int(u));
        else
            what = QStringLiteral("управляющий знак с кодом %1").arg(int(u));
        return QStringLiteral("Поле \"%1\" содержит %2.\r\n%3")
            .arg(field, what,
                 pair
                     ? QStringLiteral("Такие знаки обычно попадают в поле со вставленным текстом и на экране "
                                      "видны как пробел; удалите их.")
                     : QStringLiteral("Такой знак обычно попадает в поле со вставленным текстом и на экране "
                                      "виден как пробел; удалите его."));
    }
    return QString();
}

// The order of the checks decides the message: a character in U+0080..U+009F is described as a
// control character before the code page is consulted.
QString FieldRefusal(const QString& field, const QString& text, bool semicolonEnds) {
    if (QString why = ControlCharRefusal(field, text); !why.isEmpty()) return why;
    if (semicolonEnds && text.contains(u';'))
        return QStringLiteral("Поле \"%1\" содержит знак \";\".\r\nЭтот знак разделяет поля в файле, "
                              "поэтому его нельзя ввести.")
            .arg(field);
    if (const char32_t bad = Text::FirstUnencodableCodePoint(text))
        return QStringLiteral("Поле \"%1\" содержит знак %2, которого нет в кодировке Windows-1251.\r\n"
                              "Такой знак нельзя записать в файл; замените его.")
            .arg(field, Text::DescribeCodePoint(bad));
    return QString();
}

const QStringList& CardFieldLabels() {
    static const QStringList labels{QStringLiteral("Стартовый номер"),
                                    QStringLiteral("Фамилия"),
                                    QStringLiteral("Имя"),
                                    QStringLiteral("Команда"),
                                    QStringLiteral("Общество"),
                                    QStringLiteral("Весовая категория"),
                                    QStringLiteral("Г. Р."),
                                    QStringLiteral("Разряд"),
                                    QStringLiteral("Тренер"),
                                    QStringLiteral("Место")};
    return labels;
}

// Checks the texts as given, before any trimming. The column is written only together with a
// refusal, so after an empty result it still holds whatever the caller put there.
QString CheckCardFields(const QStringList& texts, int* column, bool sportsman) {
    for (int c = 0; c < ColumnCount && c < texts.size(); ++c) {
        const QString why = FieldRefusal(CardFieldLabels()[c], texts[c]);
        if (why.isEmpty()) continue;
        if (column) *column = c;
        return why;
    }
    if (!sportsman) return QString();
    // A row without a surname names nobody, and one without a weight category belongs to no category:
    // neither can be drawn or found by the manager.
    const struct {
        int Column;
        const char* Why;
    } required[] = {{ColSurname, "без фамилии спортсмена нельзя внести в таблицу"},
                    {ColWeight, "без весовой категории спортсмен не попадёт ни в одну категорию"}};
    // Reached only when the texts passed the character checks. A list too short to hold a required
    // column is refused just like a blank value.
    for (const auto& r : required) {
        if (r.Column < texts.size() && !Text::IsBlank(texts[r.Column])) continue;
        if (column) *column = r.Column;
        return QStringLiteral("Заполните поле \"%1\": %2.")
            .arg(CardFieldLabels()[r.Column], QString::fromUtf8(r.Why));
    }
    return QString();
}

// The result has one entry per column whatever the input length: missing texts become empty and
// surplus ones are dropped.
QStringList TrimmedFields(const QStringList& texts) {
    QStringList r;
    for (int c = 0; c < ColumnCount; ++c)
        r.append(c < texts.size() ? Text::Trim(texts[c]) : QString());
    return r;
}

std::array<bool, 10> EnabledAfterQuery(const QStringList& values) {
    std::array<bool, 10> on{};
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == ColStartNumber || c == ColPlace) continue;
        // A value missing from a short list counts as blank, so its field is enabled.
        on[c] = c >= values.size() || Text::IsBlank(values[c]);
    }
    return on;
}

QStringList QueryValuesOf(const QStringList& values) {
    QStringList v = values.mid(0, ColumnCount);
    while (v.size() < ColumnCount)
        v.append(QStringLiteral(" "));
    return v;
}

// The trimmed list is already full length, so the padding with " " adds nothing here and a field
// left blank stays an empty string.
TCardQuery TQueryEntry::Result(const QStringList& fieldTexts) const {
    return {QueryValuesOf(TrimmedFields(fieldTexts)), Conditions};
}

// Until Apply is called a column compares by equality while its label stays empty; choosing
// equality explicitly sets the same condition but also shows its sign.
void TQueryEntry::Start() {
    Conditions.fill(CondEqual);
    ClearSigns();
}

void TQueryEntry::Apply(int column, int code) {
    // An unknown column or code changes neither array, which also keeps the indexing below within
    // bounds.
    if (column < 0 || column >= ColumnCount || code < CondGreater || code > CondNotEqual) return;
    Conditions[column] = code;
    Signs[column] = ConditionSign(code);
}

// Numbers other than those of the teams and clubs give the weight categories.
QStringList& TCardDictionaries::List(int number) {
    switch (number) {
    case DictTeams:
        return Teams;
    case DictSocieties:
        return Societies;
    default:
        return Weights;
    }
}

int TCardDictionaries::Reload() {
    for (int n = DictTeams; n <= DictWeights; ++n) {
        QStringList entries;
        // Reading into a local list keeps the old entries intact when the read fails. If the
        // second file fails, the teams are already replaced, the clubs and weights are as before,
        // and 1 is returned.
        if (!ReadDictionary(Io.Files, DictionaryPath(Io, n), entries)) return n - 1;
        // AddTyped inserts into the teams and weights by order, so they must be sorted here first.
        if (n != DictSocieties) SortNoCase(entries);
        List(n) = entries;
    }
    return 3;
}

void TCardDictionaries::AddTyped(const QString& team, const QString& society, const QString& weight) {
    const QString typed[3] = {team, society, weight};
    for (int n = DictTeams; n <= DictWeights; ++n) {
        const QString& t = typed[n - 1];
        // Only whether a refusal exists matters here, so the field name is left empty. A semicolon
        // is accepted, unlike in the card's own fields.
        if (Text::IsBlank(t) || !FieldRefusal(QString(), t, false).isEmpty() || FindNoCase(List(n), t) >= 0)
            continue;
        if (n == DictSocieties)
            Societies.append(t);
        else
            InsertSorted(List(n), t);
    }
}

void TCardDictionaries::Save() const {
    // Each dictionary on its own: one that cannot be written keeps none of the others from being written,
    // and every failure is named, in one message.
    const Text::WriteFailureScope writes(Io.Files);
    // The order must follow the dictionary numbers, since the loop picks a list by number minus
    // one. List cannot be used here because it is not const.
    const QStringList* lists[3] = {&Teams, &Societies, &Weights};
    for (int n = DictTeams; n <= DictWeights; ++n)
        WriteDictionary(Io.Files, DictionaryPath(Io, n), *lists[n - 1]);
}
