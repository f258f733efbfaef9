// The tournament file: the line form of a row, reading and writing the file, and adding another file's
// sportsmen.
#include "sportsmen/SSGrids.h"

#include "base/Common.h"
#include "base/Text.h"
#include "sportsmen/GridText.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace GridText;

// The tournament file's line form: ten cells, each followed by ";", no quoting.

QString TKelGrid::RowToLine(int row) const {
    const QStringList& v = RowValues(row);
    qsizetype size = v.size();
    for (const QString& c : v)
        size += c.size();
    QString line(size, Qt::Uninitialized);
    QChar* out = line.data();
    for (const QString& c : v) {
        out = std::copy(c.cbegin(), c.cend(), out);
        *out++ = u';';
    }
    return line;
}

namespace {

// The ten fields of a line, in order: each runs to the next ";" or the end of the line; past the tenth
// separator nothing counts.
template <typename Field> void SplitFields(QStringView line, Field&& field) {
    qsizetype pos = 0;
    for (int i = 0; i < ColumnCount; ++i) {
        qsizetype end = pos < line.size() ? line.indexOf(u';', pos) : -1;
        const bool separated = end >= 0;
        if (!separated) end = std::max(pos, line.size());
        field(line.sliced(pos, end - pos));
        pos = separated ? end + 1 : end;
    }
}

// The texts of the cells read from one file. Teams, clubs, categories, ranks, coaches, places, years and
// most names repeat from row to row; each text is kept once and shared by every cell that holds it, which
// keeps a large tournament small in memory.
class CellTexts {
public:
    explicit CellTexts(qsizetype expected) : Index(expected) {}
    QString Get(QStringView text) {
        if (text.isEmpty()) return Blank; // an empty field reads as one blank
        const auto same = [&](int k) {
            const QString& t = Texts[k];
            return t.size() == text.size() &&
                   std::memcmp(t.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) == 0;
        };
        const int found = Index.FindOrAdd(HashText(text), int(Texts.size()), same);
        if (found >= 0) return Texts[found];
        Texts.push_back(text.toString());
        return Texts.back();
    }

private:
    const QString Blank = QStringLiteral(" ");
    HashIndex Index;
    std::vector<QString> Texts;
};

} // namespace

QStringList TKelGrid::SplitLine(const QString& line) {
    QStringList fields;
    fields.reserve(ColumnCount);
    SplitFields(line,
                [&](QStringView f) { fields.append(f.isEmpty() ? QStringLiteral(" ") : f.toString()); });
    return fields;
}

void TKelGrid::AppendLine(const QString& line) {
    AppendRow(SplitLine(line));
}

namespace {

// The position of the next ";", CR or LF at or after `i`, or `n` when there is none. Eight characters are
// looked at in one step where the processor allows it.
qsizetype NextBreak(const char16_t* p, qsizetype i, qsizetype n) {
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i semicolon = _mm_set1_epi16(';'), cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, semicolon), _mm_cmpeq_epi16(v, cr)),
                                         _mm_cmpeq_epi16(v, lf));
        const unsigned mask = unsigned(_mm_movemask_epi8(hit));
        if (mask) return i + __builtin_ctz(mask) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u';' || p[i] == u'\r' || p[i] == u'\n') return i;
    return n;
}

} // namespace

void TKelGrid::AppendLines(QStringView text) {
    // Each line (ended by CR LF, CR or LF; a last line counts when it is not empty) is taken as AppendLine
    // takes it: the pieces between the ";" in order, the first ten of them, missing ones empty, an empty one
    // a single blank. Lines and fields are found in one pass over the text.
    CellTexts texts(1024);
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QStringList cells;
        cells.reserve(ColumnCount);
        for (;;) {
            const qsizetype end = NextBreak(p, i, n);
            if (cells.size() < ColumnCount) cells.append(texts.Get(QStringView(p + i, end - i)));
            i = end;
            if (i == n || p[i] != u';') break; // the line ends
            ++i;
        }
        while (cells.size() < ColumnCount)
            cells.append(texts.Get({}));
        AppendRow(cells);
        if (i < n && p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
        ++i;
    }
}

QStringList TKelGrid::FileLines() const {
    QStringList lines;
    lines.reserve(RowCount());
    for (int r = 1; r < RowCount(); ++r)
        lines.append(RowToLine(r));
    return lines;
}

void TKelGrid::AppendFileBytes(int from, int to, QByteArray& out) const {
    // Each row's cells are encoded straight into the bytes, each followed by ";", the line by CR LF; a row
    // with a character the code page lacks is written as its line with the substitutes.
    const QList<QStringList>& rows = std::as_const(Rows);
    qsizetype size = out.size();
    for (int r = from; r < to; ++r) {
        size += ColumnCount + 2;
        for (const QString& c : rows[r])
            size += c.size();
    }
    out.reserve(size);
    for (int r = from; r < to; ++r) {
        const qsizetype start = out.size();
        bool fits = true;
        for (const QString& c : rows[r]) {
            const qsizetype at = out.size();
            out.resize(at + c.size() + 1);
            fits = Text::EncodeCp1251(c, out.data() + at);
            if (!fits) break;
            out[at + c.size()] = ';';
        }
        if (!fits) {
            out.truncate(start);
            out += Text::ToCp1251(RowToLine(r));
        }
        out += "\r\n";
    }
}

bool TKelGrid::SaveToTextFile(const QString& name) {
    // Written in pieces of a few thousand rows.
    int next = 1;
    return Text::WriteChunks(FileState(), name, [&](QByteArray& chunk) {
        if (next >= RowCount()) return false;
        const int end = std::min(RowCount(), next + 4096);
        AppendFileBytes(next, end, chunk);
        next = end;
        return true;
    });
}

QByteArray TKelGrid::FileBytes() const {
    QByteArray bytes;
    AppendFileBytes(1, RowCount(), bytes);
    return bytes;
}

bool TKelGrid::SameAsFile(const QString& name) const {
    const QFileInfo info(name);
    if (!info.isFile()) return false;
    const QByteArray bytes = FileBytes();
    if (info.size() == bytes.size()) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes) return true;
    }
    // The bytes differ; the tables may not: an empty field reads back as a blank, blank lines and second
    // copies are dropped, short lines are filled up. Both are read as a file is read and compared.
    QString text;
    if (Text::ReadCp1251(FileState(), name, text) != Text::ReadStatus::Ok) return false;
    TKelGrid onDisk, saved;
    onDisk.AppendLines(text);
    text = QString();
    onDisk.RemoveEmptyAndDuplicateRows();
    saved.AppendLines(Text::FromCp1251(bytes));
    saved.RemoveEmptyAndDuplicateRows();
    return onDisk.Rows == saved.Rows;
}

// The tournament file.

Text::TFileState& TKelBaseGrid::FileState() const {
    return View ? View->FileState() : TKelGrid::FileState();
}

bool TKelBaseGrid::ReadFile(const QString& name) {
    QString text;
    const Text::ReadStatus st = Text::ReadCp1251OrUtf8(FileState(), name, text);
    BeginUpdate();
    if (st == Text::ReadStatus::Ok) AppendLines(text);
    text = QString();
    RemoveEmptyAndDuplicateRows();
    EndUpdate();
    if (st == Text::ReadStatus::Refused) return false; // the reader has said why
    if (st != Text::ReadStatus::Ok) {
        ShowInfoBox(FileState().Ask(),
                    QStringLiteral("Ошибка чтения файла.\r\nВозможно, файл \"%1\" поврежден или занит другим "
                                   "приложением.")
                        .arg(name));
        return false;
    }
    return true;
}

bool TKelBaseGrid::LoadFile(const QString& name) {
    ClearAll();
    const bool ok = ReadFile(name);
    emit View->Events.FocusRequested();
    SetCurrentFile(name);
    return ok;
}

bool TKelBaseGrid::SaveToFile(const QString& name) {
    MergeView();
    const bool ok = SaveToTextFile(name);
    emit View->Events.FocusRequested();
    return ok;
}

bool TKelBaseGrid::AddToFile(const QString& name) {
    // The desk stays on its own tournament: the other file gets the sportsmen of the tournament's file as
    // it stands on disk after its own (a row it already holds wins), and the tournament is shown as read
    // from its file. When either file cannot be read nothing is written and the tables stay as they are.
    TKelBaseGrid target(View), source(View);
    if (!target.ReadFile(name) || !source.ReadFile(CurrentFile)) return false;
    target.BeginUpdate();
    for (qsizetype r = 1; r < source.Rows.size(); ++r)
        target.AppendRow(source.Rows[r]);
    target.RemoveEmptyAndDuplicateRows();
    target.EndUpdate();
    if (!target.SaveToTextFile(name)) return false;
    const QString file = CurrentFile;
    ClearAll();
    Rows = std::move(source.Rows);
    NotifyReset();
    SetCurrentFile(file);
    ShowAll();
    return true;
}

bool TKelBaseGrid::HasUnsavedChanges() const {
    if (CurrentFile.isEmpty()) return false;
    return ViewEdited() || !SameAsFile(CurrentFile);
}

void TKelBaseGrid::SetCurrentFile(const QString& name) {
    if (name == CurrentFile) return;
    CurrentFile = name;
    emit View->Events.CaptionChanged(QStringLiteral("Список спортсменов : [ %1 ]").arg(name));
}
