#include "text/TextFile.h"

#include "app/Prompts.h"
#include "text/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace Text {

ReadStatus ReadCp1251(const QString& path, QString& text) {
    text.clear();
    QFile f(path);
    if (!QFileInfo(path).isFile()) return ReadStatus::Missing;
    if (!f.open(QIODevice::ReadOnly)) return ReadStatus::Failed;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return ReadStatus::Failed;
    text = FromCp1251(bytes);
    return ReadStatus::Ok;
}

bool WriteLinesCp1251(const QString& path, const QStringList& lines, bool reportFailure) {
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    bytes.reserve(size);
    for (const QString& l : lines) {
        const qsizetype at = bytes.size();
        bytes.resize(at + l.size());
        if (!EncodeCp1251(l, bytes.data() + at)) {
            bytes.truncate(at);
            bytes += ToCp1251(l);
        }
        bytes += "\r\n";
    }
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) ok = f.write(bytes) == bytes.size();
    // The last buffered bytes are written here and not by commit(): commit() overlooks a failed final
    // write (a full disk) and would put a cut-off file in place of the previous one.
    if (ok) ok = f.flush();
    if (ok)
        ok = f.commit();
    else
        f.cancelWriting();
    if (!ok && reportFailure)
        Prompts().Message(
            QStringLiteral("Не удалось записать файл \"%1\".\r\nПрежнее содержимое файла сохранено.")
                .arg(path));
    return ok;
}

} // namespace Text
