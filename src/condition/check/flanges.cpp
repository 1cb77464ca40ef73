// SPDX-License-Identifier: GPL-3.0-or-later
#include "flanges.h"

namespace kolmira::condition {

namespace {

constexpr std::array<FlangeSize, 24> flangeTable{{
    {10, 75, 12},   {15, 80, 12},   {20, 90, 14},    {25, 100, 14},    {32, 120, 16},
    {40, 130, 16},  {50, 140, 16},  {65, 160, 16},   {80, 190, 18},    {100, 210, 18},
    {125, 240, 20}, {150, 265, 20}, {200, 320, 22},  {250, 375, 24},   {300, 440, 24},
    {350, 490, 26}, {400, 540, 28}, {450, 595, 30},  {500, 645, 30},   {600, 755, 32},
    {700, 860, 36}, {800, 975, 38}, {900, 1075, 40}, {1000, 1175, 42},
}};

} // namespace

const std::array<FlangeSize, 24> &falan_sheet()
{
    return flangeTable;
}

std::optional<FlangeSize> falanSize(double dn_f)
{
    for (const FlangeSize &row : flangeTable)
        if (row.DN == dn_f)
            return row;
    return std::nullopt;
}

} // namespace kolmira::condition
