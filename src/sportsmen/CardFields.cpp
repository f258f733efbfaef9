#include "sportsmen/CardFields.h"

#include "sportsmen/Dictionaries.h"
#include "sportsmen/Lists.h"
#include "sportsmen/SSGrids.h"
#include "text/Text.h"

QString FieldRefusal(const QString& field, const QString& text, bool semicolonEnds) {
    if (semicolonEnds && text.contains(u';'))
        return QStringLiteral("Поле \"%1\" содержит знак \";\".\r\nЭтот знак разделяет поля в файле, "
                              "поэтому его нельзя ввести.")
            .arg(field);
    const QChar bad = Text::FirstUnencodable(text);
    if (!bad.isNull())
        return QStringLiteral("Поле \"%1\" содержит знак \"%2\", которого нет в кодировке Windows-1251.\r\n"
                              "Такой знак нельзя записать в файл; замените его.")
            .arg(field, QString(bad));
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

QString CheckCardFields(const QStringList& texts, int* column) {
    for (int c = 0; c < ColumnCount && c < texts.size(); ++c) {
        const QString why = FieldRefusal(CardFieldLabels()[c], texts[c]);
        if (why.isEmpty()) continue;
        if (column) *column = c;
        return why;
    }
    return QString();
}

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
        on[c] = c >= values.size() || Text::IsBlank(values[c]);
    }
    return on;
}

void TQueryEntry::Start() {
    Conditions.fill(CondEqual);
    ClearSigns();
}

void TQueryEntry::Apply(int column, int code) {
    if (column < 0 || column >= ColumnCount || code < CondGreater || code > CondNotEqual) return;
    Conditions[column] = code;
    Signs[column] = ConditionSign(code);
}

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
        if (!ReadDictionary(DictionaryPath(n), entries)) return n - 1;
        if (n != DictSocieties) SortNoCase(entries);
        List(n) = entries;
    }
    return 3;
}

void TCardDictionaries::AddTyped(const QString& team, const QString& society, const QString& weight) {
    const QString typed[3] = {team, society, weight};
    for (int n = DictTeams; n <= DictWeights; ++n) {
        const QString& t = typed[n - 1];
        if (Text::IsBlank(t) || !Text::FitsCp1251(t) || FindNoCase(List(n), t) >= 0) continue;
        if (n == DictSocieties)
            Societies.append(t);
        else
            InsertSorted(List(n), t);
    }
}

void TCardDictionaries::Save() const {
    const QStringList* lists[3] = {&Teams, &Societies, &Weights};
    for (int n = DictTeams; n <= DictWeights; ++n)
        if (!WriteDictionary(DictionaryPath(n), *lists[n - 1])) return;
}
