// SPDX-License-Identifier: GPL-3.0-or-later
// A tall column for the condition diagram's crowded sheets, shared by the
// legibility test and the job benchmark.
#pragma once

#include "condition/check/manholelist.h"
#include "condition/job/conditionparams.h"

#include <QString>

namespace kolmira::test {

// `base` with n trays at `spacing` (400 mm: the column of 60 trays still
// fits an A3 sheet), fed at its middle, manholes where the automatic choice
// puts them, on `sheet`.
inline condition::ConditionDiagramParams withTrays(condition::ConditionDiagramParams p, int n,
                                                   const QString &sheet, double spacing = 400)
{
    p.HT1 = p.HT2 = spacing;
    p.NP = n;
    p.N_FEED = n / 2;
    p.N_RENKONG.clear();
    for (int tray : condition::autoManholeTrays(n, p.N_FEED))
        p.N_RENKONG << QString::number(tray);
    p.SR = int(p.N_RENKONG.size());
    p.sheet_size = sheet;
    return p;
}

} // namespace kolmira::test
