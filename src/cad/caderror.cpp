// SPDX-License-Identifier: GPL-3.0-or-later
#include "caderror.h"

namespace kolmira::cad {

CadError::CadError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{}

} // namespace kolmira::cad
