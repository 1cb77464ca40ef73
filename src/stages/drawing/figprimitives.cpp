// SPDX-License-Identifier: GPL-3.0-or-later
#include "figprimitives.h"

#include "cad/block.h"
#include "cad/document.h"
#include "cad/entity.h"

namespace kolmira::stages {

namespace {

// Converts plain points to engine points and adds lines and polylines to model space, passing each
// new entity through one helper that sets a colour only when one is given and it is not 0. The
// drawing functions return the entity the engine made, so callers can adjust it further. Scaling
// and zooming work on what is already drawn.
template<typename E>
E *coloured(E *entity, std::optional<int> color)
{
    if (color && *color != 0)
        entity->setColor(*color);
    return entity;
}

} // namespace

cad::Point3 fig_to_point_variant(const FigPoint &pt, double z)
{
    return {pt.x, pt.y, z};
}

QList<cad::Point3> fig_to_points_variant(const EquilData &points, double z)
{
    QList<cad::Point3> vertices;
    vertices.reserve(points.size());
    for (const FigPoint &p : points)
        vertices.append(fig_to_point_variant(p, z));
    return vertices;
}

cad::Polyline *fig_draw_polyline(cad::Document &doc, const EquilData &points,
                                 std::optional<int> color)
{
    return coloured(doc.modelSpace().addPolyline(fig_to_points_variant(points)), color);
}

cad::Line *fig_draw_line(cad::Document &doc, const FigPoint &pt1, const FigPoint &pt2,
                         std::optional<int> color)
{
    return coloured(doc.modelSpace().addLine(fig_to_point_variant(pt1), fig_to_point_variant(pt2)),
                    color);
}

void cad_scaling(cad::Block &model_space, double SCfactor, const cad::Point3 &base_point)
{
    // Entities whose object id is 0 are passed over and keep their size.
    for (cad::Entity *entity : model_space.entities())
        if (entity->objectId() != 0)
            entity->scaleEntity(base_point, SCfactor);
}

void zoom_extents(cad::Application &acad, cad::Document &doc)
{
    try {
        // Any exception leads to the command, where each newline acts as Enter and E picks the
        // extents option; a failure of the command itself reaches the caller.
        acad.zoomExtents();
    } catch (...) {
        // The command does the same on the document itself.
        doc.sendCommand(QStringLiteral("ZOOM\nE\n"));
    }
}

} // namespace kolmira::stages
