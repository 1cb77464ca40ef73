// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the CAD engine tests: the independent DXF checker (Debian's
// python3-ezdxf, from tests/support) and a description of everything the
// engine keeps of an entity, for round-trip comparisons.
#pragma once

#include "support/ezdxf.h"

#include "cad/cad.h"

#include <QString>
#include <QStringList>

namespace kolmira::cad::test {

// The independent DXF checker (tests/support).
using kolmira::test::auditProblems;
using kolmira::test::ezdxfAvailable;
using kolmira::test::runPython;

// Prints fixed-point text with six decimals, so differences too small to reach the sixth decimal
// usually vanish: 2.5 and 2.5000001 both give "2.500000".
inline QString num(double v)
{
    // 5e-7 is half of the last printed decimal, so only values that would round to zero are
    // replaced. Without this, -1e-9 could print as "-0.000000" and differ from the "0.000000" of
    // +1e-9.
    if (std::abs(v) < 5e-7)
        v = 0.0;
    return QString::number(v, 'f', 6);
}

inline QString pt(Point3 p)
{
    return QStringLiteral("(%1,%2,%3)").arg(num(p.x), num(p.y), num(p.z));
}

// Everything the engine keeps of an entity, as text.
inline QString describe(const Entity &e)
{
    // These common properties open the text of every entity. The switch below has no default, so a
    // type without a case is described by this part alone, and a difference in its geometry would
    // go unnoticed.
    QString s = QStringLiteral("%1 layer=%2 color=%3 lt=%4 lw=%5")
                    .arg(e.entityName(), e.layer())
                    .arg(e.color())
                    .arg(e.linetype())
                    .arg(e.lineweight());
    // The casts in the cases are unchecked: each relies on type() naming the entity's real class.
    switch (e.type()) {
    case EntityType::Line: {
        const auto &l = static_cast<const Line &>(e);
        s += pt(l.startPoint()) + pt(l.endPoint());
        break;
    }
    case EntityType::Polyline: {
        const auto &p = static_cast<const Polyline &>(e);
        s += QStringLiteral(" closed=%1 w=%2 z=%3")
                 .arg(p.isClosed())
                 .arg(num(p.constantWidth()), num(p.elevation()));
        // Vertices go in stored order, so the same closed outline begun at another vertex gives a
        // different text.
        for (const auto &v : p.vertices())
            s += QStringLiteral(" [%1,%2,b%3]").arg(num(v.x), num(v.y), num(v.bulge));
        break;
    }
    case EntityType::Circle: {
        const auto &c = static_cast<const Circle &>(e);
        s += pt(c.center()) + QStringLiteral(" r=") + num(c.radius());
        break;
    }
    // The angles are not normalized here, so an arc whose angles come back a full turn apart reads
    // as different.
    case EntityType::Arc: {
        const auto &a = static_cast<const Arc &>(e);
        s += pt(a.center())
             + QStringLiteral(" r=%1 %2..%3")
                   .arg(num(a.radius()), num(a.startAngle()), num(a.endAngle()));
        break;
    }
    case EntityType::Ellipse: {
        const auto &el = static_cast<const Ellipse &>(e);
        s += pt(el.center()) + pt(el.majorAxis())
             + QStringLiteral(" k=%1 t=%2..%3 full=%4")
                   .arg(num(el.radiusRatio()), num(el.startParameter()), num(el.endParameter()))
                   .arg(el.isFull());
        break;
    }
    case EntityType::Text: {
        const auto &t = static_cast<const Text &>(e);
        s += QStringLiteral(" \"%1\" h=%2 rot=%3 wf=%4 style=%5 al=%6/%7")
                 .arg(t.textString(), num(t.height()), num(t.rotation()), num(t.widthFactor()),
                      t.styleName())
                 .arg(int(t.horizontalAlignment()))
                 .arg(int(t.verticalAlignment()));
        // An aligned text is placed by its alignment point alone.
        if (t.horizontalAlignment() != Text::HAlign::Left
            || t.verticalAlignment() != Text::VAlign::Baseline)
            s += pt(t.alignmentPoint());
        else
            s += pt(t.insertionPoint());
        break;
    }
    case EntityType::MText: {
        const auto &t = static_cast<const MText &>(e);
        s += QStringLiteral(" \"%1\" h=%2 w=%3 rot=%4 att=%5 style=%6")
                 .arg(t.textString(), num(t.height()), num(t.width()), num(t.rotation()))
                 .arg(t.attachmentPoint())
                 .arg(t.styleName());
        s += pt(t.insertionPoint());
        break;
    }
    // Both kinds share the base class's data; only the rotation at the end belongs to one of them.
    case EntityType::AlignedDimension:
    case EntityType::RotatedDimension: {
        const auto &d = static_cast<const Dimension &>(e);
        s += pt(d.extLine1Point()) + pt(d.extLine2Point());
        // The dimension line location is kept as a point of the line; compare the line itself.
        const DimensionGeometry g = d.geometry();
        s += QStringLiteral(" foot=") + pt(g.foot1) + pt(g.foot2);
        // Override and resulting text are both kept: a typed "∅450" and an override "∅<>"
        // measuring 450 show the same but must not compare equal.
        s += QStringLiteral(" style=%1 h=%2 ov=\"%3\" text=\"%4\"")
                 .arg(d.styleName(), num(d.textHeight()), d.textOverride(), d.measurementText());
        // Without a text position of its own the dimension adds nothing here, so setting one
        // changes the description even if the text stays in place.
        if (d.textPosition())
            s += QStringLiteral(" at=") + pt(*d.textPosition())
                 + (g.hasTextLeader ? u" leader"_qs : u""_qs);
        // The cast yields null for an aligned dimension, which then gets no rotation. Normalizing
        // makes rotations a full turn apart compare equal.
        if (auto *r = e.as<RotatedDimension>())
            s += QStringLiteral(" rot=") + num(normalizeAngle(r->rotation()));
        break;
    }
    case EntityType::MLeader: {
        const auto &m = static_cast<const MLeader &>(e);
        for (const Point3 &p : m.vertices())
            s += pt(p);
        s += QStringLiteral(" \"%1\" h=%2 arrow=%3 dogleg=%4 gap=%5")
                 .arg(m.textString(), num(m.textHeight()), num(m.arrowSize()),
                      num(m.doglegLength()), num(m.landingGap()));
        break;
    }
    // The block is given by name only; its contents need describeBlock() on the block itself.
    case EntityType::BlockReference: {
        const auto &r = static_cast<const BlockReference &>(e);
        s += QStringLiteral(" %1").arg(r.name()) + pt(r.insertionPoint())
             + QStringLiteral(" s=%1,%2,%3 rot=%4")
                   .arg(num(r.xScale()), num(r.yScale()), num(r.zScale()), num(r.rotation()));
        break;
    }
    }
    return s;
}

// Gives one string per entity in the block's own order, so a comparison also catches reordered,
// lost or doubled entities. An empty block gives an empty list.
inline QStringList describeBlock(const Block &b)
{
    QStringList out;
    for (const Entity *e : b.entities())
        out << describe(*e);
    return out;
}

} // namespace kolmira::cad::test
