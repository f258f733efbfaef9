#pragma once
// Reading and writing the desk's text files: code page 1251, lines ending CR LF, written through QSaveFile so
// that a failed write keeps the previous file whole.
#include <QString>
#include <QStringList>

namespace Text {

enum class ReadStatus { Ok, Missing, Failed };

// Reads the whole file and decodes it. `Missing` when it does not exist, `Failed` when it cannot be read.
ReadStatus ReadCp1251(const QString& path, QString& text);

// Writes every line followed by CR LF. On failure the previous file stays as it was, the user is told which
// file could not be written (through the prompts), and false is returned.
bool WriteLinesCp1251(const QString& path, const QStringList& lines, bool reportFailure = true);

} // namespace Text
