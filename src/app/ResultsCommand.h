#pragma once
// `valdor results TOURNAMENT_FILE OUT.xlsx|OUT.csv`: the places, the bouts and the medal table of a
// tournament written for spreadsheets, read from the tournament file and its work file (neither is written).
#include "app/CommandLine.h"

int RunResultsCommand(TCommandContext& context, const QStringList& arguments);
