// A dictionary file: any bytes are read or refused; the entries hold no control character, and written
// they are code page 1251 text that reads back as the same entries, in the same order.
#include "FuzzSupport.h"

#include "base/TextFile.h"
#include "sportsmen/Dictionaries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 20)) return 0;
    const QString path = FuzzWrite(QStringLiteral("Command.lst"), FuzzBytes(data, size));
    Text::TFileState files;
    QStringList entries;
    if (!ReadDictionary(files, path, entries)) return 0;
    for (const QString& e : entries)
        FUZZ_CHECK(!HoldsControl(e), e);
    // As the card and the dictionary dialog keep them: sorted, or in file order.
    QStringList sorted = entries;
    SortNoCase(sorted);
    for (const QStringList* list : {&entries, &sorted}) {
        FUZZ_CHECK(WriteDictionary(files, path, *list));
        const QString saved = FuzzSavedCp1251(path);
        Text::TFileState again;
        QStringList read;
        FUZZ_CHECK(ReadDictionary(again, path, read));
        FUZZ_CHECK(read == *list, saved);
    }
    return 0;
}
