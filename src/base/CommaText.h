#pragma once
// The comma text of the work file's TASK lines: a field holding a blank, a control character, a double quote
// or a comma is written in double quotes (a quote inside doubled); a reader splits by the same rules.
#include <QStringList>

namespace Text {
QString ToCommaText(const QStringList& fields);
QStringList FromCommaText(const QString& line);
} // namespace Text
