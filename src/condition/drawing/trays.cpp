// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include <cmath>
#include <limits>

namespace kolmira::condition {

using cad::Point3;

TraySketchSizes::Section TraySketchSizes::section(const QString &suffix) const
{
    if (suffix == u"1")
        return {Wd1, hw1, h01};
    if (suffix == u"2")
        return {Wd2, hw2, h02};
    throw DrawingError(
        QStringLiteral("塔板尺寸中没有第 \"%1\" 段的数据（Wd%1、hw%1、h0%1）").arg(suffix));
}

namespace {

// int(q): the quotient truncated towards zero, refused when it is no number
// or beyond the range of a whole number.
int truncated(double q, const char *what)
{
    if (!std::isfinite(q) || std::abs(q) >= double(std::numeric_limits<int>::max()))
        throw DrawingError(
            QStringLiteral("%1 不是可用的整数比例: %2").arg(QString::fromUtf8(what)).arg(q));
    return int(std::trunc(q));
}

} // namespace

cad::MText *draw_tb_in_cond(cad::Block &model_space, double /*R*/, double /*Y_N_NOW*/, int N_NOW,
                            double HT, double D, const Point3 &tb_bse_pos,
                            const QString &block_name, const Point3 &text_bse_pos,
                            const TraySketchSizes &tbcc, const QString &jld_Or_tld)
{
    const QString number = QString::number(N_NOW);

    if (tbcc.empty()) {
        // The template's symbol, stretched to the diameter and the spacing
        // below; it keeps the drawing's current layer.
        model_space.insertBlock(tb_bse_pos, block_name, truncated(D / 10, "塔径/10"),
                                truncated(HT / 10, "板间距/10"), 1.0, 0.0);
        return draw::text(model_space, text_bse_pos, number);
    }

    // Even trays start at the left wall, odd ones at the right.
    const double d = block_name == u"偶数板" ? 1 : -1;
    const double x0 = tb_bse_pos.x;
    const double y0 = tb_bse_pos.y;
    const double z0 = tb_bse_pos.z;
    const TraySketchSizes::Section sizes = tbcc.section(jld_Or_tld);
    const double Wd = sizes.Wd;
    const double hw = sizes.hw;
    const double h0 = sizes.h0;

    if (tbcc.syplx == u"平形") {
        if (tbcc.IF_jky) {
            double Ls;
            if (D <= 1000)
                Ls = 50;
            else if (D <= 2000)
                Ls = 70;
            else
                Ls = 80;
            draw::line(model_space, Point3{x0 + d * (Wd + Ls), y0 + hw, z0},
                       Point3{x0 + d * (Wd + Ls), y0, z0});
        }
        draw::line(model_space, Point3{x0, y0, z0}, Point3{x0 + d * (D - Wd), y0, z0});
        draw::line(model_space, Point3{x0 + d * (D - Wd), y0, z0},
                   Point3{x0 + d * (D - Wd), y0 + hw, z0});
        draw::line(model_space, Point3{x0 + d * (D - Wd), y0, z0},
                   Point3{x0 + d * (D - Wd), y0 - (HT - h0), z0});
        return draw::text(model_space, Point3{text_bse_pos.x, text_bse_pos.y, text_bse_pos.z},
                          number);
    }

    // A recessed receiving pan, 55 deep: the base point is its bottom and
    // the deck lies 55 higher.
    double Ls;
    if (D <= 1000)
        Ls = 80;
    else if (D <= 2000)
        Ls = 120;
    else
        Ls = 140;
    const double h_ao_syp = 55;
    draw::line(model_space, Point3{x0, y0, z0}, Point3{x0 + d * (Wd + Ls), y0, z0});
    draw::line(model_space, Point3{x0 + d * (Wd + Ls), y0, z0},
               Point3{x0 + d * (Wd + Ls), y0 + h_ao_syp, z0});
    draw::line(model_space, Point3{x0 + d * (Wd + Ls), y0 + h_ao_syp, z0},
               Point3{x0 + d * (D - Wd), y0 + h_ao_syp, z0});
    draw::line(model_space, Point3{x0 + d * (D - Wd), y0 + h_ao_syp, z0},
               Point3{x0 + d * (D - Wd), y0 + h_ao_syp + hw, z0});
    draw::line(model_space, Point3{x0 + d * (D - Wd), y0 + h_ao_syp, z0},
               Point3{x0 + d * (D - Wd), y0 - HT + h0, z0});
    return draw::text(model_space,
                      Point3{text_bse_pos.x, text_bse_pos.y + h_ao_syp, text_bse_pos.z}, number);
}

} // namespace kolmira::condition
