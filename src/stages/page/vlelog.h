// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page's log, which its VLE windows write to: records go into
// the program's log as "moudule_fig" (the name its log has always had).
#pragma once

#include "common/log.h"

namespace kolmira::stages {

inline const log::Logger &vleLogger()
{
    return log::logger(QStringLiteral("moudule_fig"));
}

} // namespace kolmira::stages
