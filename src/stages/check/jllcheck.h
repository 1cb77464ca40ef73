// SPDX-License-Identifier: GPL-3.0-or-later
// The data check of the shortcut page, over the form's texts.
//
// The check is the gate before a calculation and before the quiet recompute
// that moves the design point: every rule that fails gives one numbered
// finding. In the reporting mode (the check and calculate buttons) it also
// judges the Gilliland X and Y fields and, once the inputs themselves pass,
// runs the calculation on them: a refused calculation is an input problem and
// becomes a finding with its reason, so the buttons never pass inputs that
// the calculation then turns away. The silent mode (the quiet recompute)
// judges the six inputs alone.
#pragma once

#include "jllsolution.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kolmira::stages {

// The form as the check and the calculation read it.
struct JllFormTexts
{
    QString xf, xd, xw, q, rvsrmin, alpha; // the six inputs
    QString jllx, jlly;                    // the Gilliland fields
    bool manual = false;                   // "手动": Y typed by hand
};

enum class JllCheckMode { Silent = 0, Reporting = 1 };

// The form's numbers as the check read them, in the order of sec_init.
struct JllInputs
{
    double xf = 0, xd = 0, xw = 0, q = 0, rvsrmin = 0, alpha = 0;
    double jllY = -1; // typedJllY
    bool manual = false;
};

struct JllCheckOutcome
{
    QStringList findings; // finding n is findings[n - 1]
    bool dataRight() const { return findings.isEmpty(); }
    // The six inputs read as numbers, when each of them is one.
    std::optional<JllInputs> inputs;
    // The reporting mode's calculation on the inputs, when it succeeded: the
    // caller takes it rather than reading and calculating the form again.
    std::optional<JllSololution> calculated;
};

// sec_init of the solution with the inputs.
void initJll(JllSololution &solution, const JllInputs &inputs);

JllCheckOutcome checkJllInputs(const JllFormTexts &form, JllCheckMode mode);

// The Y handed to the calculation: the Y field's value when it holds a
// number, else -1 (read from the Gilliland fit).
double typedJllY(const JllFormTexts &form);

// Board texts of a check, each led by its own time stamp: the report that
// replaces the board's text, and, when the data are not right, the failure
// paragraph appended after it.
QString jllCheckReport(const JllCheckOutcome &outcome, const QString &stamp);
QString jllCheckFailureLine(const QString &stamp);

} // namespace kolmira::stages
