#pragma once
// `valdor pdf TOURNAMENT_FILE OUTDIR`: every protocol of the tournament as PDF files in OUTDIR.
#include "app/CommandLine.h"

// Reads the tournament file and its work file (never writing either), makes OUTDIR if missing and writes
// one PDF per protocol of every weight category, printing each file's absolute path on a line of its own.
int RunPdfCommand(TCommandContext& context, const QStringList& arguments);
