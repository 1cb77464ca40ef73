// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include "condition/check/flanges.h"

namespace kolmira::condition {

using cad::Point3;

// Draws a nozzle in side view, as pipe walls, bore, flange and tag, pointing right, left or up
// from pos. The flange size is looked up by dn_f before the first line is drawn, so an unknown
// size throws and leaves the drawing untouched. The tag and the four flange lines are handed back
// in the returned part.
TaggedPart draw_tube_fl(cad::Block &model_space, double do_t, double thickness_t, double dn_f,
                        const Point3 &pos, const QString &direction, const QString &tube_num,
                        double ktbh, double offset)
{
    // The wall counts on both sides: 219 outside with a wall of 6 leaves a bore of 207.
    const double di_t = do_t - 2 * thickness_t;
    const std::optional<FlangeSize> flange = falanSize(dn_f);
    if (!flange)
        throw DrawingError(
            QStringLiteral("法兰表中没有公称直径 DN%1 的法兰（接管 %2）").arg(dn_f).arg(tube_num));
    const double do_f = flange->do_f;
    const double thickness_f = flange->thickness_f;
    // The nozzle is 150 long up to the flange's outer face, so a flange 20 thick leaves 130 of
    // pipe.
    const double t_len = 150 - thickness_f;

    const double x0 = pos.x;
    const double y0 = pos.y;
    const double k = ktbh;
    const double L = t_len;
    const double Do = do_t;
    const double Di = di_t;
    const double Df = do_f;

    Point3 tag;
    TaggedPart part;
    // The flange's outline: inner face, outer face, the two rims.
    std::array<cad::Line *, 4> outline{};
    // ktbh shifts the whole nozzle outwards along its axis. With pos.x 1000, ktbh 10 and a flange
    // 20 thick, the pipe runs from 1010 to 1140, the flange to 1160, and the tag sits at 1310.
    if (direction == u"right") {
        draw::line(model_space, Point3{x0 + k, y0 + Do / 2, 0}, Point3{x0 + L + k, y0 + Do / 2, 0});
        draw::line(model_space, Point3{x0 + k, y0 - Do / 2, 0}, Point3{x0 + L + k, y0 - Do / 2, 0});
        draw::line(model_space, Point3{x0 + k, y0 + Di / 2, 0}, Point3{x0 + L + k, y0 + Di / 2, 0});
        draw::line(model_space, Point3{x0 + k, y0 - Di / 2, 0}, Point3{x0 + L + k, y0 - Di / 2, 0});
        outline[0] = draw::line(model_space, Point3{x0 + L + k, y0 + Df / 2, 0},
                                Point3{x0 + L + k, y0 - Df / 2, 0});
        outline[1] = draw::line(model_space, Point3{x0 + 150 + k, y0 + Df / 2, 0},
                                Point3{x0 + 150 + k, y0 - Df / 2, 0});
        outline[2] = draw::line(model_space, Point3{x0 + L + k, y0 + Df / 2, 0},
                                Point3{x0 + 150 + k, y0 + Df / 2, 0});
        outline[3] = draw::line(model_space, Point3{x0 + L + k, y0 - Df / 2, 0},
                                Point3{x0 + 150 + k, y0 - Df / 2, 0});
        tag = Point3{x0 + 300 + k, y0, 0};
    } else if (direction == u"left") {
        // Mirror image of the right-hand case: ktbh is subtracted here, so a positive value still
        // moves the nozzle away from the column. The offset plays no part in either sideways case.
        draw::line(model_space, Point3{x0 - k, y0 + Do / 2, 0}, Point3{x0 - L - k, y0 + Do / 2, 0});
        draw::line(model_space, Point3{x0 - k, y0 - Do / 2, 0}, Point3{x0 - L - k, y0 - Do / 2, 0});
        draw::line(model_space, Point3{x0 - k, y0 + Di / 2, 0}, Point3{x0 - L - k, y0 + Di / 2, 0});
        draw::line(model_space, Point3{x0 - k, y0 - Di / 2, 0}, Point3{x0 - L - k, y0 - Di / 2, 0});
        outline[0] = draw::line(model_space, Point3{x0 - L - k, y0 + Df / 2, 0},
                                Point3{x0 - L - k, y0 - Df / 2, 0});
        outline[1] = draw::line(model_space, Point3{x0 - 150 - k, y0 + Df / 2, 0},
                                Point3{x0 - 150 - k, y0 - Df / 2, 0});
        outline[2] = draw::line(model_space, Point3{x0 - L - k, y0 + Df / 2, 0},
                                Point3{x0 - 150 - k, y0 + Df / 2, 0});
        outline[3] = draw::line(model_space, Point3{x0 - L - k, y0 - Df / 2, 0},
                                Point3{x0 - 150 - k, y0 - Df / 2, 0});
        tag = Point3{x0 - 300 - k, y0, 0};
    } else if (direction == u"up") {
        // The outer walls start at pos itself plus ktbh; only the bore lines add the offset, the
        // rise of the head between outer wall and bore that cal_offset works out.
        draw::line(model_space, Point3{x0 - Do / 2, y0 + k, 0}, Point3{x0 - Do / 2, y0 + L + k, 0});
        draw::line(model_space, Point3{x0 + Do / 2, y0 + k, 0}, Point3{x0 + Do / 2, y0 + L + k, 0});
        // The bore lines start higher, on the curved head.
        draw::line(model_space, Point3{x0 - Di / 2, y0 + k + offset, 0},
                   Point3{x0 - Di / 2, y0 + L + k, 0});
        draw::line(model_space, Point3{x0 + Di / 2, y0 + k + offset, 0},
                   Point3{x0 + Di / 2, y0 + L + k, 0});
        outline[0] = draw::line(model_space, Point3{x0 + Df / 2, y0 + L + k, 0},
                                Point3{x0 - Df / 2, y0 + L + k, 0});
        outline[1] = draw::line(model_space, Point3{x0 + Df / 2, y0 + 150 + k, 0},
                                Point3{x0 - Df / 2, y0 + 150 + k, 0});
        // Here the rims are stored right then left, while the sideways cases store upper then
        // lower.
        outline[2] = draw::line(model_space, Point3{x0 + Df / 2, y0 + L + k, 0},
                                Point3{x0 + Df / 2, y0 + 150 + k, 0});
        outline[3] = draw::line(model_space, Point3{x0 - Df / 2, y0 + L + k, 0},
                                Point3{x0 - Df / 2, y0 + 150 + k, 0});
        // Moved 50 sideways to keep the text off the nozzle's axis, and 150 above the outer face.
        tag = Point3{x0 + 50, y0 + 300 + k, 0};
    } else {
        // Any other direction draws nothing and returns the part as it was constructed, though a
        // missing flange size has already thrown by then.
        return part;
    }
    part.tag = draw::text(model_space, tag, tube_num);
    // The outer face first.
    part.flange = {outline[1], outline[0], outline[2], outline[3]};
    return part;
}

} // namespace kolmira::condition
