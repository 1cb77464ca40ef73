// SPDX-License-Identifier: GPL-3.0-or-later
#include "traydrawing.h"

#include "tray/check/holegrid.h"
#include "tray/check/trayscale.h"
#include "tray/drawing/dimensiontexts.h"
#include "tray/drawing/drawingerror.h"
#include "tray/drawing/holes.h"
#include "tray/drawing/outline.h"
#include "tray/drawing/scaling.h"
#include "tray/drawing/titleblock.h"

#include "common/drawingpaths.h"
#include "common/log.h"
#include "common/numbertext.h"

#include "cad/application.h"
#include "cad/drawingrun.h"

#include <cmath>

namespace kolmira::tray {

namespace {

// Runs a tray drawing as one lambda handed to cad::runDrawing, which supplies the application.
// Inputs are checked first; then the outline is drawn at full size and reduced, and the frame and
// the holes are added to the reduced drawing. The outline's TrayBase carries the joint positions
// over to the hole layout. Steps report trouble by throwing, and the outcome, held outside the
// lambda, keeps what was reached before that.
const log::Logger &trayLog()
{
    return log::logger(QStringLiteral("module_tb"));
}

QString mm(double value)
{
    return shortestText(value) + QStringLiteral("mm");
}

// The tray's numbers as far as the outline needs them; the zone lines that
// miss their circle are found where they are drawn, the hole lattice where
// it is sized.
void checkGeometry(const TabanConf &t)
{
    const struct
    {
        const char16_t *name;
        double value;
    } lengths[] = {{u"塔板直径D", t.D},
                   {u"无效区宽度Wc", t.Wc},
                   {u"降液管宽度Wd", t.Wd},
                   {u"溢流堰前安定区宽度Ws", t.Ws1},
                   {u"进口堰后安定区宽度Ws'", t.Ws2}};
    for (const auto &length : lengths) {
        // This test has to come first: an infinite D would pass both comparisons below.
        if (!std::isfinite(length.value))
            throw DrawingError(QString::fromUtf16(length.name) + QStringLiteral("不是有效数值"));
    }
    if (!(t.D > 0))
        throw DrawingError(QStringLiteral("塔板直径D=") + mm(t.D) + QStringLiteral("不是正数"));
    // Equality is refused too: D 2000 with Wc 1000 leaves a radius of 0.
    if (!(t.D / 2 - t.Wc > 0))
        throw DrawingError(QStringLiteral("无效区宽度Wc=") + mm(t.Wc)
                           + QStringLiteral("不小于塔板半径，无效区以内没有开孔区"));
}

// The hole data the layout takes: the staggered entry's first, then those of
// the arrangement chosen.
struct HoleData
{
    // Empty when the form's text names no known arrangement; layOutHoles then draws nothing.
    std::optional<Arrangement> arrangement;
    double hole_space = 0;
    double hole_diameter = 0;
    // The two isosceles spacings stay 0 for the other arrangements.
    double row_space = 0;
    double col_space = 0;
    QString hole_cat;
};

// Flattens the three entries into one set, so that the lattice call and the error texts need not
// know which entry the values came from.
HoleData holeData(const HolesConf &holes)
{
    HoleData h;
    h.arrangement = arrangementFromText(holes.arrangement);
    h.hole_space = holes.staggered.hole_space;
    h.hole_diameter = holes.staggered.hole_diameter;
    h.hole_cat = holes.staggered.hole_cat;
    // An empty optional equals no enumerator, so an unknown arrangement takes neither branch and
    // keeps the staggered values.
    if (h.arrangement == Arrangement::InLineEquilateral) {
        h.hole_space = holes.inLine.hole_space;
        h.hole_diameter = holes.inLine.hole_diameter;
        h.hole_cat = holes.inLine.hole_cat;
    } else if (h.arrangement == Arrangement::StaggeredIsosceles) {
        // hole_space is left at the staggered entry's t, which may be 0 here, because the
        // isosceles pitch is given by these two.
        h.row_space = holes.isosceles.row_space;
        h.col_space = holes.isosceles.col_space;
        h.hole_diameter = holes.isosceles.hole_diameter;
        h.hole_cat = holes.isosceles.hole_cat;
    }
    return h;
}

// Words a lattice failure for the user, with the sizes that caused it. Meant for a failed outcome
// only: None yields an empty text.
QString latticeReason(const LatticeOutcome &outcome, const TabanConf &t, const HoleData &h)
{
    const bool isosceles = h.arrangement == Arrangement::StaggeredIsosceles;
    // Without a default label, a compiler that warns about unhandled enumerators points here when
    // LatticeProblem grows.
    switch (outcome.problem) {
    case LatticeProblem::None:
        break;
    case LatticeProblem::NotANumber:
        return QStringLiteral("孔的尺寸不是有效数值，无法布孔");
    case LatticeProblem::NonPositivePitch:
        // The pitch at fault depends on the arrangement, so the message names the fields the user
        // has to change.
        return isosceles ? QStringLiteral("等腰三角形底边长t'和高h'必须大于0")
                         : QStringLiteral("孔中心距t必须大于0");
    case LatticeProblem::NonPositiveHole:
        return QStringLiteral("孔径d0必须大于0");
    case LatticeProblem::NoColumnFits:
        return QStringLiteral("两侧安定区之间的开孔区宽度")
               + mm(holeAreaWidth(t.D, t.Wd, t.Ws1, t.Ws2)) + QStringLiteral("小于孔径d0=")
               + mm(h.hole_diameter) + QStringLiteral("，布置不了一个孔");
    case LatticeProblem::NoRowFits:
        return QStringLiteral("无效区以内的半径(D/2-Wc)=") + mm(t.D / 2 - t.Wc)
               + QStringLiteral("不足以布置一排孔，请减小孔径或孔间距");
    case LatticeProblem::TooLarge:
        return QStringLiteral("孔位超过") + QString::number(maxHolePositions)
               + QStringLiteral("个，绘图将过大，请增大孔中心距");
    }
    return QString();
}

// The sieve holes, from the lattice of the chosen arrangement; no
// arrangement, no hole.
int layOutHoles(cad::Block &model_space, const TabanConf &t, const HoleData &h,
                const TrayBase &base, int SCfactor)
{
    if (!h.arrangement)
        return 0;
    const LatticeOutcome outcome = holeLattice(*h.arrangement, t.D, t.Wc, t.Wd, t.Ws1, t.Ws2,
                                               h.hole_diameter, h.hole_space, h.row_space,
                                               h.col_space);
    // Thrown before the first draw call, so a lattice that fails leaves no partial set of holes
    // behind.
    if (!outcome.ok())
        throw DrawingError(latticeReason(outcome, t, h));
    const HoleLattice &lattice = outcome.lattice;
    // Radius inside the dead zone, still at full size: D 2000 and Wc 50 give 950. checkGeometry
    // has made sure that it is positive.
    const double R_small = t.D / 2 - t.Wc;
    const double r_hole = h.hole_diameter / 2;
    const cad::Point3 start{lattice.startX, 0, 0};
    if (*h.arrangement == Arrangement::StaggeredIsosceles)
        return draw_holes_isosceles_triangle(model_space, lattice.rows, lattice.columns, base.yy,
                                             base.jiange, t.taban_kuaishu, R_small, r_hole, t.D,
                                             h.row_space, h.col_space, SCfactor, t.Ws1, t.Ws2, t.Wd,
                                             start, 1, h.hole_cat);
    // The isosceles case has returned above, so 2 can only mean the in-line equilateral
    // arrangement.
    const int mode = *h.arrangement == Arrangement::StaggeredEquilateral ? 1 : 2;
    return draw_holes_regular_triangle(model_space, lattice.rows, lattice.columns, base.yy,
                                       base.jiange, t.taban_kuaishu, R_small, r_hole, t.D,
                                       h.hole_space, SCfactor, t.Ws1, t.Ws2, t.Wd, start, 1,
                                       h.hole_cat, mode);
}

} // namespace

QString trayTemplatePath()
{
    return absoluteClean(QStringLiteral("zelbo//c-tb.dxf"));
}

TrayDrawOutcome drawTrayLayout(const TabanConf &taban, const HolesConf &holes,
                               const QString &sheetsize, const cad::Point3 &center,
                               const QString &templatePath, const QString &outputPath)
{
    // Captured by reference in the lambda, so values set before an exception survive it.
    TrayDrawOutcome outcome;
    // An empty path is kept empty instead of being resolved against the working directory, so
    // checkOutputPath sees it as it was given.
    outcome.outputPath = outputPath.isEmpty() ? QString() : absoluteClean(outputPath);
    const auto draw = [&](cad::Application &acad) {
        // Both checks run before the template is opened, so a bad path or bad geometry costs no
        // document.
        checkOutputPath(outcome.outputPath, templatePath);
        checkGeometry(taban);
        const HoleData hole = holeData(holes);
        acad.setVisible(true);

        cad::Document &doc = acad.documents().open(absoluteClean(templatePath));
        cad::Block &model_space = doc.modelSpace();
        // The scale is chosen for a length a quarter larger than the tray: 2500 for D 2000.
        const std::optional<int> SCfactor = tb_choose_scfactor(sheetsize, 1.25 * taban.D);
        if (!SCfactor)
            throw DrawingError(QStringLiteral("不支持的图纸幅面“") + sheetsize
                               + QStringLiteral("”"));
        // Must precede draw_tb_base, which sets the text height on the active style and dimensions
        // in it.
        doc.setActiveDimStyle(doc.dimStyles().item(dimensionStyleName(*SCfactor)));
        const double text_height = tb_choose_text_height(sheetsize);

        const TrayBase base = draw_tb_base(taban.D, taban.Wc, taban.Wd, model_space, center, doc,
                                           taban.taban_kuaishu, taban.Ws1, taban.Ws2, text_height);
        // Has to stand between the outline and the next two steps. The outline is full size and
        // needs the reduction, while the frame is inserted at sheet size and the hole routines
        // take SCfactor themselves; scaling later would shrink those a second time.
        tb_cad_scaling(model_space, *SCfactor, {0, 0, 0});
        tb_set_tukuang_rep(doc, model_space, sheetsize, *SCfactor);
        // Stored at once, so the count remains even if clearing the dimension texts or saving
        // fails. If the layout itself throws, it stays 0.
        outcome.holes_total = layOutHoles(model_space, taban, hole, base, *SCfactor);
        // Last, when everything a text could sit on is drawn.
        clearDimensionTexts(model_space);

        doc.saveAs(outcome.outputPath);
        // Reached only when saveAs has returned without throwing.
        outcome.saved = true;
    };
    // Whatever text runDrawing answers becomes the reason; success is told by saved, which draw
    // sets itself.
    outcome.reason = cad::runDrawing(draw,
                                     {.logger = trayLog(),
                                      .failed = QStringLiteral("绘制塔板时出错: "),
                                      .closing = QStringLiteral("塔板布置图：关闭cad时出错: ")});
    return outcome;
}

} // namespace kolmira::tray
