// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page's data check: the six fields and the VLE table's texts
// in, the numbered findings and the prepared equilibrium curve out. The page
// shows the findings and keeps the curve; the tests call it directly.
//
// Rules run in a fixed order and each failed rule (each failing row or cell
// for the table's rules) gives one finding. The curve tests run only while
// nothing was found: the crossing of the lines (rounded to 3 places) must
// lie under the curve, every table point above its section's operating line
// (rounded to 6 places), the solution's own crossing strictly between xw and
// xd, and the points must run from left to right and from bottom to top.
#pragma once

#include "figtabledata.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kolmira::stages {

// The texts of the six fields as typed.
struct FigInputTexts
{
    QString xd;
    QString xw;
    QString distill_k;
    QString distill_b;
    QString stripping_k;
    QString stripping_b;
};

struct FigCheckResult
{
    // The messages in finding order (finding 1 first).
    QStringList findings;
    // The completed curve, once the check has come as far as the curve
    // tests (also when they then fail); nothing before.
    std::optional<EquilData> equalibru_data;

    bool passed() const { return findings.isEmpty(); }
};

FigCheckResult checkFigData(const FigInputTexts &fields, const FigTableRows &table);

// The board's text after a check with findings, below its time stamp:
// "\nℹ️数据检查完成，存在以下问题：\n" and one line "    ❌N.message\n" each.
QString figFindingsText(const QStringList &findings);

// The line appended below it, after a second time stamp.
QString figCheckFailedLine();

} // namespace kolmira::stages
