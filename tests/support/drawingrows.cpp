// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingrows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolmira::test {

// Writes drawn entities as rows of text and compares two lists of such rows. drawn walks the model
// space, describe makes one row of each entity, and the number helpers round to four decimals so
// that floating-point noise does not show. Expected rows have to be written in exactly this form,
// so a change of format here changes what they must say.
QString num(double v)
{
    // Anything that would round to zero is written "0"; otherwise -0.00003 would come out as "-0".
    if (std::abs(v) < 5e-5)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 4);
    // The point stops the loop, so zeros of the whole part stay: "100.0000" becomes "100." and
    // then "100", and "12.5000" becomes "12.5".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString pt(const cad::Point3 &p)
{
    QString s = num(p.x) + QLatin1Char(',') + num(p.y);
    // The third coordinate is left out where num would write it as 0, so flat points read "1,2".
    if (std::abs(p.z) >= 5e-5)
        s += QLatin1Char(',') + num(p.z);
    return s;
}

// In multiples of π, so a quarter turn reads "0.5π" and a third of π "0.3333π".
QString ang(double radians)
{
    return num(radians / std::numbers::pi) + QStringLiteral("π");
}

QString sweep(double start, double total)
{
    double end = start + total;
    // One turn is taken off an end past 2π: a start of 1.5π with a total of π reads "1.5π..0.5π".
    // The slack keeps a full turn from 0 as "0π..2π" instead of folding it to "0π..0π".
    if (end > 2 * std::numbers::pi + 1e-9)
        end -= 2 * std::numbers::pi;
    return ang(start) + QStringLiteral("..") + ang(end);
}

// The rows are filled with the arg overload that takes all strings at once, so a "%1" inside a
// drawn text is not taken for a place to fill.
QString describe(const cad::Entity &e)
{
    const QString layer = e.layer();
    switch (e.type()) {
    case cad::EntityType::Line: {
        const auto *l = e.as<cad::Line>();
        return QStringLiteral("line %1 %2 -> %3").arg(layer, pt(l->startPoint()), pt(l->endPoint()));
    }
    case cad::EntityType::Arc: {
        const auto *a = e.as<cad::Arc>();
        return QStringLiteral("arc %1 c %2 r %3 %4")
            .arg(layer, pt(a->center()), num(a->radius()), sweep(a->startAngle(), a->totalAngle()));
    }
    case cad::EntityType::Circle: {
        const auto *c = e.as<cad::Circle>();
        return QStringLiteral("circle %1 c %2 r %3").arg(layer, pt(c->center()), num(c->radius()));
    }
    case cad::EntityType::Ellipse: {
        const auto *el = e.as<cad::Ellipse>();
        double total = el->endAngle() - el->startAngle();
        // An end angle not past the start means the arc runs through 0: from 1.5π to 0.5π gives
        // -π, hence π. Equal angles give a whole ellipse.
        if (total <= 1e-12)
            total += 2 * std::numbers::pi;
        return QStringLiteral("ellipse %1 c %2 major %3 ratio %4 %5")
            .arg(layer, pt(el->center()), pt(el->majorAxis()), num(el->radiusRatio()),
                 sweep(el->startAngle(), total));
    }
    case cad::EntityType::MText: {
        const auto *t = e.as<cad::MText>();
        return QStringLiteral("mtext %1 %2 h %3 \"%4\"")
            .arg(layer, pt(t->insertionPoint()), num(t->height()), t->textString());
    }
    case cad::EntityType::AlignedDimension: {
        const auto *dim = e.as<cad::AlignedDimension>();
        return QStringLiteral("dimaligned %1 %2 %3 at %4")
            .arg(layer, pt(dim->extLine1Point()), pt(dim->extLine2Point()), pt(dim->dimLinePoint()));
    }
    case cad::EntityType::RotatedDimension: {
        const auto *dim = e.as<cad::RotatedDimension>();
        return QStringLiteral("dimrotated %1 %2 %3 at %4 rot %5")
            .arg(layer, pt(dim->extLine1Point()), pt(dim->extLine2Point()), pt(dim->dimLinePoint()),
                 ang(dim->rotation()));
    }
    case cad::EntityType::MLeader: {
        const auto *m = e.as<cad::MLeader>();
        return QStringLiteral("mleader %1 %2 -> %3 h %4 \"%5\"")
            .arg(layer, pt(m->arrowPoint()), pt(m->landingPoint()), num(m->textHeight()),
                 m->textString());
    }
    case cad::EntityType::BlockReference: {
        const auto *b = e.as<cad::BlockReference>();
        // The rotation is written as the entity gives it, not in multiples of π as for a rotated
        // dimension.
        return QStringLiteral("insert %1 %2 at %3 scale %4,%5,%6 rot %7")
            .arg(layer, b->name(), pt(b->insertionPoint()), num(b->xScale()), num(b->yScale()),
                 num(b->zScale()), num(b->rotation()));
    }
    default:
        // Entities of other types are compared by name and layer alone; their geometry does not
        // enter the row.
        return QStringLiteral("%1 %2").arg(e.entityName(), layer);
    }
}

// With from set to the count before drawing, only the entities added since are listed; from at or
// past the end gives an empty list.
QStringList drawn(const cad::Document &doc, int from)
{
    QStringList out;
    const cad::Block &ms = doc.modelSpace();
    for (int i = from; i < ms.count(); ++i)
        out << describe(*ms.item(i));
    return out;
}

// Rows are compared position by position and numbered from 1, and equal lists give an empty
// string. One extra row in the middle shifts those after it, so they can be reported too.
QString diff(const QStringList &actual, const QStringList &expected)
{
    QString out;
    const qsizetype n = std::max(actual.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("(none)");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("(none)");
        if (a != e)
            out += QStringLiteral("\n  #%1\n    drawn:    %2\n    expected: %3").arg(i + 1).arg(a, e);
    }
    return out;
}

} // namespace kolmira::test
