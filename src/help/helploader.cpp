// SPDX-License-Identifier: GPL-3.0-or-later
#include "helploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>

#include <unistd.h>

// QtGui exports this without declaring it in a public header. Qt makes the
// global share context at start when Qt::AA_ShareOpenGLContexts is set; that
// costs a graphics context (tens of megabytes with a software renderer) in
// every run, so the program makes the same context here, when the web engine,
// which needs it, is first loaded.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace kolmira::help {

namespace {

QString &module_folder()
{
    static QString folder;
    return folder;
}

void ensure_share_context()
{
    if (QOpenGLContext::globalShareContext())
        return; // made at start (Qt::AA_ShareOpenGLContexts)
    // Lives as long as the process, as the one Qt makes would. Without
    // OpenGL create() fails and the web engine draws in software; it needs
    // the context object all the same.
    auto *context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
}

CreateHelpViewer load_module(QString *error)
{
    static CreateHelpViewer factory = nullptr;
    if (factory)
        return factory;
    const QString folder = module_folder().isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : module_folder();
    ensure_share_context();
    // The engine reports its graphics set-up at info level on every start;
    // QT_LOGGING_RULES still turns it back on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    static QLibrary library; // never unloaded: the engine's threads outlive any window
    library.setFileName(QDir(folder).filePath(QStringLiteral("kolmira_help")));
    if (!library.load()) {
        if (error)
            *error = QStringLiteral("无法加载帮助模块: ") + library.errorString();
        return nullptr;
    }
    factory = reinterpret_cast<CreateHelpViewer>(library.resolve(createHelpViewerSymbol));
    if (!factory && error)
        *error = QStringLiteral("无法加载帮助模块: ") + library.errorString();
    return factory;
}

} // namespace

void prepareWebEngineEnvironment()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

HelpViewer *createHelpViewer(const HelpServices &services, QString *error)
{
    const CreateHelpViewer factory = load_module(error);
    if (!factory)
        return nullptr;
    return factory(services, error);
}

void setHelpModuleFolder(const QString &folder)
{
    module_folder() = folder;
}

} // namespace kolmira::help
