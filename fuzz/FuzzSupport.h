#pragma once
// What the fuzz targets share: the application they run in, a folder for the files they read, prompts that
// say yes, the check that stops a run when a reader breaks its promise, and what a target that saves a file
// compares when it reads it again.
//
// Each target defines LLVMFuzzerTestOneInput. Built with -fsanitize=fuzzer (the VALDOR_FUZZ tree) libFuzzer
// drives it; in the normal build ReplayMain.cpp feeds it every file of its corpus, as a test.
#include "base/Prompts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// The offscreen application every target needs (fonts are measured, sockets have an event loop), made
// once.
void FuzzApp();

// A folder of the run's own, made once: the files a target writes and reads go in it.
QString FuzzPath(const QString& name);
// Writes the bytes to a file of that folder; returns its path.
QString FuzzWrite(const QString& name, const QByteArray& bytes);
QByteArray FuzzRead(const QString& path);
// Reads back a file the target saved and stops the run unless it is code page 1251 text; returns its bytes
// in hex, for the messages of the checks that follow.
QString FuzzSavedCp1251(const QString& path);

// The bytes of an input, and the input cut into pieces at a separator of its own choosing (the first
// byte), for targets that need more than one file.
inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Prompts that answer every question with its first button's yes (Yes, OK) and keep no record.
class YesPrompts : public IPrompts {
public:
    void Message(const QString&) override {}
    Answer Box(const QString&, const QString&, Icon, Buttons buttons, Answer) override {
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    bool Input(const QString&, const QString&, QString&) override { return false; }
    QString OpenFileName(FileDialogSetup&) override { return QString(); }
    QString SaveFileName(FileDialogSetup&) override { return QString(); }
    QString FolderName(FileDialogSetup&) override { return QString(); }
};

// Stops the run with the message when a promise of a reader is broken: libFuzzer keeps the input.
[[noreturn]] void FuzzFail(const char* what, const QString& detail = QString());
#define FUZZ_CHECK(condition, ...)                                                                           \
    do {                                                                                                     \
        if (!(condition)) FuzzFail(#condition __VA_OPT__(, ) __VA_ARGS__);                                   \
    } while (0)

// True when a text holds a character that never stands in a cell: a control character (CR and LF
// included) or U+0080..U+009F.
bool HoldsControl(const QString& text);

// The rows of a table below its heading row as they read back once saved: an empty cell is written as an
// empty field, which reads back as a blank.
template <class Grid> QList<QStringList> SavedRowsOf(const Grid& grid) {
    QList<QStringList> rows;
    for (int r = 1; r < grid.RowCount(); ++r) {
        QStringList row = grid.RowValues(r);
        for (QString& cell : row)
            if (cell.isEmpty()) cell = QStringLiteral(" ");
        rows.append(row);
    }
    return rows;
}
