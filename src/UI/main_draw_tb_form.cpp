// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles the tray-layout form once inside this library, so that uic runs on
// MAIN_DRAW_TB.ui and the generated header builds under the project's warning
// flags before the tray page includes it.
#include "UI/main_draw_tb_form.h"
