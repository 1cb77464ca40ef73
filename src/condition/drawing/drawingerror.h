// SPDX-License-Identifier: GPL-3.0-or-later
// Why a condition diagram could not be drawn, as the user reads it on the
// message board: a fault of the diagram itself (a column that does not fit
// its sheet, a geometry without a real solution, a title-block field that
// cannot be filled). The engine's own failures come as cad::CadError; the job
// turns either into its failure report through current_error_text().
#pragma once

#include "common/error.h"

namespace kolmira::condition {

class DrawingError : public Error
{
public:
    using Error::Error;
};

} // namespace kolmira::condition
