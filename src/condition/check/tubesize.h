// SPDX-License-Identifier: GPL-3.0-or-later
// Pipe sizes of the column's nozzles by nominal diameter.
#pragma once

#include <optional>
#include <vector>

namespace kolmira::condition {

struct TubeSize
{
    double DN = 0;      // nominal diameter, mm
    double outside = 0; // outside diameter, mm
    double wall = 0;    // wall thickness, mm
};

// The 29 sizes that the nozzle boxes offer, DN 10 to 2000, in ascending DN.
const std::vector<TubeSize> &tube_size();

// The size of a nominal diameter (compared as a number), or nothing.
std::optional<TubeSize> tubeSizeFor(double DN);

// Whether the flange table (flanges.h) holds a standard plate flange for the
// nominal diameter: it ends at DN 1000; DN 1200 to 2000 have pipes but no
// flange.
bool hasStandardFlange(double DN);

} // namespace kolmira::condition
