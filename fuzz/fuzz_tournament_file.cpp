// The tournament file as the desk opens it (a UTF-8 file read as UTF-8 when asked): any bytes open or are
// refused. What opens holds no control character in a cell; saved, it is code page 1251 text that opens
// again as the same rows, asks nothing and is not unsaved.
#include "FuzzSupport.h"

#include "base/TextFile.h"
#include "sportsmen/SSGrids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size > (1 << 20)) return 0;
    YesPrompts yes;
    Text::TFileState files;
    files.Prompts = &yes;
    TKelStrGrid view;
    view.Files = &files;
    const QString path = FuzzWrite(QStringLiteral("t.trn"), FuzzBytes(data, size));
    if (!view.OpenTournamentFile(path)) return 0;
    const QList<QStringList> rows = SavedRowsOf(view);
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            FUZZ_CHECK(!HoldsControl(cell), cell);
    FUZZ_CHECK(view.Save());
    const QString saved = FuzzSavedCp1251(path);

    Text::TFileState quiet; // nothing may be asked or told
    struct Silent : UnansweredPrompts {
        int Told = 0;
        void Message(const QString&) override { ++Told; }
        Answer Box(const QString&, const QString&, Icon, Buttons b, Answer) override {
            ++Told;
            return UnansweredBoxAnswer(b);
        }
    } silent;
    quiet.Prompts = &silent;
    TKelStrGrid again;
    again.Files = &quiet;
    FUZZ_CHECK(again.OpenTournamentFile(path));
    FUZZ_CHECK(silent.Told == 0);
    FUZZ_CHECK(SavedRowsOf(again) == rows, saved);
    FUZZ_CHECK(!again.Base->HasUnsavedChanges());
    return 0;
}
