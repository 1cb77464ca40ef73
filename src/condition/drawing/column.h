// SPDX-License-Identifier: GPL-3.0-or-later
// The elements of the column in the condition diagram's elevation, each drawn
// by one function at full size (mm) in the column's frame: x = 0 on the axis,
// y = 0 on the upper tangent line, the shell down to y = −H_Cylinder, the
// skirt's foot at y = −H_Cylinder − Ha. R is the inner radius D/2; every wall
// lies outside it. Nothing is validated or caught here: an error of the
// engine (cad::CadError) or a geometry without a real solution
// (DrawingError) ends the element and reaches the drawing job; the entities
// drawn before it stay.
#pragma once

#include "wallandtraysizes.h"

#include "condition/check/anchorbolts.h"

#include "cad/block.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace kolmira::condition {

// Shell: four lines (single contour) or six (inner and outer walls).
void draw_cylinder(cad::Block &model_space, double R, double H_Cylinder,
                   const WallThicknesses &bhsj);

// Both 2:1 elliptical heads on straight flanges of height h1, with their outer
// contours when walls are shown.
void draw_head(cad::Block &model_space, double R, double h1, double H_Cylinder,
               const WallThicknesses &bhsj);

// The rise of the upper head's outer contour from the top nozzle's outer wall
// to its bore: where the nozzle's bore lines start above its wall lines.
// Throws DrawingError when the nozzle is wider than the head.
double cal_offset(double h1, double R, double head_th1, double N4_DO, double N4_Th);

// Skirt walls and foot line; with walls shown, one exhaust hole per wall.
void draw_skirt(cad::Block &model_space, double R, double H_Cylinder, double Ha, double h1,
                const WallThicknesses &bhsj);

// What a tag names, as its primitive drew it: a manhole's circle with its
// diameter, or a nozzle's flange. The labels are placed on the reduced
// drawing from these, never from where a text happens to stand.
struct TaggedPart
{
    cad::MText *tag = nullptr;
    cad::Circle *circle = nullptr;      // a manhole's
    cad::Dimension *diameter = nullptr; // its "∅"
    // A nozzle's flange: its outer face (where the tag stands beyond it),
    // its inner face and its two rims.
    std::array<cad::Line *, 4> flange{};
    bool isManhole() const { return circle != nullptr; }
};

// A nozzle with its flange and tag, pointing "right", "left" or "up" from pos
// on the inner contour; the pipe starts ktbh (the wall) beyond pos. Any other
// direction draws nothing (and answers no part). A DN without a flange
// throws before anything is drawn.
TaggedPart draw_tube_fl(cad::Block &model_space, double do_t, double thickness_t, double dn_f,
                        const cad::Point3 &pos, const QString &direction, const QString &tube_num,
                        double ktbh, double offset = 0);

// The bottom outlet: down from the lower head, a quarter bend, out to the
// skirt's outer face. The model space comes second.
void draw_bottom_circ_pipe(double N1_DO, cad::Block &model_space, double R, double H_Cylinder,
                           double h1, double skirt_th, double head_th2);

// One manhole at (x, y) of the elevation: circle, centre line, diameter and
// the tag "M" + k. The top manhole runs its centre line right to left, the
// others left to right.
TaggedPart manholeMark(cad::Block &model_space, double y, double R_RENKONG, int k,
                       bool centreLineLeftToRight, double x = 0.0);

// The manhole of the top space, tagged "M" + RK_bianhao; returns the next
// number, and the manhole as drawn through drawn when given.
int draw_top_manhole(cad::Block &model_space, double HD, double R_RENKONG, int RK_bianhao,
                     TaggedPart *drawn = nullptr);

// The manholes of the bottom space and of the skirt; returns the next number.
int draw_bottom_skirt_manhole(cad::Block &model_space, double H_Cylinder, double HW,
                              double R_RENKONG, double Ha, int RK_bianhao);

// One anchor-bolt chair standing on the base ring at base_pt, where the
// skirt's outer surface meets the ring; "left" builds towards −x, any other
// direction towards +x.
void draw_anchor_bolt(cad::Block &model_space, const cad::Point3 &base_pt, const QString &direction,
                      const AnchorBoltRecord &anchor_bolt_size, double Ts, double tb = 50);

// What draw_anchor_bolt draws of the chair: its outline's lines, and its
// bolt's centre line.
struct AnchorChairLines
{
    std::vector<std::pair<cad::Point3, cad::Point3>> outline;
    std::pair<cad::Point3, cad::Point3> centre;
};
AnchorChairLines anchor_chair_lines(const cad::Point3 &base_pt, const QString &direction,
                                    const AnchorBoltRecord &anchor_bolt_size, double Ts,
                                    double tb = 50);

// The base ring plate under the skirt's foot, tb thick.
void draw_basic_ring_plate(cad::Block &model_space, double R, double H_Cylinder, double Ha,
                           const AnchorBoltRecord &anchor_bolt_size, double ts, double tb);

// The arched drain opening on the axis at the skirt's foot: its sides this
// far off the axis and this high, closed by a half circle between them.
inline constexpr double drainHalfWidth = 25;
inline constexpr double drainSideHeight = 50;
void draw_drain_port(cad::Block &model_space, double H_Cylinder, double Ha);

// One tray and its number: the template block "偶数板"/"奇数板" when tbcc is
// empty, otherwise a sketch of deck, weirs, downcomer and receiving pan with
// the sizes of section jld_Or_tld ("1" rectifying, "2" stripping). R and
// Y_N_NOW are accepted and not used: the level comes in tb_bse_pos. Answers
// the number's text.
cad::MText *draw_tb_in_cond(cad::Block &model_space, double R, double Y_N_NOW, int N_NOW, double HT,
                            double D, const cad::Point3 &tb_bse_pos, const QString &block_name,
                            const cad::Point3 &text_bse_pos, const TraySketchSizes &tbcc,
                            const QString &jld_Or_tld = QStringLiteral("1"));

} // namespace kolmira::condition
