// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/firstrunwizard.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "app/startup.h"

#include "common/log.h"

#include "loopback.h"

#include "update/updatecheckerwindow.h"
#include "update/updateclient.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolmira;
using namespace kolmira::app;

namespace {

template<typename T>
T *visible_top_level()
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

bool writeAcceptedRecord()
{
    QDir().mkpath(QStringLiteral("LICENSE"));
    QFile record(agreement_record_path);
    return record.open(QIODevice::WriteOnly) && record.write("accepted") == 8 && record.flush();
}

} // namespace

// The whole start-up as the user meets it: the program runs its own event
// loop, and timers look at the windows it shows.
class TestProgram : public QObject
{
    Q_OBJECT

    QString m_home;
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase()
    {
        m_home = QDir::currentPath();
        log::set_console_enabled(false);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        log::reset_for_tests();
    }

    void cleanup()
    {
        QDir::setCurrent(m_home);
        m_dir.reset();
    }

    void firstRunShowsWizardThenMainWindow()
    {
        QDir().mkpath(QStringLiteral("LICENSE"));
        bool wizardFirst = false;
        bool mainAfter = false;
        QString title;
        Qt::WindowFlags flags;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *wizard = visible_top_level<FirstRunWizard>();
                wizardFirst = wizard && !visible_top_level<MainWindow>();
                if (!wizard) {
                    QApplication::exit(7);
                    return;
                }
                wizard->page_eula->agree_radio->setChecked(true);
                wizard->page_eula->next_button->click();
                wizard->page_privacy->agree_radio->setChecked(true);
                wizard->page_privacy->next_button->click();
                QTimer::singleShot(50, [&] {
                    auto *main = visible_top_level<MainWindow>();
                    mainAfter = main && !visible_top_level<FirstRunWizard>();
                    if (!main) {
                        QApplication::exit(8);
                        return;
                    }
                    title = main->windowTitle();
                    flags = main->windowFlags();
                    main->close(); // the last window: the loop ends
                });
            });
        };
        QCOMPARE(run_program(drive, mayStart), 0);
        QVERIFY(wizardFirst);
        QVERIFY(mainAfter);
        QCOMPARE(title, QStringLiteral("Kolmira"));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(read(agreement_record_path), QByteArray("accepted"));
        QVERIFY(QFile::exists(QStringLiteral("Log/dcmain.log")));
    }

    void acceptedRecordGoesStraightToMainWindow()
    {
        QVERIFY(writeAcceptedRecord());
        bool mainFirst = false;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *main = visible_top_level<MainWindow>();
                mainFirst = main && !visible_top_level<FirstRunWizard>();
                if (main)
                    main->close();
                else
                    QApplication::exit(9);
            });
        };
        QCOMPARE(run_program(drive, mayStart), 0);
        QVERIFY(mainFirst);
    }

    void closingWizardEndsWithoutRecord()
    {
        const auto drive = [] {
            QTimer::singleShot(50, [] {
                if (auto *wizard = visible_top_level<FirstRunWizard>())
                    wizard->close();
                else
                    QApplication::exit(10);
            });
        };
        QCOMPARE(run_program(drive, mayStart), 0);
        QVERIFY(!QFile::exists(agreement_record_path));
    }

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
        QCOMPARE(run_program([&] { looped = true; }, check), 0);
        QVERIFY(!looped);
        QVERIFY(!mainWindowBuilt);
    }

    void theMainWindowFollowsTheCheckWindow()
    {
        QVERIFY(writeAcceptedRecord());
        bool checkWindowShown = false;
        qsizetype queries = 0;
        const auto check = [&] {
            // The server needs the application object that exists by now.
            test::TestPki pki;
            if (!pki.ok())
                qFatal("%s", qPrintable(pki.error()));
            test::TestHttpsServer server(pki.serverCertificate(), pki.serverKey());
            test::ScriptedReply noUpdate;
            noUpdate.body = R"({"success": true, "has_update": false})";
            server.script(QStringLiteral("/api/check-update"), noUpdate);
            const update::UpdateSettings settings
                = test::loopbackSettings(pki, server, std::make_shared<test::DesktopRecord>());
            if (!test::onlyLoopback(settings))
                qFatal("the test's update settings leave the loopback");

            QTimer spy;
            QObject::connect(&spy, &QTimer::timeout, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    checkWindowShown |= qobject_cast<update::UpdateCheckerWindow *>(w)
                                        && w->isVisible();
            });
            spy.start(5);
            const bool answer = update::check_for_updates_simple(settings);
            queries = server.requests().size();
            return answer;
        };
        bool mainShown = false;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *main = visible_top_level<MainWindow>();
                mainShown = main != nullptr;
                if (main)
                    main->close();
                else
                    QApplication::exit(11);
            });
        };
        // Closing the check window, the only window then, does not end the program.
        QCOMPARE(run_program(drive, check), 0);
        QVERIFY(checkWindowShown);
        QVERIFY(mainShown);
        QCOMPARE(queries, 1);
    }

    void theDefaultBuildStartsWithoutACheck()
    {
        if (update::validate(update::buildSettings()).state != update::SettingsState::Off)
            QSKIP("this build names an update service; no test asks it");
        QVERIFY(writeAcceptedRecord());
        bool mainShown = false;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *main = visible_top_level<MainWindow>();
                mainShown = main && !visible_top_level<update::UpdateCheckerWindow>();
                if (main)
                    main->close();
                else
                    QApplication::exit(12);
            });
        };
        QCOMPARE(run_program(drive), 0);
        QVERIFY(mainShown);
        QVERIFY(read(QStringLiteral("Log/dcmain.log"))
                    .contains(
                        QStringLiteral(" - module - INFO - 未配置更新服务，跳过更新检查").toUtf8()));
        QVERIFY(!QFile::exists(QStringLiteral("Log/update.log")));
    }
};

QTEST_APPLESS_MAIN(TestProgram)
#include "tst_program.moc"
