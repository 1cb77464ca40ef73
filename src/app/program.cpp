// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "firstrunwizard.h"
#include "mainwindow.h"
#include "startup.h"

#include "common/appexit.h"
#include "common/error.h"
#include "common/jobholder.h"
#include "common/log.h"
#include "help/helploader.h"

#include "UI/fonts.h"

#include "update/updateclient.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

namespace kolmira::app {

namespace {

// A check that fails outside its own handling lets nothing start.
bool check_for_updates(const StartCheck &startCheck)
{
    try {
        return startCheck ? startCheck()
                          : update::check_for_updates_simple(update::buildSettings());
    } catch (...) {
        log::moduleLogger().info(QStringLiteral("更新检查过程出错: ") + current_error_text());
        return false;
    }
}

} // namespace

int runProgram(const std::function<void()> &beforeLoop, const StartCheck &startCheck)
{
    const log::SetupResult logSetup = log::setup_logging();
    const log::Logger &logger = log::moduleLogger();
    if (!logSetup.fileOpen) {
        // Without a log file the program still runs; the records reach the console.
        logger.warning(logSetup.error + QStringLiteral("，日志只输出到控制台"));
    }

    // The help module's web engine reads this when help is first opened; the
    // environment is set while the process has no other thread yet.
    help::prepareWebEngineEnvironment();

    // The program takes no arguments: Qt gets only the program name.
    static char programName[] = "kolmira";
    static char *argv[] = {programName, nullptr};
    int argc = 1;
    QApplication app(argc, argv);
    if (!installQtTranslation(app))
        logger.info(QStringLiteral("未找到Qt的中文翻译（qtbase_zh_CN），系统对话框以英文显示"));

    ui::set_font(app);
    app.setWindowIcon(QIcon(logoPath));

    if (!check_for_updates(startCheck))
        return 0;

    MainWindow window;
    window.setWindowTitle(QStringLiteral("Kolmira"));
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint);

    const QString eulaText = load_text_file(eulaPath);
    const QString privacyText = load_text_file(privacyPath);

    std::unique_ptr<FirstRunWizard> wizard;
    if (check_first_run()) {
        wizard = std::make_unique<FirstRunWizard>(eulaText, privacyText,
                                                  [&window] { window.show(); });
        wizard->show();
    } else {
        window.show();
    }
    if (beforeLoop)
        beforeLoop();
    const int status = app.exec();
    // A drawing still being written when the last window closed gets the same
    // bounded time to finish as with the exit buttons; the pages it reports to
    // are then gone, so its signals go nowhere.
    JobHolder::waitAll(exitWaitMsecs);
    return status;
}

} // namespace kolmira::app
