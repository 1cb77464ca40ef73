// SPDX-License-Identifier: GPL-3.0-or-later
// Column heights, the sheet scale and the final reduction to the sheet.
#include "session.h"
#include "steps.h"

#include "condition/check/sheetscale.h"
#include "condition/drawing/drawingerror.h"

#include "cad/caderror.h"
#include "cad/dimensiontext.h"

#include "condition/drawing/entities.h"
#include "labelfeatures.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::condition {

void setHeightsAndScale(DrawingContext &ctx)
{
    ctx.heights = columnHeights(ctx.p);
    const ScaleChoice choice = choose_scfactor(ctx.p.sheet_size, ctx.heights.H_TOTAL);
    if (!choice.ok())
        throw DrawingError(choice.problem);
    ctx.SCfactor = std::max(choice.factor, ctx.smallestFactor);
    placeTopFeed(ctx.heights, ctx.p, ctx.SCfactor);
    // Before any dimension is drawn: every dimension takes the active style.
    ctx.doc.setActiveDimStyle(ctx.doc.dimStyles().item(dimensionStyleName(ctx.SCfactor)));
    ctx.delta_y_mlead = delta_y_mlead(ctx.p.sheet_size);
}

QList<cad::Entity *> drawTitleBlock(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    QSet<const cad::Entity *> before;
    for (cad::Entity *entity : ctx.model_space.entities())
        before.insert(entity);
    set_tukuang_rep(ctx.model_space, ctx.doc,
                    {.SCfactor = ctx.SCfactor,
                     .sheet_size = p.sheet_size,
                     .H_Cylinder = h.H_Cylinder,
                     .Ha = p.Ha,
                     .H1 = p.H1,
                     .H_TOTAL = h.H_TOTAL,
                     .N_RENKONG = p.N_RENKONG,
                     .nozzles = p.nozzles,
                     .D = p.D,
                     .anchor_bolt_spec = p.anchor_bolt_spec,
                     .davit = p.checkBox_IF_noDZ_isChecked ? std::nullopt
                                                           : std::optional(p.david_size)});
    QList<cad::Entity *> frame;
    cad::Extents sheet;
    for (cad::Entity *entity : ctx.model_space.entities())
        if (!before.contains(entity)) {
            frame << entity;
            sheet.add(entity->extents());
        }
    // As sheetAreas finds it on the reduced sheet, at full size.
    if (!sheet.isEmpty()) {
        const SheetMargins m = sheetMargins(p.sheet_size);
        const double SC = ctx.SCfactor;
        ctx.drawingArea = cad::Extents({sheet.min().x + m.binding * SC,
                                        sheet.min().y + m.other * SC, 0},
                                       {sheet.max().x - m.other * SC, sheet.max().y - m.other * SC,
                                        0});
    }
    return frame;
}

void setLabelHeights(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    const double height = ctx.labelHeight();
    for (cad::Entity *entity : ctx.model_space.entities()) {
        if (frameSet.contains(entity))
            continue;
        if (auto *text = entity->as<cad::MText>())
            text->setHeight(height);
        else if (auto *leader = entity->as<cad::MLeader>())
            leader->setTextHeight(height);
    }
}

void drawChainDimension(DrawingContext &ctx, const cad::Point3 &start, const cad::Point3 &end,
                        const cad::Point3 &text_pos)
{
    // As draw_annotation draws it.
    cad::AlignedDimension *dim = ctx.model_space.addDimAligned(start, end, text_pos);
    dim->setLayer(draw::dimensionLayer());
    ctx.heightChain << dim;
}

namespace {

bool sameSpan(const cad::Dimension &a, const cad::Dimension &b)
{
    return a.measurementText() == b.measurementText()
           && cad::distance2(a.extLine2Point(), b.extLine1Point()) < 1e-9;
}

// Runs of three or more equal spacings whose texts do not fit become one
// dimension "n×HT=total", as a drawing states a run of equal steps: texts in
// rows beside such a run would close the way to the shell for every leader.
void joinEqualRuns(QList<cad::Dimension *> &chain)
{
    QList<cad::Dimension *> joined;
    for (qsizetype i = 0; i < chain.size();) {
        qsizetype j = i + 1;
        while (j < chain.size() && sameSpan(*chain[j - 1], *chain[j]))
            ++j;
        const qsizetype n = j - i;
        cad::Dimension *first = chain[i];
        if (n >= 3 && !cad::textFits(*first, cad::TextMeasure::reader)) {
            const QString step = first->measurementText();
            first->setExtLine2Point(chain[j - 1]->extLine2Point());
            first->setTextOverride(QString::number(n) + QStringLiteral("×") + step
                                   + QStringLiteral("=<>"));
            for (qsizetype k = i + 1; k < j; ++k)
                chain[k]->erase();
        }
        joined << first;
        if (n < 3 || first->textOverride().isEmpty())
            for (qsizetype k = i + 1; k < j; ++k)
                joined << chain[k];
        i = j;
    }
    chain = joined;
}

// How far beyond the chain's line its texts that do not fit their spans
// may reach: the room the overall height's line leaves them. It is worked
// out as a reader would first lay them out. One no longer than its span
// keeps its place, its extension lines passing its ends; a longer one
// would have them through it anywhere between the shell and the line, and
// goes beyond their ends on the line's far side, in the first of the rows
// there that no other text of the chain takes (a run's "n×HT=total"
// reaches past its neighbours' spans on a crowded sheet) and that keeps off
// the places kept for other labels. The texts go back to their homes
// after: the labels' search places them, in these rows or any other.
// Answers how far beyond the line the texts reach there, 0 where none went
// past the first row, which the overall height's line always leaves room
// for, and the room of the search's spare rows (and extraRows more)
// beyond that.
struct ChainReach
{
    double texts = 0.0;
    double spare = 0.0;
};
ChainReach chainReach(const QList<cad::Dimension *> &chain, const QList<cad::Extents> &kept,
                      int extraRows)
{
    constexpr int farRows = labels::chainArrangedRows;
    using cad::Extents;
    using cad::Point3;
    QList<Extents> placed = kept;
    QList<cad::Dimension *> crowded;
    for (cad::Dimension *d : chain) {
        if (!d)
            continue;
        if (cad::textFits(*d, cad::TextMeasure::reader))
            placed << cad::readerDimensionTextBox(*d);
        else
            crowded << d;
    }
    ChainReach reach;
    for (cad::Dimension *d : std::as_const(crowded)) {
        d->resetTextPosition();
        const cad::DimensionGeometry g = d->geometry();
        const Extents own = cad::readerDimensionTextBox(*d);
        const labels::ChainRows rows = labels::chainRows(g, own);
        const Point3 up = rows.up;
        const Point3 mid = rows.mid;
        const double across = rows.across;
        const double length = std::abs(up.y) * own.width() + std::abs(up.x) * own.height();
        const double beyond = rows.beyond;
        const double rowStep = rows.step;
        const auto clear = [&](const Extents &box) {
            return std::none_of(placed.begin(), placed.end(),
                                [&](const Extents &other) { return labels::overlap(box, other); });
        };
        bool found = false;
        if (length <= cad::distance2(g.foot1, g.foot2)) {
            // Its own extension lines pass its ends in every row on the
            // shell's side: the rows there that stay off the shell.
            const double shell = g.hasExtension1 ? cad::dot2(g.ext1Start - mid, up)
                                                 : cad::dot2(g.textMiddle - mid, up);
            for (int row = 0; row < farRows && !found; ++row) {
                if (row > 0)
                    d->setTextPosition(g.textMiddle + up * (row * rowStep));
                const Extents box = cad::readerDimensionTextBox(*d);
                if (row > 0
                    && cad::dot2(box.center() - mid, up) + across / 2 > shell - labels::labelGap / 2)
                    break;
                if (clear(box)) {
                    placed << box;
                    found = true;
                }
            }
            if (!found)
                d->resetTextPosition();
        }
        for (int row = 0; row < farRows && !found; ++row) {
            const double off = beyond + row * rowStep;
            d->setTextPosition(mid - up * off);
            const Extents box = cad::readerDimensionTextBox(*d);
            if (clear(box)) {
                placed << box;
                if (row > 0) {
                    const int spare = (row >= labels::chainCrowdedRow ? labels::chainSpareRows : 0)
                                      + extraRows;
                    reach.texts = std::max(reach.texts, off + across / 2);
                    reach.spare = std::max(reach.spare, spare * rowStep);
                }
                found = true;
            }
        }
        if (!found) {
            // The second row on the shell's side, for the labels' phase to
            // move if a line runs through it there.
            d->setTextPosition(g.textMiddle + up * rowStep);
            placed << cad::readerDimensionTextBox(*d);
        }
    }
    for (cad::Dimension *d : std::as_const(crowded))
        d->resetTextPosition();
    return reach;
}

// How many rows of the chain's texts stand between its line and the shell,
// by the first of its spans measured from the shell's wall.
int shellSideRows(const QList<cad::Dimension *> &chain)
{
    for (cad::Dimension *d : chain) {
        if (!d)
            continue;
        const cad::DimensionGeometry g = d->geometry();
        if (!g.hasExtension1 || std::abs(d->extLine1Point().x) < 1e-9)
            continue;
        const labels::ChainRows rows = labels::chainRows(g, cad::readerDimensionTextBox(*d));
        const double room = cad::dot2(g.ext1Start - rows.mid, rows.up) - labels::labelGap / 2;
        const double first = cad::dot2(g.textMiddle - rows.mid, rows.up) + rows.across / 2;
        const double step = rows.step;
        if (!(step > 0) || room < first)
            return 0;
        return 1 + static_cast<int>(std::min((room - first) / step, 10.0));
    }
    return 0;
}

// The overall height's line and the call-outs beyond it, as they stand:
// what moveOverallSide moves, and puts back with restore().
struct OverallSide
{
    cad::Dimension *overall = nullptr;
    cad::Point3 line;
    std::optional<cad::Point3> text;
    QList<std::pair<cad::MLeader *, std::vector<cad::Point3>>> leaders;

    void restore() const
    {
        if (!overall)
            return;
        overall->setDimLinePoint(line);
        if (text)
            overall->setTextPosition(*text);
        for (const auto &[m, vertices] : leaders)
            m->setVertices(vertices);
    }
};

// The overall height's line and the call-outs beyond it moved out by dx, on
// the sheet: room for the chain's rows. With alongOnly, only the call-outs
// whose landings stand level with the line between its ends: those above
// the column's top or below its foot keep their places, and their leaders'
// slopes, out of the way of the chain's rows. Answers what stood there
// before.
OverallSide moveOverallSide(DrawingContext &ctx, double dx, bool alongOnly = false)
{
    cad::Dimension *overall = ctx.overallHeight;
    if (!overall || !(dx > 0.0))
        return {};
    OverallSide was{overall, overall->dimLinePoint(), overall->textPosition(), {}};
    const cad::DimensionGeometry g = overall->geometry();
    const double line = g.foot1.x;
    const double top = std::max(g.foot1.y, g.foot2.y), foot = std::min(g.foot1.y, g.foot2.y);
    const cad::Point3 by{dx, 0.0, 0.0};
    overall->setDimLinePoint(overall->dimLinePoint() + by);
    if (was.text)
        overall->setTextPosition(*was.text + by);
    // A pair's second number goes where its first goes, hung from its landing.
    QHash<const cad::MLeader *, const cad::MLeader *> firstOf;
    for (auto it = ctx.calloutFollowers.cbegin(); it != ctx.calloutFollowers.cend(); ++it)
        firstOf.insert(it.value(), it.key());
    for (cad::Entity *entity : ctx.model_space.entities()) {
        auto *m = entity->as<cad::MLeader>();
        if (!m)
            continue;
        const cad::Point3 landing = firstOf.value(m, m)->landingPoint();
        if (alongOnly && (landing.y > top || landing.y < foot))
            continue;
        std::vector<cad::Point3> vs = m->vertices();
        std::vector<cad::Point3> before = vs;
        bool moved = false;
        for (cad::Point3 &v : vs)
            if (v.x > line - 1e-6) {
                v = v + by;
                moved = true;
            }
        if (moved) {
            m->setVertices(std::move(vs));
            was.leaders.append({m, std::move(before)});
        }
    }
    return was;
}

// Whether what the move took out stands inside the frame's drawing area.
bool movedInside(const OverallSide &was, const SheetAreas &areas)
{
    if (!was.overall)
        return true;
    const auto inside = [&](const cad::Entity &e) { return entityInsideDrawingArea(e, areas); };
    if (!inside(*was.overall))
        return false;
    return std::all_of(was.leaders.begin(), was.leaders.end(),
                       [&](const auto &moved) { return inside(*moved.first); });
}

// Where a tag beside the chain that finds no room between the shell and
// the chain's line will stand tied to its part, just beyond the line at its
// own level: the chain's texts leave it that place.
QList<cad::Extents> tiedTagPlaces(const DrawingContext &ctx)
{
    QList<cad::Extents> kept;
    const double SC = std::max(ctx.SCfactor, 1);
    const double line = ctx.chainLineX() / SC;
    for (const TaggedPart &part : ctx.parts) {
        if (!part.tag)
            continue;
        const cad::Extents box = labels::readerBox(*part.tag);
        if (box.isEmpty() || box.center().x <= 0 || box.max().x < line - labels::labelGap)
            continue;
        const double from = line + labels::labelGap;
        kept << cad::Extents({from, box.min().y, 0}, {from + box.width(), box.max().y, 0});
    }
    return kept;
}

} // namespace

void arrangeDimensionTexts(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    joinEqualRuns(ctx.heightChain);
    // The skirt's height reads from the shell's side of its line, away from
    // the call-outs beyond it.
    if (ctx.skirtHeight) {
        const cad::DimensionGeometry g = ctx.skirtHeight->geometry();
        const cad::Point3 mid = (g.foot1 + g.foot2) * 0.5;
        ctx.skirtHeight->setTextPosition(mid * 2.0 - g.textMiddle);
    }
    // The chain's texts stand where the labels' search puts them. Those
    // that do not fit their spans are given room on the line's far side:
    // where they take more than the row the overall height's line leaves
    // there, that line and the call-outs beyond it move out. Where the shell
    // leaves no room for two rows of them beside the line, the texts have
    // no other room, and a drawing the move takes past the frame is tried at
    // a smaller scale. Where it does, those that fit their spans stand there,
    // and the move is only for those that do not, whose extension lines
    // would pass through them on the shell's side: it moves only the
    // call-outs along the line, and none at all where it would take the
    // drawing past the frame (the texts then cross the overall height's line
    // to rows beyond it).
    if (ctx.overallHeight) {
        const bool shellRows = shellSideRows(ctx.heightChain) >= 2;
        if (const ChainReach reach = chainReach(ctx.heightChain, tiedTagPlaces(ctx),
                                                ctx.chainExtraRows);
            reach.texts > 0.0) {
            const double chainLine = ctx.chainLineX() / ctx.SCfactor;
            const double room = ctx.overallHeight->geometry().foot1.x - chainLine;
            const double h = ctx.overallHeight->geometry().textHeight;
            // The overall height's text keeps a row of its own beside its line.
            const double overallRow = 2 * (h * 2.0 / 3.0) + labels::labelGap;
            const double dx = reach.texts + reach.spare + labels::labelGap + overallRow - room;
            const OverallSide was = moveOverallSide(ctx, dx, shellRows);
            if (shellRows && !movedInside(was, sheetAreas(frame, ctx.p.sheet_size)))
                was.restore();
            else
                ctx.chainSpareGiven = reach.spare > 0.0;
        }
    }
    // A diameter's line is the manhole's centre line: a text wider than the
    // circle goes one row up, off the line.
    for (cad::Entity *entity : ctx.model_space.entities()) {
        auto *diameter = entity->as<cad::AlignedDimension>();
        if (diameter && diameter->textOverride().startsWith(QStringLiteral("∅"))
            && !diameter->textFits())
            cad::arrangeDimensionTexts({diameter}, 1, 1);
    }
}

void cad_scaling(cad::Block &model_space, int SCfactor, const cad::Point3 &base_point)
{
    if (SCfactor <= 0)
        throw DrawingError(QStringLiteral("绘图比例无效: 1:") + QString::number(SCfactor));
    const double factor = 1.0 / SCfactor;
    for (cad::Entity *entity : model_space.entities()) {
        if (entity->objectId() != 0)
            entity->scaleEntity(base_point, factor);
    }
}

} // namespace kolmira::condition
