// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of drawings: PNG through QImage, PDF through QPdfWriter, and the
// viewer window. They must show what the drawing holds: texts where their
// metrics put them, dashes, line weights, dimensions with arrows and text;
// in a class of their own, the PDFs as an independent reader (poppler)
// renders them.
#include "cad/cad.h"
#include "cad/drawingview.h"
#include "cad/drawingwindow.h"
#include "cad/dxf.h"
#include "cad/render.h"
#include "support/failingsave.h"
#include "support/hostiledxf.h"
#include "support/readercases.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <sys/stat.h>

#include <memory>
#include <numbers>

using namespace kolmira::cad;
using namespace Qt::StringLiterals;

namespace {

// The box of pixels that differ from the background.
QRect inkBox(const QImage &img, const QColor &bg, int *count = nullptr)
{
    // The maxima start at -1 and the minima at the image size, so the first ink pixel sets all
    // four. With no ink maxX stays -1, which is how the end of the function recognises a blank
    // picture.
    int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1, n = 0;
    const QRgb b = bg.rgb();
    for (int y = 0; y < img.height(); ++y) {
        // Rows are read as 32-bit pixels, so the image must be in a format such as RGB32. Callers
        // convert before they pass in a picture from elsewhere.
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The mask drops the alpha byte, so just the colour is compared. There is no
            // tolerance: a pixel one level off the background already counts as ink.
            if ((row[x] & 0xffffff) == (b & 0xffffff))
                continue;
            ++n;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The count is written even when it is zero, so a caller may reuse the same variable for a
    // second picture without a stale value surviving.
    if (count)
        *count = n;
    // A blank picture gives a null rectangle. The two-point constructor takes both corners as
    // inside, so ink in columns 3 to 5 has a width of 3.
    return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

// Draws with the caller's transform instead of fitting the drawing to the picture, so a test can
// work out beforehand which pixel a model point lands on. The result is RGB32, which the pixel
// helpers can read row by row.
QImage render(const Document &doc, QSize size, const QTransform &t, const RenderOptions &o = {})
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(o.background);
    QPainter p(&img);
    renderDocument(p, doc, t, o);
    // The painter has to finish before the image is converted, because until then it is still
    // active on the image.
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// How far the image departs from the background, summed over its pixels (in
// pixels of full ink).
double inkOf(const QImage &img, const QColor &bg)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // A pixel adds the largest difference among its three channels, divided by 255. Black on white
    // adds 1 and mid grey about a half, so soft edges add up by their coverage. On the dark
    // background 33, 40, 48 a white pixel adds 222 / 255, about 0.87.
    double sum = 0.0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += std::max({std::abs(qRed(row[x]) - bg.red()),
                             std::abs(qGreen(row[x]) - bg.green()),
                             std::abs(qBlue(row[x]) - bg.blue())})
                   / 255.0;
    }
    return sum;
}

// The boxes (a few pixels wider) of the entities, in blocks too, that are
// smaller than a pixel on the device.
void specks(const Block &block, const Matrix2D &m, const QTransform &t, QList<QRectF> &out,
            int depth = 0)
{
    // Walks the block and goes down into references, passing on the combined transform, so an
    // entity is measured at the size it has on the device and not in its own block.
    for (const Entity *e : block.entities()) {
        if (const auto *r = e->as<BlockReference>()) {
            // A reference without a block adds nothing, and the depth limit ends the recursion for
            // very deep chains. The reference itself gets no box, just the entities inside it.
            if (r->block() && depth < 64)
                specks(*r->block(), m * r->blockTransform(), t, out, depth + 1);
            continue;
        }
        const Extents x = e->extents();
        if (x.isEmpty())
            continue;
        // The extents are a box in the block's own coordinates. A rotated reference tilts that
        // box, so two opposite corners would not be enough: four are mapped and their bounding box
        // is taken.
        QPolygonF corners;
        for (const Point3 &p :
             {x.min(), x.max(), Point3{x.min().x, x.max().y, 0}, Point3{x.max().x, x.min().y, 0}}) {
            const Point3 q = m.map(p);
            corners << t.map(QPointF(q.x, q.y));
        }
        const QRectF box = corners.boundingRect();
        // Both sides must be under a pixel. A long horizontal line has no height but plenty of
        // width, and does not count as a speck.
        if (box.width() < 1 && box.height() < 1)
            out << box.adjusted(-3, -3, 3, 3);
    }
}

// A grid of sieve holes, 1000 to a row, 10 apart.
void holes(Document &doc, int count)
{
    // The integer division gives the row and the remainder the column: hole 2345 sits at x = 3450,
    // y = 20. With radius 4 and spacing 10, neighbours stay 2 units apart. 100 000 holes make 100
    // rows, a drawing 9998 wide and 998 high.
    for (int i = 0; i < count; ++i)
        doc.modelSpace().addCircle({double(i % 1000) * 10.0, double(i / 1000) * 10.0, 0.0}, 4.0);
}

// The path is joined from a macro at compile time, so the sample is found whatever folder the test
// is started from.
std::unique_ptr<Document> conditionDiagram()
{
    return Document::open(u"" KOLMIRA_SOURCE_DIR "/tests/cad/data/condition-diagram.dxf"_s);
}

// The first page of a PDF as rendered by poppler's pdftoppm (an independent
// reader), or a null image when pdftoppm is not there.
QImage popplerPage(const QString &pdf, int dpi, QString *error)
{
    // The folder is deleted when the function returns, so the picture has to be loaded into memory
    // before that, as the last line does.
    QTemporaryDir dir;
    QProcess p;
    // With -singlefile the program writes one page and adds no page number to the name, so the
    // result is found as page.png.
    p.start(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-png"_s, u"-singlefile"_s, pdf,
                            dir.filePath(u"page"_s)});
    // The caller tells two outcomes apart by the error text. It is empty when the program could
    // not be started, which callers turn into a skip; a timeout, a crash or a bad exit code fills
    // it, which makes the test fail.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = p.error() == QProcess::FailedToStart
                     ? QString()
                     : QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    return QImage(dir.filePath(u"page.png"_s)).convertToFormat(QImage::Format_RGB32);
}

// Pixels darker than the threshold (ink on a white sheet).
QImage inkMask(const QImage &img, int threshold)
{
    // The mask holds the bytes 1 and 0 as flags and not as grey levels, so coveredShare can test a
    // byte directly. A pixel exactly at the threshold is not ink.
    QImage mask(img.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        uchar *out = mask.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            out[x] = qGray(row[x]) < threshold ? 1 : 0;
    }
    return mask;
}

// The share of a's pixels that have a pixel of b within reach.
double coveredShare(const QImage &a, const QImage &b, int reach)
{
    // The measure has a direction: it asks whether b covers a, and ink that b has beyond a goes
    // unnoticed. To find that as well, call it again with the masks swapped.
    long long dark = 0, covered = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!a.constScanLine(y)[x])
                continue;
            ++dark;
            bool found = false;
            // Searches a square around the pixel and stops at the first hit. A reach of 2 means up
            // to 25 pixels, enough to absorb small shifts between two renderers.
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    // The bounds are tested before the row is read, so the two masks may differ in
                    // size. A place outside b counts as having no ink.
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height()
                            && b.constScanLine(v)[u];
                }
            covered += found;
        }
    // A mask without ink counts as fully covered, which also avoids a division by zero.
    return dark ? double(covered) / double(dark) : 1.0;
}

// 1 drawing unit = 1 pixel, origin at the top-left, y up.
QTransform unitTransform(int height)
{
    // Device y is the height minus model y: in a picture 200 high, model y 180 lands on row 20.
    // The height passed must be that of the picture, or the drawing shifts up or down.
    return QTransform(1, 0, 0, -1, 0, height);
}

// The sample shared by the PNG, PDF sheet and viewer tests. It mixes a block reference, layers
// with colours and linetypes, an arc of an ellipse, dimensions, both kinds of text and a leader.
// Several tests rely on its numbers, above all the 420 by 297 frame and the centre line at x =
// 210.
void frameDrawing(Document &doc)
{
    Linetype *continuous = doc.linetypes().find(u"Continuous"_s);
    doc.layers().add(u"标注"_s, continuous).setColor(aci::Green);
    doc.layers().add(u"中心线"_s, doc.linetypes().find(u"CENTER"_s)).setColor(aci::Red);
    DimStyle &s = doc.dimStyles().add(u"jl1-50"_s, &doc.activeTextStyle());
    // The factor scales the measured length for the text: the vessel is 80 units wide and at 1:50
    // stands for 4000.
    s.setLinearFactor(50);
    s.setTextHeight(3.5);
    s.setDecimals(0);
    // The dimensions further down are added without naming a style, so the active one must be set
    // before them.
    doc.setActiveDimStyle(s);
    Block &frame = doc.blocks().add(u"c3"_s, &doc);
    // Points are given as flat x, y, z triples, so twelve numbers make four corners. Closing the
    // polyline supplies the fourth side without repeating the first corner.
    frame.addPolyline(QList<double>{0, 0, 0, 420, 0, 0, 420, 297, 0, 0, 297, 0})->setClosed(true);
    frame.addPolyline(QList<double>{25, 5, 0, 415, 5, 0, 415, 292, 0, 25, 292, 0})->setClosed(true);
    frame.addText(u"工艺条件图"_s, {300, 20, 0}, 7);
    frame.addMText({300, 40, 0}, 0, u"比例 1:50"_s)->setHeight(3.5);
    Block &ms = doc.modelSpace();
    // The reference names the block, so the block is filled first. Putting the frame in a block
    // means the sample also exercises block references.
    ms.insertBlock({0, 0, 0}, u"c3"_s, 1, 1, 1, 0);
    ms.addLine({210, 20, 0}, {210, 280, 0})->setLayer(u"中心线"_s);
    // The major axis of 40 and the ratio 0.5 give a curve 80 wide and 20 high above its centre.
    // Angles 0 to pi keep the upper half, whose ends at x = 170 and 250 meet the tops of the two
    // walls.
    Ellipse *head = ms.addEllipse({210, 250, 0}, {40, 0, 0}, 0.5);
    head->setStartAngle(0);
    head->setEndAngle(std::numbers::pi);
    ms.addLine({170, 250, 0}, {170, 60, 0});
    ms.addLine({250, 250, 0}, {250, 60, 0});
    ms.addDimAligned({250, 250, 0}, {250, 60, 0}, {280, 155, 0})->setLayer(u"标注"_s);
    ms.addDimRotated({170, 60, 0}, {250, 60, 0}, {210, 45, 0}, 0)->setLayer(u"标注"_s);
    MLeader *m = ms.addMLeader({170, 200, 0}, {130, 220, 0});
    m->setTextString(u"1"_s);
    m->setTextHeight(3.5);
    m->setArrowSize(2.5);
    m->setDoglegLength(5);
}

} // namespace

// Qt Test runs the private slots in their declared order. Before a slot it calls the one with the
// same name and the suffix _data, if there is one, and then runs the test once per row, so the
// names of such a pair must match.
class TestCadRender : public QObject
{
    Q_OBJECT

private slots:
    void pngShowsTheDrawing();
    // The rows come from a shared helper. The test reads its columns by the names cause and
    // reason, so those names have to agree on both sides.
    void pdfFailureReasons_data() { kolmira::test::addFailingSaveRows(); }
    void pdfFailureReasons();
    void textInkMatchesItsExtents_data();
    void textInkMatchesItsExtents();
    void dashedLinesHaveGaps();
    void lineweightsWiden();
    void dimensionArrowsAndText();
    void nestedBlocksAndLayerZero();
    void offAndNonPlottingLayers();
    void deeplySharedBlocksFinish();
    void deepNestingDrawn_data();
    void deepNestingDrawn();
    void specksAsDotsKeepTheInk_data();
    void specksAsDotsKeepTheInk();
    void staleIndexNotUsed();
    void pdfSheet();
    void bigDrawingPdfIsLean();
    void pdfFailuresReported_data();
    void pdfFailuresReported();
    void viewerFitsZoomsAndPans();
    void viewerMovesItsPictureUntilMotionRests();
    void viewerClosesWhileDrawing();
    void viewerWindowLoadsOffTheGuiThread();
    void viewerWindowRefusesPipeAndDevice_data();
    void viewerWindowRefusesPipeAndDevice();
    void viewerWindowReportsUnreadableFile();
};

void TestCadRender::pngShowsTheDrawing()
{
    Document doc;
    frameDrawing(doc);
    QTemporaryDir dir;
    // 840 by 594 is exactly twice the frame's 420 by 297. With equal proportions the fitted
    // drawing comes near the edges on all four sides, which the box check below depends on.
    const QImage img = renderImage(doc, QSize(840, 594));
    QVERIFY(!img.isNull());
    const QString path = dir.filePath(u"frame.png"_s);
    QVERIFY(img.save(path));
    // The file is read back, so the checks cover what was saved and not just the image in memory.
    QImage back(path);
    QCOMPARE(back.size(), QSize(840, 594));
    int ink = 0;
    const QRect box = inkBox(back.convertToFormat(QImage::Format_RGB32), Qt::white, &ink);
    QVERIFY2(ink > 5000, qPrintable(QString::number(ink)));
    // Fitted and centred: the frame reaches near every edge.
    QVERIFY(box.left() < 30 && box.right() > 810 && box.top() < 30 && box.bottom() > 564);
    // Monochrome leaves nothing coloured.
    RenderOptions mono;
    mono.monochrome = true;
    const QImage m = renderImage(doc, QSize(420, 297), mono).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            const QColor c = m.pixelColor(x, y);
            // Neighbouring channels may differ by up to 2 levels, which leaves room for rounding
            // in soft edges.
            QVERIFY(std::abs(c.red() - c.green()) < 3 && std::abs(c.green() - c.blue()) < 3);
        }
    // In colour the red centre line shows up red.
    const QImage col = render(doc, QSize(420, 297), unitTransform(297));
    bool red = false;
    // The centre line's layer uses the CENTER linetype, so one fixed pixel might fall into a gap.
    // The loop goes down column 210 until it meets red; rows 30 to 269 are model y 267 down to 28,
    // inside the line's 20 to 280.
    for (int y = 30; y < 270 && !red; ++y) {
        const QColor c = col.pixelColor(210, y);
        red = c.red() > 200 && c.red() - c.green() > 60;
    }
    QVERIFY(red);
}

void TestCadRender::textInkMatchesItsExtents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("multiline");
    QTest::newRow("chinese mtext") << u"塔板布置图"_s << true;
    QTest::newRow("latin text") << u"Class150 DN50"_s << false;
    QTest::newRow("mixed two lines") << u"椭圆封头DN1200\n∅57.0×3.5"_s << true;
}

void TestCadRender::textInkMatchesItsExtents()
{
    QFETCH(QString, text);
    QFETCH(bool, multiline);
    Document doc;
    Entity *e = nullptr;
    if (multiline) {
        MText *m = doc.modelSpace().addMText({20, 180, 0}, 0, text);
        m->setHeight(30);
        e = m;
    } else {
        e = doc.modelSpace().addText(text, {20, 100, 0}, 30);
    }
    const QImage img = render(doc, QSize(800, 200), unitTransform(200));
    const QRect ink = inkBox(img, Qt::white);
    QVERIFY(!ink.isNull());
    const Extents x = e->extents();
    // The extents have y up and the picture has y down, so the top of the box is 200 minus the
    // largest y. Width and height carry over unchanged at one pixel per unit.
    const QRectF expected(x.min().x, 200 - x.max().y, x.width(), x.height());
    // Ink lies within the measured box and fills most of its width.
    QVERIFY2(expected.adjusted(-3, -3, 3, 3).contains(QRectF(ink)),
             qPrintable(u"ink %1,%2 %3x%4 box %5,%6 %7x%8"_s.arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
    // Lying inside the box is not enough, since a single dot would do that. The width check
    // catches text drawn much narrower than its metrics say.
    QVERIFY2(ink.width() > 0.85 * expected.width(),
             qPrintable(u"%1 of %2"_s.arg(ink.width()).arg(expected.width())));
}

void TestCadRender::dashedLinesHaveGaps()
{
    Document doc;
    Line *solid = doc.modelSpace().addLine({0, 20, 0}, {1000, 20, 0});
    Line *dashed = doc.modelSpace().addLine({0, 60, 0}, {1000, 60, 0});
    dashed->setLinetype(u"DASHED"_s); // 12.7 on, 6.35 off
    Q_UNUSED(solid);
    const QImage img = render(doc, QSize(1000, 80), unitTransform(80));
    // Counts the changes between ink and background along one row. It starts as background, so a
    // line beginning at column 0 counts as a change too. A dash makes two changes, one in and one
    // out, hence the halving below.
    auto runs = [&](int y) {
        int transitions = 0;
        bool prev = false;
        for (int x = 0; x < img.width(); ++x) {
            // The line at y = 20 falls on device y 60, the border between rows 59 and 60. A limit
            // close to white still accepts a row that the line covers just in part.
            const bool on = img.pixelColor(x, y).lightness() < 230;
            transitions += on != prev;
            prev = on;
        }
        return transitions;
    };
    // A solid line makes one change at its start and at most one at its end; more would mean gaps.
    QVERIFY(runs(80 - 20) <= 2);
    const int dashes = runs(80 - 60) / 2;
    QVERIFY2(dashes > 45 && dashes < 60, qPrintable(QString::number(dashes))); // 1000 / 19.05 ≈ 52
}

void TestCadRender::lineweightsWiden()
{
    Document doc;
    Layer &heavy = doc.layers().add(u"粗"_s, doc.linetypes().find(u"Continuous"_s));
    // Lineweights are given in hundredths of a millimetre, so 200 is 2 mm.
    heavy.setLineweight(200);
    doc.modelSpace().addLine({0, 20, 0}, {200, 20, 0});
    doc.modelSpace().addLine({0, 60, 0}, {200, 60, 0})->setLayer(u"粗"_s);
    RenderOptions o;
    o.pixelsPerMillimetre = 10; // 2 mm → 20 px
    const QImage img = render(doc, QSize(200, 80), unitTransform(80), o);
    auto thickness = [&](int x, int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            n += img.pixelColor(x, y).lightness() < 200;
        return n;
    };
    // The line at y = 20 lies at device row 60 and the heavy one at y = 60 lies at row 20. The two
    // ranges keep the lines apart, so neither adds to the other's count.
    const int thin = thickness(100, 50, 70);
    const int thick = thickness(100, 0, 40);
    QVERIFY2(thin <= 5 && thick >= 16, qPrintable(u"%1 %2"_s.arg(thin).arg(thick)));
    // The same heavy line is drawn again with lineweights off and must shrink to a thin one. This
    // shows that the width came from the option and not from the zoom.
    o.lineweights = false;
    const QImage flat = render(doc, QSize(200, 80), unitTransform(80), o);
    int n = 0;
    for (int y = 0; y < 40; ++y)
        n += flat.pixelColor(100, y).lightness() < 200;
    QVERIFY(n <= 4);
}

void TestCadRender::dimensionArrowsAndText()
{
    Document doc;
    DimStyle &s = doc.dimStyles().add(u"big"_s, &doc.activeTextStyle());
    // Text and arrows are made large so that at one pixel per unit they cover enough pixels to be
    // probed one by one.
    s.setTextHeight(20);
    s.setArrowSize(30);
    s.setDecimals(0);
    doc.setActiveDimStyle(s);
    auto *d = doc.modelSpace().addDimRotated({100, 50, 0}, {700, 50, 0}, {400, 100, 0}, 0);
    QCOMPARE(d->measurementText(), u"600"_s);
    const QImage img = render(doc, QSize(800, 200), unitTransform(200));
    // Filled arrowheads: dark pixels just inside both ends, off the line itself.
    auto dark = [&](double x, double y) {
        return img.pixelColor(int(x), int(200 - y)).lightness() < 230;
    };
    QVERIFY(dark(110, 100));
    QVERIFY(dark(690, 100));
    // The two probes are not mirror images: y = 103 reads row 97, which covers 102 to 103, while y
    // = 97 reads row 103, which covers 96 to 97. One hit is enough to show that the arrowhead has
    // width here.
    QVERIFY(dark(115, 103) || dark(115, 97));
    QVERIFY(!dark(300, 104)); // the dimension line itself is thin
    // The measured text stands above the line, centred.
    const DimensionGeometry g = d->geometry();
    // The window is 100 by 25 pixels, centred on x = 400 and starting 5 units above the dimension
    // line, so the line itself does not add to the count.
    int inkAbove = 0;
    for (int x = 350; x < 450; ++x)
        for (int y = 105; y < 130; ++y)
            inkAbove += dark(x, y);
    QVERIFY2(inkAbove > 100, qPrintable(QString::number(inkAbove)));
    QVERIFY(g.textMiddle.y > 100 && std::abs(g.textMiddle.x - 400) < 1e-9);
    // Extension lines from the measured points up past the line.
    QVERIFY(dark(100, 90) && dark(700, 90));
    // The extension line starts a little way from the measured point, so the point itself stays
    // blank.
    QVERIFY(!dark(100, 50)); // offset from the origin point
}

void TestCadRender::nestedBlocksAndLayerZero()
{
    Document doc;
    Layer &blue = doc.layers().add(u"蓝"_s, doc.linetypes().find(u"Continuous"_s));
    blue.setColor(aci::Blue);
    Block &inner = doc.blocks().add(u"inner"_s, &doc);
    inner.addLine({0, 0, 0}, {50, 0, 0}); // on layer 0: takes the reference's
    Block &outer = doc.blocks().add(u"outer"_s, &doc);
    // The reference doubles the 50 unit line to 100. With the outer block inserted at x = 50 the
    // line runs from 50 to 150, so pixel 149 is still on it and pixel 160 is past its end. The
    // blue has to come through two levels of references.
    outer.insertBlock({0, 0, 0}, u"inner"_s, 2, 2, 1, 0);
    doc.modelSpace().insertBlock({50, 50, 0}, u"outer"_s, 1, 1, 1, 0)->setLayer(u"蓝"_s);
    const QImage img = render(doc, QSize(200, 100), unitTransform(100));
    const QColor c = img.pixelColor(100, 50);
    QVERIFY2(c.blue() > 200 && c.blue() - c.red() > 60, qPrintable(c.name()));
    QVERIFY(img.pixelColor(149, 50).blue() > 200); // 50 × 2 long
    QVERIFY(img.pixelColor(160, 50).lightness() > 240);
}

void TestCadRender::offAndNonPlottingLayers()
{
    Document doc;
    Layer &off = doc.layers().add(u"关"_s, doc.linetypes().find(u"Continuous"_s));
    off.setOn(false);
    doc.modelSpace().addLine({0, 10, 0}, {100, 10, 0})->setLayer(u"关"_s);
    doc.modelSpace().addLine({0, 30, 0}, {100, 30, 0})->setLayer(u"Defpoints"_s);
    int ink = 0;
    inkBox(render(doc, QSize(100, 40), unitTransform(40)), Qt::white, &ink);
    // The lower bound is half the length of the 100 pixel line, and the upper one allows it up to
    // four rows of soft edge.
    QVERIFY(ink > 50 && ink < 400); // only Defpoints shows on screen
    RenderOptions plot;
    plot.plotting = true;
    inkBox(render(doc, QSize(100, 40), unitTransform(40), plot), Qt::white, &ink);
    QCOMPARE(ink, 0);
}

void TestCadRender::deeplySharedBlocksFinish()
{
    // 40 levels, each referencing the next twice: 2^40 paths to the bottom.
    auto doc = std::make_shared<Document>();
    // The chain is built from the bottom up, so the block a reference names already exists when
    // the reference is added.
    doc->blocks().add(u"B40"_s, doc.get()).addLine({0, 0, 0}, {1, 1, 0});
    for (int i = 39; i >= 0; --i) {
        Block &b = doc->blocks().add(u"B%1"_s.arg(i), doc.get());
        b.insertBlock({0, 0, 0}, u"B%1"_s.arg(i + 1), 1, 1, 1, 0);
        b.insertBlock({1, 0, 0}, u"B%1"_s.arg(i + 1), 1, 1, 1, 0);
    }
    doc->modelSpace().insertBlock({0, 0, 0}, u"B0"_s, 1, 1, 1, 0);
    // The clock covers everything that follows: extents, the refused insert, the picture, saving
    // and reading back. Code that walks the paths one by one in a single one of these steps would
    // not end in any useful time.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!doc->extents().isEmpty());
    // B0 already leads down to B40, so this insert would close a circle. It must be refused, and
    // the check for it must cope with the shared structure as well.
    QVERIFY_THROWS_EXCEPTION(CadError, doc->blocks().item(u"B40"_s).insertBlock({0, 0, 0}, u"B0"_s,
                                                                                1, 1, 1, 0));
    (void) renderImage(*doc, QSize(200, 200));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"deep.dxf"_s);
    doc->saveAs(path);
    auto back = Document::open(path);
    // B0 to B40 are 41 blocks. The count also shows that shared blocks are written once and not
    // copied for each reference.
    QCOMPARE(back->blocks().count(), 41);
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    qInfo() << "deep nesting handled in" << timer.elapsed() << "ms";
}

void TestCadRender::deepNestingDrawn_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("64 levels") << 64;
    // One level more than the row above: drawing that gave up after 64 levels would leave this
    // picture without its line.
    QTest::newRow("65 levels") << 65;
    QTest::newRow("as deep as the reader reads") << MaxBlockNesting;
}

// A file the reader accepts is drawn to its innermost line, also in a
// thread with the 8 MB of stack a thread has by default, as the program's
// drawing threads do: enough for the larger frames of a build with the
// sanitizers too.
void TestCadRender::deepNestingDrawn()
{
    QFETCH(int, depth);
    // The file is read in the test's own thread. Just the drawing runs in the thread with the
    // limited stack, so that is what the stack size puts to the test.
    const auto doc = dxf::read(kolmira::test::hostiledxf::referenceChain(depth), u"deep.dxf"_s);
    QImage img;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { img = renderImage(*doc, QSize(100, 100)); }));
    // The stack size has to be set before the thread starts; it has no effect on a running one.
    thread->setStackSize(8 * 1024 * 1024);
    thread->start();
    // The lambda writes to img by reference, so the picture may be read only after the thread has
    // ended.
    QVERIFY(thread->wait(60000));
    int ink = 0;
    inkBox(img.convertToFormat(QImage::Format_RGB32), RenderOptions().background, &ink);
    QVERIFY2(ink > 50, qPrintable(QString::number(ink)));
}

void TestCadRender::specksAsDotsKeepTheInk_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QSize>("size");
    // With margins of 20 the scale is about 1160 / 9998, or 0.116 pixels per unit. A hole 8 units
    // across is then about 0.93 pixels wide, just under the limit for being drawn as a dot.
    QTest::newRow("100 000 holes at fit") << u"holes"_s << QSize(1200, 800);
    QTest::newRow("condition diagram, small") << u"condition"_s << QSize(400, 566);
}

// The viewer draws entities under a pixel as dots: the same picture, as
// far as the eye can tell.
void TestCadRender::specksAsDotsKeepTheInk()
{
    QFETCH(QString, drawing);
    QFETCH(QSize, size);
    std::unique_ptr<Document> doc;
    if (drawing == u"holes") {
        doc = std::make_unique<Document>();
        holes(*doc, 100000);
    } else {
        doc = conditionDiagram();
    }
    const RenderIndex index(*doc);
    const QTransform t = fitTransform(index.extents(), QRectF(QPointF(0, 0), QSizeF(size)), 20);
    // The two sets of options differ in the dots alone, so a difference between the pictures comes
    // from them.
    RenderOptions exact;
    exact.background = QColor(33, 40, 48);
    RenderOptions dots = exact;
    dots.dotsBelowPixel = true;
    const QImage a = render(*doc, size, t, exact);
    const QImage b = render(*doc, size, t, dots);
    QCOMPARE(render(*doc, size, t, dots), b); // the index changes nothing
    // The same ink…
    const double inkA = inkOf(a, exact.background), inkB = inkOf(b, exact.background);
    // The lower bound keeps two blank pictures from passing as equal. The tolerance is 5 per cent
    // of the exact picture's ink.
    QVERIFY2(inkA > 1000 && std::abs(inkB - inkA) < 0.05 * inkA,
             qPrintable(u"exact %1, dots %2"_s.arg(inkA).arg(inkB)));
    // …and every pixel the same but where an entity under a pixel lies.
    QList<QRectF> tiny;
    specks(doc->modelSpace(), Matrix2D{}, t, tiny);
    // Without specks the comparison below would have nothing to say about dots.
    QVERIFY(!tiny.isEmpty());
    QImage near(size, QImage::Format_Grayscale8);
    near.fill(0);
    for (const QRectF &r : tiny) {
        // The box is cut to the picture before the rows are filled, so no byte outside the image
        // is written. A box wholly outside becomes empty and the loop does not run.
        const QRect px = r.toAlignedRect().intersected(near.rect());
        for (int y = px.top(); y <= px.bottom(); ++y)
            std::fill_n(near.scanLine(y) + px.left(), px.width(), uchar(1));
    }
    int differing = 0, elsewhere = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                // A differing pixel counts as elsewhere when it lies in none of the marked boxes.
                elsewhere += !near.constScanLine(y)[x];
            }
        }
    // If no pixel differed, the option for dots would have had no effect and the test would be
    // empty.
    QVERIFY(differing > 0);
    QCOMPARE(elsewhere, 0);
}

// An index built before the drawing changed is not trusted.
void TestCadRender::staleIndexNotUsed()
{
    Document doc;
    doc.modelSpace().addCircle({50, 50, 0}, 20);
    // This circle starts far outside the 200 by 100 picture. An index that still held its old
    // place would leave it out after the move.
    Circle *away = doc.modelSpace().addCircle({500, 500, 0}, 20);
    const RenderIndex index(doc);
    QVERIFY(index.isCurrentFor(doc));
    away->setCenter({150, 50, 0});
    // y = 89.5 becomes device y 10.5, the middle of row 10, so a thin line fills that row instead
    // of being shared between two. That lets the check below ask for a really dark pixel.
    doc.modelSpace().addLine({0, 89.5, 0}, {200, 89.5, 0});
    QVERIFY(!index.isCurrentFor(doc));
    const QTransform t = unitTransform(100);
    QImage withIndex(200, 100, QImage::Format_RGB32);
    withIndex.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is compared.
        QPainter p(&withIndex);
        renderDocument(p, doc, t, {}, &index);
    }
    // Passing the outdated index has to give the same picture as passing none.
    QCOMPARE(withIndex, render(doc, QSize(200, 100), t));
    QVERIFY(withIndex.pixelColor(130, 50).lightness() < 128); // the moved circle's left side
    QVERIFY(withIndex.pixelColor(100, 10).lightness() < 128); // the new line
}

void TestCadRender::pdfSheet()
{
    QTemporaryDir dir;
    Document doc;
    frameDrawing(doc);
    const QString path = dir.filePath(u"图解理论板数.pdf"_s);
    doc.activeLayout().setPlotType(1);
    doc.plot().plotToFile(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.size() > 2000);
    // An A3 frame drawn at sheet size plots 1:1 on an A3 landscape sheet.
    QVERIFY2(pdf.contains("/MediaBox [0 0 1191.000000 842.000000]"), pdf.left(2000).constData());
    // A construction in 0..1 units fills an A4 sheet.
    Document fig;
    fig.modelSpace().addLine({0, 0, 0}, {1, 1, 0});
    fig.modelSpace().addPolyline(QList<double>{0, 0, 0, 1, 0, 0, 1, 1, 0});
    const QString figPdf = dir.filePath(u"fig.pdf"_s);
    writePdf(fig, figPdf, true);
    QFile g(figPdf);
    QVERIFY(g.open(QIODevice::ReadOnly));
    // An A4 sheet on its side: 297 by 210 mm is 841.9 by 595.3 points, rounded to 842 by 595.
    QVERIFY(g.readAll().contains("/MediaBox [0 0 842.000000 595.000000]"));
}

void TestCadRender::pdfFailuresReported_data()
{
    QTest::addColumn<QString>("target"); // relative to a scratch folder
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("named");
    QTest::newRow("missing folder") << u"no/such/dir/x.pdf"_s << false << u"x.pdf"_s;
    QTest::newRow("the drawing's own file") << u"a.dxf"_s << false << u"a.dxf"_s;
    QTest::newRow("closed drawing") << u"b.pdf"_s << true << u"b.pdf"_s;
    QTest::newRow("no path") << QString() << false << u"PDF"_s;
}

void TestCadRender::pdfFailuresReported()
{
    QFETCH(QString, target);
    QFETCH(bool, closed);
    QFETCH(QString, named);
    QTemporaryDir dir;
    Document doc;
    doc.modelSpace().addCircle({0, 0, 0}, 10);
    const QString dxfPath = dir.filePath(u"a.dxf"_s);
    // The drawing is saved first, so that it has a file of its own for one row to aim at and for
    // the check at the end to read again.
    doc.saveAs(dxfPath);
    if (closed)
        doc.close();
    // The empty target is passed on as an empty path. Joined to the folder it would name the
    // folder instead, which is a different failure.
    const QString path = target.isEmpty() ? QString() : dir.filePath(target);
    try {
        doc.plot().plotToFile(path);
        // Reached when no exception came, which is itself the failure.
        QFAIL("plotted");
    } catch (const CadError &e) {
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
    // Nothing is written over: the drawing's file still reads.
    QCOMPARE(Document::open(dxfPath)->modelSpace().count(), 1);
    QVERIFY(target.isEmpty() || target == u"a.dxf"_s || !QFile::exists(path));
}

// A plot that cannot be saved says why in Chinese; the earlier plot stays.
void TestCadRender::pdfFailureReasons()
{
    QFETCH(int, cause);
    QFETCH(QString, reason);
    Document doc;
    holes(doc, 5000); // larger than the whole full disk
    // The helper sets up a place where saving fails for the given cause. Where the machine cannot
    // provide it, the test skips instead of failing.
    kolmira::test::FailingSave place(cause, u"工艺条件图.pdf"_s, "old plot");
    if (!place.ready())
        QSKIP(qPrintable(place.skipReason()));
    // Noted before the attempt to write, since afterwards a missing file could no longer be told
    // from one that had not been there.
    const bool hasOld = QFileInfo(place.path()).isFile();
    QString message;
    try {
        writePdf(doc, place.path(), true);
    } catch (const CadError &e) {
        message = e.message();
    }
    // If nothing is thrown the message stays empty and fails this check too, so an unexpected
    // success is caught.
    QVERIFY2(message.endsWith(u": "_s + reason), qPrintable(message));
    if (hasOld) {
        QFile old(place.path());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old plot"));
    }
}

namespace {

// The benchmark's mixed drawing, 100 000 holes, 10 000 lines, 1000
// dimensions and texts, plotted into the folder; its path.
QString mixedDrawingPdf(const QTemporaryDir &dir)
{
    // The file lies in the caller's folder, so the caller must keep the QTemporaryDir alive for as
    // long as it uses the path.
    Document doc;
    holes(doc, 100000);
    Block &ms = doc.modelSpace();
    for (int i = 0; i < 10000; ++i) {
        const double x = i;
        ms.addLine({x, -100, 0}, {x + 5, -200, 0});
        // One step in ten adds a dimension and a text, 1000 of each. They are spaced at 2x, so
        // they reach to about x = 20 000, twice as far as the holes.
        if (i % 10 == 0) {
            ms.addDimAligned({x * 2, -300, 0}, {x * 2 + 15, -320, 0}, {x * 2 + 5, -340, 0});
            ms.addMText({x * 2, -400, 0}, 0, u"塔板 %1"_s.arg(i / 10))->setHeight(3.5);
        }
    }
    const QString path = dir.filePath(u"mixed.pdf"_s);
    writePdf(doc, path, true);
    return path;
}

} // namespace

// The mixed drawing's PDF is a lean file.
void TestCadRender::bigDrawingPdfIsLean()
{
    QTemporaryDir dir;
    const QString path = mixedDrawingPdf(dir);
    const qint64 bytes = QFileInfo(path).size();
    // About 112 000 entities in under 3 MB leave some 27 bytes for each. The lower bound catches a
    // file that has lost its content.
    QVERIFY2(bytes > 100000 && bytes < 3000000, qPrintable(QString::number(bytes)));
}

void TestCadRender::viewerFitsZoomsAndPans()
{
    auto doc = std::make_shared<Document>();
    frameDrawing(*doc);
    DrawingView view;
    view.resize(840, 600);
    view.setDocument(doc);
    view.show();
    // The view draws itself once it is on screen, so the test waits for that before it reads
    // positions.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Fitted: the drawing's extents fill the window, centred.
    const Extents e = doc->extents();
    const QPointF c = view.viewTransform().map(QPointF(e.center().x, e.center().y));
    QVERIFY(std::abs(c.x() - 420) < 1 && std::abs(c.y() - 300) < 1);
    const double fit = view.pixelsPerUnit();
    // 840 / 420 is 2 and 600 / 297 is about 2.02, so a fit with a small margin comes out a little
    // under 2 pixels per unit.
    QVERIFY(fit > 1.5 && fit < 2.1);
    // Wheel zoom keeps the point under the cursor.
    const QPointF cursor(200, 150);
    const Point3 before = view.modelPointAt(cursor);
    QWheelEvent wheel(cursor, view.mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    QVERIFY(view.pixelsPerUnit() > fit * 1.2);
    const Point3 after = view.modelPointAt(cursor);
    QVERIFY(std::abs(after.x - before.x) < 1e-6 && std::abs(after.y - before.y) < 1e-6);
    // Dragging pans by the mouse movement.
    const Point3 centreBefore = view.modelPointAt(QPointF(420, 300));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseMove(&view, QPoint(450, 320));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(450, 320));
    // The drag goes from 400, 300 to 450, 320, that is 50 right and 20 down. The model point that
    // was at 420, 300 must now be at 470, 320.
    const Point3 centreAfter = view.modelPointAt(QPointF(470, 320));
    QVERIFY(std::abs(centreAfter.x - centreBefore.x) < 1e-6
            && std::abs(centreAfter.y - centreBefore.y) < 1e-6);
    // Once the motion rests, the picture is drawn afresh, and not blank.
    QSignalSpy settled(&view, &DrawingView::settled);
    // The state is asked first, because waiting for a signal that has already been sent would run
    // into the timeout.
    QVERIFY(view.isSettled() || settled.wait(10000));
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    // The colour of the corner pixel serves as background, which works because the fitted drawing
    // leaves that corner free.
    inkBox(shot, shot.pixelColor(0, 0), &ink);
    QVERIFY(ink > 2000);
    view.fitToWindow();
    QCOMPARE(view.pixelsPerUnit(), fit);
}

// While the view moves, the last picture is shown moved along; once the
// motion rests, one render brings the exact picture.
void TestCadRender::viewerMovesItsPictureUntilMotionRests()
{
    auto doc = std::make_shared<Document>();
    frameDrawing(*doc);
    DrawingView view;
    view.resize(600, 400);
    view.setSettleDelay(60000); // the motion below rests only when told
    view.setDocument(doc);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy settled(&view, &DrawingView::settled);
    QVERIFY(view.isSettled() || settled.wait(10000));
    // The count at rest is the baseline: it must stay the same through the whole motion and rise
    // by one afterwards.
    const int renders = view.renderCount();
    const QImage before = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    for (const QPoint p : {QPoint(310, 205), QPoint(322, 213), QPoint(330, 220)}) {
        QTest::mouseMove(&view, p);
        // Forces a paint after each step. Without it the steps could be merged into one paint, and
        // the pictures in between would go untested.
        view.repaint();
    }
    const QImage during = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!view.isSettled());
    // The moves add up to 30 right and 20 down, so what was at 0, 0 is now at 30, 20. The compared
    // part is 600 - 30 by 400 - 20; the strips uncovered at the left and top are left out.
    QCOMPARE(during.copy(30, 20, 570, 380), before.copy(0, 0, 570, 380));
    // Zooming while the button is still down must not start a render either.
    QWheelEvent wheel(QPointF(200, 150), view.mapToGlobal(QPointF(200, 150)), QPoint(),
                      QPoint(0, 120), Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    view.repaint();
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(330, 220));
    QCOMPARE(view.renderCount(), renders);

    // The shorter delay has to take hold for the motion that is already waiting, or settled would
    // not come within the ten seconds.
    view.setSettleDelay(20);
    QVERIFY(settled.wait(10000));
    QCOMPARE(view.renderCount(), renders + 1);
    QImage fresh(view.size(), QImage::Format_ARGB32_Premultiplied);
    fresh.fill(view.renderOptions().background);
    {
        QPainter p(&fresh);
        const RenderIndex index(*doc);
        // The reference picture is drawn directly with the view's own transform and options, so
        // the comparison can ask for equal pixels without a tolerance.
        renderDocument(p, *doc, view.viewTransform(), view.renderOptions(), &index);
    }
    QCOMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32),
             fresh.convertToFormat(QImage::Format_RGB32));
}

// A view closed while its worker draws a big drawing waits for it, safely.
void TestCadRender::viewerClosesWhileDrawing()
{
    auto doc = std::make_shared<Document>();
    holes(*doc, 100000);
    QElapsedTimer timer;
    for (int i = 0; i < 3; ++i) {
        auto view = std::make_unique<DrawingView>();
        view->resize(800, 600);
        view->setDocument(doc);
        view->show();
        timer.start();
        // The event loop must run for the view to start its worker. The time limit keeps the loop
        // from hanging if that does not happen.
        while (view->renderCount() == 0 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(); // until the worker has begun
        QVERIFY(view->renderCount() > 0);
        timer.start();
        view.reset();
        QVERIFY(timer.elapsed() < 5000);
    }
    // The test holds the one remaining reference. A higher count would mean that a view or its
    // worker still keeps the drawing alive.
    QCOMPARE(doc.use_count(), 1); // the workers let go of the drawing
}

void TestCadRender::viewerWindowLoadsOffTheGuiThread()
{
    QTemporaryDir dir;
    Document doc;
    frameDrawing(doc);
    const QString path = dir.filePath(u"工艺条件图.dxf"_s);
    doc.saveAs(path);
    DrawingWindow w;
    // The spy is connected before the file is opened, so the signal cannot slip by.
    QSignalSpy loaded(&w, &DrawingWindow::loaded);
    w.openFile(path);
    // Checked before the event loop has run again: the title must show the name at once and not
    // after loading.
    QVERIFY(w.windowTitle().contains(u"工艺条件图.dxf"_s));
    w.show();
    QVERIFY(loaded.wait(10000));
    QVERIFY(w.view()->document());
    QCOMPARE(w.view()->document()->modelSpace().count(), doc.modelSpace().count());
    QVERIFY(w.view()->message().isEmpty());
    // The fit button fits again after zooming.
    const double fit = w.view()->pixelsPerUnit();
    w.view()->zoomAt(3, QPointF(10, 10));
    // The action is looked up by its object name, so renaming it in the window breaks this test.
    QAction *fitAction = w.findChild<QAction *>(u"action_fit"_s);
    QVERIFY(fitAction);
    fitAction->trigger();
    QCOMPARE(w.view()->pixelsPerUnit(), fit);
}

void TestCadRender::viewerWindowRefusesPipeAndDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe named fifo.dxf") << u"pipe"_s;
    QTest::newRow("/dev/zero") << u"zero"_s;
}

// The viewer says at once that it cannot open what is not a file, instead
// of "正在打开 …" for ever.
void TestCadRender::viewerWindowRefusesPipeAndDevice()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = u"/dev/zero"_s;
    if (kind == u"pipe") {
        path = dir.filePath(u"fifo.dxf"_s);
        // Opening a pipe for reading blocks until someone writes to it, and nobody does here. The
        // other row, /dev/zero, opens but has no end. Either would hold up a loader that simply
        // starts reading.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    DrawingWindow w;
    QSignalSpy failed(&w, &DrawingWindow::loadFailed);
    w.openFile(path);
    // One second, where the tests that load a file allow ten: the refusal must come from looking
    // at the kind of file and not from a failed read.
    QVERIFY(failed.wait(1000));
    const QString message = w.view()->message();
    QVERIFY2(message.contains(path) && message.contains(u"不是普通文件"_s), qPrintable(message));
    QVERIFY(!w.view()->document());
}

void TestCadRender::viewerWindowReportsUnreadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"坏.dxf"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file stops right after the name of a LINE, with no coordinates, no end of section and no
    // end of file.
    f.write("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n");
    // Closing writes out the buffered bytes; before that the window might find an empty file.
    f.close();
    auto w = std::make_unique<DrawingWindow>();
    QSignalSpy failed(w.get(), &DrawingWindow::loadFailed);
    w->openFile(path);
    QVERIFY(failed.wait(10000));
    QVERIFY(failed.first().first().toString().contains(u"坏.dxf"_s));
    QVERIFY(w->view()->message().contains(u"坏.dxf"_s));
    QVERIFY(!w->view()->document());
    // Closing the window while a load runs is safe.
    w->openFile(path);
    w.reset();
    // Runs the event loop for a while after the window is gone, so that a late result from the
    // loader would arrive now and a crash would show in this test.
    QTest::qWait(200);
}

// The PDFs as an independent reader (poppler's pdftoppm) renders them.
class TestCadRenderReaders : public QObject
{
    Q_OBJECT

private slots:
    void bigDrawingPdfRendered();
    void conditionDiagramPdfShowsEverything();
};

// The mixed drawing's PDF renders whole, on an A0 sheet.
void TestCadRenderReaders::bigDrawingPdfRendered()
{
    QTemporaryDir dir;
    const QString path = mixedDrawingPdf(dir);
    QString error;
    // At 10 dots per inch an A0 sheet is 1189 / 2.54, about 468 pixels, by 841 / 2.54, about 331.
    // That is enough to check the size and that there is ink, and quick to render.
    const QImage page = popplerPage(path, 10, &error);
    if (page.isNull() && error.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QVERIFY2(!page.isNull(), qPrintable(error));
    // An A0 sheet, landscape.
    QVERIFY2(std::abs(page.width() - 1189 / 2.54) < 1.5
                 && std::abs(page.height() - 841 / 2.54) < 1.5,
             qPrintable(u"%1 × %2"_s.arg(page.width()).arg(page.height())));
    QVERIFY(inkOf(page, Qt::white) > 1000);
}

// A real condition diagram's PDF, as another reader renders it, shows what
// the engine's own picture of the same sheet shows.
void TestCadRenderReaders::conditionDiagramPdfShowsEverything()
{
    auto doc = conditionDiagram();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"工艺条件图.pdf"_s);
    doc->plot().plotToFile(path);
    constexpr int dpi = 50;
    QString error;
    const QImage page = popplerPage(path, dpi, &error);
    if (page.isNull() && error.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QVERIFY2(!page.isNull(), qPrintable(error));
    const PlotSheet sheet = plotSheet(*doc);
    // Pixels per millimetre: 50 / 25.4 is about 1.97. The same factor scales the sheet, the line
    // widths and the entity boxes below, so the two pictures can be laid over each other.
    const double k = dpi / 25.4;
    const QSize size(int(std::ceil(sheet.millimetres.width() * k)),
                     int(std::ceil(sheet.millimetres.height() * k)));
    QVERIFY2(std::abs(page.width() - size.width()) <= 1
                 && std::abs(page.height() - size.height()) <= 1,
             qPrintable(u"%1 × %2"_s.arg(page.width()).arg(page.height())));
    RenderOptions o;
    o.monochrome = true;
    o.plotting = true;
    o.pixelsPerMillimetre = k;
    // In Qt the left transform is applied first: model to millimetres on the sheet, then
    // millimetres to pixels. The picture takes the size of the rendered page, so equal coordinates
    // mean equal places.
    const QImage png = render(*doc, page.size(), sheet.modelToSheet * QTransform::fromScale(k, k),
                              o);
    // Dark on one within reach of ink on the other (a reader may draw thin
    // lines darker or lighter than their width says).
    const double shown = coveredShare(inkMask(png, 128), inkMask(page, 240), 2);
    // The same question the other way round: ink in the PDF that the engine's picture does not
    // have.
    const double extra = coveredShare(inkMask(page, 128), inkMask(png, 240), 2);
    QVERIFY2(shown > 0.995 && extra > 0.995, qPrintable(u"%1 %2"_s.arg(shown).arg(extra)));
    // Entity by entity: what has ink on the picture has ink in the PDF.
    const QTransform toPage = sheet.modelToSheet * QTransform::fromScale(k, k);
    int checked = 0;
    for (const Entity *e : doc->modelSpace().entities()) {
        const Extents x = e->extents();
        if (x.isEmpty())
            continue;
        // The transform may turn the box upside down; mapRect returns it upright again. The extra
        // pixel on each side keeps flat lines from giving an empty box, and the cut to the page
        // keeps the copies inside both pictures.
        const QRect box = toPage.mapRect(QRectF(x.min().x, x.min().y, x.width(), x.height()))
                              .toAlignedRect()
                              .adjusted(-1, -1, 1, 1)
                              .intersected(page.rect());
        // An entity that leaves no ink on the engine's own picture, for example on a layer that is
        // not plotted, says nothing about the PDF and is passed over.
        if (box.isEmpty() || inkOf(png.copy(box), Qt::white) < 0.5)
            continue;
        ++checked;
        // The PDF needs half the ink that qualified the entity, since the other reader may draw
        // thin lines more lightly.
        QVERIFY2(inkOf(page.copy(box), Qt::white) > 0.25,
                 qPrintable(e->entityName() + u" on "_s + e->layer()));
    }
    // Guards against a loop that skipped nearly everything and so passed without testing much.
    QVERIFY(checked > 100);
}

// The viewer tests create widgets, so the application object has to be a QApplication. The include
// after this line brings in the moc output, which classes with Q_OBJECT need when they are
// declared in a source file.
KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestCadRender, TestCadRenderReaders)
#include "tst_cadrender.moc"
