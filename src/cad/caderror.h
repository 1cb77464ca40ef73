// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the CAD engine. Every failure of the engine (a missing
// file, layer, block or dimension style, a refused value, a write error) is
// thrown as CadError; its message names the thing concerned.
#pragma once

#include "common/error.h"

namespace kolmira::cad {

class CadError : public Error
{
public:
    explicit CadError(const QString &message);
};

} // namespace kolmira::cad
