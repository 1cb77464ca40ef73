// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/firstrunwizard.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "app/startup.h"

#include "common/log.h"

#include "support/startfoldertest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>
#include <QTimer>

using namespace kolmira;
using namespace kolmira::app;

namespace {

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

} // namespace

// The whole start-up as the user meets it: the program runs its own event
// loop, and timers look at the windows it shows.
class TestProgram : public test::StartFolderTest
{
    Q_OBJECT

private slots:
    void firstRunShowsWizardThenMainWindow()
    {
        QDir().mkpath(QStringLiteral("LICENSE"));
        bool wizardFirst = false;
        bool mainAfter = false;
        QString title;
        Qt::WindowFlags flags;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *wizard = visibleTopLevel<FirstRunWizard>();
                wizardFirst = wizard && !visibleTopLevel<MainWindow>();
                if (!wizard) {
                    QApplication::exit(7);
                    return;
                }
                wizard->page_eula->agree_radio->setChecked(true);
                wizard->page_eula->next_button->click();
                wizard->page_privacy->agree_radio->setChecked(true);
                wizard->page_privacy->next_button->click();
                QTimer::singleShot(50, [&] {
                    auto *main = visibleTopLevel<MainWindow>();
                    mainAfter = main && !visibleTopLevel<FirstRunWizard>();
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
        QCOMPARE(runProgram(drive), 0);
        QVERIFY(wizardFirst);
        QVERIFY(mainAfter);
        QCOMPARE(title, QStringLiteral("Kolmira"));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(read(agreementRecordPath), QByteArray("accepted"));
        QVERIFY(QFile::exists(QStringLiteral("Log/dcmain.log")));
    }

    void acceptedRecordGoesStraightToMainWindow()
    {
        QDir().mkpath(QStringLiteral("LICENSE"));
        QFile record(agreementRecordPath);
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write("accepted");
        record.close();
        bool mainFirst = false;
        bool pictureShown = false;
        const auto drive = [&] {
            QTimer::singleShot(50, [&] {
                auto *main = visibleTopLevel<MainWindow>();
                mainFirst = main && !visibleTopLevel<FirstRunWizard>();
                if (!main) {
                    QApplication::exit(9);
                    return;
                }
                // The compiled pictures are in the program itself, with
                // nobody registering them by hand.
                auto *picture = main->findChild<QSvgWidget *>(QStringLiteral("label_tbsvg"));
                pictureShown = picture && picture->renderer()->isValid();
                main->close();
            });
        };
        QCOMPARE(runProgram(drive), 0);
        QVERIFY(mainFirst);
        QVERIFY(pictureShown);
    }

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
        QCOMPARE(runProgram(drive), 0);
        QVERIFY(!QFile::exists(agreementRecordPath));
    }
};

QTEST_APPLESS_MAIN(TestProgram)
#include "tst_program.moc"
