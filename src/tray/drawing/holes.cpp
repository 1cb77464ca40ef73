// SPDX-License-Identifier: GPL-3.0-or-later
#include "holes.h"

#include "drawingerror.h"
#include "exclusion.h"

#include "tray/check/holegrid.h"

namespace kolmira::tray {

namespace {

bool isOdd(qint64 n)
{
    // The remainder takes the sign of n, so -3 gives -1; comparing with 0 rather than 1 keeps
    // negative ordinals right.
    return n % 2 != 0;
}

// The centre-pattern adjustment of the first line's ordinal.
qint64 centreOrdinal(int fir_ord, int columns, const QString &hole_cat)
{
    // Held in 64 bits so that neither the adjustment nor the counting up line by line can overflow
    // a large fir_ord.
    qint64 ordinal = fir_ord;
    // With fir_ord = 1 and "A", 5 columns give ordinal 2, a full line whose third position is the
    // middle; 4 columns stay at 1, a shifted line of 3 whose second is.
    if (hole_cat == u"A" && isOdd(columns))
        ordinal += 1;
    if (hole_cat == u"B" && !isOdd(columns))
        ordinal += 1;
    return ordinal;
}

// A shifted line holds one position fewer (none of a one-position lattice).
int shiftedCount(int columns)
{
    return columns > 0 ? columns - 1 : 0;
}

} // namespace

int generate_single_column_holes(cad::Block &model_space, double yy, double jiange,
                                 int taban_kuaishu, double D, double r_hole, double R_small,
                                 int SCfactor, double Ws1, double Ws2, double Wd,
                                 const cad::Point3 &start_point, double hole_diameter,
                                 double hole_spacing, int hole_count, const QString &direction,
                                 std::optional<bool> circle_filter)
{
    // Checked before the first circle is made: a factor of 0 would divide by zero in the reduction
    // below, and a negative one would mirror the holes through the origin.
    if (SCfactor < 1)
        throw DrawingError(QStringLiteral("绘图比例无效: 1:") + QString::number(SCfactor));
    int holes_created = 0;
    const double x = start_point.x;
    const double y = start_point.y;
    const double z = start_point.z;
    double dx = 0;
    double dy = hole_spacing;
    if (direction == u"right") {
        dx = hole_spacing;
        dy = 0;
    } else if (direction == u"down") {
        dy = -hole_spacing;
    } else if (direction == u"left") {
        dx = -hole_spacing;
        dy = 0;
    }
    const cad::Point3 origin{0.0, 0.0, 0.0};
    const double reduction = 1.0 / SCfactor;
    for (int i = 0; i < hole_count; ++i) {
        const double current_x = x + i * dx;
        const double current_y = y + i * dy;
        const cad::Point3 hole_center{current_x, current_y, z};
        // The test works on the full-size position, in the same measure as D, R_small and the zone
        // widths, so it must come before the reduction. A refused position leaves a gap; the
        // positions after it do not close up.
        if (circle_filter
            && is_circle_invalid(taban_kuaishu, D, r_hole, R_small, yy, jiange, hole_center, Ws1,
                                 Ws2, Wd))
            continue;
        // The test goes by r_hole but the circle by hole_diameter, so a caller must keep the two
        // in step; both patterns pass r_hole * 2.
        cad::Circle *hole = model_space.addCircle(hole_center, hole_diameter / 2);
        holes_created += 1;
        // Scaling about the origin reduces the centre along with the radius: at 1:10 a hole of
        // radius 5 at x = 300 ends at x = 30 with radius 0.5.
        hole->scaleEntity(origin, reduction);
    }
    return holes_created;
}

int draw_holes_regular_triangle(cad::Block &model_space, int rows, int columns, double yy,
                                double jiange, int taban_kuaishu, double R_small, double r_hole,
                                double D, double hole_space, int SCfactor, double Ws1, double Ws2,
                                double Wd, const cad::Point3 &start_point, int fir_ord,
                                const QString &hole_cat, int mode, double col_direction_ftr,
                                const QString &hole_direction)
{
    int holes_num = 0;
    const qint64 first = centreOrdinal(fir_ord, columns, hole_cat);
    // Leaving here lets the choices below treat whatever is not mode 1 as mode 2.
    if (mode != 1 && mode != 2)
        return holes_num;

    const double t = hole_space;
    const double c = col_direction_ftr;
    const double x0 = start_point.x;
    const double y0 = start_point.y;
    const double z0 = start_point.z;
    // In-line pitch s and the first hole of a shifted line, s/2 further.
    const double s = mode == 1 ? t * sqrt3 : t;
    const double shifted_x = mode == 1 ? x0 + t * sqrt3 / 2 : x0 + t / 2;
    // Draws one line and answers its hole count. The parity of the ordinal alone decides between a
    // full and a shifted line, so consecutive ordinals alternate the two.
    const auto line = [&](qint64 column, double line_y) {
        const bool shifted = isOdd(column);
        return generate_single_column_holes(model_space, yy, jiange, taban_kuaishu, D, r_hole,
                                            R_small, SCfactor, Ws1, Ws2, Wd,
                                            {shifted ? shifted_x : x0, line_y, z0}, r_hole * 2, s,
                                            shifted ? shiftedCount(columns) : columns,
                                            hole_direction, true);
    };

    qint64 column = first;
    for (int i = 1; i <= rows; ++i) {
        // The factor i - 1 puts the first line on y0 itself. With t = 20 and c = 1, mode 1 draws
        // at y0, y0 + 10, y0 + 20 and so on.
        const double line_y = mode == 1 ? y0 + c * (i - 1) * t / 2
                                        : y0 + c * (i - 1) * t * sqrt3 / 2;
        holes_num += line(column, line_y);
        column += 1;
    }
    // The first line below is a neighbour of the centre line and needs the other parity, hence
    // first + 1. Restarting at first would set two lines of one kind side by side, in mode 1 with
    // holes only t/2 apart.
    column = first + 1;
    for (int i = 1; i <= rows; ++i) {
        // Starts one line pitch below y0 so that the centre line is not drawn twice: for t = 20
        // and c = 1, mode 1 gives y0 - 10, then y0 - 20.
        const double line_y = mode == 1 ? y0 - t / 2 - c * (i - 1) * t / 2
                                        : y0 - t * sqrt3 / 2 - c * (i - 1) * t * sqrt3 / 2;
        holes_num += line(column, line_y);
        column += 1;
    }
    return holes_num;
}

int draw_holes_isosceles_triangle(cad::Block &model_space, int rows, int columns, double yy,
                                  double jiange, int taban_kuaishu, double R_small, double r_hole,
                                  double D, double row_space, double col_space, int SCfactor,
                                  double Ws1, double Ws2, double Wd, const cad::Point3 &start_point,
                                  int fir_ord, const QString &hole_cat)
{
    // With row_space = t and col_space = t·√3/2 the pattern below becomes mode 1 of the
    // equilateral one, so a change to the line order or parity here belongs there too.
    const qint64 k = centreOrdinal(fir_ord, columns, hole_cat);
    const double x0 = start_point.x;
    const double y0 = start_point.y;
    const double z0 = start_point.z;
    // With col_space = 25 the holes of a line stand 50 apart and a shifted line begins 25 further
    // right, midway between the holes of its neighbours.
    const auto line = [&](qint64 c, double line_y) {
        const bool shifted = isOdd(c);
        return generate_single_column_holes(model_space, yy, jiange, taban_kuaishu, D, r_hole,
                                            R_small, SCfactor, Ws1, Ws2, Wd,
                                            {shifted ? x0 + col_space : x0, line_y, z0}, r_hole * 2,
                                            2 * col_space,
                                            shifted ? shiftedCount(columns) : columns,
                                            QStringLiteral("right"), true);
    };

    int total = 0;
    qint64 c = k;
    for (int i = 1; i <= rows; ++i) {
        // Lines are half of row_space apart, so holes in one column, two lines apart, are a full
        // row_space from each other: with row_space = 30 the lines lie at y0, y0 + 15, y0 + 30.
        total += line(c, y0 + ((i - 1) * row_space) / 2);
        c += 1;
    }
    // As in the equilateral patterns, the lower half resumes from the ordinal next to the centre
    // line's, which mirrors the kinds of line about y0.
    c = k + 1;
    for (int i = 1; i <= rows; ++i) {
        total += line(c, (y0 - row_space / 2) - ((i - 1) * row_space) / 2);
        c += 1;
    }
    return total;
}

} // namespace kolmira::tray
