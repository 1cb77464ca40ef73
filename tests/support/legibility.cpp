// SPDX-License-Identifier: GPL-3.0-or-later
#include "legibility.h"

#include "cad/dimensiontext.h"
#include "cad/entityhelpers.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace kolmira::test {

using cad::Extents;
using cad::Point3;

namespace {

// The text and the centre of its box to one decimal place, which most findings end with. A text
// “M1” whose box runs from (0, 0) to (10, 4) reads “M1” (5.0, 2.0).
QString where(const SheetText &t)
{
    return QStringLiteral("“%1” (%2, %3)")
        .arg(t.text)
        .arg(t.box.center().x, 0, 'f', 1)
        .arg(t.box.center().y, 0, 'f', 1);
}

// The leader segments of call-outs and of dimension texts moved off their lines.
struct Leader
{
    // Compared by address with SheetText::entity, so that a leader is not reported for running to
    // its own text. Both must therefore come from the same block.
    const cad::Entity *owner;
    Point3 a, b;
};

// A call-out's leader from its tip to the landing's end.
std::vector<Point3> calloutPath(const cad::MLeader &m)
{
    std::vector<Point3> path(m.vertices().begin(), m.vertices().end());
    // The landing's end is a point of its own only where the landing has a length. Without one the
    // path stops at the last vertex, and no piece of zero length is added.
    if (m.doglegLength() > 0.0)
        path.push_back(m.doglegEnd());
    return path;
}

std::vector<Leader> leaders(const cad::Block &space, const LegibilityRules &rules)
{
    std::vector<Leader> out;
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        if (const auto *m = e->as<cad::MLeader>()) {
            const std::vector<Point3> path = calloutPath(*m);
            // Starting at 1 pairs each point with the one before it, so n points give n - 1
            // pieces. An empty path or a single point gives none, and the index i - 1 stays valid.
            for (std::size_t i = 1; i < path.size(); ++i)
                out.push_back({e, path[i - 1], path[i]});
        } else if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            if (g.hasTextLeader)
                out.push_back({e, g.textLeader[0], g.textLeader[1]});
        }
    }
    return out;
}

// Whether an entity lies on a table. A call-out's box takes in the corner
// between its tip and its number, which a leader running past a table
// leaves empty: its number and its leader are what would lie there.
bool onTable(const cad::Entity &e, const Extents &box, const QList<SheetText> &texts,
             const Extents &table, double tol)
{
    const auto *m = e.as<cad::MLeader>();
    if (!m)
        return cad::boxesOverlap(box, table, tol);
    const std::vector<Point3> path = calloutPath(*m);
    for (std::size_t i = 1; i < path.size(); ++i)
        if (cad::segmentCrossesBox(path[i - 1], path[i], table, tol))
            return true;
    // The call-out's number is found again through its entity pointer in the texts list. A
    // call-out with an empty text has no entry there, so its leader alone decides whether it lies
    // on the table.
    return std::any_of(texts.begin(), texts.end(), [&](const SheetText &t) {
        return t.entity == &e && cad::boxesOverlap(t.box, table, tol);
    });
}

} // namespace

// The shared source of texts for the checks below: one entry per text entity, per call-out that
// has a text and per dimension, in the block's order and with the frame's entities left out. Each
// box is the text's own, not the whole entity's, because a dimension's or call-out's extents would
// also take in its lines.
QList<SheetText> sheetTexts(const cad::Block &space, const LegibilityRules &rules)
{
    QList<SheetText> texts;
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        if (const auto *t = e->as<cad::TextEntity>()) {
            texts.append({e, t->textString(), e->extents()});
        } else if (const auto *m = e->as<cad::MLeader>()) {
            if (m->textString().isEmpty())
                continue;
            // The call-out's text alone, laid out as the renderer lays it out.
            Extents box;
            // The box starts empty and grows by the laid-out lines. Layout and box must get the
            // same text height, or the box would not fit the lines that were laid out.
            cad::detail::addTextLinesExtents(box,
                                             cad::detail::layoutBlockText(m->textString(),
                                                                          m->textAttachPoint(),
                                                                          m->textHeight(), 0.0,
                                                                          m->textOnRight() ? 4 : 6),
                                             m->textHeight(), 0.0);
            texts.append({e, m->textString(), box});
        } else if (const auto *d = e->as<cad::Dimension>()) {
            texts.append({e, d->measurementText(), cad::dimensionTextBox(*d)});
        }
    }
    return texts;
}

// Runs its passes one after the other and returns the findings in that order: text on text, text
// on circles and outlines, leaders through texts, letter heights, then the border and the tables.
// frameFindings picks out two of these kinds by the words they start with, so those openings are
// part of the contract between the two functions.
QStringList legibilityFindings(const cad::Block &space, const LegibilityRules &rules)
{
    QStringList findings;
    const QList<SheetText> texts = sheetTexts(space, rules);
    const double tol = rules.tolerance;

    // Starting j after i takes each pair once and keeps a text from being held against itself.
    // Three texts that all overlap one another give three findings.
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (cad::boxesOverlap(texts[i].box, texts[j].box, tol))
                findings << QStringLiteral("文字重叠: ") + where(texts[i]) + QStringLiteral(" / ")
                                + where(texts[j]);

    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        const auto *c = e->as<cad::Circle>();
        const auto *l = e->as<cad::Line>();
        // A circle counts on whatever layer it lies, a line only on one of the outline layers.
        // Other kinds of entity are passed over in this pass.
        const bool outline = l && rules.outlineLayers.contains(e->layer());
        if (!c && !outline)
            continue;
        for (const SheetText &t : texts) {
            if (c && cad::circleCrossesBox(c->center(), c->radius(), t.box, tol))
                findings << QStringLiteral("文字压圆: ") + where(t);
            if (outline && cad::segmentCrossesBox(l->startPoint(), l->endPoint(), t.box, tol))
                findings << QStringLiteral("文字压轮廓线: ") + where(t);
        }
    }

    // A call-out's landing runs up to its own number, hence the test on the owner. The test is
    // made per piece, so a leader with two pieces through the same text is reported twice.
    for (const Leader &leader : leaders(space, rules))
        for (const SheetText &t : texts)
            if (t.entity != leader.owner && cad::segmentCrossesBox(leader.a, leader.b, t.box, tol))
                findings << QStringLiteral("引线穿过文字: ") + where(t);

    for (const SheetText &t : texts) {
        // The three branches match the three kinds of entity that sheetTexts collects. A new kind
        // added there needs a branch here as well, or its height stays 0 and it is reported as a
        // wrong letter height.
        double height = 0.0;
        if (const auto *x = t.entity->as<cad::TextEntity>())
            height = x->height();
        else if (const auto *m = t.entity->as<cad::MLeader>())
            height = m->textHeight();
        else if (const auto *d = t.entity->as<cad::Dimension>())
            height = d->textHeight();
        // The small margin takes up floating-point rounding, so this is in effect a test for
        // equality. With a label height of 2.5 a text of 3.5 gives “字高3.5mm”.
        if (std::abs(height - rules.labelHeight) > 1e-6)
            findings << QStringLiteral("字高%1mm: ").arg(height, 0, 'g', 4) + where(t);
    }

    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        const Extents box = e->extents();
        // An empty inner border switches this check off. Otherwise the tolerance widens the border
        // on all four sides: with a right edge at 400 and a tolerance of 0.5, a box reaching 400.4
        // passes and one reaching 400.6 is reported. An entity that sticks out on several sides
        // still gives one finding.
        if (!rules.inner.isEmpty()
            && (box.min().x < rules.inner.min().x - tol || box.max().x > rules.inner.max().x + tol
                || box.min().y < rules.inner.min().y - tol
                || box.max().y > rules.inner.max().y + tol))
            findings << QStringLiteral("超出内框: %1 (%2, %3)")
                            .arg(e->entityName())
                            .arg(box.center().x, 0, 'f', 1)
                            .arg(box.center().y, 0, 'f', 1);
        for (const Extents &table : rules.keepOff)
            if (onTable(*e, box, texts, table, tol))
                findings << QStringLiteral("压在表格上: %1 (%2, %3)")
                                .arg(e->entityName())
                                .arg(box.center().x, 0, 'f', 1)
                                .arg(box.center().y, 0, 'f', 1);
    }
    return findings;
}

namespace {

// One straight piece of a drawn entity. A curve or a path becomes many of these with the same
// owner, which is why the users of strokes keep a set of owners already reported.
struct Stroke
{
    const cad::Entity *owner;
    Point3 a, b;
};

// Joins neighbouring points into pieces. Fewer than two points add nothing, and strokes relies on
// that for entities that have no lines of their own.
void addPath(std::vector<Stroke> &out, const cad::Entity *owner, const std::vector<Point3> &points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        out.push_back({owner, points[i - 1], points[i]});
}

// Every line of the drawing outside the frame as straight pieces.
std::vector<Stroke> strokes(const cad::Block &space, const LegibilityRules &rules)
{
    // A full circle in 96 pieces turns 3.75 degrees per piece. The middle of a chord then lies
    // about 0.0005 of the radius inside the true curve, some 0.03 at a radius of 50. Fewer steps
    // widen that gap, which matters to calloutTipFindings, where a tip must come within 0.05 of a
    // piece to count as ending on it.
    constexpr int steps = 96;
    std::vector<Stroke> out;
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        std::vector<Point3> points;
        if (const auto *l = e->as<cad::Line>()) {
            points = {l->startPoint(), l->endPoint()};
        } else if (const auto *p = e->as<cad::Polyline>()) {
            for (const auto &v : p->vertices())
                points.push_back({v.x, v.y, 0});
            // Repeating the first point draws the closing side: a closed polyline of four vertices
            // gives four pieces, an open one three. The test for empty guards front().
            if (p->isClosed() && !points.empty())
                points.push_back(points.front());
        } else if (const auto *c = e->as<cad::Circle>()) {
            // The loop includes the last step, so 97 points make 96 pieces and the last point
            // comes back to the first, which closes the circle.
            for (int i = 0; i <= steps; ++i) {
                const double t = 2 * std::numbers::pi * i / steps;
                points.push_back(c->center() + Point3{std::cos(t), std::sin(t), 0} * c->radius());
            }
        } else if (const auto *a = e->as<cad::Arc>()) {
            for (int i = 0; i <= steps; ++i) {
                // The sweep is laid off from the start angle by the arc's total angle, so an arc
                // that passes through the zero direction needs no special case.
                const double t = a->startAngle() + a->totalAngle() * i / steps;
                points.push_back(a->center() + Point3{std::cos(t), std::sin(t), 0} * a->radius());
            }
        } else if (const auto *el = e->as<cad::Ellipse>()) {
            // Steps run over the ellipse's parameter, not over the angle seen from its centre, and
            // pointAt turns each value into a point.
            const double span = el->endParameter() - el->startParameter();
            for (int i = 0; i <= steps; ++i)
                points.push_back(el->pointAt(el->startParameter() + span * i / steps));
        } else if (const auto *m = e->as<cad::MLeader>()) {
            points.assign(m->vertices().begin(), m->vertices().end());
            if (m->doglegLength() > 0.0)
                points.push_back(m->doglegEnd());
        } else if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            // A dimension's lines go straight into the result from inside the callback. Its points
            // list stays empty, so the addPath after the chain adds nothing more for it.
            g.forEachLine([&](Point3 from, Point3 to) { addPath(out, e, {from, to}); }, true);
        }
        addPath(out, e, points);
    }
    return out;
}

} // namespace

// Takes the given share off the width and the height while the centre stays put. A box of 10 by 4
// with a share of 0.2 becomes 8 by 3.2. The share belongs between 0 and 1: at 0 the size is
// unchanged, at 1 only the centre is left. An empty box has no centre to shrink about and is
// returned as it is.
Extents shrunkBox(const Extents &box, double share)
{
    if (box.isEmpty())
        return box;
    const Point3 c = box.center();
    const Point3 half{box.width() / 2 * (1 - share), box.height() / 2 * (1 - share), 0};
    return Extents(c - half, c + half);
}

// Looks for lines through the figures that must stay readable: the texts of dimensions and the
// multi-line texts made up of digits only. The boxes are shrunk first, so a line that just grazes
// the margin of a text is let pass.
QStringList linesThroughFigures(const cad::Block &space, const LegibilityRules &rules, double shrink)
{
    QList<SheetText> figures;
    for (const SheetText &t : sheetTexts(space, rules)) {
        const bool dimension = t.entity->as<cad::Dimension>();
        // std::all_of holds for an empty range, so without the test for empty a blank text would
        // count as a number.
        const bool trayNumber = t.entity->as<cad::MText>() && !t.text.isEmpty()
                                && std::all_of(t.text.begin(), t.text.end(),
                                               [](QChar c) { return c.isDigit(); });
        if (dimension || trayNumber)
            figures.append({t.entity, t.text, shrunkBox(t.box, shrink)});
    }
    QStringList findings;
    const std::vector<Stroke> lines = strokes(space, rules);
    for (const SheetText &f : figures) {
        // A dimension's own lines too, through its figures (a tie ends in
        // its text's leading): its line drawn on out to it runs under it, or
        // up to it where the text stands across the line's level, and its
        // extension lines pass beside it.
        const auto *d = f.entity->as<cad::Dimension>();
        // Stays empty for a number that belongs to no dimension. Such a text has no lines in
        // strokes, so the comparison with its own lines does not arise.
        const Extents own = d ? cad::dimensionFiguresBox(*d) : Extents();
        // Set up anew for each figure: a circle cut into 96 pieces is reported once per figure,
        // yet the same circle can be reported again for the next one.
        QSet<const cad::Entity *> found;
        for (const Stroke &s : lines) {
            if (found.contains(s.owner))
                continue;
            const bool mine = s.owner == f.entity;
            // The dimension's own lines are held against the tighter box of its figures, lines of
            // other entities against the shrunk text box. The test for empty must come first,
            // since a dimension may have no figures box to compare with.
            if (mine ? !own.isEmpty() && cad::segmentCrossesBox(s.a, s.b, own, 0.0)
                     : cad::segmentCrossesBox(s.a, s.b, f.box, 0.0)) {
                found.insert(s.owner);
                findings << (mine ? QStringLiteral("尺寸线穿过自己的数字: ")
                                  : QStringLiteral("%1穿过数字: ").arg(s.owner->layer()))
                                + where(f);
            }
        }
    }
    return findings;
}

// Makes two checks on the tips of call-outs: no two tips closer than the spacing, and no tip
// within offOthers of a line that another call-out points at and it does not. It first sorts out
// which call-outs point at parts, then which part lines each tip ends on, and compares the tips in
// pairs last.
QStringList calloutTipFindings(const cad::Block &space, const LegibilityRules &rules,
                               double spacing, double offOthers)
{
    // The call-outs that point at a part: a number hung from another's
    // landing points at that landing.
    QList<const cad::MLeader *> callouts;
    for (const cad::Entity *e : space.entities())
        if (const auto *m = e->as<cad::MLeader>(); m && !rules.isFrame(*e))
            callouts << m;
    QList<const cad::MLeader *> pointing;
    for (const cad::MLeader *m : std::as_const(callouts))
        if (std::none_of(callouts.begin(), callouts.end(), [&](const cad::MLeader *o) {
                // cad::distance2 gives the plain distance in the plane, not its square, as its use
                // for a radius in diameterFindings shows. Limits compared with it are lengths.
                return o != m && cad::distance2(o->landingPoint(), m->arrowPoint()) < 1e-6;
            }))
            pointing << m;
    // The lines of the parts: outlines, dashed and centre lines, the
    // column's axis left out (every part on it stands on it).
    std::vector<Stroke> parts;
    for (const Stroke &s : strokes(space, rules)) {
        const auto layer = s.owner->layer();
        // The axis is known by its layer and by both ends lying at x = 0, so the check relies on
        // the column being drawn about x = 0. Centre lines elsewhere stay in as lines of parts.
        const bool axis = layer == u"中心线" && std::abs(s.a.x) < 1e-6 && std::abs(s.b.x) < 1e-6;
        if (!axis && !s.owner->as<cad::MLeader>() && !s.owner->as<cad::Dimension>()
            && s.owner->layer() != u"文本")
            parts.push_back(s);
    }
    const auto name = [](const cad::MLeader *m) {
        return QStringLiteral("“%1” (%2, %3)")
            .arg(m->textString())
            .arg(m->arrowPoint().x, 0, 'f', 1)
            .arg(m->arrowPoint().y, 0, 'f', 1);
    };
    // What each tip ends on.
    QList<QSet<const cad::Entity *>> on;
    // Filled in step with pointing, so on[i] holds what the tip of pointing[i] ends on. The
    // lambdas and the loops below use one index for both lists, and neither may be sorted or
    // filtered alone. A tip that touches several lines gets all their owners, one that touches
    // nothing an empty set.
    for (const cad::MLeader *m : std::as_const(pointing)) {
        QSet<const cad::Entity *> here;
        for (const Stroke &s : parts)
            if (cad::distanceToSegment(m->arrowPoint(), s.a, s.b) <= 0.05)
                here.insert(s.owner);
        on << here;
    }
    // How far apart the parts two tips end on let them stand: the farthest
    // two ends of their lines. Parts that small on the sheet (a narrow
    // skirt's drain and its bolts at 1:100) hold no two points the spacing
    // apart; their tips then stand within a millimetre of the most there is.
    const auto ends = [&](qsizetype i) {
        // Both ends of every piece go in, so inner points of a path appear twice. That does no
        // harm, as only the greatest distance is taken from them. Curves count through their
        // sampled points.
        std::vector<Point3> points;
        for (const Stroke &s : parts)
            if (on[i].contains(s.owner))
                points.insert(points.end(), {s.a, s.b});
        return points;
    };
    // Compares every end of one tip's parts with every end of the other's, so the cost grows with
    // the product of the two. That is why it is called only for pairs already found closer than
    // the spacing.
    const auto room = [&](qsizetype i, qsizetype j) {
        double most = 0;
        const std::vector<Point3> far = ends(j);
        for (const Point3 &a : ends(i))
            for (const Point3 &b : far)
                most = std::max(most, cad::distance2(a, b));
        return most;
    };
    constexpr double withinMost = 1.0;
    QStringList findings;
    // Goes through ordered pairs because the second check has a direction: the first tip may stand
    // on the second one's part without the reverse being true. The spacing is the same both ways,
    // so it is tested for i < j only.
    for (qsizetype i = 0; i < pointing.size(); ++i)
        for (qsizetype j = 0; j < pointing.size(); ++j) {
            if (i == j)
                continue;
            const Point3 tip = pointing[i]->arrowPoint();
            const double apart = cad::distance2(tip, pointing[j]->arrowPoint());
            const auto heldApart = [&] {
                const double most = room(i, j);
                // With a spacing of 5 and parts that allow 3.2 at most, tips 2.4 apart are
                // accepted, since 2.4 is not below 3.2 - 1.0, while tips 2.0 apart are reported.
                // Where the parts allow 5 or more, the exception does not apply and the full
                // spacing is asked for.
                return most < spacing && apart >= most - withinMost;
            };
            if (i < j && apart < spacing && !heldApart())
                findings << QStringLiteral("引线端点太近: ") + name(pointing[i])
                                + QStringLiteral(" / ") + name(pointing[j]);
            // Parts that both tips end on are left out, as two call-outs may point at the same
            // thing. A tip within 0.05 of a line already counts as ending on it. With offOthers at
            // 1.0 a tip 0.6 from the other's line is therefore reported, and one 0.03 from it is
            // not.
            for (const Stroke &s : parts)
                if (on[j].contains(s.owner) && !on[i].contains(s.owner)
                    && cad::distanceToSegment(tip, s.a, s.b) < offOthers) {
                    findings << QStringLiteral("引线指向别的零件: ") + name(pointing[i])
                                    + QStringLiteral(" 在 ") + name(pointing[j])
                                    + QStringLiteral(" 所指的线上");
                    // One finding per ordered pair is enough, however many pieces of the other
                    // part lie near the tip.
                    break;
                }
        }
    return findings;
}

namespace {

// Carries over the test for frame entities alone and leaves the other fields at their defaults.
// That is all sheetTexts, strokes and linesThroughFigures read from it. A caller that needs
// borders or tolerances must set them afterwards, as frameFindings does.
LegibilityRules textRules(const SheetRules &rules)
{
    LegibilityRules r;
    r.isFrame = rules.isFrame;
    return r;
}

// The gap between two boxes, 0 where they touch or overlap. Along each axis at most one of the two
// differences is positive. Boxes 3 apart across and 4 apart in height are 5 apart corner to
// corner. The boxes must not be empty.
double boxGap(const Extents &a, const Extents &b)
{
    const double dx = std::max({0.0, a.min().x - b.max().x, b.min().x - a.max().x});
    const double dy = std::max({0.0, a.min().y - b.max().y, b.min().y - a.max().y});
    return std::hypot(dx, dy);
}

// Returns 0 when the ends of each segment lie strictly on opposite sides of the other. In every
// other case the shortest distance starts at one of the four ends, so the least of the four end
// distances is the answer. Touching and overlapping segments come out as 0 that way too.
double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const auto side = [](Point3 p, Point3 q, Point3 r) { return cad::cross2(q - p, r - p); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return 0.0;
    return std::min({cad::distanceToSegment(a, c, d), cad::distanceToSegment(b, c, d),
                     cad::distanceToSegment(c, a, b), cad::distanceToSegment(d, a, b)});
}

// The border belongs to the box here. A point exactly on an edge is inside, so a frame line along
// the edge of a table counts as part of the table in frameFindings.
bool insideClosed(Point3 p, const Extents &box)
{
    return p.x >= box.min().x && p.x <= box.max().x && p.y >= box.min().y && p.y <= box.max().y;
}

// The distance between a box and a segment, 0 where they meet.
double boxSegmentDistance(const Extents &box, Point3 a, Point3 b)
{
    // Needed for a segment that lies wholly inside the box. It crosses no side, and the loop below
    // would return its distance to the nearest side instead of 0.
    if (insideClosed(a, box) || insideClosed(b, box))
        return 0.0;
    // The corners go round the box in order, so that each one and the next, with the last leading
    // back to the first, bound one side.
    const Point3 corners[4] = {box.min(),
                               {box.max().x, box.min().y, 0},
                               box.max(),
                               {box.min().x, box.max().y, 0}};
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i)
        least = std::min(least, segmentDistance(a, b, corners[i], corners[(i + 1) % 4]));
    return least;
}

// The distance between a box and a circle's line, 0 where the line meets it.
double boxCircleDistance(const Extents &box, Point3 c, double r)
{
    // Clamping the centre to the box gives the box's nearest point to it. std::clamp needs the
    // lower bound not to exceed the upper, so the box must not be empty.
    const double nx = std::clamp(c.x, box.min().x, box.max().x);
    const double ny = std::clamp(c.y, box.min().y, box.max().y);
    const double near = std::hypot(nx - c.x, ny - c.y);
    double far = 0.0;
    for (double x : {box.min().x, box.max().x})
        for (double y : {box.min().y, box.max().y})
            far = std::max(far, std::hypot(x - c.x, y - c.y));
    if (near > r)
        return near - r;
    // The box lies wholly inside the circle when even its farthest corner falls short of the line.
    // With a radius of 10 about (0, 0), a box from (2, 0) to (4, 3) has its farthest corner at 5
    // and is 5 from the line. A box from x = 12 on, level with the centre, is 2 away from outside.
    if (far < r)
        return r - far;
    return 0.0;
}

// How two boxes stand to each other, for a finding.
QString apart(const Extents &a, const Extents &b)
{
    // The heights are compared first, so boxes that overlap both ways are also called side by
    // side. The comparisons are strict: edges that only touch do not count as a shared range.
    if (a.min().y < b.max().y && b.min().y < a.max().y)
        return QStringLiteral("side by side");
    if (a.min().x < b.max().x && b.min().x < a.max().x)
        return QStringLiteral("one above the other");
    return QStringLiteral("corner to corner");
}

// A filled arrow: its tip and the corners of its base.
struct Arrowhead
{
    const cad::Entity *owner;
    // The tip comes first and the two base corners after it. tip() and base() depend on this
    // order, and both places that fill the array in arrowheads keep to it.
    std::array<Point3, 3> corners;
    // Its axis, from the tip to the middle of its base: an arrowhead runs
    // through a text as a line does (its base, a sixth of its length either
    // side, may graze the blank margin of a text's box).
    Point3 tip() const { return corners[0]; }
    Point3 base() const { return (corners[1] + corners[2]) * 0.5; }
};

// The filled arrows of the dimensions and call-outs, as the renderer fills
// them.
std::vector<Arrowhead> arrowheads(const cad::Block &space, const SheetRules &rules)
{
    std::vector<Arrowhead> out;
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            out.push_back({e, {g.arrow1[0], g.arrow1[1], g.arrow1[2]}});
            out.push_back({e, {g.arrow2[0], g.arrow2[1], g.arrow2[2]}});
        } else if (const auto *m = e->as<cad::MLeader>()) {
            const auto &vs = m->vertices();
            // The arrow's direction is taken from the first two vertices. They must exist and lie
            // apart, or there is no direction to make a unit vector of. A call-out with no arrow
            // size has no filled arrow.
            if (vs.size() < 2 || m->arrowSize() <= 0.0 || cad::distance2(vs[0], vs[1]) <= 0.0)
                continue;
            const Point3 back = cad::unit2(vs[1] - vs[0]);
            // Half the width of the base. A leader that leaves its tip at (0, 0) to the right with
            // an arrow size of 3 gets its base at x = 3, with corners 0.5 above and below the
            // leader.
            const Point3 side = cad::perp2(back) * (m->arrowSize() / 6.0);
            const Point3 base = vs[0] + back * m->arrowSize();
            out.push_back({e, {vs[0], base + side, base - side}});
        }
    }
    return out;
}

// A tag: a multi-line text naming a part (M1…, N1…N5, T1, T2, L1).
bool isTag(const SheetText &t)
{
    // Anchored at both ends, so the whole text must match: M12 is a tag, N6 and “M1 ” with a
    // trailing blank are not. Being static, the pattern is built once.
    static const QRegularExpression pattern(QStringLiteral("^(M\\d+|N[1-5]|T[12]|L1)$"));
    return t.entity->as<cad::MText>() && pattern.match(t.text).hasMatch();
}

QString kindOf(const cad::Entity &e)
{
    if (e.as<cad::Dimension>())
        return QStringLiteral("a dimension's line");
    if (e.as<cad::MLeader>())
        return QStringLiteral("a call-out's leader");
    return QStringLiteral("a %1 on %2").arg(e.entityName(), e.layer());
}

} // namespace

// Reports pairs of labels that stand closer together than the required gap. The texts are sorted
// by their left edges first, so each text is compared only with those that begin near it.
QStringList labelGapFindings(const cad::Block &space, const SheetRules &rules)
{
    QList<SheetText> texts = sheetTexts(space, textRules(rules));
    std::sort(texts.begin(), texts.end(),
              [](const SheetText &a, const SheetText &b) { return a.box.min().x < b.box.min().x; });
    QStringList findings;
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            // Relies on the sorting above: if this text begins a full gap beyond the right edge of
            // text i, all later ones do too. With a gap of 2 and an edge at 50, the first text
            // that starts at 52 or beyond ends the search. The full gap is used here, without the
            // tolerance, so nothing the test below would report is cut off.
            if (texts[j].box.min().x - texts[i].box.max().x >= rules.gap)
                break;
            if (texts[i].entity == texts[j].entity || texts[i].box.isEmpty()
                || texts[j].box.isEmpty())
                continue;
            const double g = boxGap(texts[i].box, texts[j].box);
            // With a gap of 2 and a tolerance of 0.05, texts 1.96 apart pass and texts 1.90 apart
            // are reported. Overlapping boxes have a gap of 0 and are reported as well.
            if (g < rules.gap - rules.gapTolerance)
                findings << QStringLiteral("%1 mm %2: ")
                                    .arg(g, 0, 'f', 2)
                                    .arg(apart(texts[i].box, texts[j].box))
                                + where(texts[i]) + QStringLiteral(" / ") + where(texts[j]);
        }
    return findings;
}

// Gathers what runs through figures and tags: first lines through figures, then arrowheads through
// figures, then centre lines through tags. The boxes are shrunk by the same share in all three.
QStringList figureFindings(const cad::Block &space, const SheetRules &rules)
{
    LegibilityRules lines = textRules(rules);
    QStringList findings = linesThroughFigures(space, lines, rules.shrink);
    const std::vector<Arrowhead> arrows = arrowheads(space, rules);
    for (const SheetText &t : sheetTexts(space, lines)) {
        const bool dimension = t.entity->as<cad::Dimension>();
        // Picks the same texts as linesThroughFigures does. The two conditions have to change
        // together, or lines and arrowheads would be checked against different figures.
        const bool trayNumber = t.entity->as<cad::MText>() && !t.text.isEmpty()
                                && std::all_of(t.text.begin(), t.text.end(),
                                               [](QChar c) { return c.isDigit(); });
        if (!dimension && !trayNumber)
            continue;
        const Extents box = shrunkBox(t.box, rules.shrink);
        QSet<const cad::Entity *> found;
        // A dimension's own arrows may touch its text and are skipped. The set is keyed by owner
        // because a dimension brings two arrowheads, which would otherwise give two findings for
        // one text.
        for (const Arrowhead &a : arrows)
            if (a.owner != t.entity && !found.contains(a.owner)
                && cad::segmentCrossesBox(a.tip(), a.base(), box)) {
                found.insert(a.owner);
                findings << QStringLiteral("%1的箭头穿过数字: ")
                                    .arg(a.owner->as<cad::Dimension>() ? QStringLiteral("尺寸")
                                                                       : QStringLiteral("引线"))
                                + where(t);
            }
    }
    // No centre line through a tag: the column's axis through "N4".
    std::vector<Stroke> centre;
    // Sorted out once, before the loop over the texts, so that the drawing is not cut into pieces
    // again for every tag.
    for (const Stroke &s : strokes(space, lines))
        if (s.owner->layer() == rules.centreLayer)
            centre.push_back(s);
    for (const SheetText &t : sheetTexts(space, lines)) {
        if (!isTag(t))
            continue;
        const Extents box = shrunkBox(t.box, rules.shrink);
        QSet<const cad::Entity *> found;
        for (const Stroke &s : centre)
            if (!found.contains(s.owner) && cad::segmentCrossesBox(s.a, s.b, box, 0.0)) {
                found.insert(s.owner);
                findings << QStringLiteral("中心线穿过标签: ") + where(t);
            }
    }
    return findings;
}

// First takes over the border and table findings of legibilityFindings, then checks the marks,
// which that function does not know about. Without an inner border only the first part runs.
QStringList frameFindings(const cad::Block &space, const SheetRules &rules)
{
    LegibilityRules areas = textRules(rules);
    areas.tolerance = rules.frameTolerance;
    areas.inner = rules.inner;
    areas.keepOff = rules.tables;
    QStringList findings;
    // legibilityFindings runs all its passes, and those about heights and overlaps work here with
    // default settings, so their results mean nothing and are dropped. The two openings must stay
    // the same as the ones written there.
    for (const QString &f : legibilityFindings(space, areas))
        if (f.startsWith(QStringLiteral("超出内框")) || f.startsWith(QStringLiteral("压在表格上")))
            findings << f;
    if (rules.inner.isEmpty())
        return findings;
    // The frame's lines where they reach into the drawing area: its marks.
    std::vector<std::pair<Point3, Point3>> marks;
    for (const cad::Entity *e : space.entities()) {
        const auto *l = e->as<cad::Line>();
        if (!l || !rules.isFrame(*e)
            || !cad::segmentCrossesBox(l->startPoint(), l->endPoint(), rules.inner))
            continue;
        const Extents own = e->extents();
        // Lines that lie wholly within a table are the table's own rules, not marks. Both corners
        // of the line's extents must be inside; a line that leaves the table is still a mark.
        if (std::any_of(rules.tables.begin(), rules.tables.end(), [&](const Extents &t) {
                return insideClosed(own.min(), t) && insideClosed(own.max(), t);
            }))
            continue;
        // Clipped to the inner border.
        const Point3 a = l->startPoint(), d = l->endPoint() - l->startPoint();
        // The visible part of the line as a range of its parameter, 0 at the start and 1 at the
        // end. Each side of the border can only narrow it: sides the line enters by raise t0,
        // sides it leaves by lower t1.
        double t0 = 0.0, t1 = 1.0;
        const double p[4] = {-d.x, d.x, -d.y, d.y};
        const double q[4] = {a.x - rules.inner.min().x, rules.inner.max().x - a.x,
                             a.y - rules.inner.min().y, rules.inner.max().y - a.y};
        // For a border from x = 10 to 410 and a line from (0, 150) to (20, 150), the left side
        // gives -10 / -20, so t0 becomes 0.5. The right side gives 20.5 and leaves t1 at 1. The
        // mark runs from (10, 150) to (20, 150). A zero in p means the line runs parallel to that
        // side and the side sets no limit, which also avoids a division by zero.
        for (int i = 0; i < 4; ++i) {
            if (p[i] < 0.0)
                t0 = std::max(t0, q[i] / p[i]);
            else if (p[i] > 0.0)
                t1 = std::min(t1, q[i] / p[i]);
        }
        marks.push_back({a + d * t0, a + d * t1});
    }
    const QList<SheetText> texts = sheetTexts(space, textRules(rules));
    const std::vector<Stroke> lines = strokes(space, textRules(rules));
    for (const auto &[a, b] : marks) {
        const QString mark
            = QStringLiteral("图框标记 (%1, %2)").arg(b.x, 0, 'f', 1).arg(b.y, 0, 'f', 1);
        for (const SheetText &t : texts)
            if (!t.box.isEmpty() && boxSegmentDistance(t.box, a, b) < rules.markClearance)
                findings << QStringLiteral("文字压图框标记: ") + where(t) + QStringLiteral(" / ")
                                + mark;
        QSet<const cad::Entity *> found;
        // strokes leaves the frame out, so a mark is not compared with itself. The gap tolerance
        // serves as the limit for touching, and each entity is named once per mark.
        for (const Stroke &s : lines)
            if (!found.contains(s.owner) && segmentDistance(a, b, s.a, s.b) < rules.gapTolerance) {
                found.insert(s.owner);
                findings << QStringLiteral("线压图框标记: ") + kindOf(*s.owner)
                                + QStringLiteral(" / ") + mark;
            }
    }
    return findings;
}

namespace {

// From a tag's box to its part: a manhole's circle (or, for a tag outside
// the shell, the wall beside it), a nozzle's flange face.
double tagPartDistance(const Extents &box, const TagPart &part)
{
    // Parts come in two shapes. For one without the circle flag, a and b are the ends of its line;
    // for a circle, a is the centre and r the radius, and the wall may count as well.
    if (!part.circle)
        return boxSegmentDistance(box, part.a, part.b);
    double d = boxCircleDistance(box, part.a, part.r);
    // Beside the wall next to the manhole, from outside the shell.
    for (const double side : {-1.0, 1.0})
        if (part.wall > 0 && (side > 0 ? box.min().x >= part.wall : box.max().x <= -part.wall)) {
            // The wall stands at the same distance either side of x = 0, and a piece as high as
            // the circle stands in for it. With a wall at 30, a circle of radius 8 about (0, 100)
            // and a box from (33, 98) to (39, 102), the circle is 25 away but the wall 3, so the
            // result is 3. A box that is not wholly outside the wall is measured to the circle
            // alone.
            const double x = side * part.wall;
            d = std::min(d, boxSegmentDistance(box, {x, part.a.y - part.r, 0},
                                               {x, part.a.y + part.r, 0}));
        }
    return d;
}

// A tag (what: how the finding names it) standing nearer a part other than
// its own by more than the tolerance: the finding, or none.
QStringList nearerFindings(const QString &what, const SheetText &t, const TagPart &own,
                           const SheetRules &rules)
{
    const double d = tagPartDistance(t.box, own);
    for (const TagPart &p : rules.parts) {
        // Compared by tag and not by address, so two parts that share a tag do not compete with
        // each other.
        if (p.tag == own.tag)
            continue;
        const double o = tagPartDistance(t.box, p);
        // Returns at the first part that is nearer by more than the tolerance, in the order of the
        // rules, which need not be the nearest of all. With its own part at 6.0 and a tolerance of
        // 0.05, another at 5.9 is reported and one at 5.97 is not.
        if (o < d - rules.gapTolerance)
            return {what
                    + QStringLiteral("离%1 (%2mm) 比离自己的零件 (%3mm) 近: ")
                          .arg(p.tag)
                          .arg(o, 0, 'f', 1)
                          .arg(d, 0, 'f', 1)
                    + where(t)};
    }
    return {};
}

// The lines on the labels' layer: whether one ties a tag's box to a part
// (from within tieStart of the box to within tieEnd of the part's line).
class TagLeaders
{
public:
    TagLeaders(const cad::Block &space, const SheetRules &rules)
        : m_rules(rules)
    {
        // The lines are collected once, so each later question about a tag searches this short
        // list and not the whole block.
        for (const cad::Entity *e : space.entities())
            if (const auto *l = e->as<cad::Line>();
                l && !rules.isFrame(*e) && e->layer() == rules.labelLayer)
                m_lines.emplace_back(l->startPoint(), l->endPoint());
    }

    bool ties(const Extents &box, const TagPart &part) const
    {
        // For a circle the distance is measured to its line from either side. With a radius of 8,
        // a leader that stops 7.5 from the centre is 0.5 off, while one that runs on to the centre
        // itself is 8 off.
        const auto toPart = [&](Point3 q) {
            return part.circle ? std::abs(cad::distance2(q, part.a) - part.r)
                               : cad::distanceToSegment(q, part.a, part.b);
        };
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const auto &l) {
            // A leader may be drawn from either end, so both directions are tried. The same line
            // has to meet both limits, one at each end. Passing p twice makes a segment of no
            // length, which turns the box distance into that of a point.
            for (const auto &[p, q] : {l, std::pair{l.second, l.first}})
                if (boxSegmentDistance(box, p, p) <= m_rules.tieStart && toPart(q) <= m_rules.tieEnd)
                    return true;
            return false;
        });
    }

private:
    // Held by reference, so the rules must outlive the object. Both users create it as a local
    // beside rules they were handed.
    const SheetRules &m_rules;
    std::vector<std::pair<Point3, Point3>> m_lines;
};

} // namespace

// Works in three steps: whether every part is drawn where the rules say, whether every tag stands
// beside its part, and whether every part has its tag. With no parts in the rules there is nothing
// to compare, and the result is empty.
QStringList tagFindings(const cad::Block &space, const SheetRules &rules)
{
    if (rules.parts.isEmpty())
        return {};
    const TagLeaders leaders(space, rules);
    QStringList findings;
    // Every part is drawn where the column's sizes put it.
    static constexpr double drawnWithin = 1e-3;
    // Taken once and kept, so that begin() and end() below belong to the same snapshot, and all
    // parts are looked up in it.
    const cad::EntitySnapshot entities = space.entities();
    for (const TagPart &part : rules.parts) {
        const bool drawn = std::any_of(entities.begin(), entities.end(), [&](const cad::Entity *e) {
            if (part.circle) {
                const auto *c = e->as<cad::Circle>();
                return c && cad::distance2(c->center(), part.a) < drawnWithin
                       && std::abs(c->radius() - part.r) < drawnWithin;
            }
            const auto *l = e->as<cad::Line>();
            const auto same = [](Point3 p, Point3 q) { return cad::distance2(p, q) < drawnWithin; };
            // A line counts whichever way round it was drawn, so both orders of its ends are
            // tried. A circle must agree in centre and in radius.
            return l
                   && ((same(l->startPoint(), part.a) && same(l->endPoint(), part.b))
                       || (same(l->startPoint(), part.b) && same(l->endPoint(), part.a)));
        });
        if (!drawn)
            findings << QStringLiteral("%1的零件未画出: (%2, %3)")
                            .arg(part.tag)
                            .arg(part.a.x, 0, 'f', 1)
                            .arg(part.a.y, 0, 'f', 1);
    }
    QSet<QString> seen;
    for (const SheetText &t : sheetTexts(space, textRules(rules))) {
        if (!isTag(t))
            continue;
        const auto own = std::find_if(rules.parts.begin(), rules.parts.end(),
                                      [&](const TagPart &p) { return p.tag == t.text; });
        if (own == rules.parts.end()) {
            findings << QStringLiteral("标签无对应零件: ") + where(t);
            continue;
        }
        // Has to come before the test for a leader, which skips the rest of the loop. Otherwise a
        // tag tied by a leader would be reported as missing at the end.
        seen.insert(t.text);
        const double d = tagPartDistance(t.box, *own);
        // A tied tag may stand away from its part, so the reach does not apply to it. The rule
        // that no other part be nearer is checked for it by tieFindings, so each tag goes through
        // that rule in one of the two functions.
        if (leaders.ties(t.box, *own))
            continue;
        if (d > rules.besideReach)
            findings << QStringLiteral("标签离零件%1mm: ").arg(d, 0, 'f', 1) + where(t);
        findings << nearerFindings(QStringLiteral("标签"), t, *own, rules);
    }
    for (const TagPart &p : rules.parts)
        if (!seen.contains(p.tag))
            findings << QStringLiteral("图上没有标签%1").arg(p.tag);
    return findings;
}

namespace {

// A leader as a checker counts it: a call-out's path to its landing's end,
// or a line on the leaders' layers (a dimension's leader, written as such a
// line, belongs to its dimension).
struct CheckedLeader
{
    const cad::Entity *owner;
    // Call-outs take part in crossings between leaders, but crossings leaves them out when it
    // looks for leaders across dimension lines.
    bool callout;
    std::vector<Point3> points;
    // The box around all points, with z set to 0. spansMeet uses it to rule out pairs cheaply
    // before their pieces are compared.
    Extents span;
};

std::vector<CheckedLeader> checkedLeaders(const cad::Block &space, const SheetRules &rules)
{
    std::vector<CheckedLeader> out;
    const auto add = [&](const cad::Entity *owner, bool callout, std::vector<Point3> points) {
        double length = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i)
            length += cad::distance2(points[i - 1], points[i]);
        // The length is summed along the path, not taken from end to end. Anything not longer than
        // leaderLeast is dropped, as are paths of fewer than two points, so callers may use
        // front() and back() without a test.
        if (points.size() < 2 || length <= rules.leaderLeast)
            return;
        Extents span;
        for (const Point3 &p : points)
            span.add({p.x, p.y, 0});
        // The points are moved away here, so the length and the span have to be worked out before
        // this line.
        out.push_back({owner, callout, std::move(points), span});
    };
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        if (const auto *m = e->as<cad::MLeader>()) {
            add(e, true, calloutPath(*m));
        } else if (!rules.leaderLayers.contains(e->layer())) {
            continue;
        } else if (const auto *l = e->as<cad::Line>()) {
            add(e, false, {l->startPoint(), l->endPoint()});
        } else if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            if (g.hasTextLeader)
                add(e, false, {g.textLeader[0], g.textLeader[1]});
        }
    }
    return out;
}

// Twice the signed area of the triangle: positive when r lies to the left of the way from p to q,
// negative to the right, 0 on the line. For (0, 0), (4, 0) and (1, 2) it is 8.
double turn(Point3 p, Point3 q, Point3 r)
{
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Where two segments cross at a point inside both (not at an end of either,
// not along each other), if they do.
std::optional<Point3> properCrossing(Point3 a, Point3 b, Point3 c, Point3 d)
{
    // The ends of each segment must lie on opposite sides of the other, which makes both products
    // negative. The small limit instead of 0 rejects segments that only touch, where rounding
    // could give either sign.
    const double d1 = turn(c, d, a), d2 = turn(c, d, b);
    if (!(d1 * d2 < -1e-9 && turn(a, b, c) * turn(a, b, d) < -1e-9))
        return std::nullopt;
    // The two signed areas are in the ratio of the distances from the line, which gives the share
    // of the way from a to b. For (0, 0) to (4, 4) against (0, 4) to (4, 0) they are -16 and 16,
    // so t is 0.5 and the point (2, 2). Opposite signs keep the divisor from being 0.
    const double t = d1 / (d1 - d2);
    return a + (b - a) * t;
}

// Stops at the first crossing met while going along p, so two paths that cross twice still count
// as one crossing.
std::optional<Point3> firstCrossing(const std::vector<Point3> &p, const std::vector<Point3> &q)
{
    for (std::size_t i = 1; i < p.size(); ++i)
        for (std::size_t j = 1; j < q.size(); ++j)
            if (const auto at = properCrossing(p[i - 1], p[i], q[j - 1], q[j]))
                return at;
    return std::nullopt;
}

// Touching boxes count as meeting. This matters for level and upright leaders, whose boxes have no
// height or no width and would be lost in a strict comparison.
bool spansMeet(const Extents &a, const Extents &b)
{
    return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y
           && b.min().y <= a.max().y;
}

// From a point to a box, 0 inside it.
double pointBoxDistance(Point3 p, const Extents &b)
{
    return std::hypot(std::max({b.min().x - p.x, p.x - b.max().x, 0.0}),
                      std::max({b.min().y - p.y, p.y - b.max().y, 0.0}));
}

struct Crossing
{
    bool dimension; // a text's leader across another dimension's line
    Point3 at;
    QString by; // of one across a dimension's line: what crosses what (SheetMeasures)
};

// What a leader ties, as the census names it: a dimension's text by its
// text, a line by the text at its end.
QString tiedBy(const CheckedLeader &l, const QList<SheetText> &texts, const SheetRules &rules)
{
    if (const auto *d = l.owner->as<cad::Dimension>())
        return d->geometry().text.startsWith(u'∅') ? QStringLiteral("人孔直径")
                                                   : QStringLiteral("尺寸文字");
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const SheetText *nearest = nullptr;
    // Starting from the limit means a text counts only when an end of the leader is strictly
    // nearer than tieStart. Of two texts equally near, the first in the list is kept.
    double best = rules.tieStart;
    for (const SheetText &t : texts) {
        const double d = std::min(pointBoxDistance(l.points.front(), t.box),
                                  pointBoxDistance(l.points.back(), t.box));
        if (d < best)
            best = d, nearest = &t;
    }
    if (nearest && isTag(*nearest))
        return QStringLiteral("标签");
    // A dimension's text may consist of digits alone as well, so dimensions are ruled out before
    // the text is read as a plate number.
    if (nearest && !nearest->entity->as<cad::Dimension>() && digits.match(nearest->text).hasMatch())
        return QStringLiteral("板号");
    return QStringLiteral("其他");
}

// Finds two sorts of crossings: between two leaders, and between a leader that is no call-out and
// the line of a dimension other than its own. Both crossingFindings and sheetMeasures take their
// numbers from here, so the check and the measures agree.
std::vector<Crossing> crossings(const cad::Block &space, const SheetRules &rules)
{
    std::vector<Crossing> out;
    const std::vector<CheckedLeader> leaders = checkedLeaders(space, rules);
    for (std::size_t i = 0; i < leaders.size(); ++i)
        for (std::size_t j = i + 1; j < leaders.size(); ++j)
            if (spansMeet(leaders[i].span, leaders[j].span))
                if (const auto at = firstCrossing(leaders[i].points, leaders[j].points))
                    out.push_back({false, *at, {}});
    // The dimensions' lines, each dimension's together.
    struct DimensionLines
    {
        const cad::Entity *owner;
        std::vector<std::vector<Point3>> lines;
        Extents span;
    };
    std::vector<DimensionLines> dimensions;
    for (const cad::Entity *e : space.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d || rules.isFrame(*e))
            continue;
        const cad::DimensionGeometry g = d->geometry();
        DimensionLines lines{e, {}, {}};
        // The lines are kept in the order forEachLine hands them out. The naming of the crossed
        // line further down depends on the dimension line having index 0.
        g.forEachLine([&lines](Point3 a, Point3 b) { lines.lines.push_back({a, b}); });
        for (const auto &l : lines.lines)
            for (const Point3 &p : l)
                lines.span.add({p.x, p.y, 0});
        dimensions.push_back(std::move(lines));
    }
    // Collected only when the first crossing with a dimension has to be named, and then used
    // again. A sheet without such crossings is spared the work.
    std::optional<QList<SheetText>> texts;
    for (const CheckedLeader &l : leaders) {
        if (l.callout)
            continue;
        // Two dimensions' lines drawn one on the other (the head's height
        // and the top space's extension lines along the tangent line) are
        // one line on paper: a leader across both crosses it once. So a
        // dimension counts only where one of its lines crosses the leader
        // away from the crossings counted before, with its first such line.
        std::vector<Point3> met;
        for (const DimensionLines &d : dimensions) {
            if (d.owner == l.owner || !spansMeet(l.span, d.span))
                continue;
            // Holds every crossing with this dimension, including those that fall on points met
            // before, while counted keeps only the first new one. Suppose the tolerance is 0.05
            // and a leader met one dimension at (50, 80): a second one crossed at (50.01, 80) is
            // not counted, unless another of its lines crosses the leader elsewhere.
            std::vector<Point3> here;
            std::optional<std::pair<std::size_t, Point3>> counted; // the line, where
            for (std::size_t k = 0; k < d.lines.size(); ++k)
                if (const auto at = firstCrossing(l.points, d.lines[k])) {
                    here.push_back(*at);
                    if (!counted && std::none_of(met.begin(), met.end(), [&](Point3 p) {
                            return cad::distance2(p, *at) < rules.gapTolerance;
                        }))
                        counted = {k, *at};
                }
            if (!counted)
                continue;
            if (!texts)
                texts = sheetTexts(space, textRules(rules));
            // The dimension line comes first (forEachLine).
            const QString line = counted->first == 0 ? QStringLiteral("尺寸线")
                                                     : QStringLiteral("尺寸界线");
            out.push_back(
                {true, counted->second, tiedBy(l, *texts, rules) + QStringLiteral(" × ") + line});
            // Added after all lines of this dimension were looked at, so its lines are compared
            // with the earlier dimensions and not with each other.
            met.insert(met.end(), here.begin(), here.end());
        }
    }
    return out;
}

// From a box to a circle's disc, 0 where they meet.
double discDistance(const Extents &box, Point3 c, double r)
{
    // Unlike boxCircleDistance this treats the circle as a filled disc. A box anywhere inside
    // gives 0 and not its distance to the line, which is what is wanted for texts that may stand
    // in the circle.
    const double nx = std::clamp(c.x, box.min().x, box.max().x);
    const double ny = std::clamp(c.y, box.min().y, box.max().y);
    return std::max(0.0, std::hypot(nx - c.x, ny - c.y) - r);
}

// Whether a dimension's text is written as a text of its own (with its
// leader), not in the dimension: as the DXF writer decides it.
bool drawnApart(const cad::DimensionGeometry &g)
{
    if (g.text.isEmpty())
        return false;
    if (g.hasTextLeader)
        return true;
    const Extents box = cad::readerDimensionTextBox(g, cad::detail::measureBlockText(g.text,
                                                                                     g.textHeight));
    const double along = std::abs(g.direction.x) * box.width()
                         + std::abs(g.direction.y) * box.height();
    return along > cad::distance2(g.foot1, g.foot2);
}

struct Tie
{
    QString text;
    // How far the leader's other end is from the box, which is not the length of the leader
    // itself: a bent or slanting leader is longer than this.
    double length;
    Extents box;
    // Keeps diameters apart from tags. tieFindings limits the length for tags only, and
    // sheetMeasures lists the two separately.
    bool diameter;
};

// Every leader with an end within tieStart of a tag's box or of a diameter
// written apart, and how far its other end reaches from the box.
std::vector<Tie> ties(const cad::Block &space, const SheetRules &rules)
{
    static const QRegularExpression diameterText(QStringLiteral("^∅\\d+$"));
    struct Tied
    {
        QString text;
        Extents box;
        bool diameter;
    };
    std::vector<Tied> texts;
    for (const SheetText &t : sheetTexts(space, textRules(rules))) {
        if (isTag(t)) {
            texts.push_back({t.text, t.box, false});
        } else if (const auto *d = t.entity->as<cad::Dimension>()) {
            if (diameterText.match(t.text).hasMatch() && drawnApart(d->geometry()))
                texts.push_back({t.text, t.box, true});
        }
    }
    std::vector<Tie> out;
    const std::vector<CheckedLeader> leaders = checkedLeaders(space, rules);
    for (const Tied &t : texts)
        for (const CheckedLeader &l : leaders) {
            const double near0 = pointBoxDistance(l.points.front(), t.box);
            const double near1 = pointBoxDistance(l.points.back(), t.box);
            if (std::min(near0, near1) >= rules.tieStart)
                continue;
            // The end nearer the box is taken as the tied one, so the other is the far end. For
            // ends 0.4 and 12 from the box the length is 12. A text with two leaders gets two
            // entries, and a leader with texts near it counts for each of them.
            const Point3 far = near0 <= near1 ? l.points.back() : l.points.front();
            out.push_back({t.text, pointBoxDistance(far, t.box), t.box, t.diameter});
        }
    return out;
}

QString at(const Extents &box)
{
    return QStringLiteral("(%1, %2)").arg(box.center().x, 0, 'f', 1).arg(box.center().y, 0, 'f', 1);
}

} // namespace

// Checks the tags that hang on leaders: that the far end is not beyond the allowed length, and
// that no other part is nearer than their own. Tags that no line ties to their part are left to
// tagFindings.
QStringList tieFindings(const cad::Block &space, const SheetRules &rules)
{
    QStringList findings;
    for (const Tie &t : ties(space, rules))
        if (!t.diameter && t.length > rules.tieLength)
            findings << QStringLiteral("标签“%1” %2 的引线长%3mm，超过%4mm")
                            .arg(t.text, at(t.box))
                            .arg(t.length, 0, 'f', 1)
                            .arg(rules.tieLength, 0, 'g', 3);
    // A tag tied to its part stands nearer it than any other part, as one
    // beside its part does (the tag rule).
    const TagLeaders leaders(space, rules);
    for (const SheetText &t : sheetTexts(space, textRules(rules))) {
        if (!isTag(t))
            continue;
        const auto own = std::find_if(rules.parts.begin(), rules.parts.end(),
                                      [&](const TagPart &p) { return p.tag == t.text; });
        if (own == rules.parts.end() || !leaders.ties(t.box, *own))
            continue;
        findings << nearerFindings(QStringLiteral("引出的标签"), t, *own, rules);
    }
    return findings;
}

namespace {
// One source for the words that crossingFindings writes and leadersCrossing searches for, so the
// two cannot drift apart.
QString leadersCross()
{
    return QStringLiteral("引线相交");
}
} // namespace

// Expects the list that crossingFindings returned and keeps the crossings between leaders. Those
// across dimension lines have another wording and drop out.
QStringList leadersCrossing(const QStringList &crossingFindings)
{
    return crossingFindings.filter(leadersCross());
}

QStringList crossingFindings(const cad::Block &space, const SheetRules &rules)
{
    const std::vector<Crossing> found = crossings(space, rules);
    // Up to the allowed number nothing is reported. Beyond it every crossing is listed, not only
    // the surplus: with 2 allowed and 3 found there are three findings, each giving the total of
    // 3. The cast keeps the comparison signed.
    if (qsizetype(found.size()) <= rules.crossingsAllowed)
        return {};
    QStringList findings;
    for (const Crossing &c : found)
        findings << QStringLiteral("%1 (%2, %3)，共%4处交叉")
                        .arg(c.dimension ? QStringLiteral("引线穿过别的尺寸线") : leadersCross())
                        .arg(c.at.x, 0, 'f', 1)
                        .arg(c.at.y, 0, 'f', 1)
                        .arg(found.size());
    return findings;
}

// Checks each diameter that belongs to a manhole in the rules: its text must stand in the circle,
// on its dimension line or on a leader from that line, and no other part may be nearer to it than
// its own manhole.
QStringList diameterFindings(const cad::Block &space, const SheetRules &rules)
{
    QList<const TagPart *> manholes;
    // These point into rules.parts, which stays unchanged during the call. The comparison by
    // address further down depends on that.
    for (const TagPart &p : rules.parts)
        if (p.circle)
            manholes << &p;
    if (manholes.isEmpty())
        return {};
    const auto reads = [](const Extents &box, const TagPart &p) {
        return p.circle ? discDistance(box, p.a, p.r) : boxSegmentDistance(box, p.a, p.b);
    };
    QStringList findings;
    for (const cad::Entity *e : space.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d || rules.isFrame(*e) || !d->measurementText().startsWith(QStringLiteral("∅")))
            continue;
        const Point3 p1 = d->extLine1Point(), p2 = d->extLine2Point();
        // The two measured points are taken as the ends of a diameter. Points (-8, 100) and (8,
        // 100) give a centre of (0, 100) and a radius of 8. A dimension that fits no manhole
        // within 0.05 is passed over without a finding.
        const Point3 c = (p1 + p2) * 0.5;
        const double r = cad::distance2(p1, p2) / 2;
        const auto own = std::find_if(manholes.begin(), manholes.end(), [&](const TagPart *m) {
            return cad::distance2(m->a, c) < 0.05 && std::abs(m->r - r) < 0.05;
        });
        if (own == manholes.end() || r <= 0)
            continue;
        const cad::DimensionGeometry g = d->geometry();
        const Extents box = cad::dimensionTextBox(*d);
        const QString text = QStringLiteral("“%1” ").arg(g.text) + at(box);
        // Testing the four corners is enough: a disc has no hollows, so it holds the whole box as
        // soon as it holds the corners.
        bool inside = true;
        for (const double x : {box.min().x, box.max().x})
            for (const double y : {box.min().y, box.max().y})
                inside = inside && cad::distance2({x, y, 0}, c) <= r;
        const bool along = boxSegmentDistance(box, g.foot1, g.foot2) <= rules.onLineReach;
        // Its leader from the line: the line drawn on under a text beyond its
        // end, or a tie to a text moved off it.
        const bool tied = g.hasTextLeader
                          && std::min(cad::distanceToSegment(g.textLeader[0], g.foot1, g.foot2),
                                      cad::distanceToSegment(g.textLeader[1], g.foot1, g.foot2))
                                 <= rules.tieEnd
                          && boxSegmentDistance(box, g.textLeader[0], g.textLeader[1])
                                 <= rules.onLineReach;
        // Any one of the three places will do. For the last, the leader must have an end on the
        // dimension line within tieEnd and also pass within onLineReach of the text.
        if (!inside && !along && !tied)
            findings << QStringLiteral("人孔直径离开其尺寸线: ") + text;
        // This is 0 for a text that touches or lies in its own circle. No distance can be smaller
        // by more than the tolerance then, so such a text is not reported as nearer another part.
        const double mine = discDistance(box, c, r);
        for (const TagPart &p : rules.parts) {
            if (&p == *own)
                continue;
            const double o = reads(box, p);
            if (o < mine - rules.gapTolerance) {
                findings << QStringLiteral("人孔直径离%1 (%2mm) 比离自己的人孔 (%3mm) 近: ")
                                    .arg(p.tag)
                                    .arg(o, 0, 'f', 1)
                                    .arg(mine, 0, 'f', 1)
                                + text;
                // One finding per diameter, for the first nearer part in the order of the rules.
                break;
            }
        }
    }
    return findings;
}

// Keeps plate numbers clear of the manhole circles. Only multi-line texts on the label layer that
// consist of digits are looked at, and each is reported for the first circle it comes too near.
QStringList circleFindings(const cad::Block &space, const SheetRules &rules)
{
    QStringList findings;
    for (const SheetText &t : sheetTexts(space, textRules(rules))) {
        bool number = false;
        // Too many digits for an int leave number false, and the text is then skipped where a tray
        // count is set. The separate test of each character is still needed, since toInt also
        // accepts a sign. With a count of 0 or less the range is not tested, and any text of
        // digits counts.
        const int n = t.text.toInt(&number);
        if (!t.entity->as<cad::MText>() || t.entity->layer() != rules.labelLayer || t.text.isEmpty()
            || !std::all_of(t.text.begin(), t.text.end(), [](QChar ch) { return ch.isDigit(); })
            || (rules.trayCount > 0 && (!number || n < 1 || n > rules.trayCount)))
            continue;
        for (const TagPart &p : rules.parts) {
            if (!p.circle)
                continue;
            const double d = discDistance(t.box, p.a, p.r);
            if (d < rules.circleClearance) {
                findings << QStringLiteral("板号离%1的圆%2mm，不足%3mm: ")
                                    .arg(p.tag)
                                    .arg(d, 0, 'f', 1)
                                    .arg(rules.circleClearance, 0, 'g', 3)
                                + where(t);
                break;
            }
        }
    }
    return findings;
}

// Counts and lengths without judging them: the limits crossingsAllowed and tieLength play no part
// here. Each crossing goes into one of two counters, and those across dimension lines are also
// counted by their description.
SheetMeasures sheetMeasures(const cad::Block &space, const SheetRules &rules)
{
    SheetMeasures m;
    for (const Crossing &c : crossings(space, rules)) {
        (c.dimension ? m.dimensionCrossings : m.leaderCrossings) += 1;
        if (c.dimension)
            m.dimensionCrossingsBy[c.by] += 1;
    }
    for (const Tie &t : ties(space, rules))
        (t.diameter ? m.diameterTies : m.tagTies) << t.length;
    return m;
}

// Reads the same measures back from JSON. A missing key gives 0 or an empty list, not an error.
// The counts by description are not read, so dimensionCrossingsBy stays empty and should not be
// compared with that of a measured sheet.
SheetMeasures sheetMeasures(const QJsonObject &measures)
{
    SheetMeasures m;
    m.leaderCrossings = measures.value(QStringLiteral("leaderCrossings")).toInt();
    m.dimensionCrossings = measures.value(QStringLiteral("dimensionCrossings")).toInt();
    for (const QJsonValue &v : measures.value(QStringLiteral("tagTies")).toArray())
        m.tagTies << v.toDouble();
    for (const QJsonValue &v : measures.value(QStringLiteral("diameterTies")).toArray())
        m.diameterTies << v.toDouble();
    return m;
}

// Writes the rules out as plain values. The test for frame entities has no entry, so whoever reads
// this must decide in another way what belongs to the frame.
QJsonObject sheetRulesJson(const SheetRules &rules)
{
    const auto box = [](const Extents &e) {
        // The order is least x, least y, greatest x, greatest y. The readers of “tables” and
        // “inner” depend on it.
        return QJsonArray{e.min().x, e.min().y, e.max().x, e.max().y};
    };
    const auto point = [](Point3 q) { return QJsonArray{q.x, q.y}; };
    QJsonArray tables, parts;
    for (const Extents &t : rules.tables)
        tables << box(t);
    for (const TagPart &t : rules.parts) {
        // The kind tells the reader which keys to expect: a centre, a radius and a wall for a
        // circle, two end points for a segment.
        if (t.circle)
            parts << QJsonObject{{QStringLiteral("tag"), t.tag},
                                 {QStringLiteral("kind"), QStringLiteral("circle")},
                                 {QStringLiteral("c"), point(t.a)},
                                 {QStringLiteral("r"), t.r},
                                 {QStringLiteral("wall"), t.wall}};
        else
            parts << QJsonObject{{QStringLiteral("tag"), t.tag},
                                 {QStringLiteral("kind"), QStringLiteral("segment")},
                                 {QStringLiteral("a"), point(t.a)},
                                 {QStringLiteral("b"), point(t.b)}};
    }
    QJsonObject json{{QStringLiteral("gap"), rules.gap},
                     {QStringLiteral("gapTolerance"), rules.gapTolerance},
                     {QStringLiteral("shrink"), rules.shrink},
                     {QStringLiteral("tables"), tables},
                     {QStringLiteral("frameTolerance"), rules.frameTolerance},
                     {QStringLiteral("markClearance"), rules.markClearance},
                     {QStringLiteral("parts"), parts},
                     {QStringLiteral("besideReach"), rules.besideReach},
                     {QStringLiteral("tieStart"), rules.tieStart},
                     {QStringLiteral("tieEnd"), rules.tieEnd},
                     {QStringLiteral("labelLayer"), rules.labelLayer},
                     {QStringLiteral("centreLayer"), rules.centreLayer},
                     {QStringLiteral("leaderLayers"),
                      QJsonArray::fromStringList(rules.leaderLayers)},
                     {QStringLiteral("leaderLeast"), rules.leaderLeast},
                     {QStringLiteral("crossingsAllowed"), rules.crossingsAllowed},
                     {QStringLiteral("tieLength"), rules.tieLength},
                     {QStringLiteral("onLineReach"), rules.onLineReach},
                     {QStringLiteral("circleClearance"), rules.circleClearance},
                     {QStringLiteral("trayCount"), rules.trayCount}};
    // Written only when there is a border, so a missing “inner” stands for no border, just as an
    // empty box does in frameFindings.
    if (!rules.inner.isEmpty())
        json.insert(QStringLiteral("inner"), box(rules.inner));
    return json;
}

} // namespace kolmira::test
