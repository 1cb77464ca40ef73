// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the condition-diagram form: into the plain value sets that the data
// check and the total height work on, and into the drawing job's parameters.
// The form is read here and nowhere else below the page.
#pragma once

#include "condition/check/checkrules.h"
#include "condition/check/totalheight.h"
#include "condition/job/conditionparams.h"

#include "common/error.h"

namespace Ui {
class MAIN_DRAW;
}

namespace kolmira::condition {

ConditionFormValues readFormValues(const Ui::MAIN_DRAW &ui);
HeightInputs readHeightInputs(const Ui::MAIN_DRAW &ui);

// The number in a combo box's current text; the page's combo boxes are not
// editable and offer whole numbers only, so 0 never shows in practice.
double comboNumber(const QString &text);

// A form value that cannot be read (a text that is not a number, a davit
// pair the catalogue does not hold). No job is started then.
class FormReadError : public Error
{
public:
    using Error::Error;
};

// Reads the whole form. N_RENKONG is the manhole list with the separators at
// both ends dropped, "，" read as "," and split at ","; its items stay texts.
// Throws FormReadError naming the field that does not read as a number.
ConditionDiagramParams readConditionParams(const Ui::MAIN_DRAW &ui);

} // namespace kolmira::condition
