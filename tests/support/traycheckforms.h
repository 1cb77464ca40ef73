// SPDX-License-Identifier: GPL-3.0-or-later
// Tray check inputs that pass every rule, for tests that break one rule at a
// time (the check's own table and the help page's quoted findings).
#pragma once

#include "tray/check/traycheck.h"

namespace kolmira::test {

// D 1000, Wc 50, Ws and Ws' 70, lw 700, Wd 120, holes of 5 at a pitch of 15,
// staggered.
inline tray::TrayForm passingTrayValues()
{
    tray::TrayForm v;
    v.D = QStringLiteral("1000");
    v.arrangement = QStringLiteral("正三角叉排");
    v.d0 = QStringLiteral("5");
    v.t = QStringLiteral("15");
    v.Wc = QStringLiteral("50");
    v.Ws = v.WsPrime = QStringLiteral("70");
    v.lw = QStringLiteral("700");
    v.Wd = QStringLiteral("120");
    return v;
}

// The same with isosceles holes: base t' 16, height h' 8.
inline tray::TrayForm passingIsoscelesValues()
{
    tray::TrayForm v = passingTrayValues();
    v.arrangement = QStringLiteral("等腰三角叉排");
    v.t.clear();
    v.tPrime = QStringLiteral("16");
    v.hPrime = QStringLiteral("8");
    return v;
}

} // namespace kolmira::test
