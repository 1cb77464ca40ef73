// SPDX-License-Identifier: GPL-3.0-or-later
#include "caderror.h"

namespace kolmira::cad {

CadError::CadError(const QString &message)
    : Error(message)
{}

} // namespace kolmira::cad
