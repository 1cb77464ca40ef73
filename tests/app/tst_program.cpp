// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/firstrunwizard.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "app/startup.h"

#include "common/log.h"

#include "support/startfoldertest.h"

#include "loopback.h"

#include "update/updatecheckerwindow.h"
#include "update/updateclient.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>
#include <QTimer>

using namespace kolmira;
using namespace kolmira::app;

namespace {

// Hidden windows count as absent, so a window that was built but not yet shown, or already closed,
// gives null. With several visible windows of the type the first one found is returned. Callers
// have to test the result before using it.
template<typename T>
T *visibleTopLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// No test asks the update service the build may name.
const StartCheck mayStart = [] { return true; };

// True only when the whole record reached the file: write() must report 8, the byte length of
// "accepted", and flush() pushes the buffered bytes out so that a late error shows here and not in
// the program under test.
bool writeAcceptedRecord()
{
    // QFile creates a file but not its folder, so the open below would fail without this.
    QDir().mkpath(QStringLiteral("LICENSE"));
    QFile record(agreementRecordPath);
    return record.open(QIODevice::WriteOnly) && record.write("accepted") == 8 && record.flush();
}

} // namespace

// The whole start-up as the user meets it: the program runs its own event
// loop, and timers look at the windows it shows.
class TestProgram : public test::StartFolderTest
{
    Q_OBJECT

private slots:
    // The callbacks only collect what they see, and the checks follow once runProgram has
    // returned. A failing QCOMPARE inside a callback would leave just that callback, with the loop
    // still running. The captured locals outlive the loop because runProgram blocks until it ends.
    void firstRunShowsWizardThenMainWindow()
    {
        QDir().mkpath(QStringLiteral("LICENSE"));
        bool wizardFirst = false;
        bool mainAfter = false;
        QString title;
        Qt::WindowFlags flags;
        const auto drive = [&] {
            // Nothing fires here yet: the timer waits for the program's event loop, so the look at
            // the windows happens after start-up has shown them.
            QTimer::singleShot(50, [&] {
                auto *wizard = visibleTopLevel<FirstRunWizard>();
                wizardFirst = wizard && !visibleTopLevel<MainWindow>();
                if (!wizard) {
                    // Without a wizard nobody would close a window, and the loop could run on for
                    // ever. The code ends it and makes the comparison with 0 fail; each missing
                    // window has its own number, here 7 for the wizard and 8 for the main window.
                    QApplication::exit(7);
                    return;
                }
                // The order matters: click() does nothing on a disabled button, and the next
                // button is enabled only once the switch is on.
                wizard->page_eula->agree_radio->setChecked(true);
                wizard->page_eula->next_button->click();
                wizard->page_privacy->agree_radio->setChecked(true);
                wizard->page_privacy->next_button->click();
                // A second timer, so that the loop can finish swapping the windows before they are
                // looked at again.
                QTimer::singleShot(50, [&] {
                    auto *main = visibleTopLevel<MainWindow>();
                    mainAfter = main && !visibleTopLevel<FirstRunWizard>();
                    if (!main) {
                        QApplication::exit(8);
                        return;
                    }
                    // Title and flags are copied out while the window is still there, for the
                    // checks after the loop.
                    title = main->windowTitle();
                    flags = main->windowFlags();
                    main->close(); // the last window: the loop ends
                });
            });
        };
        QCOMPARE(runProgram(drive, mayStart), 0);
        QVERIFY(wizardFirst);
        QVERIFY(mainAfter);
        QCOMPARE(title, QStringLiteral("Kolmira"));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(read(agreementRecordPath), QByteArray("accepted"));
        QVERIFY(QFile::exists(QStringLiteral("Log/dcmain.log")));
    }

    // With the record in place before the start, the wizard must be skipped. The main window is
    // looked for at the first timer, with no click in between.
    void acceptedRecordGoesStraightToMainWindow()
    {
        QDir().mkpath(QStringLiteral("LICENSE"));
        QFile record(agreementRecordPath);
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write("accepted");
        // Closing writes out the buffered bytes; runProgram opens the same path by itself and has
        // to find the full text.
        record.close();
        bool mainFirst = false;
        bool pictureShown = false;
        QString okButton;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                // Looked up while the program runs, because the answer depends on the translators
                // installed in its application object.
                okButton = QCoreApplication::translate("QPlatformTheme", "OK");
                auto *main = visibleTopLevel<MainWindow>();
                mainFirst = main && !visibleTopLevel<FirstRunWizard>();
                if (!main) {
                    QApplication::exit(9);
                    return;
                }
                // The compiled pictures are in the program itself, with
                // nobody registering them by hand.
                auto *picture = main->findChild<QSvgWidget *>(QStringLiteral("label_tbsvg"));
                // A widget that exists but could not load its picture has an invalid renderer, so
                // finding the widget alone would prove too little.
                pictureShown = picture && picture->renderer()->isValid();
                main->close();
            });
        };
        QCOMPARE(runProgram(drive, mayStart), 0);
        QVERIFY(mainFirst);
        QVERIFY(pictureShown);
        // Qt's own dialogs speak Chinese wherever Debian's catalogue is installed.
        if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                          + QStringLiteral("/qtbase_zh_CN.qm")))
            QCOMPARE(okButton, QStringLiteral("确定"));
        else
            QCOMPARE(okButton, QStringLiteral("OK"));
    }

    // Refusing by closing the window is a normal end: the exit code is 0 and no record is left, so
    // the next start asks again.
    void closingWizardEndsWithoutRecord()
    {
        const auto drive = [] {
            QTimer::singleShot(50, [] {
                if (auto *wizard = visibleTopLevel<FirstRunWizard>())
                    wizard->close();
                else
                    QApplication::exit(10);
            });
        };
        QCOMPARE(runProgram(drive, mayStart), 0);
        QVERIFY(!QFile::exists(agreementRecordPath));
    }

    // The record is accepted, so the wizard cannot be what stops the program. The first argument
    // would set looped if it were called; a check that answers false must end the run before that,
    // still with exit code 0.
    void aCheckThatSaysNoEndsBeforeTheMainWindow()
    {
        QVERIFY(writeAcceptedRecord());
        bool looped = false;
        bool mainWindowBuilt = false;
        const auto check = [&] {
            // Asked after the application object exists, before the main window.
            mainWindowBuilt = qApp && !QApplication::topLevelWidgets().isEmpty();
            return false;
        };
        QCOMPARE(runProgram([&] { looped = true; }, check), 0);
        QVERIFY(!looped);
        QVERIFY(!mainWindowBuilt);
    }

    // Runs the real check against a local HTTPS server that reports no update, then expects the
    // main window. Exit code 11 would mean that the program went on without showing it.
    void theMainWindowFollowsTheCheckWindow()
    {
        QVERIFY(writeAcceptedRecord());
        bool checkWindowShown = false;
        qsizetype queries = 0;
        const auto check = [&] {
            // The server needs the application object that exists by now.
            test::TestPki pki;
            // QVERIFY leaves its function with a plain return, which does not fit a lambda that
            // has to give a bool, so a broken set-up aborts the test program instead.
            if (!pki.ok())
                qFatal("%s", qPrintable(pki.error()));
            test::TestHttpsServer server(pki.serverCertificate(), pki.serverKey());
            test::ScriptedReply noUpdate;
            noUpdate.body = R"({"success": true, "has_update": false})";
            server.script(QStringLiteral("/api/check-update"), noUpdate);
            const update::UpdateSettings settings
                = test::loopbackSettings(pki, server, std::make_shared<test::DesktopRecord>());
            // Checked before the first request, so settings that point elsewhere stop the test
            // before anything is sent.
            if (!test::onlyLoopback(settings))
                qFatal("the test's update settings leave the loopback");

            // The check does not return until its window is done, so the window can be seen only
            // from a timer that fires meanwhile. It looks every 5 ms, and |= keeps a single
            // sighting even when later looks find nothing.
            QTimer spy;
            QObject::connect(&spy, &QTimer::timeout, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    checkWindowShown |= qobject_cast<update::UpdateCheckerWindow *>(w)
                                        && w->isVisible();
            });
            spy.start(5);
            const bool answer = update::check_for_updates_simple(settings);
            // Counted here because the server is a local of this lambda and is gone once it
            // returns.
            queries = server.requests().size();
            return answer;
        };
        bool mainShown = false;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *main = visibleTopLevel<MainWindow>();
                mainShown = main != nullptr;
                if (main)
                    main->close();
                else
                    QApplication::exit(11);
            });
        };
        // Closing the check window, the only window then, does not end the program.
        QCOMPARE(runProgram(drive, check), 0);
        QVERIFY(checkWindowShown);
        QVERIFY(mainShown);
        // Exactly one request: 0 would mean the answer came without asking the server, 2 that the
        // check was repeated.
        QCOMPARE(queries, 1);
    }

    // The one test that calls runProgram without a check of its own, so the program's default
    // applies.
    void theDefaultBuildStartsWithoutACheck()
    {
        // Any state but Off could lead to a real request, so the skip has to come before
        // runProgram.
        if (update::validate(update::buildSettings()).state != update::SettingsState::Off)
            QSKIP("this build names an update service; no test asks it");
        QVERIFY(writeAcceptedRecord());
        bool mainShown = false;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *main = visibleTopLevel<MainWindow>();
                mainShown = main && !visibleTopLevel<update::UpdateCheckerWindow>();
                if (main)
                    main->close();
                else
                    QApplication::exit(12);
            });
        };
        QCOMPARE(runProgram(drive), 0);
        QVERIFY(mainShown);
        // The skipped check has to leave its trace in the program's log, while the update log is
        // not even created.
        QVERIFY(read(QStringLiteral("Log/dcmain.log"))
                    .contains(
                        QStringLiteral(" - module - INFO - 未配置更新服务，跳过更新检查").toUtf8()));
        QVERIFY(!QFile::exists(QStringLiteral("Log/update.log")));
    }
};

// No application object is made for the tests, because runProgram brings its own and Qt allows one
// at a time.
QTEST_APPLESS_MAIN(TestProgram)
#include "tst_program.moc"
