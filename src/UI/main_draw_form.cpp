// Compiles the condition-diagram form once inside this library, so that uic
// runs on MAIN_DRAW.ui and the generated header builds cleanly under the
// project's warning flags before any page includes it.
#include "ui_MAIN_DRAW.h"
