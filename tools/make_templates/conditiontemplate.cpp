// SPDX-License-Identifier: GPL-3.0-or-later
// The template of the process condition diagram ("c - COPY.dxf").
//
// The job draws the column at full size with x = 0 on its axis, inserts the
// frame of the chosen sheet at SCfactor times its size, explodes it, fills
// the placeholder fields, and reduces everything by 1/SCfactor at the end.
// The frames are therefore drawn at sheet size, with the base point where the
// job's insertion point has to fall. Around the column axis the job draws
// 650 mm left of the shell (call-outs of the skirt manhole and nozzle N5) and
// 1500 mm right of it (the column of call-out numbers), at 1:SCfactor, so the
// axis belongs left of the middle of the space beside the tables:
//   c2 (A2) and c3 (A3): the job puts the base point 104 (A2) or 73 (A3) mm
//     left of the axis and 290 or 190 mm below the middle of the column; it
//     lies 2 or 4 mm right of the sheet's lower-left corner, so the axis ends
//     106 or 77 mm from the sheet's left edge;
//   c1 (A1): the job puts the base point 675/SCfactor mm right of the axis,
//     about the column's mid-height, so it lies on the sheet's vertical middle
//     and far enough left that the axis ends 180 to 210 mm from the left edge.
// The tables stand in a column on the right, above the title block.

#include "drawingsetup.h"

#include "condition/check/sheetscale.h"
#include "condition/job/titlefields.h"
#include "sheetframe.h"
#include "templates.h"

namespace kolmira::templates {

namespace titlefield = condition::titlefield;

namespace {

using cad::Point3;

const QString outlineLayer = QStringLiteral("设备轮廓线");
const QString centreLayer = QStringLiteral("中心线");
const QString dimensionLayer = QStringLiteral("标注");
const QString textLayer = QStringLiteral("文本");
const QString dashedLayer = QStringLiteral("虚线");
const QString frameLayer = QStringLiteral("图框");

// The tray symbols: 10 × 10 units, inserted at the wall where the tray starts
// with x scale int(D/10) and y scale int(HT/10), so that ten units span the
// column's diameter and the plate spacing below the tray. The deck runs from
// the start wall to the outlet weir, 15 % of the diameter short of the far
// wall; the downcomer hangs from the weir to a tenth of the spacing above the
// next tray. `direction` is +1 for a tray that starts at the left wall.
void defineTraySymbol(cad::Document &doc, const QString &name, double direction)
{
    cad::Block &block = doc.blocks().add(name, &doc);
    const double weirX = 8.5 * direction;
    const auto add = [&](Point3 a, Point3 b) { block.addLine(a, b)->setLayer(outlineLayer); };
    add({0.0, 0.0, 0.0}, {weirX, 0.0, 0.0});    // deck
    add({weirX, 0.0, 0.0}, {weirX, 1.0, 0.0});  // outlet weir
    add({weirX, 0.0, 0.0}, {weirX, -9.0, 0.0}); // downcomer wall
}

// The tables of the right-hand column, from the title block upwards: the
// parts list of the call-outs 1 to 16, the nozzle table, the technical data
// and the notes. Texts named 第…个 are the fields the job fills. Answers the
// area the column takes.
cad::Extents drawConditionTables(Sketch &s, const SheetSize &sheet, double width)
{
    const double k = width / titleBlockWidth;
    const auto scaled = [k](QList<double> widths) {
        for (double &w : widths)
            w *= k;
        return widths;
    };
    const double x = sheet.width - sheet.margin - width;
    double y = sheet.margin + titleBlockHeight;
    constexpr double gap = 8.0;
    constexpr double row = 7.0;
    constexpr double header = 8.0;

    // Parts list: numbered from the bottom up, the header on the title block.
    Table parts;
    parts.widths = scaled({12.0, 28.0, 48.0, 12.0, 35.0, 45.0});
    const QStringList items[] = {
        {QStringLiteral("1"), QStringLiteral("排液口"), QString(), QStringLiteral("1")},
        {QStringLiteral("2"), QStringLiteral("地脚螺栓"), titlefield::anchorBoltSize,
         titlefield::anchorBoltCount},
        {QStringLiteral("3"), QStringLiteral("人孔"), titlefield::manholeNumbers,
         titlefield::manholeCount},
        {QStringLiteral("4"), QStringLiteral("裙座"), QString(), QStringLiteral("1")},
        {QStringLiteral("5"), QStringLiteral("封头"), titlefield::head, QStringLiteral("2")},
        {QStringLiteral("6"), QStringLiteral("N5接管"), titlefield::nozzlePipes[4],
         QStringLiteral("1")},
        {QStringLiteral("7"), QStringLiteral("N5法兰"), titlefield::nozzleFlanges[4],
         QStringLiteral("1")},
        {QStringLiteral("8"), QStringLiteral("吊柱"), titlefield::davitSize, titlefield::davitCount},
        {QStringLiteral("9"), QStringLiteral("N4接管"), titlefield::nozzlePipes[3],
         QStringLiteral("1")},
        {QStringLiteral("10"), QStringLiteral("N4法兰"), titlefield::nozzleFlanges[3],
         QStringLiteral("1")},
        {QStringLiteral("11"), QStringLiteral("N3接管"), titlefield::nozzlePipes[2],
         QStringLiteral("1")},
        {QStringLiteral("12"), QStringLiteral("N3法兰"), titlefield::nozzleFlanges[2],
         QStringLiteral("1")},
        {QStringLiteral("13"), QStringLiteral("N2接管"), titlefield::nozzlePipes[1],
         QStringLiteral("1")},
        {QStringLiteral("14"), QStringLiteral("N2法兰"), titlefield::nozzleFlanges[1],
         QStringLiteral("1")},
        {QStringLiteral("15"), QStringLiteral("N1接管"), titlefield::nozzlePipes[0],
         QStringLiteral("1")},
        {QStringLiteral("16"), QStringLiteral("N1法兰"), titlefield::nozzleFlanges[0],
         QStringLiteral("1")},
    };
    for (int i = int(std::size(items)) - 1; i >= 0; --i)
        parts.rows.append({items[i], row});
    parts.rows.append({{QStringLiteral("件号"), QStringLiteral("名称"), QStringLiteral("规格"),
                        QStringLiteral("数量"), QStringLiteral("材料"), QStringLiteral("备注")},
                       header});
    drawTable(s, x, y, parts);
    y += parts.height() + gap;

    // Nozzle table: size and connection of every opening on the shell.
    const QString flangeStandard = QStringLiteral("HG/T 20615");
    const QString face = QStringLiteral("FF");
    Table nozzles;
    nozzles.widths = scaled({13.0, 40.0, 37.0, 25.0, 65.0});
    nozzles.rows = {
        {{QStringLiteral("管口表")}, header, font::Medium},
        {{QStringLiteral("符号"), QStringLiteral("公称尺寸"), QStringLiteral("连接尺寸标准"),
          QStringLiteral("连接面形式"), QStringLiteral("用途或名称")},
         header},
        {{QStringLiteral("N1"), titlefield::nozzleSizes[0], flangeStandard, face,
          QStringLiteral("釜液出口")},
         row},
        {{QStringLiteral("N2"), titlefield::nozzleSizes[1], flangeStandard, face,
          QStringLiteral("进料口")},
         row},
        {{QStringLiteral("N3"), titlefield::nozzleSizes[2], flangeStandard, face,
          QStringLiteral("回流口")},
         row},
        {{QStringLiteral("N4"), titlefield::nozzleSizes[3], flangeStandard, face,
          QStringLiteral("塔顶气相出口")},
         row},
        {{QStringLiteral("N5"), titlefield::nozzleSizes[4], flangeStandard, face,
          QStringLiteral("塔釜气相进口")},
         row},
        {{QStringLiteral("T1"), QStringLiteral("Class150 DN10"), flangeStandard, face,
          QStringLiteral("温度计口")},
         row},
        {{QStringLiteral("T2"), QStringLiteral("Class150 DN10"), flangeStandard, face,
          QStringLiteral("温度计口")},
         row},
        {{QStringLiteral("L1"), QStringLiteral("Class150 DN25"), flangeStandard, face,
          QStringLiteral("液位计口")},
         row},
    };
    drawTable(s, x, y, nozzles);
    y += nozzles.height() + gap;

    // Technical data, filled in by the engineer.
    Table data;
    data.widths = scaled({50.0, 40.0, 50.0, 40.0});
    data.rows = {
        {{QStringLiteral("技术特性表")}, header, font::Medium},
        {{QStringLiteral("项目"), QStringLiteral("数值"), QStringLiteral("项目"),
          QStringLiteral("数值")},
         header},
        {{QStringLiteral("设计压力/MPa"), QString(), QStringLiteral("设计温度/℃")}, row},
        {{QStringLiteral("工作压力/MPa"), QString(), QStringLiteral("工作温度/℃")}, row},
        {{QStringLiteral("介质"), QString(), QStringLiteral("塔板数")}, row},
        {{QStringLiteral("腐蚀裕量/mm"), QString(), QStringLiteral("焊接接头系数")}, row},
        {{QStringLiteral("容器类别"), QString(), QStringLiteral("保温层厚度/mm")}, row},
    };
    drawTable(s, x, y, data);
    y += data.height() + gap;

    // Notes, the heading above them.
    const QStringList notes = {
        QStringLiteral("1. 本设备按 GB/T 150《压力容器》和 NB/T 47041《塔式"),
        QStringLiteral("    容器》进行设计、制造、检验和验收。"),
        QStringLiteral("2. 管口及支座方位以管口方位图为准。"),
        QStringLiteral("3. 图中尺寸以毫米计。"),
    };
    const double pitch = 6.0;
    double lineY = y + pitch / 2.0;
    for (int i = int(notes.size()) - 1; i >= 0; --i) {
        s.text(notes[i], x + 2.0, lineY, font::Small, Align::Left);
        lineY += pitch;
    }
    s.text(QStringLiteral("技术要求"), x + 2.0, lineY + 2.0, font::Medium, Align::Left);
    return cad::Extents(Point3{x, sheet.margin, 0.0},
                        Point3{x + width, lineY + 2.0 + font::Medium, 0.0});
}

// A sheet frame: border, tables, title block with the scale field "第四个".
void defineConditionFrame(cad::Document &doc, const QString &name, const SheetSize &sheet,
                          Point3 basePoint, double columnWidth)
{
    cad::Block &block = doc.blocks().add(name, &doc);
    Sketch s(block, Point3{-basePoint.x, -basePoint.y, 0.0}, frameLayer, textLayer);
    const cad::Extents tables = drawConditionTables(s, sheet, columnWidth);
    const cad::Extents title = drawTitleBlock(s, sheet, QStringLiteral("精馏塔工艺条件图"),
                                              titlefield::scale, QString(), columnWidth);
    drawBorder(s, sheet, {tables, title});
}

} // namespace

QString conditionTemplateFileName()
{
    return QStringLiteral("c - COPY.dxf");
}

QStringList conditionPlaceholders()
{
    return {titlefield::manholeNumbers,
            titlefield::nozzleSizes[0],
            titlefield::nozzleSizes[1],
            titlefield::nozzleSizes[2],
            titlefield::nozzleSizes[3],
            titlefield::nozzleSizes[4],
            titlefield::nozzlePipes[0],
            titlefield::nozzlePipes[1],
            titlefield::nozzlePipes[2],
            titlefield::nozzlePipes[3],
            titlefield::nozzlePipes[4],
            titlefield::nozzleFlanges[0],
            titlefield::nozzleFlanges[1],
            titlefield::nozzleFlanges[2],
            titlefield::nozzleFlanges[3],
            titlefield::nozzleFlanges[4],
            titlefield::head,
            titlefield::scale,
            titlefield::manholeCount};
}

std::unique_ptr<cad::Document> buildConditionTemplate()
{
    auto doc = std::make_unique<cad::Document>();
    setSheetLinetypes(*doc);

    // Colours after GB/T 18229: thick lines white, thin lines and texts
    // green/white, dashed lines yellow, centre lines red.
    addLayer(*doc, outlineLayer, cad::aci::White, QStringLiteral("Continuous"), 50);
    addLayer(*doc, centreLayer, cad::aci::Red, QStringLiteral("CENTER"), 25);
    cad::Layer &dimensions = addLayer(*doc, dimensionLayer, cad::aci::Green,
                                      QStringLiteral("Continuous"), 25);
    addLayer(*doc, textLayer, cad::aci::White, QStringLiteral("Continuous"), 25);
    addLayer(*doc, dashedLayer, cad::aci::Yellow, QStringLiteral("DASHED"), 25);
    addLayer(*doc, frameLayer, cad::aci::White, QStringLiteral("Continuous"), 25);

    // The call-outs and the tray symbols are placed without a layer of
    // their own: they land on the annotation layer.
    doc->setActiveLayer(dimensions);
    doc->setActiveTextStyle(cjkStyle(*doc));

    // Call-outs are drawn at full size with text height 130 and reduced with
    // the drawing: at 1:50 the numbers are 2.6 mm, the arrows 2 mm.
    cad::MLeaderStyle &callouts = doc->mleaderStyles().add(QStringLiteral("件号"), &cjkStyle(*doc));
    callouts.setTextHeight(130.0);
    callouts.setArrowSize(100.0);
    callouts.setLandingGap(40.0);
    callouts.setDoglegLength(160.0);
    doc->setActiveMLeaderStyle(callouts);

    addScaleDimStyles(*doc, QStringLiteral("jl1-"), condition::conditionScaleFactors(),
                      condition::labelPaperHeight);
    doc->setActiveDimStyle(doc->dimStyles().item(QStringLiteral("jl1-50")));

    defineTraySymbol(*doc, QStringLiteral("偶数板"), +1.0);
    defineTraySymbol(*doc, QStringLiteral("奇数板"), -1.0);

    defineMarkBlock(*doc, frameLayer, textLayer);
    defineConditionFrame(*doc, titlefield::frameBlock(1), sheetSize(1, true), {215.0, 425.0, 0.0},
                         titleBlockWidth);
    defineConditionFrame(*doc, titlefield::frameBlock(2), sheetSize(2, true), {2.0, 0.0, 0.0},
                         titleBlockWidth);
    // On A3 the call-outs right of a 1600 mm column at 1:35 reach 151 mm
    // from the sheet's left edge, so the tables there are narrower.
    defineConditionFrame(*doc, titlefield::frameBlock(3), sheetSize(3, true), {4.0, 0.0, 0.0},
                         140.0);
    return doc;
}

} // namespace kolmira::templates
