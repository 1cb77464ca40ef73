// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer as a program of its own, started in the run folder.
#include "helploader.h"
#include "helpprogram.h"
#include "helpwindow.h"

#include "common/log.h"

#include <QApplication>

#include <exception>

int main(int argc, char **argv)
{
    using namespace kolmira;
    help::setupHelpLog();
    const help::HelpServices services = help::programHelpServices();
    help::writeLog(services.log, help::LogLevel::Info, QStringLiteral("帮助系统启动中..."));
    try {
        help::prepareWebEngineEnvironment();
        // A program that opens the web engine at once makes its graphics
        // context at start, as Qt asks.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        help::HelpWindow window(services);
        window.show();
        help::writeLog(services.log, help::LogLevel::Info, QStringLiteral("帮助系统启动成功"));
        return app.exec();
    } catch (const std::exception &e) {
        help::writeLog(services.log, help::LogLevel::Error,
                       QStringLiteral("应用程序启动失败: ") + QString::fromUtf8(e.what()));
    }
    return 1;
}
