// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut method for a binary column of constant relative volatility:
// minimum stages (Fenske), the feed line's intersection with the equilibrium
// curve and the minimum reflux, the Gilliland reading, the stage count and
// the feed stage, and the calculation text of the Word report.
//
// Every non-integer result is rounded to three places (half-even, on the
// exact binary value) as soon as it is computed, and later steps compute from
// the rounded values, so the text shows the numbers the next step used.
//
// cal_jll works on a copy and replaces the results only when the whole chain
// succeeded: a refused calculation leaves the last good results (and
// cal_text, which only create_cal_text rebuilds) as they were. It refuses,
// with a reason for the user, every input whose answer would not be a real
// column: no minimum stage, no intersection, a reflux ratio at or below zero,
// a Gilliland reading outside 0..1, more than jllMaxStages stages, a feed
// stage outside the column. After a success 1 <= NF_round <= NT_round.
#pragma once

#include <QString>

#include <optional>

namespace kolmira::stages {

// The reasons of a refused calculation, as the board shows them.
namespace jllRefusal {
inline const QString noMinimumStage = QStringLiteral(
    "最小理论板数Nmin不大于0（分离要求不到一块理论板），简捷法不适用");
inline const QString noIntersection = QStringLiteral("q线与相平衡线没有有效交点，无法求最小回流比");
inline const QString noMinimumReflux = QStringLiteral(
    "最小回流比Rmin不大于0（q线交点的yq不低于塔顶组成xd），简捷法不适用");
inline const QString gillilandOutOfRange = QStringLiteral("吉利兰X、Y值超出0～1范围");
// More than jllMaxStages stages: the reason names the ordinate, which sets
// the count with Nmin, and a typed one as the value to change.
QString tooManyStages(double jll_Y, bool typed, double Nmin);
inline const QString feedAboveTop = QStringLiteral(
    "进料板位置NF小于1（进料组成与塔顶组成过于接近），简捷法无法确定进料板位置");
inline const QString feedBelowBottom = QStringLiteral(
    "进料板位置NF大于理论板数NT（进料组成不在塔底与塔顶组成之间），简捷法无法确定进料板位置");
inline const QString outOfRange = QStringLiteral("计算结果超出数值范围");
} // namespace jllRefusal

// The largest stage count the calculation accepts, as the other stage tools.
inline constexpr int jllMaxStages = 1000;

// Success, or the reason of the refusal.
struct JllOutcome
{
    bool ok = false;
    QString reason;
};

class JllSololution
{
public:
    // Stores the inputs of the next calculation. With man_jlly false the
    // ordinate is read from the Gilliland fit (jll_Y becomes -1); a typed -1
    // means the same.
    void sec_init(double xf, double xd, double xw, double q, double rvsrmin, double alpha,
                  double jll_Y, bool man_jlly);

    // Runs the whole chain from the stored inputs.
    JllOutcome cal_jll();

    // Rebuilds cal_text from the results of the last successful cal_jll.
    void create_cal_text();

    // The equilibrium vapour composition for the liquid composition x, three
    // places; nothing when 1 + (alpha - 1)x is zero.
    std::optional<double> cal_y_from_phase_equilibrium_curve(double current_x) const;

    // Inputs.
    double xf = 0, xd = 0, xw = 0, q = 0, rvsrmin = 0, alpha = 0;
    double jll_Y = -1; // typed, or -1; after cal_jll the ordinate used
    // Results.
    double Nmin = 0;
    double xq = -1, yq = -1;
    double rmin = 0, R = 0, jll_X = 0;
    double NT_source = 0;
    long long NT_round = 0;
    // The rectifying section's minimum stages (Fenske from xd to xf; the
    // section has no reboiler) and the stripping section's without the reboiler.
    double Nmin_1 = 0, Nmin_2 = 0;
    // The feed plate, numbered from the top plate: (NT_round + 1)·Nmin_1/(Nmin + 1).
    double NF_source = 0;
    long long NF_round = 0;

    QString cal_text;

private:
    // The steps of cal_jll, in their order; each answers the reason of a
    // refusal, or an empty text.
    QString cal_Nmin();
    QString cal_xq_yq();
    QString cal_Rmin();
    QString cal_NT();
    QString cal_NF();
};

// The results line of a successful calculation, as the board shows it under
// its time stamp.
QString jllResultLine(const JllSololution &s);

} // namespace kolmira::stages
