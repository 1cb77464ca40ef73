// SPDX-License-Identifier: GPL-3.0-or-later
#include "figcalsolution.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kolmira::stages {

namespace {

double round18(double value)
{
    return roundHalfEven(value, 18);
}

// The shared scan of both lookups, from segment "from" on: "along" is the
// searched coordinate. The first segment that holds the value answers.
template<typename Along, typename Across>
std::optional<double> interpolate(const EquilData &table, double value, Along along, Across across,
                                  qsizetype from = 0)
{
    for (qsizetype i = from; i + 1 < table.size(); ++i) {
        const FigPoint &p0 = table.at(i);
        const FigPoint &p1 = table.at(i + 1);
        const double v0 = along(p0);
        const double v1 = along(p1);
        if (!(v0 <= value) || !(value <= v1))
            continue;
        const double d = v1 - v0;
        if (d == 0.0)
            continue; // no extent: the next segment answers
        const double a = across(p1) - across(p0);
        const double b = value - v0;
        const double p = a * b;
        const double q = p / d;
        const double s = across(p0) + q;
        return round18(s);
    }
    return std::nullopt;
}

// Whether the coordinate never falls from point to point (and is never NaN).
template<typename Along>
bool nonDecreasing(const EquilData &table, Along along)
{
    for (qsizetype i = 0; i + 1 < table.size(); ++i) {
        if (!(along(table.at(i)) <= along(table.at(i + 1))))
            return false;
    }
    return true;
}

// The scan's answer found by bisection on a non-decreasing coordinate: every
// segment that ends below the value cannot hold it, so the scan may start at
// the first segment that ends at or above it. On any other table the scan
// runs from the start.
template<typename Along, typename Across>
std::optional<double> interpolateSorted(const EquilData &table, bool sorted, double value,
                                        Along along, Across across)
{
    if (!sorted || table.size() < 2)
        return interpolate(table, value, along, across);
    const auto end = std::lower_bound(table.begin() + 1, table.end(), value,
                                      [&](const FigPoint &p, double v) { return along(p) < v; });
    return interpolate(table, value, along, across, (end - table.begin()) - 1);
}

double pointX(const FigPoint &p)
{
    return p.x;
}

double pointY(const FigPoint &p)
{
    return p.y;
}

} // namespace

std::optional<FigCrossing> figCrossing(double distill_k, double distill_b, double strip_k,
                                       double strip_b)
{
    const double divisor = strip_k - distill_k;
    if (divisor == 0.0 || !std::isfinite(divisor))
        return std::nullopt;
    const double xe = round18((distill_b - strip_b) / divisor);
    const double product = distill_k * xe;
    const double ye = round18(product + distill_b);
    if (!std::isfinite(xe) || !std::isfinite(ye))
        return std::nullopt;
    return FigCrossing{xe, ye};
}

FigCalSolution::FigCalSolution(FigPars fig_par)
    : xd(fig_par.xd)
    , xw(fig_par.xw)
    , equil_data(std::move(fig_par.equil_data))
    , distill_k(fig_par.distill_k)
    , distill_b(fig_par.distill_b)
    , strip_k(fig_par.strip_k)
    , strip_b(fig_par.strip_b)
    , xe(std::numeric_limits<double>::quiet_NaN())
    , ye(std::numeric_limits<double>::quiet_NaN())
{
    if (const std::optional<FigCrossing> crossing = fig_cal_intersection()) {
        xe = crossing->xe;
        ye = crossing->ye;
    }
}

std::optional<FigCrossing> FigCalSolution::fig_cal_intersection() const
{
    return figCrossing(distill_k, distill_b, strip_k, strip_b);
}

double FigCalSolution::fig_cal_y_from_distill_eq(double current_x) const
{
    const double product = distill_k * current_x;
    return round18(product + distill_b);
}

double FigCalSolution::fig_cal_y_from_strip_eq(double current_x) const
{
    const double product = strip_k * current_x;
    return round18(product + strip_b);
}

std::optional<double> FigCalSolution::fig_cal_x_from_phase_equilibrium_curve(
    const EquilData &equil_data, double current_y)
{
    return interpolate(equil_data, current_y, pointY, pointX);
}

std::optional<double> FigCalSolution::fig_cal_y_from_phase_equilibrium_curve(
    const EquilData &equil_data, double current_x)
{
    return interpolate(equil_data, current_x, pointX, pointY);
}

std::optional<int> FigCalSolution::fig_cal()
{
    distill_stages = 0;
    strip_stages = 0;
    theoretical_steps.clear();
    m_failure.clear();

    // A crossing outside (xw, xd) would count -1 rectifying stages or step
    // the rectifying line past xw; NaN (parallel lines) fails here as well.
    if (!(xw < xe && xe < xd)) {
        m_failure = QStringLiteral("操作线交点应在xw与xd之间");
        return std::nullopt;
    }

    // The curve is looked up at every stage: by bisection when its y rises
    // through the table, as the data check's tables do.
    const bool ySorted = nonDecreasing(equil_data, pointY);
    double x_current = xd;
    int steps = 0;
    // One section: steps on while x is at or above the section's end.
    auto section = [&](double end, bool rectifying) {
        while (x_current >= end) {
            if (steps >= maxPlates + 1) {
                m_failure = QStringLiteral("理论板数超过%1块").arg(maxPlates);
                return false;
            }
            const double y_current = rectifying ? fig_cal_y_from_distill_eq(x_current)
                                                : fig_cal_y_from_strip_eq(x_current);
            const std::optional<double> x_next = interpolateSorted(equil_data, ySorted, y_current,
                                                                   pointY, pointX);
            if (!x_next) {
                m_failure = QStringLiteral("第%1块板的操作线y值超出相平衡数据范围").arg(steps + 1);
                return false;
            }
            if (!(*x_next < x_current)) {
                m_failure = QStringLiteral("操作线与相平衡线相交（R≤Rmin），阶梯无法推进");
                return false;
            }
            ++steps;
            x_current = *x_next;
            theoretical_steps.append({x_current, y_current});
        }
        return true;
    };

    if (!section(xe, true))
        return std::nullopt;
    distill_stages = steps - 1;
    if (!section(xw, false)) {
        strip_stages = steps - distill_stages - 1;
        return std::nullopt;
    }
    strip_stages = steps - distill_stages - 1;
    return distill_stages + strip_stages;
}

} // namespace kolmira::stages
