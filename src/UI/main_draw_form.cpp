// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles the condition-diagram form once inside this library, so that uic
// runs on MAIN_DRAW.ui and the generated header builds cleanly under the
// project's warning flags before any page includes it.
#include "UI/main_draw_form.h"
