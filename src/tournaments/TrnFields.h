#pragma once
// The fields of the tournament creation form as the registry keeps them: the four registry fields made from
// the form's texts, the dates cell split back into two dates, and the completeness check before closing.
#include "sportsmen/CardFields.h"

#include <QString>
#include <QStringList>

// The text of an empty date field with the mask dd.mm.yy.
inline constexpr const char* BlankDate = "  .  .  ";

// The form's texts as the registry fields: the name (one blank when it is blank), start date + " - " + end
// date, the place (one blank when blank), the file (one blank when blank). Non-blank texts stay as typed.
QStringList ComposeRegistryFields(const QString& name, const QString& startDate, const QString& endDate,
                                  const QString& place, const QString& file);

// The start date is the text before the first "-", the end date the text after it up to the next "-" or the
// end; both trimmed.
void SplitDates(const QString& dates, QString& startDate, QString& endDate);

// A tournament's sportsmen file: its extension, and the creation form's file field before anything is typed.
inline constexpr const char* TournamentFileExtension = ".trn";
QString TournamentFileMask();

// The file text with its extension replaced by ".trn", or ".trn" appended when it has none.
QString WithTrnExtension(const QString& file);

// Why the form may not close with OK, or an empty text when it may. An empty name or file field, and a file
// field holding wildcards, give "Параметры турнира даны не полностью"; a control character (a pasted line
// break), a ";" or a character code page 1251 cannot carry, which the registry file cannot hold, give a
// message naming the field.
QString CheckCreationFields(const QString& name, const QString& startDate, const QString& endDate,
                            const QString& place, const QString& file);

inline constexpr const char* IncompleteMessage = "Параметры турнира даны не полностью";
