// SPDX-License-Identifier: GPL-3.0-or-later
// The staircase figure: the stepped path's vertices, the trimming, and the
// rendered picture (size, resolution, grey, where the ink lies).
#include "stages/check/calsolution.h"
#include "stages/drawing/theostaircase.h"

#include <QtTest>

using namespace kolmira::stages;

namespace {

using Points = std::vector<QPointF>;

CalSolution worked()
{
    CalSolution s(0.5, 0.9, 0.1, 6, 0.5, 0.45, 1.4, -0.04);
    s.cal();
    return s;
}

// The bounding box of the non-white pixels of a grey image.
QRect inkBox(const QImage &grey)
{
    QRect box;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (row[x] != 0xff)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace

class TestTheoStaircase : public QObject
{
    Q_OBJECT

private slots:
    void points()
    {
        const CalSolution s = worked();
        const Points expected{{0.9, 0.9},
                              {0.6, 0.75},
                              {0.3333, 0.4266},
                              {0.1103, 0.1144},
                              {0.0211, 0.0211}};
        QCOMPARE(staircase_points(s.xd(), s.theoretical_steps()), expected);
        // Each vertex holds its y until the next vertex's x.
        const Points path = staircasePath(expected);
        QCOMPARE(path.size(), std::size_t(9));
        QCOMPARE(path[1], QPointF(0.6, 0.9));
        QCOMPARE(path[3], QPointF(0.3333, 0.75));
        QCOMPARE(path.back(), QPointF(0.0211, 0.0211));
    }

    void onePlate()
    {
        // The first horizontal run lies at y = xd even where the line misses (xd, xd).
        const std::vector<TheoStep> steps{{0.4, 0.85}};
        const Points points = staircase_points(0.9, steps);
        QCOMPARE(points, (Points{{0.9, 0.9}, {0.4, 0.4}}));
        QCOMPARE(staircasePath(points), (Points{{0.9, 0.9}, {0.4, 0.9}, {0.4, 0.4}}));
        QVERIFY(staircase_points(0.9, {}).empty());
    }

    void trim_data()
    {
        QTest::addColumn<QRect>("ink");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QSize>("trimmed");
        QTest::newRow("inside") << QRect(5, 3, 2, 1) << 2 << QSize(6, 5);
        QTest::newRow("margin cut by the edge") << QRect(0, 8, 1, 2) << 3 << QSize(4, 5);
        QTest::newRow("no ink") << QRect() << 2 << QSize(20, 10);
    }

    void trim()
    {
        QFETCH(QRect, ink);
        QFETCH(int, margin);
        QFETCH(QSize, trimmed);
        QImage grey(20, 10, QImage::Format_Grayscale8);
        grey.fill(0xff);
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                grey.setPixel(x, y, 0xff000000); // grey 0
        const QImage out = trimToContent(grey, margin);
        QCOMPARE(out.size(), trimmed);
        if (!ink.isNull())
            QCOMPARE(inkBox(out).size(), ink.size());
    }

    void picture()
    {
        const CalSolution s = worked();
        const QImage image = drawStaircase(s, {QStringLiteral("DejaVu Sans")});
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(image.dotsPerMeterX(), dotsPerMetre300Dpi);
        QCOMPARE(image.dotsPerMeterY(), dotsPerMetre300Dpi);
        QVERIFY(image.width() <= 3000 && image.height() <= 2400);
        // Trimmed: a large share of the full figure, ink up to the margin all round.
        QVERIFY(image.width() > 2500 && image.height() > 2000);
        // White of at most the margin all round (less where the figure's own
        // edge came first).
        const QRect ink = inkBox(image);
        QVERIFY(ink.left() <= staircaseMargin && ink.top() <= staircaseMargin);
        QVERIFY(image.width() - 1 - ink.right() <= staircaseMargin);
        QVERIFY(image.height() - 1 - ink.bottom() <= staircaseMargin);
        QCOMPARE(ink.left(), staircaseMargin);
        // Black lines, not only the grey grid: a good share of dark pixels.
        qsizetype dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar *row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                dark += row[x] < 64;
        }
        QVERIFY2(dark > 100000, qPrintable(QString::number(dark)));

        // The figure shows the calculation: another run, another picture;
        // the same run, the same picture.
        QCOMPARE(drawStaircase(s, {QStringLiteral("DejaVu Sans")}), image);
        CalSolution other(0.5, 0.9, 0.1, 3, 0.5, 0.45, 1.4, -0.04);
        QVERIFY(other.cal());
        QVERIFY(drawStaircase(other, {QStringLiteral("DejaVu Sans")}) != image);
    }
};

QTEST_MAIN(TestTheoStaircase)
#include "tst_theostaircase.moc"
