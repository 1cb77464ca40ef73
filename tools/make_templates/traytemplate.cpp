// SPDX-License-Identifier: GPL-3.0-or-later
// The template of the tray layout ("c-tb.dxf").
//
// The job draws the tray at full size about the origin, reduces it by
// 1/SCfactor and then inserts the frame of the sheet at scale 1 with its base
// point 100/SCfactor mm left of the tray centre. The frames are landscape
// sheets. On the sheet the tray's radius r is at most 0.24 of the sheet's
// reference length (the scale choice keeps 1.25 D within 60 % of it); the
// dimensions of the chord and the diameter stand left of the tray up to
// 1.5 r out, the edge-zone dimension 100/SCfactor below it. The base points
// keep the largest tray inside the border and clear of the title block at
// every scale the tray form can reach (diameters 300 to 4000 mm):
//   A1 to A3: the tray centre left of the middle, high enough for the largest
//     tray to clear the title block;
//   A4: the largest tray at 1:4 (D 537) leaves about 2 mm to the top border
//     and 2 mm between its edge-zone dimension and the title block, and that
//     only with the compact title block, 32 mm high.

#include "drawingsetup.h"
#include "sheetframe.h"
#include "templates.h"

#include "tray/check/trayscale.h"
#include "tray/drawing/framefields.h"

namespace kolmira::templates {

namespace {

using cad::Point3;

const QString frameLayer = QStringLiteral("图框");
const QString textLayer = QStringLiteral("文本");

struct TrayFrame
{
    int a;       // the A size
    Point3 base; // in sheet millimetres from the sheet's lower-left corner
    bool compactTitleBlock;
};

void defineTrayFrame(cad::Document &doc, const TrayFrame &frame)
{
    const SheetSize sheet = sheetSize(frame.a, false);
    cad::Block &block = doc.blocks().add(tray::trayFrameBlock(frame.a), &doc);
    Sketch s(block, Point3{-frame.base.x, -frame.base.y, 0.0}, frameLayer, textLayer);
    const cad::Extents title = drawTitleBlock(s, sheet, QStringLiteral("塔板布置图"),
                                              tray::scaleField, tray::drawingNumberField,
                                              titleBlockWidth, frame.compactTitleBlock);
    drawBorder(s, sheet, {title});
}

} // namespace

QString trayTemplateFileName()
{
    return QStringLiteral("c-tb.dxf");
}

std::unique_ptr<cad::Document> buildTrayTemplate()
{
    auto doc = std::make_unique<cad::Document>();
    setSheetLinetypes(*doc);

    addLayer(*doc, QStringLiteral("点划线"), cad::aci::Red, QStringLiteral("CENTER"), 25);
    addLayer(*doc, QStringLiteral("中心线"), cad::aci::Red, QStringLiteral("CENTER"), 25);
    addLayer(*doc, QStringLiteral("标注"), cad::aci::Green, QStringLiteral("Continuous"), 25);
    addLayer(*doc, textLayer, cad::aci::White, QStringLiteral("Continuous"), 25);
    addLayer(*doc, frameLayer, cad::aci::White, QStringLiteral("Continuous"), 25);
    // The outline, its dimensions and the sieve holes are drawn without a
    // layer of their own. Thin lines (GB/T 17450: half the 0.35 mm outline):
    // a hole is well under a millimetre across on the sheet (d0 5 at 1:8 is
    // 0.63 mm, at 1:30 0.17 mm), and a thicker pen fills it and runs the
    // pattern into one black area.
    cad::Layer &tray = addLayer(*doc, QStringLiteral("塔板"), cad::aci::White,
                                QStringLiteral("Continuous"), 18);
    doc->setActiveLayer(tray);
    doc->setActiveTextStyle(cjkStyle(*doc));

    // The tray sheets' figures, 3.5 mm high.
    addScaleDimStyles(*doc, QStringLiteral("tb1-"), tray::trayScaleFactors(), 3.5);
    doc->setActiveDimStyle(doc->dimStyles().item(tray::dimensionStyleName(8)));

    defineMarkBlock(*doc, frameLayer, textLayer);
    defineTrayFrame(*doc, {1, {378.0, 317.0, 0.0}, false});
    defineTrayFrame(*doc, {2, {267.0, 230.0, 0.0}, false});
    defineTrayFrame(*doc, {3, {190.0, 168.0, 0.0}, false});
    defineTrayFrame(*doc, {4, {130.0, 133.5, 0.0}, true});
    return doc;
}

} // namespace kolmira::templates
