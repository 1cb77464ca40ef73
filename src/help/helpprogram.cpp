// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpprogram.h"

#include "helpsettings.h"

#include "common/log.h"

#include "UI/fonts.h"
#include "UI/opener.h"

namespace kolmira::help {

// Connects the help viewer to the program's log, fonts and link opener. The services are lambdas
// without captures that look up their target when called, not when the struct is filled. The log
// service asks for the logger under the same name that setupHelpLog configures.
void setupHelpLog()
{
    log::setupSeparateLog(helpLoggerName, helpLogFile, log::Layout::WithName);
}

HelpServices programHelpServices()
{
    HelpServices services;
    services.log = [](LogLevel level, const QString &message) {
        const log::Logger &logger = log::logger(helpLoggerName);
        switch (level) {
        case LogLevel::Info:
            logger.info(message);
            break;
        case LogLevel::Warning:
            logger.warning(message);
            break;
        case LogLevel::Error:
            logger.error(message);
            break;
        }
    };
    services.regularFontFamily = [] { return ui::load_fonts(QStringLiteral("r")); };
    services.openUrl = [](const QUrl &url) { return ui::openUrl(url); };
    services.helpDir = HELP_DIR;
    return services;
}

} // namespace kolmira::help
