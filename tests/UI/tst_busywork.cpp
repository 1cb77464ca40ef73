// SPDX-License-Identifier: GPL-3.0-or-later
// Work that may take a while: done on a thread of its own, the GUI thread
// served meanwhile under a busy cursor, the call returning (or throwing) as
// the work did, the cursor restored either way.
#include "UI/busywork.h"

#include <QtTest>

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <stdexcept>

using namespace kolmira;
using namespace Qt::StringLiterals;

class TestBusyWork : public QObject
{
    Q_OBJECT

private slots:
    void workRunsBesideTheGuiThread();
    void failureComesOutOfTheCall();
};

void TestBusyWork::workRunsBesideTheGuiThread()
{
    QThread *gui = QThread::currentThread();
    QThread *ranOn = nullptr;
    bool served = false;
    bool busy = false;
    QTimer::singleShot(0, this, [&] {
        served = true;
        busy = QGuiApplication::overrideCursor()
               && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    int result = 0;
    ui::runBusy([&] {
        ranOn = QThread::currentThread();
        result = 42;
    });
    QVERIFY(ranOn && ranOn != gui);
    QCOMPARE(result, 42);
    QVERIFY(served);
    QVERIFY(busy);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestBusyWork::failureComesOutOfTheCall()
{
    QString caught;
    try {
        ui::runBusy([] { throw std::runtime_error("bad workbook"); });
    } catch (const std::runtime_error &e) {
        caught = QString::fromUtf8(e.what());
    }
    QCOMPARE(caught, u"bad workbook"_s);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestBusyWork)
#include "tst_busywork.moc"
