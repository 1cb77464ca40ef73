// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut method against stepping: the same binary system at the same
// reflux ratio, stepped plate by plate on the operating lines that R and q
// give, must put the stage count and the feed plate where the shortcut puts
// them, give or take a plate, in most of a table of ordinary columns.
#include "support/shortcutstepping.h"

#include <QTest>

using namespace kolmira::test;

class TestShortcutStepping : public QObject
{
    Q_OBJECT
private slots:
    // A feed halfway in composition between the products, at a volatility
    // and reflux where the two sections need the same stages: the feed plate
    // lies in the middle of the column, where stepping puts it.
    void symmetricFeed_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<long long>("feed");
        QTest::newRow("saturated liquid") << 1.0 << 6LL;
        QTest::newRow("half vapour") << 0.5 << 6LL;
    }

    void symmetricFeed()
    {
        QFETCH(double, q);
        QFETCH(long long, feed);
        const ShortcutBesideStepping got = shortcutBesideStepping({0.5, 0.95, 0.05, q, 1.5, 2.5});
        QCOMPARE(got.shortcutFeed, feed);
        QVERIFY2(std::llabs(2 * got.shortcutFeed - got.shortcutStages) <= 2,
                 qPrintable(
                     QStringLiteral("NF %1 of NT %2").arg(got.shortcutFeed).arg(got.shortcutStages)));
        QVERIFY(std::llabs(got.shortcutFeed - got.steppedFeed) <= 1);
    }

    // Over the 81 columns the shortcut is within one plate of stepping in at
    // least four cases of five, for the stage count and for the feed plate.
    void againstStepping_data()
    {
        QTest::addColumn<bool>("feedPlate");
        QTest::newRow("stage count") << false;
        QTest::newRow("feed plate") << true;
    }

    void againstStepping()
    {
        QFETCH(bool, feedPlate);
        const AgreementWithStepping a = agreementWithStepping();
        QCOMPARE(a.columns, 81);
        const int close = feedPlate ? a.feed : a.stages;
        qInfo("%d of %d within one plate", close, a.columns);
        QVERIFY2(5 * close >= 4 * a.columns, qPrintable(QString::number(close)));
    }
};

QTEST_APPLESS_MAIN(TestShortcutStepping)
#include "tst_shortcut_stepping.moc"
