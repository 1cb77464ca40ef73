// SPDX-License-Identifier: GPL-3.0-or-later
// The data check as the page gives it: the rules, and what the drawing's own
// layout finds against the sheet, so that the check and the drawing cannot
// disagree.
#pragma once

#include "condition/check/checkrules.h"
#include "condition/job/conditionparams.h"

#include <QString>

namespace kolmira::condition {

// The check of the form. Where its rules pass, the layout's refusal of the
// sheet is a finding; where the column is too tall for the sheet chosen, the
// finding names the larger sheet the layout takes, not only the one its
// height fits. params is the form as the drawing reads it, or null where it
// cannot be read (the rules then say why).
CheckOutcome checkWithLayout(const ConditionFormValues &values,
                             const ConditionDiagramParams *params, const QString &templatePath);

// Whether that check lays the form out, its rules' outcome given: where they
// pass, or where the column is too tall only for the sheet chosen (the
// layout then names the sheet that holds it). Not a form the drawing cannot
// read (params null).
bool checkLaysOut(const CheckOutcome &rules, const ConditionDiagramParams *params);

} // namespace kolmira::condition
