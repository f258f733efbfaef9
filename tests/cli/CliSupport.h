#pragma once
// Running a command in the test's own process: what it wrote on each stream and its exit status.
#include "app/CommandLine.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct TRun {
    QString Out, Err;
    int Status = -1;
};

// Runs `arguments` (the command's name first) as the program would, with `folder` as the data folder when
// one is given.
inline TRun RunIn(const QStringList& arguments, const QString& folder = QString()) {
    TRun r;
    QTextStream out(&r.Out), err(&r.Err);
    TCommandContext context(out, err);
    if (!folder.isEmpty()) context.Io.Folder = folder;
    r.Status = RunCommand(context, arguments);
    out.flush();
    err.flush();
    return r;
}
