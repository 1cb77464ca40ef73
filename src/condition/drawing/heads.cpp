// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include <cmath>
#include <numbers>

namespace kolmira::condition {

using cad::Point3;

namespace {

// An ellipse cut to a half: start angle first, then the end angle.
void halfEllipse(cad::Block &model_space, const Point3 &centre, const Point3 &majorAxis,
                 double ratio, double startAngle, double endAngle)
{
    cad::Ellipse *e = model_space.addEllipse(centre, majorAxis, ratio);
    e->setStartAngle(startAngle);
    e->setEndAngle(endAngle);
    e->setLayer(draw::outlineLayer());
}

} // namespace

void draw_head(cad::Block &model_space, double R, double h1, double H_Cylinder,
               const WallThicknesses &bhsj)
{
    constexpr double pi = std::numbers::pi;
    const double twoPi = 2 * pi;

    // Inner contours: straight flanges from the shell's ends outwards, then
    // the upper half of the top ellipse and the lower half of the bottom one.
    draw::line(model_space, Point3{-R, 0, 0}, Point3{-R, h1, 0});
    draw::line(model_space, Point3{R, 0, 0}, Point3{R, h1, 0});
    halfEllipse(model_space, Point3{0, h1, 0}, Point3{R, 0, 0}, 0.5, 0, pi);
    draw::line(model_space, Point3{-R, -H_Cylinder, 0}, Point3{-R, -H_Cylinder - h1, 0});
    draw::line(model_space, Point3{R, -H_Cylinder, 0}, Point3{R, -H_Cylinder - h1, 0});
    halfEllipse(model_space, Point3{0, -H_Cylinder - h1, 0}, Point3{R, 0, 0}, 0.5, pi, twoPi);

    if (bhsj.empty())
        return;

    // Outer contours: the same centres with both semi-axes grown by the wall.
    const double t1 = bhsj.head_th1();
    draw::line(model_space, Point3{-R - t1, 0, 0}, Point3{-R - t1, h1, 0});
    draw::line(model_space, Point3{R + t1, 0, 0}, Point3{R + t1, h1, 0});
    halfEllipse(model_space, Point3{0, h1, 0}, Point3{R + t1, 0, 0}, (R / 2 + t1) / (R + t1), 0, pi);
    const double t2 = bhsj.head_th2();
    draw::line(model_space, Point3{-R - t2, -H_Cylinder, 0}, Point3{-R - t2, -H_Cylinder - h1, 0});
    draw::line(model_space, Point3{R + t2, -H_Cylinder, 0}, Point3{R + t2, -H_Cylinder - h1, 0});
    halfEllipse(model_space, Point3{0, -H_Cylinder - h1, 0}, Point3{R + t2, 0, 0},
                (R / 2 + t2) / (R + t2), pi, twoPi);
}

double cal_offset(double h1, double R, double head_th1, double N4_DO, double N4_Th)
{
    const double xc = 0;
    const double yc = h1;
    const double a = R / 2 + head_th1; // vertical semi-axis
    const double b = R + head_th1;     // horizontal semi-axis
    if (!(b != 0.0))
        throw DrawingError(QStringLiteral("上封头外轮廓的半轴为零，无法计算 N4 接管的偏移"));

    double x = N4_DO / 2; // the nozzle's outer wall
    const double y1 = yc
                      + (a / b)
                            * draw::root(b * b - (x - xc) * (x - xc), "N4 接管外壁处的封头高度");
    x = N4_DO / 2 - N4_Th; // its bore
    const double y2 = yc
                      + (a / b)
                            * draw::root(b * b - (x - xc) * (x - xc), "N4 接管内壁处的封头高度");
    const double offset = y2 - y1;
    if (!std::isfinite(offset))
        throw DrawingError(QStringLiteral("N4 接管的偏移不是有限数: %1").arg(offset));
    return offset;
}

} // namespace kolmira::condition
