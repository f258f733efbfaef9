#pragma once
// `valdor import TOURNAMENT_FILE ENTRIES_FILE [--sheet NAME]`: the entries of a spreadsheet (.xlsx) or CSV
// list added to a tournament file, which is written once. stdout "добавлено N, пропущено M, отклонено R";
// stderr one line per refused row, "строка K: <причина>". Status 0 when the list was read and the tournament
// written; 1 when a file could not be read or written, the tournament file does not exist (none is
// created, the registry is not touched) or a running desk has the tournament open; 2 for wrong arguments.
#include "app/CommandLine.h"

#include <QStringList>

int RunImportCommand(TCommandContext& context, const QStringList& arguments);
