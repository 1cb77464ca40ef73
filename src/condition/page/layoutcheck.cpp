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
    // A form the drawing cannot read, or a layout that fails otherwise, is
    // left to the drawing, which reports it with its reason.
    if (!params)
        return outcome;
    if (outcome.dataRight) {
        const QString refusal = layOutConditionDiagram(*params, templatePath).sheetRefusal;
        return refusal.isEmpty() ? outcome : evaluateCheck(values, {refusal});
    }
    // Too tall for the sheet chosen: the layout tries the larger sheets in
    // turn and names the first that draws it, or says that none does. A form
    // whose height the drawing cannot work out (a manhole list with no tray
    // number in it) has its rules say why.
    if (params->sheet_size.isEmpty())
        return outcome;
    try {
        if (choose_scfactor(params->sheet_size, columnHeights(*params).H_TOTAL).ok())
            return outcome;
    } catch (const Error &) {
        return outcome;
    }
    const QString refusal = layOutConditionDiagram(*params, templatePath).sheetRefusal;
    if (!refusal.contains(QStringLiteral("仍超出") + params->sheet_size))
        return outcome;
    return evaluateCheck(values, {}, refusal.section(u'，', -1));
}

} // namespace kolmira::condition
