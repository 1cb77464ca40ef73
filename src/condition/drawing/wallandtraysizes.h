// SPDX-License-Identifier: GPL-3.0-or-later
// The two optional parameter sets of the condition diagram that the column
// primitives read: the wall thicknesses and the tray-sketch sizes. Either is
// "empty" when the user chose not to show it; that choice, not the values,
// decides how the shell, heads, skirt, davit and trays are drawn.
#pragma once

#include <QString>

namespace kolmira::condition {

// The wall thicknesses of the column (mm). Empty when the diagram shows
// single contours; then every wall reads as 0.
struct WallThicknesses
{
    // The empty set: walls are not drawn.
    static WallThicknesses none() { return {}; }
    // All four walls shown.
    static WallThicknesses of(double cylinder_th, double head_th1, double head_th2, double skirt_th)
    {
        WallThicknesses w;
        w.m_shown = true;
        w.m_cylinder_th = cylinder_th;
        w.m_head_th1 = head_th1;
        w.m_head_th2 = head_th2;
        w.m_skirt_th = skirt_th;
        return w;
    }

    bool empty() const { return !m_shown; }

    double cylinder_th() const { return m_cylinder_th; } // shell
    double head_th1() const { return m_head_th1; }       // upper head
    double head_th2() const { return m_head_th2; }       // lower head
    double skirt_th() const { return m_skirt_th; }       // skirt
    friend bool operator==(const WallThicknesses &, const WallThicknesses &) = default;

private:
    bool m_shown = false;
    double m_cylinder_th = 0.0;
    double m_head_th1 = 0.0;
    double m_head_th2 = 0.0;
    double m_skirt_th = 0.0;
};

// The tray sizes that a tray sketch needs (mm); suffix 1 is the rectifying
// section, 2 the stripping section. Empty when the trays are drawn as the
// template's symbols.
struct TraySketchSizes
{
    bool filled = false; // false: trays as symbols, nothing below is read
    bool IF_no_tbcc = false;
    QString yiliushu;    // pass count, "单"
    bool base_wd = true; // the downcomer width was typed (else the weir length)
    bool base_lw = false;
    QString jyglx;               // downcomer type, "弓形"
    QString syplx;               // receiving pan: "平形" flat, "凹形" recessed
    bool IF_jky = false;         // inlet weir on a flat pan
    double Wd1 = 0.0, Wd2 = 0.0; // downcomer width
    double lw1 = 0.0, lw2 = 0.0; // weir length
    double hw1 = 0.0, hw2 = 0.0; // outlet weir height
    double h01 = 0.0, h02 = 0.0; // downcomer clearance

    bool empty() const { return !filled; }
    friend bool operator==(const TraySketchSizes &, const TraySketchSizes &) = default;

    struct Section
    {
        double Wd = 0.0;
        double hw = 0.0;
        double h0 = 0.0;
    };
    // The sizes of one section by its suffix, "1" or "2"; any other suffix
    // names sizes that do not exist and throws DrawingError.
    Section section(const QString &suffix) const;
};

} // namespace kolmira::condition
