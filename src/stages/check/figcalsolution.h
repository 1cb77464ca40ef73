// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical (McCabe-Thiele) stage solution: where the two operating
// lines cross, and the stages stepped off from xd between them and the
// tabulated equilibrium curve until a stage falls below xw.
//
// The operating lines are taken as typed (slope and intercept); the stepping
// never uses the diagonal. Stage n's y is read off the operating line of its
// section at stage n - 1's x (at xd for stage 1), its x off the curve at that
// y. The rectifying line serves while x is at or above the crossing's xe;
// the first stage below xe is the feed stage and counts in the stripping
// section; the first stage below xw stands for the reboiler.
//
// Every computed value is rounded to 18 decimal places (the exact binary
// value, ties to even), and the arithmetic keeps the written order of
// operations; the library is built without fused multiply-add.
#pragma once

#include "figtabledata.h"

#include <QString>

#include <optional>

namespace kolmira::stages {

// What a calculation starts from: the numbers of the six fields and the
// curve the data check prepared.
struct FigPars
{
    double xd = 0.0;
    double xw = 0.0;
    EquilData equil_data;
    double distill_k = 0.0;
    double distill_b = 0.0;
    double strip_k = 0.0;
    double strip_b = 0.0;
};

// Where the operating lines meet.
struct FigCrossing
{
    double xe = 0.0;
    double ye = 0.0;
};

// xe = (distill_b - strip_b) / (strip_k - distill_k) and ye = distill_k *
// xe + distill_b with the rounded xe, both rounded to 18 places; nothing for
// parallel lines or a crossing beyond the doubles.
std::optional<FigCrossing> figCrossing(double distill_k, double distill_b, double strip_k,
                                       double strip_b);

class FigCalSolution
{
public:
    // The stepping gives up rather than count on past this many plates.
    static constexpr int maxPlates = 1000;

    explicit FigCalSolution(FigPars fig_par);

    // The inputs.
    double xd;
    double xw;
    EquilData equil_data;
    double distill_k;
    double distill_b;
    double strip_k;
    double strip_b;
    // The crossing of the operating lines; NaN for parallel lines.
    double xe;
    double ye;
    // Set by fig_cal: the rectifying stages without the feed stage, and the
    // stripping stages with the feed stage and without the reboiler.
    int distill_stages = 0;
    int strip_stages = 0;
    // One (x, y) per stage from the top down, the reboiler's last.
    EquilData theoretical_steps;
    // The stage list for the report; the page writes it once the drawing
    // has been saved.
    QString distribution;

    // Steps the stages off (afresh at every call) and answers distill_stages
    // + strip_stages; nothing when the stepping cannot go on, the reason then
    // in failure() and the counts and steps as far as they came:
    //   "操作线交点应在xw与xd之间" (the crossing not strictly between xw and xd),
    //   "第N块板的操作线y值超出相平衡数据范围" (no segment of the curve gives an x),
    //   "操作线与相平衡线相交（R≤Rmin），阶梯无法推进" (a stage's x not below the last),
    //   "理论板数超过1000块".
    std::optional<int> fig_cal();
    const QString &failure() const { return m_failure; }

    double fig_cal_y_from_distill_eq(double current_x) const;
    double fig_cal_y_from_strip_eq(double current_x) const;
    std::optional<FigCrossing> fig_cal_intersection() const;

    // The curve's x at current_y (or y at current_x), interpolated on the
    // first segment, in table order, whose ends enclose the value with the
    // smaller end first; a segment of no extent in that coordinate is passed
    // over. Nothing when no segment encloses the value (a falling table, a
    // value outside the table, NaN).
    static std::optional<double> fig_cal_x_from_phase_equilibrium_curve(const EquilData &equil_data,
                                                                        double current_y);
    static std::optional<double> fig_cal_y_from_phase_equilibrium_curve(const EquilData &equil_data,
                                                                        double current_x);

private:
    QString m_failure;
};

} // namespace kolmira::stages
