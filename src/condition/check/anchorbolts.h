// SPDX-License-Identifier: GPL-3.0-or-later
// The anchor-bolt table: for each bolt size the dimensions from which the
// anchor-bolt chairs and the base ring plate are drawn (mm).
#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace kolmira::condition {

// One bolt size. Heights are measured up from the base ring's top face,
// horizontal distances out from the skirt's outer surface.
struct AnchorBoltRecord
{
    double A = 0; // chair height from the underside of the base ring
    double B = 0; // skirt surface to the bolt axis
    double C = 0; // reach of the upper plate beyond the bolt axis
    double D = 0; // width of the foot (base ring section, rib foot), with the skirt wall
    double D_D = 0;
    double l3 = 0;
    double tg = 0;
    double tc = 0; // upper plate thickness
    double tz = 0; // pad thickness
    double l1 = 0;
    double l5 = 0;
    double l4 = 0; // pad width
    double d2 = 0; // hole in the pad
    double d3 = 0; // bolt hole in the upper plate
    double d4 = 0;
    double L = 0;
    double G = 0; // base ring's further upright line inside its outer edge

    friend constexpr bool operator==(const AnchorBoltRecord &, const AnchorBoltRecord &) = default;
};

struct AnchorBoltRow
{
    std::u16string_view key; // "M" diameter "X" pitch, e.g. u"M48X5"
    AnchorBoltRecord record;
};

// The twelve sizes "M24X3" to "M90X6", the order of the form's bolt box.
const std::array<AnchorBoltRow, 12> &bolt_specs();

// A copy of the record of bolt_type (exact text). A size that is not in the
// table gets the largest one, "M90X6".
AnchorBoltRecord get_anchor_bolt_size(const QString &bolt_type = QStringLiteral("M48X5"));

} // namespace kolmira::condition
