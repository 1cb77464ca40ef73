// SPDX-License-Identifier: GPL-3.0-or-later
// The staircase figure: the stepped path's vertices, the trimming, the
// conversion to grey, the rendered picture (size, resolution, grey, where the
// ink lies) and the PNG it is saved as.
#include "stages/check/calsolution.h"
#include "stages/drawing/theostaircase.h"
#include "stages/job/calstaircase.h"

#include <QColorSpace>
#include <QPainter>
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

    // Grey exactly as Qt's own conversion gives it: for an antialiased
    // drawing of a few colours, for one of more than 256 and for each
    // 32-bit format.
    void grey_data()
    {
        QTest::addColumn<QImage>("image");
        const auto drawing = [](QImage::Format format, bool manyColours) {
            QImage image(640, 480, format);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            for (int i = 0; i < 40; ++i) {
                painter.setPen(QPen(i % 3 ? QColor(Qt::black) : QColor(176, 176, 176), 1.5 + i % 4));
                painter.drawLine(QPointF(3.3 * i, 7.1), QPointF(639 - 5.7 * i, 470 - 2.9 * i));
            }
            painter.setPen(QPen(QColor(30, 120, 200), 3));
            painter.drawEllipse(QPointF(320, 240), 100.5, 80.25);
            if (manyColours) {
                for (int x = 0; x < 640; ++x)
                    painter.fillRect(x, 400, 1, 40, QColor(x % 256, (x * 7) % 256, 255 - x % 256));
            }
            return image;
        };
        QTest::newRow("few colours, premultiplied")
            << drawing(QImage::Format_ARGB32_Premultiplied, false);
        QTest::newRow("few colours, RGB32") << drawing(QImage::Format_RGB32, false);
        QTest::newRow("few colours, ARGB32") << drawing(QImage::Format_ARGB32, false);
        QTest::newRow("many colours") << drawing(QImage::Format_ARGB32_Premultiplied, true);
        QTest::newRow("another format") << drawing(QImage::Format_RGB888, false);
    }

    void grey()
    {
        QFETCH(QImage, image);
        const QImage expected = image.convertToFormat(QImage::Format_Grayscale8);
        const QImage got = greyPicture(image);
        QCOMPARE(got.format(), QImage::Format_Grayscale8);
        QCOMPARE(got, expected);
        QCOMPARE(got.colorSpace(), expected.colorSpace());
    }

    // The saved PNG is the picture, pixel for pixel and at its resolution,
    // and compressed.
    void savedPng()
    {
        const QImage image = drawStaircase(worked(), {QStringLiteral("DejaVu Sans")});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("阶梯图.png"));
        QCOMPARE(savePicture(image, path), std::nullopt);
        const QImage back(path);
        QCOMPARE(back.format(), QImage::Format_Grayscale8);
        QCOMPARE(back, image);
        QCOMPARE(back.dotsPerMeterX(), dotsPerMetre300Dpi);
        QVERIFY2(QFileInfo(path).size() < image.sizeInBytes() / 20,
                 qPrintable(QString::number(QFileInfo(path).size())));
    }
};

QTEST_MAIN(TestTheoStaircase)
#include "tst_theostaircase.moc"
