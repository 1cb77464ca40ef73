// SPDX-License-Identifier: GPL-3.0-or-later
#include "legibility.h"

#include "cad/dimensiontext.h"
#include "cad/entityhelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kolmira::test {

using cad::Extents;
using cad::Point3;

namespace {

// The box shrunk by d on every side (an empty box stays empty).
Extents shrunk(const Extents &b, double d)
{
    if (b.isEmpty() || b.width() <= 2 * d || b.height() <= 2 * d)
        return b;
    return Extents({b.min().x + d, b.min().y + d, 0}, {b.max().x - d, b.max().y - d, 0});
}

bool overlap(const Extents &a, const Extents &b)
{
    return !a.isEmpty() && !b.isEmpty() && a.min().x < b.max().x && b.min().x < a.max().x
           && a.min().y < b.max().y && b.min().y < a.max().y;
}

// Whether the segment a–b runs through the box (Liang–Barsky clipping).
bool crosses(Point3 a, Point3 b, const Extents &box)
{
    if (box.isEmpty())
        return false;
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.min().x, box.max().x - a.x, a.y - box.min().y, box.max().y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] <= 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1)
            return false;
    }
    return true;
}

// Whether a circle's line runs through the box: some corner lies outside
// the circle and the box comes nearer the centre than the radius.
bool crossesCircle(Point3 c, double r, const Extents &box)
{
    const double nx = std::clamp(c.x, box.min().x, box.max().x);
    const double ny = std::clamp(c.y, box.min().y, box.max().y);
    if (std::hypot(nx - c.x, ny - c.y) >= r)
        return false;
    const double fx = std::max(std::abs(box.min().x - c.x), std::abs(box.max().x - c.x));
    const double fy = std::max(std::abs(box.min().y - c.y), std::abs(box.max().y - c.y));
    return std::hypot(fx, fy) > r;
}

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
            if (overlap(shrunk(texts[i].box, tol), shrunk(texts[j].box, tol)))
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
            const Extents box = shrunk(t.box, tol);
            if (c && crossesCircle(c->center(), c->radius(), box))
                findings << QStringLiteral("文字压圆: ") + where(t);
            if (outline && crosses(l->startPoint(), l->endPoint(), box))
                findings << QStringLiteral("文字压轮廓线: ") + where(t);
        }
    }

    for (const Leader &leader : leaders(space, rules))
        for (const SheetText &t : texts)
            if (t.entity != leader.owner && crosses(leader.a, leader.b, shrunk(t.box, tol)))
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
        const Extents box = shrunk(e->extents(), 0.0);
        if (!rules.inner.isEmpty()
            && (box.min().x < rules.inner.min().x - tol || box.max().x > rules.inner.max().x + tol
                || box.min().y < rules.inner.min().y - tol
                || box.max().y > rules.inner.max().y + tol))
            findings << QStringLiteral("超出内框: %1 (%2, %3)")
                            .arg(e->entityName())
                            .arg(box.center().x, 0, 'f', 1)
                            .arg(box.center().y, 0, 'f', 1);
        for (const Extents &table : rules.keepOff)
            if (overlap(shrunk(box, tol), table))
                findings << QStringLiteral("压在表格上: %1 (%2, %3)")
                                .arg(e->entityName())
                                .arg(box.center().x, 0, 'f', 1)
                                .arg(box.center().y, 0, 'f', 1);
    }
    return findings;
}

} // namespace kolmira::test
