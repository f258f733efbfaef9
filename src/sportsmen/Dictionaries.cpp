#include "sportsmen/Dictionaries.h"

#include "base/Common.h"
#include "base/Text.h"
#include "base/TextFile.h"

#include <algorithm>

QString DictionaryFileName(int number) {
    switch (number) {
    case DictTeams:
        return QString::fromLatin1(TeamsFileName);
    case DictSocieties:
        return QString::fromLatin1(SocietiesFileName);
    case DictWeights:
        return QString::fromLatin1(WeightsFileName);
    default:
        return QString();
    }
}

QString DictionaryPath(const TDeskIo& io, int number) {
    return io.AppDir() + DictionaryFileName(number);
}

bool ReadDictionary(Text::TFileState& files, const QString& path, QStringList& entries) {
    entries.clear();
    QString text;
    // The card reads the dictionaries each time it is shown: a refused file is named the first time only.
    if (Text::ReadCp1251(files, path, text, true) != Text::ReadStatus::Ok) return false;
    entries = Text::SplitLines(text);
    return true;
}

bool WriteDictionary(Text::TFileState& files, const QString& path, const QStringList& entries) {
    // A dictionary that could not be read was named when it was read; it is kept as it is, without a
    // message at every close of the card.
    if (Text::IsRefused(files, path)) return false;
    return Text::WriteLinesCp1251(files, path, entries);
}

void SortNoCase(QStringList& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return Text::CompareNoCase(a, b) < 0; });
}

int InsertSorted(QStringList& list, const QString& text) {
    const auto it = std::upper_bound(list.begin(), list.end(), text, [](const QString& a, const QString& b) {
        return Text::CompareNoCase(a, b) < 0;
    });
    const int pos = int(it - list.begin());
    list.insert(pos, text);
    return pos;
}

int FindNoCase(const QStringList& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i)
        if (Text::SameNoCase(list[i], text)) return i;
    return -1;
}

void TDictionaryEditor::Switch(int number) {
    Save();
    Entries.clear();
    Shown = number;
    ReadDictionary(Io.Files, DictionaryPath(Io, number), Entries);
    SortNoCase(Entries);
}

int TDictionaryEditor::Add(const QString& text) {
    return InsertSorted(Entries, text);
}

void TDictionaryEditor::Remove(int index) {
    if (index >= 0 && index < Entries.size()) Entries.removeAt(index);
}

void TDictionaryEditor::Save() {
    if (Shown == DictNone || DictionaryFileName(Shown).isEmpty()) return;
    WriteDictionary(Io.Files, DictionaryPath(Io, Shown), Entries);
}
