// SPDX-License-Identifier: GPL-3.0-or-later
// The data check of the plate-by-plate page, over the eight field texts.
//
// Rules run in a fixed order and every failed rule is one numbered finding:
// each field must hold a number; the compositions must stand in the order
// xw < xf < xd; the intersection of the operating lines must lie below the
// equilibrium curve (else the reflux is at or below its minimum); then the
// ranges that make a calculation meaningful: compositions strictly between 0
// and 1, a relative volatility above 1, operating lines that meet, and a
// meeting point between xw and xd. A rule that needs a value that is not a
// number is skipped. Nothing here touches a widget.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kolmira::stages {

// The fields as typed, in the order of the numeric rules.
struct TheoInputTexts
{
    QString xf, xd, xw, alpha, distill_k, distill_b, strip_k, strip_b;
};

// The same fields as numbers, once the check has passed.
struct TheoInputs
{
    double xf = 0, xd = 0, xw = 0, alpha = 0, distill_k = 0, distill_b = 0, strip_k = 0,
           strip_b = 0;
};

// The findings in rule order: finding n is the entry n - 1. Empty when the
// data are right.
QStringList checkInputs(const TheoInputTexts &texts);

// The eight values; nothing when any field is not a number.
std::optional<TheoInputs> readInputs(const TheoInputTexts &texts);

// The board text of a failed check: the stamp, the header and one numbered
// line per finding, each ending in a line break.
QString checkReportText(const QStringList &findings, const QString &stamp);

} // namespace kolmira::stages
