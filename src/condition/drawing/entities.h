// SPDX-License-Identifier: GPL-3.0-or-later
// Layer names of the condition-diagram template and the few steps every
// column primitive repeats. Each entity is put on its layer right after it is
// made, so a failed layer leaves the drawing exactly as far as it got.
#pragma once

#include "drawingerror.h"

#include "drafting/annotations.h"

#include "cad/block.h"

#include <QString>

#include <cmath>

namespace kolmira::condition::draw {

inline QString outlineLayer()
{
    return QStringLiteral("设备轮廓线");
}
using drafting::centreLayer;
using drafting::dimensionLayer;
inline QString textLayer()
{
    return QStringLiteral("文本");
}
inline QString dashedLayer()
{
    return QStringLiteral("虚线");
}

// Height of tags, numbers and call-out texts, full-size millimetres.
using drafting::textHeight;

inline cad::Line *line(cad::Block &modelSpace, const cad::Point3 &start, const cad::Point3 &end,
                       const QString &layer = outlineLayer())
{
    cad::Line *l = modelSpace.addLine(start, end);
    l->setLayer(layer);
    return l;
}

inline cad::Arc *arc(cad::Block &modelSpace, const cad::Point3 &centre, double radius,
                     double startAngle, double endAngle, const QString &layer = outlineLayer())
{
    cad::Arc *a = modelSpace.addArc(centre, radius, startAngle, endAngle);
    a->setLayer(layer);
    return a;
}

// A tag or number: height first, then the layer.
inline cad::MText *text(cad::Block &modelSpace, const cad::Point3 &insertion, const QString &content)
{
    cad::MText *t = modelSpace.addMText(insertion, 0, content);
    t->setHeight(textHeight);
    t->setLayer(textLayer());
    return t;
}

// The square root of a geometric radicand. A negative one means the
// parameters admit no real point: a fault of the diagram's values, not of the
// engine, and never a NaN to be drawn.
inline double root(double radicand, const char *what)
{
    if (!std::isfinite(radicand) || radicand < 0.0)
        throw DrawingError(QStringLiteral("%1: 几何尺寸无实数解（根号下为 %2）")
                               .arg(QString::fromUtf8(what))
                               .arg(radicand));
    return std::pow(radicand, 0.5);
}

} // namespace kolmira::condition::draw
