// SPDX-License-Identifier: GPL-3.0-or-later
// The exhaust holes of the skirt, by diameter class of the column.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kolmira::condition {

struct ExhaustHoleSpec
{
    std::u16string_view key; // "600-1200", "1400-2400", "2500"
    int d;                   // hole diameter
    int H;                   // drop of the hole centre below the inner face's top
    int number;              // holes of the class (the elevation shows two)
};

const std::array<ExhaustHoleSpec, 3> &Exhaust_hole_spec_db();

// The class of that key, or nothing.
std::optional<ExhaustHoleSpec> exhaustHole(std::u16string_view key);

} // namespace kolmira::condition
