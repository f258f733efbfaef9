#include "tournaments/WFile.h"

#include "base/Text.h"
#include "base/TextFile.h"

#include <QFileInfo>
#include <QMultiHash>
#include <algorithm>

QString TWorkFile::NameFor(const QString& tournamentFile) {
    // Only the extension of the file's own name is replaced. Cutting at the first full stop of the whole
    // path sent every tournament under a folder such as "ivan.petrov" to one shared work file outside the
    // program's folder, and gave "Кубок.2023.trn" and "Кубок.2024.trn" the same work file, so the brackets
    // of one tournament overwrote those of the other.
    const qsizetype slash = std::max(tournamentFile.lastIndexOf(u'/'), tournamentFile.lastIndexOf(u'\\'));
    const qsizetype dot = tournamentFile.lastIndexOf(u'.');
    return (dot > slash ? tournamentFile.left(dot) : tournamentFile) + QString::fromLatin1(WorkFileExtension);
}

void TWorkFile::SetFileName(const QString& path) {
    if (path == FileName) return;
    FileName = path;
    Categories.clear();
    if (QFileInfo(path).isFile()) Load();
}

TWorkCategory* TWorkFile::Find(const QString& trimmedName) const {
    for (const auto& c : Categories)
        if (Text::SameNoCase(c->Name, trimmedName)) return c.get();
    return nullptr;
}

const TWorkCategory* TWorkFile::FindCategory(const QString& name) const {
    return Find(Text::Trim(name));
}

void TWorkFile::AddCategory(const QString& name) {
    // Looked up by the name it is stored under, or " 60 кг " would add a second "60 кг".
    const QString trimmed = Text::Trim(name);
    if (Find(trimmed)) return;
    auto c = std::make_shared<TWorkCategory>();
    c->Name = trimmed;
    Categories.append(c);
}

TWorkCategory& TWorkFile::GetCategory(const QString& name) {
    const QString t = Text::Trim(name);
    if (!Find(t)) AddCategory(t);
    return *Find(t);
}

QStringList TWorkFile::ToLines() const {
    QStringList out;
    auto section = [&](const char* title, const QStringList& lines) {
        out.append(QStringLiteral("  %1 BEGIN").arg(QLatin1String(title)));
        for (const QString& l : lines)
            out.append(QStringLiteral("    ") + l);
        out.append(QStringLiteral("  %1 END").arg(QLatin1String(title)));
    };
    for (const auto& c : Categories) {
        out.append(QStringLiteral("WEIGHT BEGIN"));
        out.append(c->Name);
        section("CHESS", c->Chess);
        section("PRIZE", c->Prize);
        section("TASK", c->Task);
        out.append(QStringLiteral("WEIGHT END"));
    }
    return out;
}

void TWorkFile::FromLines(const QStringList& lines) {
    Categories.clear();
    // The categories read so far by a hash of their case folding, so that a file of thousands of
    // categories is read in one pass instead of a search of the categories for every section.
    QMultiHash<quint64, TWorkCategory*> read;
    const auto category = [&](const QString& name) -> TWorkCategory& {
        const quint64 h = Text::NoCaseHash(name);
        for (auto it = read.constFind(h); it != read.cend() && it.key() == h; ++it)
            if (Text::SameNoCase(it.value()->Name, name)) return *it.value();
        auto c = std::make_shared<TWorkCategory>();
        c->Name = name;
        Categories.append(c);
        read.insert(h, c.get());
        return *c;
    };
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n) {
        ++i; // "WEIGHT BEGIN", taken without comparison
        if (i >= n) break;
        const QString name = Text::Trim(lines[i++]);
        while (i < n) {
            const QString t = Text::Trim(lines[i++]);
            QString end;
            QStringList* dest = nullptr;
            if (t == u"CHESS BEGIN")
                end = QStringLiteral("CHESS END");
            else if (t == u"PRIZE BEGIN")
                end = QStringLiteral("PRIZE END");
            else if (t == u"TASK BEGIN")
                end = QStringLiteral("TASK END");
            else if (t == u"WEIGHT END")
                break;
            else
                continue;
            while (i < n) {
                const QString l = Text::Trim(lines[i++]);
                if (l == end) break;
                // The category comes into being with its first content line.
                if (!dest) {
                    TWorkCategory& c = category(name);
                    dest = end.startsWith(u'C') ? &c.Chess : end.startsWith(u'P') ? &c.Prize : &c.Task;
                }
                dest->append(l);
            }
        }
    }
}

void TWorkFile::Load() {
    Categories.clear();
    QString text;
    if (Text::ReadCp1251(FileState(), FileName, text) != Text::ReadStatus::Ok) return;
    FromLines(Text::SplitLines(text));
}

bool TWorkFile::Save() {
    return Text::WriteLinesCp1251(FileState(), FileName, ToLines());
}
