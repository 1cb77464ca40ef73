// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical tool's log channel, "moudule_fig" (the name its records have
// always carried), shared with its VLE windows; the records go into the
// program's main log.
#pragma once

#include "common/log.h"

namespace kolmira::stages {

inline const log::Logger &figLogger()
{
    return log::logger(QStringLiteral("moudule_fig"));
}

} // namespace kolmira::stages
