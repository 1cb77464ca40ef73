// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles the shortcut form once inside this library (see main_draw_form.cpp).
#include "UI/shortcut_form.h"
