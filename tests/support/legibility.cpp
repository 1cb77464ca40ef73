// SPDX-License-Identifier: GPL-3.0-or-later
#include "legibility.h"

#include "cad/dimensiontext.h"
#include "cad/entityhelpers.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace kolmira::test {

using cad::Extents;
using cad::Point3;

namespace {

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
    const cad::Entity *owner;
    Point3 a, b;
};

std::vector<Leader> leaders(const cad::Block &space, const LegibilityRules &rules)
{
    std::vector<Leader> out;
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        if (const auto *m = e->as<cad::MLeader>()) {
            std::vector<Point3> path(m->vertices().begin(), m->vertices().end());
            if (m->doglegLength() > 0.0)
                path.push_back(m->doglegEnd());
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

} // namespace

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

QStringList legibilityFindings(const cad::Block &space, const LegibilityRules &rules)
{
    QStringList findings;
    const QList<SheetText> texts = sheetTexts(space, rules);
    const double tol = rules.tolerance;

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

    for (const Leader &leader : leaders(space, rules))
        for (const SheetText &t : texts)
            if (t.entity != leader.owner && cad::segmentCrossesBox(leader.a, leader.b, t.box, tol))
                findings << QStringLiteral("引线穿过文字: ") + where(t);

    for (const SheetText &t : texts) {
        double height = 0.0;
        if (const auto *x = t.entity->as<cad::TextEntity>())
            height = x->height();
        else if (const auto *m = t.entity->as<cad::MLeader>())
            height = m->textHeight();
        else if (const auto *d = t.entity->as<cad::Dimension>())
            height = d->textHeight();
        if (std::abs(height - rules.labelHeight) > 1e-6)
            findings << QStringLiteral("字高%1mm: ").arg(height, 0, 'g', 4) + where(t);
    }

    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        const Extents box = e->extents();
        if (!rules.inner.isEmpty()
            && (box.min().x < rules.inner.min().x - tol || box.max().x > rules.inner.max().x + tol
                || box.min().y < rules.inner.min().y - tol
                || box.max().y > rules.inner.max().y + tol))
            findings << QStringLiteral("超出内框: %1 (%2, %3)")
                            .arg(e->entityName())
                            .arg(box.center().x, 0, 'f', 1)
                            .arg(box.center().y, 0, 'f', 1);
        for (const Extents &table : rules.keepOff)
            if (cad::boxesOverlap(box, table, tol))
                findings << QStringLiteral("压在表格上: %1 (%2, %3)")
                                .arg(e->entityName())
                                .arg(box.center().x, 0, 'f', 1)
                                .arg(box.center().y, 0, 'f', 1);
    }
    return findings;
}

namespace {

struct Stroke
{
    const cad::Entity *owner;
    Point3 a, b;
};

void addPath(std::vector<Stroke> &out, const cad::Entity *owner, const std::vector<Point3> &points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        out.push_back({owner, points[i - 1], points[i]});
}

// Every line of the drawing outside the frame as straight pieces.
std::vector<Stroke> strokes(const cad::Block &space, const LegibilityRules &rules)
{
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
            if (p->isClosed() && !points.empty())
                points.push_back(points.front());
        } else if (const auto *c = e->as<cad::Circle>()) {
            for (int i = 0; i <= steps; ++i) {
                const double t = 2 * std::numbers::pi * i / steps;
                points.push_back(c->center() + Point3{std::cos(t), std::sin(t), 0} * c->radius());
            }
        } else if (const auto *a = e->as<cad::Arc>()) {
            for (int i = 0; i <= steps; ++i) {
                const double t = a->startAngle() + a->totalAngle() * i / steps;
                points.push_back(a->center() + Point3{std::cos(t), std::sin(t), 0} * a->radius());
            }
        } else if (const auto *el = e->as<cad::Ellipse>()) {
            const double span = el->endParameter() - el->startParameter();
            for (int i = 0; i <= steps; ++i)
                points.push_back(el->pointAt(el->startParameter() + span * i / steps));
        } else if (const auto *m = e->as<cad::MLeader>()) {
            points.assign(m->vertices().begin(), m->vertices().end());
            if (m->doglegLength() > 0.0)
                points.push_back(m->doglegEnd());
        } else if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            addPath(out, e, {g.foot1, g.foot2});
            if (g.hasExtension1)
                addPath(out, e, {g.ext1Start, g.ext1End});
            if (g.hasExtension2)
                addPath(out, e, {g.ext2Start, g.ext2End});
            if (g.hasTextLeader)
                addPath(out, e, {g.textLeader[0], g.textLeader[1]});
        }
        addPath(out, e, points);
    }
    return out;
}

Extents shrunk(const Extents &box, double share)
{
    if (box.isEmpty())
        return box;
    const Point3 c = box.center();
    const Point3 half{box.width() / 2 * (1 - share), box.height() / 2 * (1 - share), 0};
    return Extents(c - half, c + half);
}

} // namespace

QStringList linesThroughFigures(const cad::Block &space, const LegibilityRules &rules, double shrink)
{
    QList<SheetText> figures;
    for (const SheetText &t : sheetTexts(space, rules)) {
        const bool dimension = t.entity->as<cad::Dimension>();
        const bool trayNumber = t.entity->as<cad::MText>() && !t.text.isEmpty()
                                && std::all_of(t.text.begin(), t.text.end(),
                                               [](QChar c) { return c.isDigit(); });
        if (dimension || trayNumber)
            figures.append({t.entity, t.text, shrunk(t.box, shrink)});
    }
    QStringList findings;
    const std::vector<Stroke> lines = strokes(space, rules);
    for (const SheetText &f : figures) {
        QSet<const cad::Entity *> found;
        for (const Stroke &s : lines)
            if (s.owner != f.entity && !found.contains(s.owner)
                && cad::segmentCrossesBox(s.a, s.b, f.box, 0.0)) {
                found.insert(s.owner);
                findings << QStringLiteral("%1穿过数字: ").arg(s.owner->layer()) + where(f);
            }
    }
    return findings;
}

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
                return o != m && cad::distance2(o->landingPoint(), m->arrowPoint()) < 1e-6;
            }))
            pointing << m;
    // The lines of the parts: outlines, dashed and centre lines, the
    // column's axis left out (every part on it stands on it).
    std::vector<Stroke> parts;
    for (const Stroke &s : strokes(space, rules)) {
        const auto layer = s.owner->layer();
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
    for (const cad::MLeader *m : std::as_const(pointing)) {
        QSet<const cad::Entity *> here;
        for (const Stroke &s : parts)
            if (cad::distanceToSegment(m->arrowPoint(), s.a, s.b) <= 0.05)
                here.insert(s.owner);
        on << here;
    }
    QStringList findings;
    for (qsizetype i = 0; i < pointing.size(); ++i)
        for (qsizetype j = 0; j < pointing.size(); ++j) {
            if (i == j)
                continue;
            const Point3 tip = pointing[i]->arrowPoint();
            if (i < j && cad::distance2(tip, pointing[j]->arrowPoint()) < spacing)
                findings << QStringLiteral("引线端点太近: ") + name(pointing[i])
                                + QStringLiteral(" / ") + name(pointing[j]);
            for (const Stroke &s : parts)
                if (on[j].contains(s.owner) && !on[i].contains(s.owner)
                    && cad::distanceToSegment(tip, s.a, s.b) < offOthers) {
                    findings << QStringLiteral("引线指向别的零件: ") + name(pointing[i])
                                    + QStringLiteral(" 在 ") + name(pointing[j])
                                    + QStringLiteral(" 所指的线上");
                    break;
                }
        }
    return findings;
}

} // namespace kolmira::test
