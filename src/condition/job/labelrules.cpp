// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelrules.h"

#include <QMutex>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace kolmira::condition::labels {

namespace {

// Ranks the offsets a label may be moved by, cheapest first, and keeps each ranked grid for reuse.
// offsetGrid looks a grid up by reach, step and inward under a lock and has makeGrid fill it on
// first request; makeGrid weighs its points with offsetCost.
std::vector<Point3> makeGrid(double reach, double step, double inward)
{
    // Truncated, so reach 10 at step 3 gives n = 3 and 49 offsets; a step of zero or less leaves
    // the zero offset alone.
    const int n = step > 0 && std::isfinite(reach / step)
                      ? static_cast<int>(std::clamp(reach / step, 0.0, 1000.0))
                      : 0;
    const auto cost = [inward](const Point3 &o) { return offsetCost(o, inward); };
    // Each cost once, not once per comparison: a call-out's grid has some
    // fifteen thousand places.
    std::vector<std::pair<double, Point3>> weighed;
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            const Point3 o{i * step, j * step, 0};
            weighed.emplace_back(cost(o), o);
        }
    // Stable, so offsets of equal cost keep the loops' order and the ranking repeats exactly.
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Point3> offsets;
    offsets.reserve(weighed.size());
    for (const auto &[w, o] : weighed)
        offsets.push_back(o);
    return offsets;
}

} // namespace

double offsetCost(Point3 o, double inward)
{
    // Only the sign of inward counts: offset (3, 4) costs about 7.2 with inward 1, but 5 with -1
    // or 0.
    const double x = (inward != 0.0 && o.x * inward > 0) ? costs.inward * std::abs(o.x)
                                                         : std::abs(o.x);
    return costs.distance * std::hypot(x, o.y);
}

const std::vector<Point3> &offsetGrid(double reach, double step, double inward)
{
    // Never erased, so a grid handed out stays where it is.
    static QMutex lock;
    static std::map<std::tuple<double, double, double>, std::vector<Point3>> grids;
    const QMutexLocker locked(&lock);
    auto &grid = grids[{reach, step, inward}];
    // A made grid holds at least the zero offset, so empty means not yet made.
    if (grid.empty())
        grid = makeGrid(reach, step, inward);
    return grid;
}

} // namespace kolmira::condition::labels
