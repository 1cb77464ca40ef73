// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview.h"

#include "templates.h"

#include "condition/job/titlefields.h"
#include "tray/drawing/framefields.h"

#include "cad/cad.h"
#include "cad/dxf.h"
#include "cad/render.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <utility>

namespace kolmira::templates {

namespace {

using cad::Point3;

// The longest texts the jobs write into the fields.
QStringList conditionSamples()
{
    const QString dn = QStringLiteral("Class150 DN1000");
    const QString pipe = QStringLiteral("∅1016.0×12.5");
    const QString flange = QStringLiteral("法兰PL1000-150FF");
    return {QStringLiteral("M1-23"),
            dn,
            dn,
            dn,
            dn,
            dn,
            pipe,
            pipe,
            pipe,
            pipe,
            pipe,
            flange,
            flange,
            flange,
            flange,
            flange,
            QStringLiteral("椭圆封头DN4000"),
            QStringLiteral("1:100"),
            QStringLiteral("23")};
}

std::unique_ptr<cad::Document> openTemplate(const QString &dir, const QString &fileName)
{
    return cad::dxf::load(QDir(dir).filePath(fileName));
}

// Inserts a frame at its base point, explodes it as the jobs do and fills
// its fields.
void placeFrame(cad::Document &doc, const QString &block, const QStringList &fields,
                const QStringList &values)
{
    cad::Block &ms = doc.modelSpace();
    cad::BlockReference *frame = ms.insertBlock({0.0, 0.0, 0.0}, block, 1.0, 1.0, 1.0, 0.0);
    frame->explode();
    frame->erase();
    for (cad::Entity *e : ms.entities()) {
        if (e->entityName() != QStringLiteral("AcDbText")
            && e->entityName() != QStringLiteral("AcDbMText"))
            continue;
        for (int i = 0; i < fields.size(); ++i)
            if (e->textString().contains(fields[i]))
                e->setTextString(values.value(i));
    }
}

void save(const QImage &image, const QString &path)
{
    if (!image.save(path))
        throw cad::CadError(QStringLiteral("无法保存预览图: %1").arg(path));
}

// A part of the drawing at a fixed resolution.
QImage renderRegion(const cad::Document &doc, const cad::Extents &region, double pixelsPerUnit)
{
    const QSize size(int(region.width() * pixelsPerUnit), int(region.height() * pixelsPerUnit));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    cad::RenderOptions options;
    options.pixelsPerMillimetre = pixelsPerUnit;
    cad::renderDocument(painter, doc,
                        cad::fitTransform(region, QRectF(QPointF(0, 0), QSizeF(size)), 0.0),
                        options);
    return image;
}

// A rough column as the condition job lays it out (full size, x = 0 on the
// axis, y = 0 on the top tangent line), framed and reduced as the job does:
// enough to see how the column sits on the sheet.
void drawSampleColumn(cad::Document &doc, const QString &sheet, double totalHeight, int scale)
{
    cad::Block &ms = doc.modelSpace();
    const QString outline = QStringLiteral("设备轮廓线");
    const double D = 1600.0, R = D / 2.0, h1 = 25.0, H1 = D / 4.0 + h1, Ha = 3000.0;
    const double H = totalHeight - H1 - Ha;
    const double foot = -H - Ha;
    const auto line = [&](Point3 a, Point3 b, const QString &layer) {
        ms.addLine(a, b)->setLayer(layer);
    };
    line({-R, 0, 0}, {-R, -H, 0}, outline);
    line({R, 0, 0}, {R, -H, 0}, outline);
    for (double y : {h1, 0.0})
        line({-R, y, 0}, {R, y, 0}, outline);
    line({-R, 0, 0}, {-R, h1, 0}, outline);
    line({R, 0, 0}, {R, h1, 0}, outline);
    cad::Ellipse *top = ms.addEllipse({0, h1, 0}, {R, 0, 0}, 0.5);
    top->setEndAngle(std::numbers::pi);
    top->setLayer(outline);
    cad::Ellipse *bottom = ms.addEllipse({0, -H - h1, 0}, {R, 0, 0}, 0.5);
    bottom->setStartAngle(std::numbers::pi);
    bottom->setEndAngle(2.0 * std::numbers::pi);
    bottom->setLayer(outline);
    line({-R, -H, 0}, {-R, -H - h1, 0}, outline);
    line({R, -H, 0}, {R, -H - h1, 0}, outline);
    line({-R, -H - h1, 0}, {-R, foot, 0}, outline);
    line({R, -H - h1, 0}, {R, foot, 0}, outline);
    line({-R - 150, foot, 0}, {R + 150, foot, 0}, outline);
    line({0, 1.4 * (H1 + 150), 0}, {0, -totalHeight, 0}, QStringLiteral("中心线"));

    doc.setActiveDimStyle(doc.dimStyles().item(QStringLiteral("jl1-%1").arg(scale)));
    const double HD = 1500.0, HT = 450.0;
    double y = -HD;
    for (int n = 1; y - HT > -H + 1500.0; ++n, y -= HT) {
        const bool even = n % 2 == 0;
        ms.insertBlock({even ? -R : R, y, 0},
                       even ? QStringLiteral("偶数板") : QStringLiteral("奇数板"),
                       std::trunc(D / 10.0), std::trunc(HT / 10.0), 1.0, 0.0);
        cad::MText *number = ms.addMText({20.0, y + 150.0, 0}, 0, QString::number(n));
        number->setHeight(130);
        number->setLayer(QStringLiteral("文本"));
        ms.addDimAligned({R, y, 0}, {R, y - HT, 0}, {R + 1000, y - HT / 2, 0})
            ->setLayer(QStringLiteral("标注"));
    }
    ms.addDimAligned({R, H1, 0}, {R, foot, 0}, {R + 1350, -H / 2, 0})
        ->setLayer(QStringLiteral("标注"));
    const double step = (sheet == QStringLiteral("A1")   ? 10
                         : sheet == QStringLiteral("A2") ? 7
                                                         : 5)
                        * scale;
    const QList<std::pair<Point3, Point3>> callouts = {
        {{25, foot + 50, 0}, {R / 2, foot + 50 + Ha / 6, 0}},
        {{R + 100, foot + 200, 0}, {R + 1500, foot + 300 + 2 * H1, 0}},
        {{R, -H - 5 * Ha / 6, 0}, {R + 1500, -H - 5 * Ha / 6 + 2 * H1, 0}},
        {{R, h1, 0}, {R + 1500, 2.8 * H1, 0}},
        {{-R - 150, -H + 600, 0}, {-R - 650, -H + 600 + 2 * H1, 0}},
        {{0, H1 + 150, 0}, {R + 1500, 4 * H1 + 150, 0}},
        {{R + 1500, 4 * H1 + 150, 0}, {R + 1500, 4 * H1 + 150 - step, 0}},
        {{R + 150, -HD / 2, 0}, {R + 1500, -HD / 4, 0}},
        {{R + 1500, -HD / 4, 0}, {R + 1500, -HD / 4 - step, 0}},
    };
    int label = 1;
    for (const auto &[arrow, landing] : callouts) {
        cad::MLeader *m = ms.addMLeader(arrow, landing);
        m->setTextString(QString::number(label++));
        m->setTextHeight(130);
    }

    const QString block = condition::titlefield::frameBlock(sheet.right(1).toInt());
    Point3 at;
    if (sheet == QStringLiteral("A1"))
        at = {675.0, (-H - Ha + H1 + 150.0 + 300.0) / 2.0, 0.0};
    else if (sheet == QStringLiteral("A2"))
        at = {-104.0 * scale, foot - (290.0 * scale - totalHeight / 2.0), 0.0};
    else
        at = {-73.0 * scale, foot - (190.0 * scale - totalHeight / 2.0), 0.0};
    ms.insertBlock(at, block, scale, scale, 1.0, 0.0);
    for (cad::Entity *e : ms.entities())
        if (e->entityName() == QStringLiteral("AcDbBlockReference")
            && e->as<cad::BlockReference>()->name() == block) {
            e->as<cad::BlockReference>()->explode();
            e->erase();
        }
    const QStringList fields = conditionPlaceholders();
    QStringList values = conditionSamples();
    values[17] = QStringLiteral("1:%1").arg(scale);
    for (cad::Entity *e : ms.entities())
        if (e->entityName() == QStringLiteral("AcDbText")
            || e->entityName() == QStringLiteral("AcDbMText"))
            for (int i = 0; i < fields.size(); ++i)
                if (e->textString().contains(fields[i]))
                    e->setTextString(values[i]);
    for (cad::Entity *e : ms.entities())
        e->scaleEntity({0, 0, 0}, 1.0 / scale);
}

} // namespace

void writePreviews(const QString &templateDir, const QString &outputDir)
{
    QDir().mkpath(outputDir);
    const QDir out(outputDir);

    for (const QString &name :
         {condition::titlefield::frameBlock(1), condition::titlefield::frameBlock(2),
          condition::titlefield::frameBlock(3)}) {
        auto doc = openTemplate(templateDir, conditionTemplateFileName());
        placeFrame(*doc, name, conditionPlaceholders(), conditionSamples());
        const cad::Extents all = doc->extents();
        save(renderRegion(*doc, all, 2.5), out.filePath(name + QStringLiteral(".png")));
        // The right-hand column of tables, enlarged.
        const cad::Extents tables(Point3{all.max().x - 200.0, all.min().y, 0.0},
                                  Point3{all.max().x, all.min().y + 360.0, 0.0});
        save(renderRegion(*doc, tables, 8.0), out.filePath(name + QStringLiteral("-tables.png")));
    }

    const struct
    {
        QString sheet;
        double totalHeight;
        int scale;
    } columns[] = {{QStringLiteral("A1"), 20000.0, 35},
                   {QStringLiteral("A2"), 30000.0, 70},
                   {QStringLiteral("A3"), 15000.0, 50},
                   {QStringLiteral("A3"), 10000.0, 35}};
    for (const auto &c : columns) {
        auto doc = openTemplate(templateDir, conditionTemplateFileName());
        drawSampleColumn(*doc, c.sheet, c.totalHeight, c.scale);
        const QString name = QStringLiteral("column-%1-1-%2").arg(c.sheet).arg(c.scale);
        save(renderRegion(*doc, doc->extents(), c.sheet == QStringLiteral("A1") ? 2.0 : 3.0),
             out.filePath(name + QStringLiteral(".png")));
        // Also as a drawing, for other viewers.
        cad::dxf::save(*doc, out.filePath(name + QStringLiteral(".dxf")));
    }

    for (int a = 1; a <= 4; ++a) {
        auto doc = openTemplate(templateDir, trayTemplateFileName());
        const QString name = tray::trayFrameBlock(a);
        placeFrame(*doc, name, {tray::scaleField, tray::drawingNumberField},
                   {QStringLiteral("1:8"), QStringLiteral("26")});
        const cad::Extents all = doc->extents();
        save(renderRegion(*doc, all, 3.0), out.filePath(name + QStringLiteral(".png")));
        cad::dxf::save(*doc, out.filePath(name + QStringLiteral(".dxf")));
        const cad::Extents title(Point3{all.max().x - 190.0, all.min().y, 0.0},
                                 Point3{all.max().x, all.min().y + 50.0, 0.0});
        save(renderRegion(*doc, title, 10.0), out.filePath(name + QStringLiteral("-title.png")));
    }

    {
        // Two trays of a 1600 mm column, 450 mm apart, as the job places them.
        auto doc = openTemplate(templateDir, conditionTemplateFileName());
        cad::Block &ms = doc->modelSpace();
        ms.insertBlock({-800.0, 0.0, 0.0}, QStringLiteral("偶数板"), 160.0, 45.0, 1.0, 0.0);
        ms.insertBlock({800.0, -450.0, 0.0}, QStringLiteral("奇数板"), 160.0, 45.0, 1.0, 0.0);
        ms.insertBlock({-800.0, -900.0, 0.0}, QStringLiteral("偶数板"), 160.0, 45.0, 1.0, 0.0);
        ms.addLine({-800.0, 400.0, 0.0}, {-800.0, -1400.0, 0.0})
            ->setLayer(QStringLiteral("设备轮廓线"));
        ms.addLine({800.0, 400.0, 0.0}, {800.0, -1400.0, 0.0})
            ->setLayer(QStringLiteral("设备轮廓线"));
        save(cad::renderImage(*doc, QSize(800, 800)), out.filePath(QStringLiteral("trays.png")));
    }

    {
        auto doc = openTemplate(templateDir, figureTemplateFileName());
        save(cad::renderImage(*doc, QSize(1000, 1000)), out.filePath(QStringLiteral("fig.png")));
    }
}

} // namespace kolmira::templates
