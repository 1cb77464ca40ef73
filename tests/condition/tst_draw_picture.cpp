// SPDX-License-Identifier: GPL-3.0-or-later
// A whole condition diagram drawn by the drawing job's own entry point,
// read back, checked layer by layer and rendered to PNG (written to the
// test's working folder and, when KOLMIRA_ARTIFACTS_DIR is set, there too)
// so that a person can look at it.
#include "jobtestsupport.h"

#include "support/artifacts.h"
#include "support/cjkfonts.h"
#include "support/dimensionheights.h"
#include "support/drawingrows.h"

#include "condition/job/session.h"

#include "common/log.h"

#include "cad/render.h"

#include <QImage>

#include <QtTest>

#include <cmath>

using namespace kolmira;
using namespace kolmira::condition;
using namespace kolmira::condition::test;
using namespace Qt::StringLiterals;

class TestDrawPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeColumn_data();
    void wholeColumn();
};

void TestDrawPicture::initTestCase()
{
    log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate()), qPrintable(u"template missing: "_s + runTemplate()));
}

void TestDrawPicture::wholeColumn_data()
{
    QTest::addColumn<bool>("walls");
    QTest::addColumn<bool>("sketches");
    QTest::newRow("walls, tray sketches") << true << true;
    QTest::newRow("single contours, tray symbols") << false << false;
}

void TestDrawPicture::wholeColumn()
{
    QFETCH(bool, walls);
    QFETCH(bool, sketches);
    ConditionDiagramParams p = typicalColumn();
    if (!walls)
        p.bhsj = WallThicknesses::none();
    if (!sketches)
        p.tbcc = TraySketchSizes{};

    // The picture and the drawing stay in the test's working folder.
    const QDir keep = QDir::current();
    ScratchRunFolder folder;
    const QString name = walls ? u"column-walls"_s : u"column-plain"_s;
    const QString out = folder.path(name + u".dxf"_s);
    const DrawOutcome outcome = drawConditionDiagram(p, folder.templatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    const DrawingCensus c = census(out);
    cad::Document &doc = *c.doc;

    // Every entity stands on a layer of the template: the column's five and
    // the frame's. The call-outs and the tray symbols keep the layer that is
    // current in the template.
    const QStringList column{u"设备轮廓线"_s, u"中心线"_s, u"标注"_s, u"文本"_s, u"虚线"_s};
    const QString frame = u"图框"_s;
    const QString current = doc.activeLayer().name();
    int callouts = 0;
    int traySymbols = 0;
    for (cad::Entity *e : doc.modelSpace().entities()) {
        if (e->type() == cad::EntityType::MLeader || e->type() == cad::EntityType::BlockReference) {
            QCOMPARE(e->layer(), current);
            callouts += e->type() == cad::EntityType::MLeader;
            traySymbols += e->type() == cad::EntityType::BlockReference;
        } else {
            QVERIFY2(column.contains(e->layer()) || e->layer() == frame,
                     qPrintable(kolmira::test::describe(*e)));
        }
    }
    for (const QString &layer : column + QStringList{frame})
        QVERIFY2(c.byLayer.value(layer) > 0, qPrintable(layer));
    QCOMPARE(callouts, 16);
    QCOMPARE(traySymbols, sketches ? 0 : p.NP);
    const QStringList heights = kolmira::test::dimensionHeightFindings(doc.modelSpace());
    QVERIFY2(heights.isEmpty(), qPrintable(heights.join(u'\n')));

    // The saved sheet as a person sees it, in the program's fonts.
    if (kolmira::test::useProgramFonts().isEmpty())
        qWarning("no CJK fonts in the run folder: the picture's texts use the machine's");
    const cad::Extents ext = doc.extents();
    const double aspect = ext.height() / std::max(ext.width(), 1.0);
    const int width = 1400;
    const QImage image = cad::renderImage(doc, QSize(width, int(std::lround(width * aspect))));
    QVERIFY(!image.isNull());
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            inked += image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));

    const QString png = keep.absoluteFilePath(name + u".png"_s);
    const QString dxf = keep.absoluteFilePath(name + u".dxf"_s);
    QVERIFY(image.save(png));
    QFile::remove(dxf);
    QVERIFY(QFile::copy(out, dxf));
    QVERIFY(kolmira::test::keepArtifact(png, name + u".png"_s));
    QVERIFY(kolmira::test::keepArtifact(dxf, name + u".dxf"_s));
}

QTEST_MAIN(TestDrawPicture)
#include "tst_draw_picture.moc"
