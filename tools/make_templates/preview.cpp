#include "preview.h"

#include "templates.h"

#include "cad/cad.h"
#include "cad/dxf.h"
#include "cad/render.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace kolmira::templates {

namespace {

using cad::Point3;

// The longest texts the jobs write into the fields.
QStringList conditionSamples()
{
    const QString dn = QStringLiteral("Class150 DN1000");
    const QString pipe = QStringLiteral("∅1016.0×12.5");
    const QString flange = QStringLiteral("法兰PL1000-150FF");
    return {QStringLiteral("M1-23"), dn, dn, dn, dn, dn, pipe, pipe, pipe, pipe, pipe,
            flange, flange, flange, flange, flange, QStringLiteral("椭圆封头DN4000"), QStringLiteral("1:100"),
            QStringLiteral("23")};
}

std::unique_ptr<cad::Document> openTemplate(const QString &dir, const QString &fileName)
{
    return cad::dxf::load(QDir(dir).filePath(fileName));
}

// Inserts a frame at its base point, explodes it as the jobs do and fills
// its fields.
void placeFrame(cad::Document &doc, const QString &block, const QStringList &fields, const QStringList &values)
{
    cad::Block &ms = doc.modelSpace();
    cad::BlockReference *frame = ms.insertBlock({0.0, 0.0, 0.0}, block, 1.0, 1.0, 1.0, 0.0);
    frame->explode();
    frame->erase();
    for (cad::Entity *e : ms.entities()) {
        if (e->entityName() != QStringLiteral("AcDbText") && e->entityName() != QStringLiteral("AcDbMText"))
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
    cad::renderDocument(painter, doc, cad::fitTransform(region, QRectF(QPointF(0, 0), QSizeF(size)), 0.0), options);
    return image;
}

} // namespace

void writePreviews(const QString &templateDir, const QString &outputDir)
{
    QDir().mkpath(outputDir);
    const QDir out(outputDir);

    for (const QString &name : {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}) {
        auto doc = openTemplate(templateDir, conditionTemplateFileName());
        placeFrame(*doc, name, conditionPlaceholders(), conditionSamples());
        const cad::Extents all = doc->extents();
        save(renderRegion(*doc, all, 2.5), out.filePath(name + QStringLiteral(".png")));
        // The right-hand column of tables, enlarged.
        const cad::Extents tables(Point3{all.max().x - 200.0, all.min().y, 0.0},
                                  Point3{all.max().x, all.min().y + 360.0, 0.0});
        save(renderRegion(*doc, tables, 8.0), out.filePath(name + QStringLiteral("-tables.png")));
    }

    for (int a = 1; a <= 4; ++a) {
        auto doc = openTemplate(templateDir, trayTemplateFileName());
        const QString name = QStringLiteral("TBC%1").arg(a);
        placeFrame(*doc, name, {QStringLiteral("factor"), QStringLiteral("XX")},
                   {QStringLiteral("1:8"), QStringLiteral("26")});
        const cad::Extents all = doc->extents();
        save(renderRegion(*doc, all, 3.0), out.filePath(name + QStringLiteral(".png")));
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
        ms.addLine({-800.0, 400.0, 0.0}, {-800.0, -1400.0, 0.0})->setLayer(QStringLiteral("设备轮廓线"));
        ms.addLine({800.0, 400.0, 0.0}, {800.0, -1400.0, 0.0})->setLayer(QStringLiteral("设备轮廓线"));
        save(cad::renderImage(*doc, QSize(800, 800)), out.filePath(QStringLiteral("trays.png")));
    }

    {
        auto doc = openTemplate(templateDir, figureTemplateFileName());
        save(cad::renderImage(*doc, QSize(1000, 1000)), out.filePath(QStringLiteral("fig.png")));
    }
}

} // namespace kolmira::templates
