// SPDX-License-Identifier: GPL-3.0-or-later
#include "layoutcheck.h"

#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"

#include "common/error.h"

namespace kolmira::condition {

CheckOutcome checkWithLayout(const ConditionFormValues &values,
                             const ConditionDiagramParams *params, const QString &templatePath)
{
    CheckOutcome outcome = evaluateCheck(values);
    if (!checkLaysOut(outcome, params))
        return outcome;
    const QString refusal = layOutConditionDiagram(*params, templatePath).sheetRefusal;
    if (outcome.dataRight)
        return refusal.isEmpty() ? outcome : evaluateCheck(values, {refusal});
    // Too tall for the sheet chosen: the layout tries the larger sheets in
    // turn and names the first that draws it, or says that none does.
    if (!refusal.contains(QStringLiteral("仍超出") + params->sheet_size))
        return outcome;
    return evaluateCheck(values, {}, refusal.section(u'，', -1));
}

bool checkLaysOut(const CheckOutcome &rules, const ConditionDiagramParams *params)
{
    // A form the drawing cannot read, or a layout that fails otherwise, is
    // left to the drawing, which reports it with its reason.
    if (!params)
        return false;
    if (rules.dataRight)
        return true;
    // A form whose height the drawing cannot work out (a manhole list with no
    // tray number in it) has its rules say why.
    if (params->sheet_size.isEmpty())
        return false;
    try {
        return !choose_scfactor(params->sheet_size, columnHeights(*params).H_TOTAL).ok();
    } catch (const Error &) {
        return false;
    }
}

} // namespace kolmira::condition
