// SPDX-License-Identifier: GPL-3.0-or-later
#include "layoutcheck.h"

#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"

namespace kolmira::condition {

CheckOutcome checkWithLayout(const ConditionFormValues &values,
                             const ConditionDiagramParams *params, const QString &templatePath)
{
    CheckOutcome outcome = evaluateCheck(values);
    // A form the drawing cannot read, or a layout that fails otherwise, is
    // left to the drawing, which reports it with its reason.
    if (!params)
        return outcome;
    if (outcome.dataRight) {
        const QString refusal = layOutConditionDiagram(*params, templatePath).sheetRefusal;
        return refusal.isEmpty() ? outcome : evaluateCheck(values, {refusal});
    }
    // Too tall for the sheet chosen: the layout tries the larger sheets in
    // turn and names the first that draws it, or says that none does.
    if (params->sheet_size.isEmpty()
        || choose_scfactor(params->sheet_size, columnHeights(*params).H_TOTAL).ok())
        return outcome;
    const QString refusal = layOutConditionDiagram(*params, templatePath).sheetRefusal;
    if (!refusal.contains(QStringLiteral("仍超出") + params->sheet_size))
        return outcome;
    return evaluateCheck(values, {}, refusal.section(u'，', -1));
}

} // namespace kolmira::condition
