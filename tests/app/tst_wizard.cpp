// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/firstrunwizard.h"
#include "app/startup.h"

#include "common/log.h"

#include "support/startfoldertest.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kolmira;
using namespace kolmira::app;

// A radio button takes clicks on its indicator and caption only, not on the
// rest of its stretched width.
static void clickSwitch(QRadioButton *radio)
{
    // The point lies 6 pixels from the left edge, on the indicator, and halfway down: (6, 10) for
    // a button 20 pixels high.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// The tests drive the wizard through its public members and pass a callback in place of the main
// window, so counting its calls shows whether the wizard handed over.
class TestWizard : public test::StartFolderTest
{
    Q_OBJECT

    static QByteArray record()
    {
        QFile f(agreementRecordPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

private slots:
    // Takes the place of the base class's init, so that one has to be called by hand, and first:
    // the log path is relative to the folder it sets up.
    void init()
    {
        StartFolderTest::init();
        QVERIFY(log::setup_logging().fileOpen);
    }

    // One walk through the wizard: forward, back, forward again and finish. The steps build on
    // each other, so their order cannot be changed.
    void pagesAndButtons()
    {
        int shown = 0;
        FirstRunWizard wizard(QStringLiteral("EULA"), QStringLiteral("隐私"), [&] { ++shown; });
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(wizard.windowTitle(), QStringLiteral("欢迎使用 Kolmira"));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(wizard.minimumSize(), QSize(700, 500));
        QCOMPARE(wizard.maximumSize(), QSize(700, 500));

        WizardPage *eula = wizard.page_eula;
        WizardPage *privacy = wizard.page_privacy;
        QCOMPARE(wizard.current_page, 0);
        QVERIFY(eula->isVisible() && !privacy->isVisible());
        // The first page has no back button at all: the pointer is null, so code that handles both
        // pages must test it.
        QVERIFY(!eula->backButton);
        QVERIFY(!eula->next_button->isEnabled());
        QCOMPARE(eula->next_button->text(), QStringLiteral("下一步"));
        QCOMPARE(eula->agree_radio->text(),
                 QStringLiteral("我已阅读并同意《Kolmira最终用户许可协议》"));

        // Next does nothing while the switch is off.
        eula->next();
        QCOMPARE(wizard.current_page, 0);

        // The lone radio button stays on when clicked again.
        clickSwitch(eula->agree_radio);
        clickSwitch(eula->agree_radio);
        QVERIFY(eula->agree_radio->isChecked());
        QVERIFY(eula->next_button->isEnabled());

        QTest::mouseClick(eula->next_button, Qt::LeftButton);
        QCOMPARE(wizard.current_page, 1);
        QVERIFY(!eula->isVisible() && privacy->isVisible());
        QCOMPARE(privacy->next_button->text(), QStringLiteral("开始使用"));
        QVERIFY(!privacy->next_button->isEnabled());
        QCOMPARE(privacy->backButton->text(), QStringLiteral("上一步"));

        // Going back must not lose the agreement already given on the first page.
        QTest::mouseClick(privacy->backButton, Qt::LeftButton);
        QCOMPARE(wizard.current_page, 0);
        QVERIFY(eula->agree_radio->isChecked() && eula->next_button->isEnabled());

        QTest::mouseClick(eula->next_button, Qt::LeftButton);
        clickSwitch(privacy->agree_radio);
        // Both switches are on by now, yet nothing may be recorded or handed over before the last
        // button is clicked.
        QCOMPARE(shown, 0);
        QCOMPARE(record(), QByteArray("<none>"));
        QTest::mouseClick(privacy->next_button, Qt::LeftButton);
        QCOMPARE(shown, 1);
        QVERIFY(!wizard.isVisible());
        QCOMPARE(record(), QByteArray("accepted"));
        QVERIFY(!check_first_run());
    }

    // Saving works without showing the wizard, so the empty callback plays no part here.
    void recordFolderIsCreatedWhenMissing()
    {
        QVERIFY(!QDir(QStringLiteral("LICENSE")).exists());
        FirstRunWizard wizard(QString(), QString(), [] {});
        QVERIFY(wizard.save_agreement_status());
        QCOMPARE(record(), QByteArray("accepted"));
    }

    void unwritableRecordIsLoggedAndMainWindowStillShown()
    {
        // A folder where the record should be: it cannot be written.
        QVERIFY(QDir().mkpath(agreementRecordPath));
        int shown = 0;
        FirstRunWizard wizard(QString(), QString(), [&] { ++shown; });
        wizard.show();
        // Called directly, without going through the pages, because only the saving and the
        // handover matter here.
        wizard.accept_agreements();
        QCOMPARE(shown, 1);
        QVERIFY(!wizard.isVisible());
        QFile logFile(QStringLiteral("Log/dcmain.log"));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        // Read while logging is still set up, so the line has to be on disk by now.
        QVERIFY(QString::fromUtf8(logFile.readAll())
                    .contains(QStringLiteral(" - module - ERROR - 无法保存同意状态: ")));
        // The failed save costs the user a second wizard at the next start, not the current
        // session.
        QVERIFY(check_first_run());
    }

    // The old text has 36 bytes. Writing 8 over its beginning would leave 28 behind, and a record
    // that is not exactly "accepted" brings the wizard back.
    void existingRecordIsReplacedWhole()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("LICENSE")));
        QFile old(agreementRecordPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("something much longer than accepted\n");
        // Flushes and releases the old file before the wizard replaces it.
        old.close();
        FirstRunWizard wizard(QString(), QString(), [] {});
        QVERIFY(wizard.save_agreement_status());
        QCOMPARE(record(), QByteArray("accepted"));
    }
};

// Widgets need an application object, and here no program under test creates one.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
