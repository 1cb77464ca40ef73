// SPDX-License-Identifier: GPL-3.0-or-later
// The Gilliland chart: its texts, its ticks through zoom and back, the design
// point's states, the pointer read-out and saving the chart as a picture.
#include "stages/drawing/jllmarkerbox.h"
#include "stages/drawing/jllticker.h"
#include "stages/page/jllplotwidget.h"

#include "support/artifacts.h"
#include "support/failingsave.h"

#include "UI/savefolders.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace kolmira::stages;
using kolmira::ui::MessageIcon;

namespace {

// Drives the chart widget as a user would: chart points are turned into pixels, mouse events are
// sent there, and the resulting ranges, labels and texts are read back. Each test that needs a
// widget builds its own, and those that depend on pixels show it and wait until it is exposed,
// since the layout is settled only then. The save tests put lambdas in place of the dialogs, so no
// window waits for an answer. These eight labels are expected on both axes at the full view,
// before a zoom and again after Back.
const QStringList fullViewLabels{QStringLiteral("0.01"), QStringLiteral("0.02"),
                                 QStringLiteral("0.04"), QStringLiteral("0.1"),
                                 QStringLiteral("0.2"),  QStringLiteral("0.4"),
                                 QStringLiteral("0.6"),  QStringLiteral("1")};

// The tick labels are refreshed when the chart is replotted, so this shows the state of the last
// replot, not of a range set since then.
QStringList labels(const QCPAxis *axis)
{
    const QVector<QString> v = axis->tickVectorLabels();
    return QStringList(v.cbegin(), v.cend());
}

// The pixel of a chart point.
QPoint pixelOf(const JililanPlotWidget &w, double x, double y)
{
    // Uses the axis ranges of the moment, so a pixel must be worked out anew after every zoom.
    // Rounding to whole pixels also means that the way back gives only nearly the same
    // coordinates.
    return QPointF(w.canvas->xAxis->coordToPixel(x), w.canvas->yAxis->coordToPixel(y)).toPoint();
}

} // namespace

class TestShortcutChart : public QObject
{
    Q_OBJECT
private slots:
    void tickText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.01") << 0.01 << QStringLiteral("0.01");
        // Small values take three decimals and then lose their trailing zeros: 0.0995 becomes
        // 0.100 and then 0.1, while 0.0994 stays 0.099.
        QTest::newRow("0.0995 rounds up to 0.1") << 0.0995 << QStringLiteral("0.1");
        QTest::newRow("0.0994") << 0.0994 << QStringLiteral("0.099");
        QTest::newRow("0.0004") << 0.0004 << QStringLiteral("0");
        QTest::newRow("0.1") << 0.1 << QStringLiteral("0.1");
        // From 0.1 on there is one decimal. 0.25 is held exactly in binary, so it is a true tie
        // and goes to the even digit, 0.2.
        QTest::newRow("0.25, tie to even") << 0.25 << QStringLiteral("0.2");
        // The nearest double to 0.95 lies just below it, so this is no tie and rounds down to 0.9;
        // 1.05 is stored just above and rounds up to 1.1.
        QTest::newRow("0.95, stored below") << 0.95 << QStringLiteral("0.9");
        QTest::newRow("1.05, stored above") << 1.05 << QStringLiteral("1.1");
        QTest::newRow("1") << 1.0 << QStringLiteral("1");
        // Only zeros after the decimal point may be dropped, or 10 would turn into 1.
        QTest::newRow("10") << 10.0 << QStringLiteral("10");
    }

    void tickText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(format_tick(value), text);
    }

    void coordinateTexts_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QString>("box");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("plain") << 0.5 << 0.25 << QStringLiteral("x=0.500, y=0.250")
                               << QStringLiteral("(0.500, 0.250)");
        // 0.0625 is exact in binary and lies halfway between 0.062 and 0.063; the even last digit
        // wins.
        QTest::newRow("tie to even") << 0.25 << 0.0625 << QStringLiteral("x=0.250, y=0.062")
                                     << QStringLiteral("(0.250, 0.062)");
        QTest::newRow("stored below and above a tie")
            << 0.1235 << 0.9995 << QStringLiteral("x=0.123, y=1.000")
            << QStringLiteral("(0.123, 1.000)");
        QTest::newRow("0.0125 and 1") << 0.0125 << 1.0 << QStringLiteral("x=0.013, y=1.000")
                                      << QStringLiteral("(0.013, 1.000)");
        // The sign is judged on the value, not on its rounded text: this x is above zero, so it
        // gets a read-out although it prints as 0.000.
        QTest::newRow("tiny x") << 0.000000001 << 0.3 << QStringLiteral("x=0.000, y=0.300")
                                << QStringLiteral("(0.000, 0.300)");
        // Zero and negative numbers have no place on a logarithmic axis, so the read-out is empty.
        // The same goes for a value that is not a number.
        QTest::newRow("zero x") << 0.0 << 0.5 << QString() << QString();
        QTest::newRow("negative y") << 0.3 << -0.2 << QString() << QString();
        QTest::newRow("not a number") << nan << 0.5 << QString() << QString();
    }

    void coordinateTexts()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, readout);
        QFETCH(QString, box);
        QCOMPARE(format_coord(x, y), readout);
        // Rows without a read-out leave the box column empty, and for them only the call above is
        // checked.
        if (!box.isEmpty())
            QCOMPARE(QLatin1Char('(') + fixed3Text(x) + QStringLiteral(", ") + fixed3Text(y)
                         + QLatin1Char(')'),
                     box);
    }

    void chartAsBuilt()
    {
        JililanPlotWidget w;
        QCOMPARE(w.canvas->graphCount(), 1);
        QCOMPARE(w.canvas->itemCount(), 0);
        QVERIFY(!w.canvas->legend->visible());
        const QSharedPointer<QCPGraphDataContainer> curve = w.canvas->graph(0)->data();
        QCOMPARE(curve->size(), 1000);
        QCOMPARE(curve->at(0)->key, 0.01);
        QVERIFY(std::abs(curve->at(0)->value - 0.708790) < 5e-7);
        // The points are evenly spaced in x, not in its logarithm: the step is 0.99 / 999, about
        // 0.000991, which puts the second point at 0.010991.
        QVERIFY(std::abs(curve->at(1)->key - 0.010991) < 5e-7);
        QCOMPARE(curve->at(999)->key, 1.0);
        QVERIFY(std::abs(curve->at(999)->value - 0.0253) < 1e-9);
        // Ties every stored point to the public function, so the drawn curve and
        // polynomial_function cannot drift apart.
        for (int i = 0; i < curve->size(); ++i)
            QCOMPARE(curve->at(i)->value, JililanPlotWidget::polynomial_function(curve->at(i)->key));
        QCOMPARE(w.canvas->xAxis->label(), QStringLiteral("(R-Rₘᵢₙ)/(R+1)"));
        QCOMPARE(w.canvas->yAxis->label(), QStringLiteral("(N-Nₘᵢₙ)/(N+1)"));
        QCOMPARE(w.canvas->xAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(w.canvas->yAxis->range(), QCPRange(0.01, 1));
        // The figure's size in inches is the canvas's preferred size.
        const auto preferred = [](const JililanPlotWidget &c) {
            // QCustomPlot declares sizeHint protected, while QWidget has it public. The call
            // through the base class compiles and, being virtual, still reaches the canvas's own
            // version.
            return static_cast<const QWidget *>(c.canvas)->sizeHint();
        };
        // The default figure is 4 by 4 inches, which at 96 dots per inch makes 384 by 384 pixels.
        QCOMPARE(preferred(w), QSize(4 * w.logicalDpiX(), 4 * w.logicalDpiY()));
        QCOMPARE(preferred(JililanPlotWidget(nullptr, QSizeF(6, 3))),
                 QSize(6 * w.logicalDpiX(), 3 * w.logicalDpiY()));
        // The tool bar: three tools, no separators, then the read-out.
        QStringList tools;
        // Actions without a text are passed over. That would hide a separator as well, which is
        // why separators get their own check below.
        for (QAction *a : w.toolbar->actions())
            if (!a->text().isEmpty())
                tools << a->text();
        QCOMPARE(tools, (QStringList{QStringLiteral("Back"), QStringLiteral("Zoom"),
                                     QStringLiteral("Save")}));
        QVERIFY(std::none_of(w.toolbar->actions().cbegin(), w.toolbar->actions().cend(),
                             [](QAction *a) { return a->isSeparator(); }));
        QVERIFY(w.toolbar->zoomAction->isCheckable());
        QVERIFY(!w.toolbar->backAction->isEnabled());
    }

    // The fixed labels at the full view; a zoom shows the ticks in its view,
    // labelled once the view spans less than a decade; Back restores it.
    void ticksThroughZoomAndBack()
    {
        JililanPlotWidget w;
        w.resize(700, 460);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The replot fills the tick labels that the next two lines read.
        w.canvas->replot();
        QCOMPARE(labels(w.canvas->xAxis), fullViewLabels);
        QCOMPARE(labels(w.canvas->yAxis), fullViewLabels);
        JllLogTicker ticker;
        QVector<double> majors, minors;
        QVector<QString> tickLabels;
        // Calls the ticker on its own, without a chart. The eight labelled values and the eleven
        // minor ones together make up every step from 0.01 to 0.09, from 0.1 to 0.9, and 1, with
        // none in both lists.
        ticker.generate(QCPRange(0.01, 1), QLocale(), QLatin1Char('g'), 6, majors, &minors,
                        &tickLabels);
        QCOMPARE(majors, jllMajorTicks);
        QCOMPARE(minors,
                 (QVector<double>{0.03, 0.05, 0.06, 0.07, 0.08, 0.09, 0.3, 0.5, 0.7, 0.8, 0.9}));

        // Drag a rectangle with the zoom tool from (0.15, 0.5) to (0.7, 0.12).
        w.toolbar->zoomAction->trigger();
        // Both corners are worked out before the button goes down, while the full view still
        // holds. Pixel rows count downwards, so the drag runs right and down.
        const QPoint from = pixelOf(w, 0.15, 0.5);
        const QPoint to = pixelOf(w, 0.7, 0.12);
        QTest::mousePress(w.canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(w.canvas, (from + to) / 2);
        QTest::mouseMove(w.canvas, to);
        QTest::mouseRelease(w.canvas, Qt::LeftButton, {}, to);
        QVERIFY(w.toolbar->backAction->isEnabled());
        const QCPRange x = w.canvas->xAxis->range();
        // Whole pixels make the new limits inexact. On a logarithmic axis one pixel spans more at
        // 0.7 than at 0.15, hence the wider tolerance for the upper limit.
        QVERIFY2(std::abs(x.lower - 0.15) < 0.01 && std::abs(x.upper - 0.7) < 0.02,
                 qPrintable(QStringLiteral("%1 %2").arg(x.lower).arg(x.upper)));
        // The view spans a factor of about 4.7, less than a decade, so 0.3, 0.5 and 0.7, which are
        // unlabelled at the full view, now carry labels.
        QCOMPARE(labels(w.canvas->xAxis),
                 (QStringList{QStringLiteral("0.2"), QStringLiteral("0.3"), QStringLiteral("0.4"),
                              QStringLiteral("0.5"), QStringLiteral("0.6"), QStringLiteral("0.7")}));
        QCOMPARE(labels(w.canvas->yAxis),
                 (QStringList{QStringLiteral("0.2"), QStringLiteral("0.3"), QStringLiteral("0.4"),
                              QStringLiteral("0.5")}));
        // A click without a drag is no zoom.
        QTest::mouseClick(w.canvas, Qt::LeftButton, {}, pixelOf(w, 0.3, 0.3));
        QCOMPARE(w.canvas->xAxis->range(), x);

        w.back();
        // A single step back uses up the history, which also proves that the click above added no
        // view of its own.
        QVERIFY(!w.toolbar->backAction->isEnabled());
        QCOMPARE(w.canvas->xAxis->range(), QCPRange(0.01, 1));
        QCOMPARE(labels(w.canvas->xAxis), fullViewLabels);
        QCOMPARE(labels(w.canvas->yAxis), fullViewLabels);
    }

    void markerStates()
    {
        JililanPlotWidget w;
        QSignalSpy redraws(w.canvas, &QCustomPlot::afterReplot);
        // The four parts of the marker must come and go together: 1 means all are there, 0 none,
        // and -1 a mixture, which matches neither expected value.
        const auto shown = [&w] {
            const bool all = w.marked_point && w.vertical_line_x && w.horizontal_line_y
                             && w.coord_text;
            const bool none = !w.marked_point && !w.vertical_line_x && !w.horizontal_line_y
                              && !w.coord_text;
            if (!all && !none)
                return -1; // a half marker
            return all ? 1 : 0;
        };

        QVERIFY(w.mark_point(0.25, 0.0625));
        // An accepted point redraws twice and a refused one once, as with a clear followed by a
        // drawing. A clear redraws even when there is nothing to take off.
        QCOMPARE(redraws.count(), 2);
        QCOMPARE(shown(), 1);
        QCOMPARE(w.marked_point->name(), QStringLiteral("标记点(0.250, 0.062)"));
        QCOMPARE(w.coord_text->text(), QStringLiteral("(0.250, 0.062)"));
        QVERIFY(w.coord_text->anchorInView());
        QCOMPARE(w.canvas->graphCount(), 2);

        // Replaced, never added: one marker for the second point.
        const int items = w.canvas->itemCount();
        // The item count was taken with the first marker in place, so an equal count now means
        // that its lines and box were removed before the new ones came.
        QVERIFY(w.mark_point(0.5, 0.3));
        QCOMPARE(w.canvas->graphCount(), 2);
        QCOMPARE(w.canvas->itemCount(), items);
        QCOMPARE(w.marked_point->data()->at(0)->key, 0.5);

        // The bounds are taken; beyond them, and for no number, nothing is drawn.
        QVERIFY(w.mark_point(0.001, 1));
        QVERIFY(w.mark_point(1, 0.001));
        const double inf = std::numeric_limits<double>::infinity();
        // The limits are tested on the value itself: 0.00095 and 1.0004 would print as 0.001 and
        // 1.000 but are refused. The one that is not a number needs care, because every ordering
        // comparison with it is false.
        for (const auto &[x, y] : {std::pair{0.00095, 0.5}, std::pair{0.5, 1.0004},
                                   std::pair{std::nan(""), 0.5}, std::pair{0.5, inf}}) {
            redraws.clear();
            QVERIFY(!w.mark_point(x, y));
            // A refused point also takes off the marker that was there. The first round starts
            // with the one at (1, 0.001) still drawn.
            QCOMPARE(shown(), 0);
            QCOMPARE(redraws.count(), 1);
        }
        QCOMPARE(w.canvas->graphCount(), 1);
        QCOMPARE(w.canvas->itemCount(), 0);

        // Accepted left of the axis: the box is not drawn while its point is
        // out of view, and is once the view takes the point in.
        QVERIFY(w.mark_point(0.005, 0.5));
        w.canvas->replot();
        QVERIFY(!w.coord_text->anchorInView());
        QCOMPARE(w.canvas->xAxis->range(), QCPRange(0.01, 1)); // marking keeps the view
        // Setting a range does not redraw by itself, so the replot must follow before the box is
        // asked again.
        w.canvas->xAxis->setRange(0.001, 1);
        w.canvas->replot();
        QVERIFY(w.coord_text->anchorInView());

        // Cleared twice: the first takes it off, each redraws once.
        redraws.clear();
        w.clear_marked_point();
        w.clear_marked_point();
        QCOMPARE(shown(), 0);
        QCOMPARE(redraws.count(), 2);
        QCOMPARE(w.canvas->itemCount(), 0);
    }

    void coordinateBoxWhole_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The rectangle only carries numbers: left and top are the lower limits, width and height
        // the spans. QRectF(0.1, 0.25, 0.35, 0.2) thus shows x from 0.1 to 0.45 and y from 0.25 to
        // 0.45.
        QTest::addColumn<QRectF>("view"); // x from, x to, y from, y to; empty: the full view
        QTest::newRow("middle") << 0.1 << 0.3 << QRectF();
        QTest::newRow("x above 0.4") << 0.454 << 0.352 << QRectF();
        QTest::newRow("right edge") << 1.0 << 0.2 << QRectF();
        QTest::newRow("top edge") << 0.3 << 0.98 << QRectF();
        QTest::newRow("top right corner") << 0.98 << 0.98 << QRectF();
        QTest::newRow("bottom left corner") << 0.011 << 0.011 << QRectF();
        QTest::newRow("zoomed, point at the right")
            << 0.344 << 0.352 << QRectF(0.1, 0.25, 0.35, 0.2);
        QTest::newRow("zoomed, point at the top") << 0.344 << 0.352 << QRectF(0.3, 0.3, 0.1, 0.06);
        QTest::newRow("zoomed deep") << 0.344 << 0.352 << QRectF(0.343, 0.351, 0.0012, 0.0012);
    }

    // The box is read whole inside the plot area wherever its point is shown.
    void coordinateBoxWhole()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QRectF, view);
        JililanPlotWidget w;
        w.resize(700, 460);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.mark_point(x, y));
        // A default rectangle has no width or height and counts as null, which leaves the view as
        // built.
        if (!view.isNull()) {
            w.canvas->xAxis->setRange(view.left(), view.left() + view.width());
            w.canvas->yAxis->setRange(view.top(), view.top() + view.height());
        }
        w.canvas->replot();
        QVERIFY(w.coord_text->anchorInView());
        const QRectF box = w.coord_text->boxRect();
        const QRectF area(w.canvas->axisRect()->rect());
        QString where;
        // The temporary QDebug ends with this statement, and by then its text is in the string
        // that the next line prints on failure.
        QDebug(&where) << box << "in" << area;
        QVERIFY2(area.contains(box), qPrintable(where));
        // Beside its point, not over it.
        const QPointF point(w.canvas->xAxis->coordToPixel(x), w.canvas->yAxis->coordToPixel(y));
        QVERIFY(!box.contains(point));
        // More than one pixel of width per character: a box of no size would pass the two checks
        // above but not this one.
        QVERIFY(box.width() > w.coord_text->text().size()); // the text measured, not empty
    }

    void pointerReadout()
    {
        JililanPlotWidget w;
        w.resize(700, 460);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.canvas->replot();
        const QPoint inside = pixelOf(w, 0.5, 0.25);
        QTest::mouseMove(w.canvas, inside);
        // The expected text comes from the rounded pixel, not from 0.5 and 0.25, because the
        // pointer can only stand on whole pixels.
        QCOMPARE(w.toolbar->coordinates->text(),
                 format_coord(w.canvas->xAxis->pixelToCoord(inside.x()),
                              w.canvas->yAxis->pixelToCoord(inside.y())));
        QVERIFY(w.toolbar->coordinates->text().startsWith(QStringLiteral("x=0.5")));
        // Five pixels left of and above the corner of the plot area is still on the canvas, so the
        // move arrives but must empty the read-out.
        QTest::mouseMove(w.canvas, w.canvas->axisRect()->rect().topLeft() - QPoint(5, 5));
        QVERIFY(w.toolbar->coordinates->text().isEmpty());
    }

    void savePicture()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        JililanPlotWidget w;
        w.resize(700, 460);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.mark_point(0.344, 0.352);
        QString answer;
        QStringList asked, warnings;
        // Captures by reference, so each save gets whatever answer holds at that moment: nothing
        // at first, then a good path, then one in a folder that does not exist.
        w.dialogs.saveFile = [&](QWidget *, const QString &caption, const QString &name,
                                 const QString &filter) {
            asked << caption + QLatin1Char('|') + name + QLatin1Char('|') + filter;
            return answer;
        };
        // QCOMPARE leaves with a plain return, which works here because this lambda returns
        // nothing; it would not compile in the one above.
        w.dialogs.message = [&](QWidget *, MessageIcon icon, const QString &, const QString &text) {
            QCOMPARE(icon, MessageIcon::Warning);
            warnings << text;
        };

        using kolmira::ui::SaveDialogKind;
        // Asks anew on each call, because the start path follows the last successful save.
        const auto start = [] {
            return kolmira::ui::saveDialogStartPath(SaveDialogKind::ChartPicture,
                                                    QStringLiteral("吉利兰图.png"));
        };
        // The first path depends on the machine, so it is only required to be absolute and is then
        // kept for comparison.
        const QString first = start();
        QVERIFY(QFileInfo(first).isAbsolute());
        w.toolbar->saveAction->trigger(); // cancelled
        // A cancelled dialog has asked exactly once, leaves the start path alone and gives no
        // warning.
        QCOMPARE(asked, QStringList{QStringLiteral("保存图片|") + first
                                    + QStringLiteral("|图片文件 (*.png)")});
        QCOMPARE(start(), first);
        QVERIFY(warnings.isEmpty());

        answer = dir.filePath(QStringLiteral("吉利兰图.png"));
        w.saveFigure();
        QImage saved(answer);
        QVERIFY(!saved.isNull());
        // The picture is saved in device pixels: with a pixel ratio of 2 it is twice as wide and
        // twice as high as the canvas.
        QCOMPARE(saved.size(), w.canvas->size() * w.canvas->devicePixelRatioF());
        QVERIFY(warnings.isEmpty());
        QVERIFY(kolmira::test::keepArtifact(answer, QStringLiteral("吉利兰图.png")));
        // The saved file has the suggested name, so the new start path equals the whole answer and
        // not just its folder.
        QCOMPARE(start(), answer); // the next dialog opens beside the picture

        answer = dir.filePath(QStringLiteral("no such folder/吉利兰图.png"));
        w.saveFigure();
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(answer));
        QVERIFY(!QFile::exists(answer));
        // The failed save leaves the next dialog beside the last picture.
        QCOMPARE(start(), dir.filePath(QStringLiteral("吉利兰图.png")));
    }

    // The rows come from a shared helper and must supply the cause and reason columns fetched
    // below.
    void savePictureFailureReasons_data() { kolmira::test::addFailingSaveRows(); }

    // A picture that cannot be saved says why; the earlier one stays.
    void savePictureFailureReasons()
    {
        QFETCH(int, cause);
        QFETCH(QString, reason);
        JililanPlotWidget w;
        w.resize(1600, 1000); // a picture larger than the whole full disk
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.mark_point(0.344, 0.352);
        kolmira::test::FailingSave place(cause, QStringLiteral("吉利兰图.png"), "old picture");
        // Not every cause can be set up on every machine; such a row is skipped with its reason
        // and does not fail.
        if (!place.ready())
            QSKIP(qPrintable(place.skipReason()));
        // Looked up before the save, since not every cause has an earlier file in place, and only
        // an existing one can be compared afterwards.
        const bool hasOld = QFileInfo(place.path()).isFile();
        QStringList warnings;
        w.dialogs.saveFile = [&](QWidget *, const QString &, const QString &, const QString &) {
            return place.path();
        };
        w.dialogs.message = [&](QWidget *, MessageIcon, const QString &, const QString &text) {
            warnings << text;
        };
        w.saveFigure();
        QCOMPARE(warnings.size(), 1);
        // The reason must be the last line of the warning, whatever text comes before it.
        QVERIFY2(warnings.first().endsWith(QStringLiteral("\n") + reason),
                 qPrintable(warnings.first()));
        if (hasOld) {
            QFile old(place.path());
            QVERIFY(old.open(QIODevice::ReadOnly));
            // Compares the bytes, so a save that emptied or partly overwrote the earlier file
            // before failing would be caught.
            QCOMPARE(old.readAll(), QByteArray("old picture"));
        }
    }
};

// Widgets need an application object, which this macro creates before the tests run.
QTEST_MAIN(TestShortcutChart)
#include "tst_shortcut_chart.moc"
