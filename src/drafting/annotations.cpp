// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations.h"

#include "cad/caderror.h"
#include "cad/entity.h"
#include "cad/entityhelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kolmira::drafting {

// Puts centre lines, dimensions and call-outs into a block and clears centre lines away from
// figures. The layer does more than style a line: break_centerlines recognises its lines by the
// layer that draw_centerline sets, so it has to run after they are drawn. For each line it
// collects the stretches covered by the widened boxes through clipToBox, then keeps what lies
// between them.
void draw_centerline(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end)
{
    cad::Line *l = model_space.addLine(start, end);
    l->setLayer(centreLayer());
}

namespace {

// The part [t0, t1] of the segment a–b that lies in the box, if any.
bool clipToBox(cad::Point3 a, cad::Point3 b, const cad::Extents &box, double &t0, double &t1)
{
    // t runs from 0 at a to 1 at b, and each axis narrows the range. For a = (0,0), b = (100,0)
    // and a box with x 40 to 60 and y -10 to 10, x gives 0.4 to 0.6 and y leaves that unchanged.
    t0 = 0.0;
    t1 = 1.0;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double lo[2] = {box.min().x - a.x, box.min().y - a.y};
    const double hi[2] = {box.max().x - a.x, box.max().y - a.y};
    for (int k = 0; k < 2; ++k) {
        // A segment that doesn't move along this axis can't be divided by d; it is either within
        // the box's range all along or misses the box.
        if (d[k] == 0.0) {
            if (lo[k] > 0.0 || hi[k] < 0.0)
                return false;
            continue;
        }
        double u = lo[k] / d[k];
        double v = hi[k] / d[k];
        // A segment running towards smaller coordinates meets the upper side first, so the two
        // fractions change places.
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
    }
    return t1 > t0;
}

} // namespace

void break_centerlines(cad::Block &model_space, const std::vector<cad::Extents> &figures, double gap)
{
    // The negated comparison also turns away NaN, which a plain gap < 0.0 would let through.
    if (!(gap >= 0.0) || !std::isfinite(gap))
        return;
    for (cad::Entity *e : model_space.entities()) {
        auto *line = e->as<cad::Line>();
        if (!line || line->layer() != centreLayer())
            continue;
        const cad::Point3 a = line->startPoint();
        const cad::Point3 b = line->endPoint();
        const double length = line->length();
        // A line no longer than gap stays whole, even inside a figure.
        if (!(length > gap) || !std::isfinite(length))
            continue;
        std::vector<std::pair<double, double>> cuts;
        for (const cad::Extents &f : figures) {
            if (f.isEmpty())
                continue;
            const cad::Extents wide({f.min().x - gap, f.min().y - gap, 0},
                                    {f.max().x + gap, f.max().y + gap, 0});
            double t0 = 0.0, t1 = 0.0;
            if (clipToBox(a, b, wide, t0, t1))
                cuts.emplace_back(t0, t1);
        }
        if (cuts.empty())
            continue;
        // Sorted by their start, the cuts can be handled in one sweep, with from marking the end
        // of the covered part.
        std::sort(cuts.begin(), cuts.end());
        // What is left between the cuts, from a to b.
        std::vector<std::pair<double, double>> pieces;
        double from = 0.0;
        for (const auto &[t0, t1] : cuts) {
            if (t0 > from)
                pieces.emplace_back(from, t0);
            // The maximum matters for nested cuts: after 0.2 to 0.8, a cut of 0.3 to 0.5 must not
            // pull from back to 0.5, or covered parts would be drawn again.
            from = std::max(from, t1);
        }
        if (from < 1.0)
            pieces.emplace_back(from, 1.0);
        const auto at = [&](double t) { return a + (b - a) * t; };
        // With length 100 and gap 5, a piece from 0 to 0.04 is 4 long and goes; one of exactly 5
        // stays.
        std::erase_if(pieces, [&](const auto &piece) {
            return (piece.second - piece.first) * length < gap;
        });
        if (pieces.empty()) {
            line->erase();
            continue;
        }
        // The first piece reuses the existing line, so new lines start at index 1 and take over
        // its look.
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            cad::Line *more = model_space.addLine(at(pieces[i].first), at(pieces[i].second));
            more->setLayer(line->layer());
            more->setColor(line->color());
            more->setLineweight(line->lineweight());
            if (line->linetypeRecord())
                more->setLinetype(line->linetype());
        }
        line->setStartPoint(at(pieces.front().first));
        line->setEndPoint(at(pieces.front().second));
    }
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

cad::MLeader *create_mleader(cad::Document &doc, cad::Block &model_space,
                             const cad::Point3 &arrow_pos, const cad::Point3 &base_endpt_pos,
                             const QString &text)
{
    // Both points travel in one list, the arrow first.
    const QList<double> points_array{arrow_pos.x,      arrow_pos.y,      arrow_pos.z,
                                     base_endpt_pos.x, base_endpt_pos.y, base_endpt_pos.z};
    cad::MLeader *mleader = model_space.addMLeader(points_array);
    mleader->setTextString(text);
    mleader->setTextHeight(textHeight);
    doc.regen(0);
    return mleader;
}

void zoom_extents(cad::Application &acad, cad::Document &doc)
{
    // Only a CadError leads to the typed command; other exceptions pass straight to the caller.
    try {
        acad.zoomExtents();
    } catch (const cad::CadError &) {
        doc.sendCommand(QStringLiteral("ZOOM\nE\n"));
    }
}

} // namespace kolmira::drafting
