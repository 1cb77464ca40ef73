// SPDX-License-Identifier: GPL-3.0-or-later
#include "calsolution.h"

#include "caltext.h"

#include "common/numbertext.h"

#include <cmath>
#include <limits>

namespace kolmira::stages {

namespace {

// Steps the plates from xd down to xw and keeps the result in the object. The constructor settles
// the intersection once; cal() then runs two loops, rectifying before stripping, that share one
// current x and one plate counter. Both have step() compute and check a plate before they add its
// text and its step.
constexpr int places = 4;

double round4(double value)
{
    return roundHalfEven(value, places);
}

bool isComposition(double value)
{
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

} // namespace

CalSolution::CalSolution(double xf, double xd, double xw, double alpha, double distill_k,
                         double distill_b, double strip_k, double strip_b)
    : m_xf(xf)
    , m_xd(xd)
    , m_xw(xw)
    , m_alpha(alpha)
    , m_distillK(distill_k)
    , m_distillB(distill_b)
    , m_stripK(strip_k)
    , m_stripB(strip_b)
{
    std::tie(m_xe, m_ye) = cal_intersection();
}

double CalSolution::cal_y_from_distill_eq(double current_x) const
{
    return round4(m_distillK * current_x + m_distillB);
}

double CalSolution::cal_y_from_strip_eq(double current_x) const
{
    return round4(m_stripK * current_x + m_stripB);
}

// Solves y = αx/(1+(α-1)x) for x: with α 2.5 and y 0.95 that is 0.95/(2.5-1.5×0.95) = 0.95/1.075,
// so 0.8837.
double CalSolution::cal_x_from_phase_equilibrium_curve(double current_y) const
{
    const double slope = m_alpha - 1.0;
    return round4(current_y / (m_alpha - slope * current_y));
}

double CalSolution::cal_y_from_phase_equilibrium_curve(double current_x) const
{
    return round4(m_alpha * current_x / (1.0 + (m_alpha - 1.0) * current_x));
}

std::pair<double, double> CalSolution::cal_intersection() const
{
    const double db = m_distillB - m_stripB;
    const double dk = m_stripK - m_distillK;
    // Parallel lines meet nowhere: cal() reports it.
    if (dk == 0.0)
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    const double xe = round4(db / dk);
    return {xe, round4(m_distillK * xe + m_distillB)};
}

bool CalSolution::step(int plate, double currentX, bool rectifying, TheoStep &out)
{
    // Plate numbers run one past the plate count: the last step is the reboiler.
    if (plate > maxTheoreticalPlates + 1) {
        m_failure = QStringLiteral("理论板数超过%1块（操作线与相平衡线过于接近），请检查操作线")
                        .arg(maxTheoreticalPlates);
        return false;
    }
    out.y = rectifying ? cal_y_from_distill_eq(currentX) : cal_y_from_strip_eq(currentX);
    out.x = cal_x_from_phase_equilibrium_curve(out.y);
    // Has to come before the comparison with currentX, where a NaN x would compare false and pass
    // as a normal step.
    if (!isComposition(out.y) || !isComposition(out.x)) {
        m_failure = QStringLiteral("第%1块板的组成超出0～1范围，请检查操作线").arg(plate);
        return false;
    }
    // A step that does not lower x never reaches the bottom: a pinch at four
    // places, or an operating line above the curve.
    if (out.x >= currentX) {
        m_failure = QStringLiteral(
                        "第%1块板的液相组成不再减小（操作线与相平衡线过于接近），请检查操作线")
                        .arg(plate);
        return false;
    }
    return true;
}

// When step() fails part way, the steps and the text of the plates before it stay, so only the
// empty answer and failure() mark the run as incomplete.
std::optional<int> CalSolution::cal()
{
    m_distillStages = 0;
    m_stripStages = 0;
    m_steps.clear();
    m_calText.clear();
    m_failure.clear();

    const CalTextWriter text(m_xd, m_xw, m_xe, m_alpha, m_distillK, m_distillB, m_stripK, m_stripB);
    // Without a rectifying step there is no top section and no feed plate:
    // the counts would mean nothing.
    if (!std::isfinite(m_xe) || !std::isfinite(m_ye)) {
        m_failure = QStringLiteral("精馏线与提馏线平行，没有交点");
        return std::nullopt;
    }
    // An xe equal to xd passes: the first step then already falls below xe, plate 1 is the feed
    // plate and the rectifying count is 0.
    if (m_xe > m_xd) {
        m_failure = QStringLiteral("操作线交点xe不在xw与xd之间");
        return std::nullopt;
    }

    double xCurrent = m_xd;
    int steps = 0;
    TheoStep next;

    while (xCurrent >= m_xe) {
        if (!step(steps + 1, xCurrent, true, next))
            return std::nullopt;
        if (steps == 0)
            text.firstPlate(m_calText, next.y, next.x);
        else
            text.rectifying(m_calText, steps + 1, xCurrent, next.y, next.x, next.x < m_xe);
        ++steps;
        xCurrent = next.x;
        m_steps.push_back(next);
    }
    // The step that ended the loop is the feed plate, which counts below: if plate 5 is the first
    // under xe, this gives 4.
    m_distillStages = steps - 1;

    while (xCurrent >= m_xw) {
        if (!step(steps + 1, xCurrent, false, next))
            return std::nullopt;
        text.stripping(m_calText, steps + 1, xCurrent, next.y, next.x, next.x < m_xw);
        ++steps;
        xCurrent = next.x;
        m_steps.push_back(next);
    }
    // Leaves out the reboiler too: as step 9 after 4 rectifying plates, 9-4-1 gives 4, and the
    // total is 8.
    m_stripStages = steps - m_distillStages - 1;
    return m_distillStages + m_stripStages;
}

} // namespace kolmira::stages
