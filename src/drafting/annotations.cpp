// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations.h"

#include "cad/caderror.h"

namespace kolmira::drafting {

void draw_centerline(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end)
{
    cad::Line *l = model_space.addLine(start, end);
    l->setLayer(centreLayer());
}

void draw_annotation(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end,
                     const cad::Point3 &text_pos)
{
    cad::AlignedDimension *dim = model_space.addDimAligned(start, end, text_pos);
    dim->setLayer(dimensionLayer());
}

void draw_dimrotatedannotation(cad::Block &model_space, const cad::Point3 &start,
                               const cad::Point3 &end, const cad::Point3 &text_pos, double deg)
{
    cad::RotatedDimension *dim = model_space.addDimRotated(start, end, text_pos, deg);
    dim->setLayer(dimensionLayer());
}

void create_mleader(cad::Document &doc, cad::Block &model_space, const cad::Point3 &arrow_pos,
                    const cad::Point3 &base_endpt_pos, const QString &text)
{
    // Both points travel in one list, the arrow first.
    const QList<double> points_array{arrow_pos.x,      arrow_pos.y,      arrow_pos.z,
                                     base_endpt_pos.x, base_endpt_pos.y, base_endpt_pos.z};
    cad::MLeader *mleader = model_space.addMLeader(points_array);
    mleader->setTextString(text);
    mleader->setTextHeight(textHeight);
    doc.regen(0);
}

void zoom_extents(cad::Application &acad, cad::Document &doc)
{
    try {
        acad.zoomExtents();
    } catch (const cad::CadError &) {
        doc.sendCommand(QStringLiteral("ZOOM\nE\n"));
    }
}

} // namespace kolmira::drafting
