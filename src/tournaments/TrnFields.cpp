/*
 * Converts between the texts of the creation form and the four registry fields, and decides
 * whether the form may close. The functions keep no state: everything comes in as arguments and
 * leaves as a return value or through the two date references.
 */
#include "tournaments/TrnFields.h"

#include "base/Text.h"

static QString OrBlank(const QString& text) {
    return Text::IsBlank(text) ? QStringLiteral(" ") : text;
}

// The dates cell is never blank, so it needs no OrBlank: two unentered dates still give their dots
// and the " - ".
QStringList ComposeRegistryFields(const QString& name, const QString& startDate, const QString& endDate,
                                  const QString& place, const QString& file) {
    return {OrBlank(name), startDate + QStringLiteral(" - ") + endDate, OrBlank(place), OrBlank(file)};
}

// The dates themselves use dots, so the first "-" is the separator: in "21.12.26 - 22.12.26" it is
// at 9, and trimming drops the blanks around it.
void SplitDates(const QString& dates, QString& startDate, QString& endDate) {
    const qsizetype dash = dates.indexOf(u'-');
    // Without a dash the whole text is the start date; the end date is cleared so that the
    // caller's old value does not survive.
    if (dash < 0) {
        startDate = Text::Trim(dates);
        endDate.clear();
        return;
    }
    startDate = Text::Trim(dates.left(dash));
    const qsizetype next = dates.indexOf(u'-', dash + 1);
    endDate = Text::Trim(next < 0 ? dates.mid(dash + 1) : dates.mid(dash + 1, next - dash - 1));
}

QString TournamentFileMask() {
    return u'*' + QString::fromLatin1(TournamentFileExtension);
}

QString WithTrnExtension(const QString& file) {
    // The extension belongs to the last part of the path only: "турниры.97/кубок" has none.
    const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    const qsizetype dot = file.lastIndexOf(u'.');
    // With neither dot nor slash both positions are -1 and the text stays whole: "cup" gives
    // "cup.trn", "cup.txt" has its dot at 3 and gives "cup.trn" too.
    const QString stem = dot > slash ? file.left(dot) : file;
    return stem + QString::fromLatin1(TournamentFileExtension);
}

QString CheckCreationFields(const QString& name, const QString& startDate, const QString& endDate,
                            const QString& place, const QString& file) {
    const QString trimmedFile = Text::Trim(file);
    // The wildcard test also catches the untouched mask "*.trn", which is not an empty text.
    if (Text::Trim(name).isEmpty() || trimmedFile.isEmpty() || trimmedFile.contains(u'*') ||
        trimmedFile.contains(u'?'))
        return QString::fromUtf8(IncompleteMessage);
    const struct {
        const char* Label;
        const QString& Value;
    } fields[] = {{"Название соревнований", name},
                  {"Начало соревнований", startDate},
                  {"Конец соревнований", endDate},
                  {"Место проведения", place},
                  {"Файл", file}};
    // The first refusal wins, so the message names the topmost field at fault.
    for (const auto& f : fields) {
        const QString why = FieldRefusal(QString::fromUtf8(f.Label), f.Value);
        if (!why.isEmpty()) return why;
    }
    return QString();
}
