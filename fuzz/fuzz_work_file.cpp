// The work file: any bytes load (damaged content is skipped); what loads holds no control character, and
// saved it is code page 1251 text that loads again as the same store.
#include "FuzzSupport.h"

#include "base/TextFile.h"
#include "tournaments/WFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 20)) return 0;
    const QString path = FuzzWrite(QStringLiteral("t.wrk"), FuzzBytes(data, size));
    TWorkFile work;
    work.SetFileName(path);
    if (Text::IsRefused(work.FileState(), path)) return 0;
    const QStringList lines = work.ToLines();
    for (const QString& l : lines)
        FUZZ_CHECK(!HoldsControl(l), l);
    FUZZ_CHECK(work.Save());
    const QString saved = FuzzSavedCp1251(path);
    TWorkFile again;
    again.SetFileName(path);
    FUZZ_CHECK(again.ToLines() == lines, saved);
    return 0;
}
