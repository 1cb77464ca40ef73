// SPDX-License-Identifier: GPL-3.0-or-later
#include "exhaustholes.h"

namespace kolmira::condition {

namespace {

constexpr std::array<ExhaustHoleSpec, 3> exhaust_holes{{
    {u"600-1200", 80, 140, 2},
    {u"1400-2400", 80, 180, 4},
    {u"2500", 100, 220, 8},
}};

} // namespace

const std::array<ExhaustHoleSpec, 3> &Exhaust_hole_spec_db()
{
    return exhaust_holes;
}

std::optional<ExhaustHoleSpec> exhaust_hole(std::u16string_view key)
{
    for (const ExhaustHoleSpec &spec : exhaust_holes)
        if (spec.key == key)
            return spec;
    return std::nullopt;
}

} // namespace kolmira::condition
