#pragma once
// `valdor serve TOURNAMENT_FILE [--port N] [--bind ADDRESS]`: the live results server alone, until SIGINT or
// SIGTERM.
#include "app/CommandLine.h"

int RunServeCommand(TCommandContext& context, const QStringList& arguments);
