#include "app/AppState.h"

bool FirstActivation = true;
bool FirstPrint = true;
