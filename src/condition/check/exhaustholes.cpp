// SPDX-License-Identifier: GPL-3.0-or-later
#include "exhaustholes.h"

namespace kolmira::condition {

namespace {

constexpr std::array<ExhaustHoleSpec, 3> exhaustHoles{{
    {u"600-1200", 80, 140, 2},
    {u"1400-2400", 80, 180, 4},
    {u"2500", 100, 220, 8},
}};

} // namespace

const std::array<ExhaustHoleSpec, 3> &Exhaust_hole_spec_db()
{
    return exhaustHoles;
}

std::optional<ExhaustHoleSpec> exhaustHole(std::u16string_view key)
{
    for (const ExhaustHoleSpec &spec : exhaustHoles)
        if (spec.key == key)
            return spec;
    return std::nullopt;
}

} // namespace kolmira::condition
