/*
 * Defines the one shared report kind, which starts at 0.
 */
#include "app/AppState.h"

int CurrentReportKind = 0;
