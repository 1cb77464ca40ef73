// SPDX-License-Identifier: GPL-3.0-or-later
// The reduced drawing sorted for the placement of its labels: its outlines,
// lines, circles and arrowheads are what the labels keep clear of; its tags,
// tray numbers, call-outs and dimension texts are the features.
#include "labelfeatures.h"

#include "condition/drawing/entities.h"

#include "cad/block.h"
#include "cad/dimensiontext.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kolmira::condition {

namespace labels {

Extents readerBox(const cad::MText &text)
{
    return cad::readerTextBox(text.extents(), text.textString(), text.height(), text.rotation(),
                              text.attachmentPoint());
}

std::vector<Point3> arrowheadOf(const cad::MLeader &m)
{
    const auto &vs = m.vertices();
    if (vs.size() < 2)
        return {};
    return arrowheadAt(vs[0], vs[1], m.arrowSize());
}

std::vector<Point3> arrowheadAt(Point3 tip, Point3 next, double size)
{
    const double length = cad::distance2(tip, next);
    if (!(size > 0) || !(length > 0))
        return {};
    const Point3 back = cad::unit2(next - tip) * std::min(size, length);
    const Point3 side = cad::perp2(back) * (1.0 / 6.0);
    return {tip, tip + back + side, tip + back - side, tip};
}

} // namespace labels

using namespace labels;

namespace {

void addCurve(Obstacles &o, const std::vector<Point3> &points, Obstacles::LineKind kind)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        o.addLine(points[i - 1], points[i], kind);
}

// A dimension's lines and arrowheads, its text left to the placement, its
// extension lines told from the rest; the lines and arrowheads of a part's
// own dimension (the davit's) passable as its outlines are, at a crossing's
// price, its extension lines told from the rest too.
void addDimensionLines(Obstacles &o, const cad::Dimension &d, bool ofPart = false)
{
    const cad::DimensionGeometry g = d.geometry();
    const Obstacles::LineKind kind = ofPart ? Obstacles::LineKind::partDimension
                                            : Obstacles::LineKind::dimension;
    // The dimension line comes first.
    bool first = true;
    g.forEachLine([&](Point3 a, Point3 b) {
        o.addLine(a, b,
                  first    ? kind
                  : ofPart ? Obstacles::LineKind::partExtension
                           : Obstacles::LineKind::extension);
        first = false;
    });
    for (const auto *arrow : {g.arrow1, g.arrow2})
        addCurve(o, {arrow[0], arrow[1], arrow[2], arrow[0]}, kind);
}

// What an entity that stays where it is puts in the labels' way; a part
// a tray number's leader may pass across draws passable lines.
void addObstacle(Obstacles &o, const cad::Entity &e, bool passable = false, int depth = 0)
{
    constexpr int steps = 24;
    const Obstacles::LineKind kind = passable ? Obstacles::LineKind::passable
                                     : e.layer() == draw::centreLayer()
                                         ? Obstacles::LineKind::centre
                                         : Obstacles::LineKind::plain;
    if (const auto *l = e.as<cad::Line>()) {
        o.addLine(l->startPoint(), l->endPoint(), kind);
    } else if (const auto *p = e.as<cad::Polyline>()) {
        std::vector<Point3> points;
        for (const auto &v : p->vertices())
            points.push_back({v.x, v.y, 0});
        if (p->isClosed() && !points.empty())
            points.push_back(points.front());
        addCurve(o, points, kind);
    } else if (const auto *ci = e.as<cad::Circle>()) {
        o.addCircle(ci->center(), ci->radius());
    } else if (const auto *a = e.as<cad::Arc>()) {
        std::vector<Point3> points;
        for (int i = 0; i <= steps; ++i) {
            const double t = a->startAngle() + a->totalAngle() * i / steps;
            points.push_back(a->center() + Point3{std::cos(t), std::sin(t), 0} * a->radius());
        }
        addCurve(o, points, kind);
    } else if (const auto *el = e.as<cad::Ellipse>()) {
        std::vector<Point3> points;
        const double span = el->endParameter() - el->startParameter();
        for (int i = 0; i <= steps; ++i)
            points.push_back(el->pointAt(el->startParameter() + span * i / steps));
        addCurve(o, points, kind);
    } else if (const auto *d = e.as<cad::Dimension>()) {
        addDimensionLines(o, *d);
        o.addText(cad::readerDimensionTextBox(*d));
    } else if (const auto *m = e.as<cad::MText>()) {
        o.addText(readerBox(*m));
    } else if (e.as<cad::TextEntity>()) {
        o.addText(e.extents());
    } else if (const auto *ref = e.as<cad::BlockReference>(); ref && ref->block() && depth < 4) {
        // A tray's symbol: its lines where the reference puts them.
        const cad::Matrix2D placed = ref->blockTransform();
        for (const cad::Entity *inner : ref->block()->entities())
            if (const std::unique_ptr<cad::Entity> copy = inner->transformedCopy(placed))
                addObstacle(o, *copy, passable, depth + 1);
    }
}

// A call-out's arrowhead at its tip, which stays on its part.
void addArrowhead(Obstacles &o, const cad::MLeader &m)
{
    addCurve(o, arrowheadOf(m), Obstacles::LineKind::plain);
}

// The part a tag names as its primitive drew it, on the sheet: a manhole's
// circle (and the wall beside it: the skirt's below the shell), or a
// nozzle's flange.
std::optional<Part> partOf(const DrawingContext &ctx, const TaggedPart &drawn,
                           const SheetFacts &facts)
{
    if (!drawn.tag)
        return std::nullopt;
    Part part{drawn.tag->textString(), {}, 0.0, {}, 0.0};
    part.text = drawn.tag;
    // The outer wall at a level: the shell's, the skirt's below it.
    const double SC = std::max(ctx.SCfactor, 1);
    const auto wallAt = [&](double y) {
        return y < -ctx.heights.H_Cylinder / SC ? (ctx.heights.R + ctx.p.bhsj.skirt_th()) / SC
                                                : facts.wall;
    };
    if (const cad::Circle *c = drawn.circle) {
        part.centre = c->center();
        part.radius = c->radius();
        part.wall = wallAt(part.centre.y);
        part.diameter = drawn.diameter;
        return part;
    }
    const cad::Line *face = drawn.flange[0];
    if (!face)
        return std::nullopt;
    for (const cad::Line *l : drawn.flange)
        if (l)
            part.face.add(l->extents());
    part.centre = (face->startPoint() + face->endPoint()) * 0.5;
    part.faceEnds[0] = face->startPoint();
    part.faceEnds[1] = face->endPoint();
    // A nozzle on the wall, its flange beyond it (not the top outlet).
    if (const double wall = wallAt(part.centre.y); std::abs(part.centre.x) > wall)
        part.wall = wall;
    return part;
}

} // namespace

LabelSet collectLabels(const DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    QSet<const cad::Entity *> tagged, numbered;
    for (const TaggedPart &part : ctx.parts)
        tagged.insert(part.tag);
    for (const cad::MText *number : ctx.trayNumbers)
        numbered.insert(number);
    LabelSet set;
    SheetFacts &facts = set.facts;
    const SheetAreas areas = sheetAreas(frame, ctx.p.sheet_size);
    facts.area = {areas.inner, areas.tables};
    set.obstacles.setArea(facts.area);
    const double SC = std::max(ctx.SCfactor, 1);
    facts.SCfactor = int(SC);
    facts.trayNumberSides = ctx.trayNumberSides;
    facts.closerTrayRuns = ctx.closerTrayRuns;
    facts.inner = ctx.heights.R / SC;
    facts.wall = (ctx.heights.R + ctx.p.bhsj.cylinder_th()) / SC;
    facts.footLevel = (-ctx.heights.H_Cylinder - ctx.p.Ha) / SC;
    facts.headDepth = (ctx.p.H1 + ctx.p.bhsj.cylinder_th()) / SC;
    if (ctx.overallHeight)
        facts.chainLimit = std::abs(ctx.overallHeight->geometry().foot1.x) - labelGap;
    for (std::size_t i = 0; i < ctx.heights.trays.size(); ++i) {
        const TrayPass &t = ctx.heights.trays[i];
        const double above = i > 0 ? ctx.heights.trays[i - 1].gap : ctx.p.HD;
        facts.trays.push_back({t.N, t.level / SC, (t.level + above) / SC});
    }

    // The frame's lines that reach into the drawing area: its centring marks.
    for (const cad::Entity *e : frame)
        if (const auto *l = e->as<cad::Line>();
            l && !areas.inner.isEmpty()
            && cad::segmentCrossesBox(l->startPoint(), l->endPoint(), areas.inner, 0.0)) {
            // A label keeps clear of a mark as of a text: it would read as
            // written on the frame.
            set.obstacles.addLine(l->startPoint(), l->endPoint());
            set.obstacles.addText(cad::Extents(l->startPoint(), l->endPoint()));
        }

    QList<cad::MText *> trayNumbers;
    QList<cad::MLeader *> leaders;
    QList<cad::Dimension *> manholeDiameters, others;
    for (cad::Entity *e : ctx.model_space.entities()) {
        if (frameSet.contains(e))
            continue;
        if (tagged.contains(e))
            continue;
        if (numbered.contains(e)) {
            trayNumbers << e->as<cad::MText>();
            continue;
        }
        if (auto *m = e->as<cad::MLeader>()) {
            leaders << m;
            continue;
        }
        if (auto *d = e->as<cad::Dimension>()) {
            if (d == ctx.shellDiameter)
                continue;
            addDimensionLines(set.obstacles, *d, ctx.davit.contains(d));
            if (ctx.heightChain.contains(d)) {
                set.obstacles.addLaterLabel(cad::readerDimensionTextBox(*d));
                continue;
            }
            (d->textOverride().startsWith(QStringLiteral("∅")) ? manholeDiameters : others) << d;
            continue;
        }
        // The column's axis runs through the tray numbers and the manholes'
        // diameters, as on every drawing.
        if (const auto *l = e->as<cad::Line>(); l && l->layer() == draw::centreLayer()
                                                && std::abs(l->startPoint().x) < 1e-6
                                                && std::abs(l->endPoint().x) < 1e-6)
            continue;
        // The davit's outlines, which the top trays' leaders may pass across
        // to their numbers' column beyond it.
        addObstacle(set.obstacles, *e, ctx.davit.contains(e));
    }
    // The call-outs' arrowheads, which stay on their parts; that of a
    // number hung from another's landing moves with that call-out, as does
    // that of a call-out whose arrow the search places.
    for (const cad::MLeader *m : std::as_const(leaders)) {
        if (ctx.calloutTipPlaces.contains(m))
            continue;
        const bool hung = std::any_of(leaders.begin(), leaders.end(), [&](const cad::MLeader *o) {
            return o != m && cad::distance2(o->landingPoint(), m->arrowPoint()) < 1e-6;
        });
        if (!hung) {
            addArrowhead(set.obstacles, *m);
            facts.arrowTips.push_back(m->arrowPoint());
        }
    }
    set.obstacles.index();

    // What the tags name, as the drawing drew them.
    for (const TaggedPart &drawn : ctx.parts)
        if (const std::optional<Part> part = partOf(ctx, drawn, facts))
            facts.parts.push_back(*part);

    // In the order the search takes them: the tray numbers by their rule,
    // the column's diameter, the call-outs (keeping off the chain's texts
    // where they can), the tags beside their parts, which have few places,
    // the chain's texts, which move along their lines and out by rows off
    // them, the other texts. On an attempt after one that left the chain's
    // texts crowded, the chain's texts before the tags
    // (DrawingContext::chainTextsFirst).
    makeTrayNumberFeatures(trayNumbers, set.obstacles, facts, set.features);
    makeColumnDiameterFeature(ctx.shellDiameter, facts, set.features);
    makeCalloutFeatures(ctx, leaders, set.features);
    if (ctx.chainTextsFirst)
        makeChainTextFeatures(ctx.heightChain, facts, set.features);
    makeTagFeatures(facts, set.features);
    if (!ctx.chainTextsFirst)
        makeChainTextFeatures(ctx.heightChain, facts, set.features);
    makeDimensionTextFeatures(others, ctx.davit, set.features);
    makeManholeDiameterFeatures(manholeDiameters, facts, set.features);
    return set;
}

} // namespace kolmira::condition
