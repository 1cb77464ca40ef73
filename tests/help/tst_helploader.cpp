// SPDX-License-Identifier: GPL-3.0-or-later
#include "helptestutil.h"

#include "help/helploader.h"
#include "help/helpviewer.h"
#include "support/scratchfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace kolmira;
using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

// The program's way to its help viewer: the module loaded from the run
// folder after the application has started, without the graphics-context
// attribute at start, as the program runs.
class TestHelpLoader : public QObject
{
    Q_OBJECT

private slots:
    // Runs a failing load and then a successful one in the same process. The order matters: the
    // share context must be missing at the start, and creating the viewer is what brings it into
    // being, so the first check would fail after an earlier successful load.
    void loadsTheModuleOnFirstUse()
    {
        QVERIFY(!QOpenGLContext::globalShareContext());
        QTemporaryDir tmp;
        QString error;
        setHelpModuleFolder(tmp.path());
        // The folder is still empty, so the load has no module to find. The caller gets null and
        // the reason through the error string.
        QVERIFY(!createHelpViewer(HelpServices{}, &error));
        QVERIFY2(error.startsWith(u"无法加载帮助模块: "_s), qPrintable(error));

        QVERIFY(helptest::writePage(tmp.path(), u"help/1软件简介/1.1功能与界面.html"_s,
                                    u"<h1>功能</h1>"_s));
        helptest::LogRecorder log;
        HelpServices services;
        services.log = log.sink();
        services.helpDir = tmp.filePath(u"help"_s);
        services.regularFontFamily = [] { return std::optional<QString>(u"Noto Sans CJK SC"_s); };
        setHelpModuleFolder(test::runDir());
        // Cleared so that a failure below prints its own reason and not the one left by the first
        // attempt.
        error.clear();
        HelpViewer *viewer = createHelpViewer(services, &error);
        QVERIFY2(viewer, qPrintable(error));
        QVERIFY(QOpenGLContext::globalShareContext());
        QCOMPARE(viewer->mainWindow()->windowTitle(), u"Kolmira HELP"_s);
        // The file name has no space after its number; the entry does, so 1.1功能与界面.html is listed
        // as "1.1 功能与界面".
        QCOMPARE(viewer->doc_paths().entries().first().first, u"1.1 功能与界面"_s);
        QCOMPARE(log.messages().first(), u"帮助系统子窗口启动中..."_s);
        QVERIFY(log.messages().contains(u"帮助系统子窗口字体设置应用成功"_s));
        // The help font became the application font.
        QCOMPARE(QApplication::font().family(), u"Noto Sans CJK SC"_s);
        QCOMPARE(QApplication::font().pointSize(), 12);
        viewer->mainWindow()->show();
        // The window goes while the log recorder and the temporary folder, both handed over
        // through the services, are still in scope.
        delete viewer->mainWindow();
    }

    void sandboxOffForRootOnly()
    {
        // A null result means the variable was not set, which differs from set but empty. The end
        // of the slot relies on this to choose between unsetting it and writing the old value
        // back.
        const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        prepareWebEngineEnvironment();
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0);
        // A value that is already present must survive the call, for root as well.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
        prepareWebEngineEnvironment();
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("0"));
        if (saved.isNull())
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    }
};

QTEST_MAIN(TestHelpLoader)
#include "tst_helploader.moc"
