// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles the graphical-method form once inside this library, so that uic
// runs on fig_stage_ui.ui and the generated header builds under the
// project's warning flags before the page includes it.
#include "UI/fig_stage_form.h"
