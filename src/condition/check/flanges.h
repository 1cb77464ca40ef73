// SPDX-License-Identifier: GPL-3.0-or-later
// The plate flanges of the nozzles by nominal diameter. The data check asks
// whether a nozzle has one, the drawing draws it; both read this one table,
// so they can never disagree.
#pragma once

#include <array>
#include <optional>

namespace kolmira::condition {

// Outside diameter and thickness of the flange, mm.
struct FlangeSize
{
    double DN;
    double do_f;
    double thickness_f;
};

// DN 10 to 1000; DN 1200 to 2000 have pipes but no standard flange.
const std::array<FlangeSize, 24> &falan_sheet();

// The flange of a nominal diameter (compared as a number), or nothing.
std::optional<FlangeSize> falanSize(double dn_f);

} // namespace kolmira::condition
