// SPDX-License-Identifier: GPL-3.0-or-later
// A dimension text of ten million characters, written apart from its
// dimension (its data in 255-byte strings, its text in 250-character
// chunks), read and written in a few seconds: the reader joins the strings
// in time linear in the text's length. The program runs alone (RUN_SERIAL)
// and measures thread CPU time, so that the time is its own.
#include "dimensionpieces.h"

#include "support/threadclock.h"

#include <QtTest>

using namespace kolmira::cad;
using namespace kolmira::cad::test;
using namespace Qt::StringLiterals;

class TestDxfReadTime : public QObject
{
    Q_OBJECT

private slots:
    void hugeTextReadAndWritten();
};

void TestDxfReadTime::hugeTextReadAndWritten()
{
    const QByteArray made = savesDrawing(hugeOverride());
    double start = kolmira::test::threadCpuMs();
    const auto doc = dxf::read(made, u"huge.dxf"_s);
    const double read = kolmira::test::threadCpuMs() - start;
    start = kolmira::test::threadCpuMs();
    const QByteArray again = written(*doc);
    const double write = kolmira::test::threadCpuMs() - start;
    qInfo("%s", qPrintable(u"%1 bytes: read in %2 ms, written in %3 ms"_s.arg(made.size())
                               .arg(read, 0, 'f', 0)
                               .arg(write, 0, 'f', 0)));
    QCOMPARE(again, made);
    // Linear, these take a few hundred milliseconds; a read that copies the
    // text gathered so far for every string takes minutes.
    QVERIFY2(read < 4000, qPrintable(QString::number(read)));
    QVERIFY2(write < 4000, qPrintable(QString::number(write)));
}

QTEST_MAIN(TestDxfReadTime)
#include "tst_dxfreadtime.moc"
