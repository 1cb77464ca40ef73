// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the condition-diagram form into the plain value sets that the data
// check and the total height work on.
#pragma once

#include "checkrules.h"
#include "totalheight.h"

namespace Ui {
class MAIN_DRAW;
}

namespace kolmira::condition {

ConditionFormValues read_form_values(const Ui::MAIN_DRAW &ui);
HeightInputs read_height_inputs(const Ui::MAIN_DRAW &ui);

// The number in a combo box's current text; the page's combo boxes are not
// editable and offer whole numbers only, so 0 never shows in practice.
double combo_number(const QString &text);

} // namespace kolmira::condition
