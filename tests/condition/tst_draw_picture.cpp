// SPDX-License-Identifier: GPL-3.0-or-later
// A whole column drawn with every primitive in the drawing job's order,
// reduced to the sheet like the job does, saved as DXF and rendered to PNG
// (written to the test's working folder and, when KOLMIRA_ARTIFACTS_DIR is
// set, there too) so that a person can look at it.

#include "condition/drawing/annotations.h"
#include "condition/drawing/column.h"
#include "condition/drawing/davit.h"

#include "cad/render.h"

#include "draw_testdoc.h"

#include <QtTest>

#include <cmath>

using namespace kolmira;
using namespace kolmira::condition;
using namespace Qt::StringLiterals;

namespace {

// The parameters of a small column: D 1200, twelve trays, feed on tray 6,
// one manhole in the tray zone, walls and tray sketches shown.
struct Column
{
    double D = 1200;
    double HT1 = 450, HT2 = 450, HD = 1200, HW = 1600, HF = 650, HR = 650;
    int NP = 12;
    int N_FEED = 6;
    int manholeAfterTray = 9; // a manhole in the gap below this tray (HR)
    double R_RENKONG = 250;
    double Ha = 3000;
    double h1 = 25;
    double N1_DO = 89, N1_Th = 4.5, N1_DN = 80;
    double N2_DO = 76, N2_Th = 4, N2_DN = 65;
    double N3_DO = 57, N3_Th = 3.5, N3_DN = 50;
    double N4_DO = 159, N4_Th = 6, N4_DN = 150;
    double N5_DO = 159, N5_Th = 6, N5_DN = 150;
    QString bolt = u"M48X5"_s;
    WallThicknesses bhsj = WallThicknesses::of(12, 12, 12, 14);
    TraySketchSizes tbcc;

    double R() const { return D / 2; }
    double gapBelow(int n) const
    {
        if (n == N_FEED - 1)
            return HF;
        if (n == manholeAfterTray)
            return HR;
        return n < N_FEED ? HT1 : HT2;
    }
    double H_Cylinder() const
    {
        double h = HD + HW;
        for (int n = 1; n < NP; ++n)
            h += gapBelow(n);
        return h;
    }
};

// What the drawing job does with the primitives, in its order.
void drawColumn(cad::Document &doc, const Column &c)
{
    cad::Block &ms = doc.modelSpace();
    const double R = c.R();
    const double H = c.H_Cylinder();
    const WallThicknesses &bhsj = c.bhsj;

    draw_cylinder(ms, R, H, bhsj);
    int RK_bianhao = draw_top_manhole(ms, c.HD, c.R_RENKONG, 1);
    draw_centerline(ms, {-300, -c.HD / 2, 0}, {300, -c.HD / 2, 0});

    double Y = -c.HD;
    for (int n = 1; n <= c.NP; ++n) {
        const bool even = n % 2 == 0;
        const double HT = n < c.NP ? c.gapBelow(n) : c.HT2;
        const bool ordinary = HT == c.HT1 || HT == c.HT2;
        const QString section = n < c.N_FEED ? u"1"_s : u"2"_s;
        draw_tb_in_cond(ms, R, Y, n, HT, c.D, {even ? -R : R, Y, 0.0},
                        even ? u"偶数板"_s : u"奇数板"_s,
                        {20.0, Y + (even && ordinary ? 150 : 165), 0.0}, c.tbcc, section);
        if (n == c.N_FEED - 1) {
            draw_tube_fl(ms, c.N2_DO, c.N2_Th, c.N2_DN, {R, Y - c.HF / 2, 0}, u"right"_s, u"N2"_s,
                         bhsj.cylinder_th());
            draw_centerline(ms, {R - 150, Y - c.HF / 2, 0}, {R + 300, Y - c.HF / 2, 0});
        }
        if (n == c.manholeAfterTray) {
            const double y = Y - c.HR / 2;
            cad::Circle *circle = ms.addCircle({0, y, 0}, c.R_RENKONG);
            circle->setLayer(drawtest::outline());
            draw_centerline(ms, {-300, y, 0}, {300, y, 0});
            draw_annotation(ms, {-c.R_RENKONG, y, 0}, {c.R_RENKONG, y, 0}, {0, y, 0});
            cad::MText *tag = ms.addMText({50, y, 0}, 0, u"M"_s + QString::number(RK_bianhao));
            tag->setHeight(130);
            tag->setLayer(drawtest::texts());
            ++RK_bianhao;
        }
        if (n < c.NP && (n == 1 || n == c.N_FEED - 1 || n == c.N_FEED || n == c.manholeAfterTray))
            draw_annotation(ms, {R, Y, 0}, {R, Y - HT, 0}, {R + 1000, Y - HT / 2, 0});
        if (n < c.NP)
            Y -= HT;
    }
    RK_bianhao = draw_bottom_skirt_manhole(ms, H, c.HW, c.R_RENKONG, c.Ha, RK_bianhao);

    draw_head(ms, R, c.h1, H, bhsj);
    draw_skirt(ms, R, H, c.Ha, c.h1, bhsj);

    const double cyl = bhsj.cylinder_th();
    draw_tube_fl(ms, c.N3_DO, c.N3_Th, c.N3_DN, {R, -c.HD / 2, 0}, u"right"_s, u"N3"_s, cyl);
    draw_tube_fl(ms, c.N5_DO, c.N5_Th, c.N5_DN, {-R, -H + c.HW / 2, 0}, u"left"_s, u"N5"_s, cyl);
    const double w1 = bhsj.head_th1();
    draw_tube_fl(ms, c.N4_DO, c.N4_Th, c.N4_DN,
                 {0, c.h1 + 0.5 * std::sqrt(R * R - (c.N4_DO / 2) * (c.N4_DO / 2)), 0}, u"up"_s,
                 u"N4"_s, w1, cal_offset(c.h1, R, w1, c.N4_DO, c.N4_Th));
    draw_tube_fl(ms, 18, 2, 10, {R, -c.HD / 4, 0}, u"right"_s, u"T2"_s, cyl);
    draw_tube_fl(ms, 18, 2, 10, {R, -H + 0.25 * c.HW, 0}, u"right"_s, u"T1"_s, cyl);
    draw_tube_fl(ms, 34, 4, 25, {R, -H + 0.5 * c.HW, 0}, u"right"_s, u"L1"_s, cyl);

    const double skirt = bhsj.skirt_th();
    const double head2 = bhsj.head_th2();
    draw_bottom_circ_pipe(c.N1_DO, ms, R, H, c.h1, skirt, head2);
    const double y_axis = -H - c.h1 - 0.5 * std::sqrt(R * R - (c.N1_DO / 2) * (c.N1_DO / 2)) - R
                          - head2;
    draw_tube_fl(ms, c.N1_DO, c.N1_Th, c.N1_DN, {R, y_axis, 0}, u"right"_s, u"N1"_s, skirt);
    draw_centerline(ms, {R - 150, y_axis, 0}, {R + 300, y_axis, 0});

    // Remaining centre lines and dimensions.
    draw_centerline(ms, {R - 150, -c.HD / 2, 0}, {R + 300, -c.HD / 2, 0});
    draw_centerline(ms, {-R + 150, -H + c.HW / 2, 0}, {-R - 300, -H + c.HW / 2, 0});
    const double H1 = c.h1 + R / 2;
    draw_centerline(ms, {0, H1 + 500, 0}, {0, -H - c.Ha - 300, 0});
    draw_annotation(ms, {R, 0, 0}, {R, -c.HD, 0}, {R + 1000, -c.HD / 2, 0});
    draw_annotation(ms, {R, -H + c.HW, 0}, {R, -H, 0}, {R + 1000, -H + c.HW / 2, 0});
    draw_annotation(ms, {0, H1, 0}, {0, 0, 0}, {R + 1000, H1 / 2, 0});
    draw_annotation(ms, {0, -H, 0}, {0, -H - c.Ha, 0}, {R + 1000, -H - c.Ha / 2, 0});
    draw_annotation(ms, {0, H1, 0}, {0, -H - c.Ha, 0}, {R + 1350, (H1 - H - c.Ha) / 2, 0});
    draw_annotation(ms, {-R, -H + 300, 0}, {R, -H + 300, 0}, {0, -H, 0});

    // The foot.
    const AnchorBoltRecord bolt = get_anchor_bolt_size(c.bolt);
    draw_anchor_bolt(ms, {-R - skirt, -H - c.Ha, 0}, u"left"_s, bolt, skirt, 50);
    draw_anchor_bolt(ms, {R + skirt, -H - c.Ha, 0}, u"right"_s, bolt, skirt, 50);
    draw_basic_ring_plate(ms, R, H, c.Ha, bolt, skirt, 50);
    draw_drain_port(ms, H, c.Ha);

    const auto davit = find_davit(davit_key(500, choose_davit(int(c.D)).S));
    QVERIFY(davit);
    draw_david(doc, ms, R, *davit, bhsj);

    // Item call-outs, landing left or right of the column.
    const double left = -R - 1400;
    const double right = R + 1900;
    const struct
    {
        double ax, ay, lx, ly;
    } items[] = {
        {0, -H - c.Ha + 60, right, -H - c.Ha - 600},
        {R + bolt.B, -H - c.Ha + bolt.A - 50 + bolt.tz, right, -H - c.Ha + 700},
        {-c.R_RENKONG * 0.7, -H - c.Ha / 2 + c.R_RENKONG * 0.7, left, -H - c.Ha / 2 + 700},
        {-R - skirt, -H - c.Ha * 0.75, left, -H - c.Ha * 0.75},
        {-R * 0.6, -H - c.h1 - R * 0.4, left, -H + 400},
        {-R - 80, -H + c.HW / 2 + 60, left, -H + c.HW / 2 + 700},
        {-R - 150, -H + c.HW / 2 - 50, left, -H + c.HW / 2 - 700},
        {-R - 900, -1200, left - 300, -1900},
        {-40, H1 + 60, -900, H1 + 700},
        {60, H1 + 150, 900, H1 + 900},
        {R + 60, -c.HD / 2 + 20, right, -c.HD / 2 + 700},
        {R + 140, -c.HD / 2 - 20, right, -c.HD / 2 - 700},
        {R + 60, -c.HD - 4 * c.HT1 - c.HF / 2 + 20, right, -c.HD - 4 * c.HT1 - c.HF / 2 + 700},
        {R + 140, -c.HD - 4 * c.HT1 - c.HF / 2 - 20, right, -c.HD - 4 * c.HT1 - c.HF / 2 - 700},
        {R + 60, y_axis + 30, right, y_axis + 500},
        {R + 140, y_axis - 30, right, y_axis - 500},
    };
    int number = 1;
    for (const auto &item : items)
        create_mleader(doc, ms, {item.ax, item.ay, 0}, {item.lx, item.ly, 0},
                       QString::number(number++));
}

} // namespace

class TestDrawPicture : public QObject
{
    Q_OBJECT

private slots:
    void wholeColumn_data();
    void wholeColumn();
};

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
    Column c;
    if (!walls)
        c.bhsj = WallThicknesses::none();
    if (sketches) {
        c.tbcc.filled = true;
        c.tbcc.yiliushu = u"单"_s;
        c.tbcc.jyglx = u"弓形"_s;
        c.tbcc.syplx = u"平形"_s;
        c.tbcc.IF_jky = true;
        c.tbcc.Wd1 = 150;
        c.tbcc.hw1 = 50;
        c.tbcc.h01 = 40;
        c.tbcc.Wd2 = 170;
        c.tbcc.hw2 = 50;
        c.tbcc.h02 = 45;
    }

    auto doc = drawtest::makeDocument();
    drawColumn(*doc, c);
    if (QTest::currentTestFailed())
        return;

    // Every entity stands on a template layer, apart from the call-outs and
    // the tray symbols, which keep the current layer.
    const QStringList layers{drawtest::outline(), drawtest::centre(), drawtest::dims(),
                             drawtest::texts(), drawtest::dashed()};
    int callouts = 0;
    for (cad::Entity *e : doc->modelSpace().entities()) {
        if (e->type() == cad::EntityType::MLeader || e->type() == cad::EntityType::BlockReference) {
            QCOMPARE(e->layer(), drawtest::current());
            callouts += e->type() == cad::EntityType::MLeader;
        } else {
            QVERIFY2(layers.contains(e->layer()), qPrintable(drawtest::describe(*e)));
        }
    }
    QCOMPARE(callouts, 16);

    // Reduced to the sheet at 1:50, as the job does before saving.
    for (cad::Entity *e : doc->modelSpace().entities())
        e->scaleEntity({0, 0, 0}, 1.0 / 50);
    cad::Application acad;
    zoom_extents(acad, *doc);

    const QString name = QStringLiteral("column-%1")
                             .arg(QTest::currentDataTag()[0] == 'w' ? u"walls"_s : u"plain"_s);
    doc->saveAs(QDir::current().absoluteFilePath(name + u".dxf"_s));

    const cad::Extents ext = doc->extents();
    const double aspect = ext.height() / std::max(ext.width(), 1.0);
    const int width = 1400;
    const QImage image = cad::renderImage(*doc, QSize(width, int(std::lround(width * aspect))));
    QVERIFY(!image.isNull());
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            inked += image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));

    QVERIFY(image.save(name + u".png"_s));
    const QString artifacts = qEnvironmentVariable("KOLMIRA_ARTIFACTS_DIR");
    if (!artifacts.isEmpty() && QDir().mkpath(artifacts)) {
        QVERIFY(image.save(QDir(artifacts).absoluteFilePath(name + u".png"_s)));
        QFile::remove(QDir(artifacts).absoluteFilePath(name + u".dxf"_s));
        QVERIFY(QFile::copy(name + u".dxf"_s, QDir(artifacts).absoluteFilePath(name + u".dxf"_s)));
    }
}

QTEST_MAIN(TestDrawPicture)
#include "tst_draw_picture.moc"
