// SPDX-License-Identifier: GPL-3.0-or-later
#include "outline.h"

#include "drawingerror.h"
#include "primitives.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>

namespace kolmira::tray {

namespace {

using cad::Point3;

// A half-length sqrt(radicand); a negative radicand (or a NaN) means that the
// line does not reach its circle, which std::sqrt would hide as NaN.
double halfLength(double radicand, const QString &what)
{
    if (!(radicand >= 0.0))
        throw DrawingError(what);
    return std::sqrt(radicand);
}

QString mm(double value)
{
    return shortestText(value) + QStringLiteral("mm");
}

// The polar angle of (x, y), in radians.
double get_angle(double x, double yy)
{
    return std::atan2(yy, x);
}

} // namespace

int jointGap(double R)
{
    if (R <= 1500)
        return 10;
    if (R <= 2500)
        return 15;
    return 20;
}

QList<double> jointHeights(int taban_kuaishu, double yy, double jiange)
{
    switch (taban_kuaishu) {
    case 3:
        return {0.5 * yy, 0.5 * yy - jiange, -0.5 * yy, -0.5 * yy + jiange};
    case 4:
        return {0.8 * yy,           0.8 * yy - jiange, -0.8 * yy,
                -0.8 * yy + jiange, jiange / 2,        -jiange / 2};
    case 5:
        return {0.8 * yy, 0.8 * yy - jiange, -0.8 * yy, -0.8 * yy + jiange,
                0.4 * yy, 0.4 * yy - jiange, -0.4 * yy, -0.4 * yy + jiange};
    default:
        return {};
    }
}

TrayBase draw_tb_base(double D, double Wc, double Wd, cad::Block &model_space,
                      const cad::Point3 &center_array, cad::Document &doc, int taban_kuaishu,
                      double Ws1, double Ws2, double text_h)
{
    const double R = D / 2;
    const double R_small = R - Wc;
    model_space.addCircle(center_array, R);
    doc.regen(0);

    // Downcomer chords, right then left; their ends lie on the tray circle.
    const double secant_x_positions[] = {R - Wd, Wd - R};
    const double h_chord = halfLength(R * R - (R - Wd) * (R - Wd),
                                      QStringLiteral("降液管宽度Wd=") + mm(Wd)
                                          + QStringLiteral("不在0与塔板直径D=") + mm(D)
                                          + QStringLiteral("之间，降液管弦无实数解"));
    for (double x : secant_x_positions)
        add_line(model_space, {x, -h_chord, 0}, {x, h_chord, 0});

    add_dim_aliged(model_space, {Wd - R, h_chord, 0}, {Wd - R, -h_chord, 0}, {-1.22 * R, 0, 0});
    add_dim_aliged(model_space, {0, R, 0}, {0, -R, 0}, {-1.5 * R, 0, 0});
    add_dim_aliged(model_space, {-R, 0, 0}, {Wd - R, 0, 0}, {(Wd - R - R) / 2, -0.5 * R, 0});

    // Calming-zone lines, right then left; their ends lie on the dead-zone circle.
    const double x_right = (R - Wd) - Ws2;
    const double x_left = (Wd - R) + Ws1;
    const auto misses = [&](const QString &zone, double x) {
        return zone + QStringLiteral("线（x=") + mm(x) + QStringLiteral("）落在无效区圆（半径")
               + mm(R_small) + QStringLiteral("）之外，安定区线无实数解");
    };
    const double h_right = halfLength(R_small * R_small - x_right * x_right,
                                      misses(QStringLiteral("进口堰后安定区"), x_right));
    add_line(model_space, {x_right, -h_right, 0}, {x_right, h_right, 0});
    const double h_left = halfLength(R_small * R_small - x_left * x_left,
                                     misses(QStringLiteral("溢流堰前安定区"), x_left));
    add_line(model_space, {x_left, -h_left, 0}, {x_left, h_left, 0});

    add_dim_aliged(model_space, {Wd - R, 0, 0}, {x_left, 0, 0},
                   {((Wd - R) + x_left) / 2, -0.5 * R, 0});
    add_dim_aliged(model_space, {R - Wd, 0, 0}, {x_right, 0, 0},
                   {((R - Wd) + x_right) / 2, -0.5 * R, 0});
    add_dim_aliged(model_space, {0, -R_small, 0}, {0, -R, 0}, {-50, -(R + 100), 0});

    // The dead-zone arcs close the perforated area above and below, each
    // counter-clockwise between the ends of the two calming lines.
    const double angle2 = get_angle(x_left, h_left);
    const double angle1 = get_angle(x_right, h_right);
    model_space.addArc(center_array, R_small, angle1, angle2);
    const double angle3 = get_angle(x_right, -h_right);
    const double angle4 = get_angle(x_left, -h_left);
    model_space.addArc(center_array, R_small, angle4, angle3);
    const double yy = -h_left;
    doc.regen(0);

    const int jiange = jointGap(R);
    for (double v : jointHeights(taban_kuaishu, yy, jiange))
        add_line(model_space, {x_right, v, 0}, {x_left, v, 0});

    // The centre lines run a drafting-practice 3 mm past the circle on the
    // sheet (a tenth of the radius on a small tray): the largest tray an A4
    // sheet takes leaves about 4 mm to its border, where a tenth of the
    // radius would cross it. The dimension style's linear factor is the
    // sheet's scale, as the reduction uses it.
    cad::DimStyle &style = doc.activeDimStyle();
    const double beyond = std::min(0.1 * R, 3.0 * std::max(style.linearFactor(), 0.0));
    const double reach = R + beyond;
    add_line(model_space, {-reach, 0, 0}, {reach, 0, 0})->setLayer(QStringLiteral("点划线"));
    add_line(model_space, {0, -reach, 0}, {0, reach, 0})->setLayer(QStringLiteral("点划线"));
    doc.regen(0);

    // The sheet's text height goes into the dimensions' style, not into an
    // override on each dimension: other CAD programs draw a dimension's
    // text from its style. Every aligned dimension of model space, the
    // template's own included, takes that style.
    style.setTextHeight(text_h);
    for (cad::Entity *entity : model_space.entities()) {
        if (auto *dimension = entity->as<cad::AlignedDimension>()) {
            if (dimension->styleRecord() != &style)
                dimension->setStyleName(style.name());
            dimension->resetTextHeight();
        }
    }
    return {yy, jiange};
}

} // namespace kolmira::tray
