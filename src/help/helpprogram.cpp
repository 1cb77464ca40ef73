// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpprogram.h"

#include "helpsettings.h"

#include "common/log.h"

#include "UI/fonts.h"
#include "UI/opener.h"

namespace kolmira::help {

void setup_help_log()
{
    log::setup_separate_log(HELP_LOGGER_NAME, HELP_LOG_FILE, log::Layout::WithName);
}

HelpServices program_help_services()
{
    HelpServices services;
    services.log = [](LogLevel level, const QString &message) {
        const log::Logger &logger = log::logger(HELP_LOGGER_NAME);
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
    services.regular_font_family = [] { return ui::load_fonts(QStringLiteral("r")); };
    services.open_url = [](const QUrl &url) { return ui::openUrl(url); };
    services.help_dir = HELP_DIR;
    return services;
}

} // namespace kolmira::help
