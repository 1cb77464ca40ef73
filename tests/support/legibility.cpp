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

} // namespace kolmira::test
