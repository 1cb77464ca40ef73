// SPDX-License-Identifier: GPL-3.0-or-later
#include "tubesize.h"

#include "flanges.h"

namespace kolmira::condition {

// Keeps the pipe sizes in one table of {nominal diameter, outside diameter, wall} rows, looks a
// row up by its nominal diameter, and passes the question of a flange on to falanSize. The table
// is built on the first call and the same object is handed out afterwards, so references to it
// stay valid until the program ends.
const std::vector<TubeSize> &tube_size()
{
    static const std::vector<TubeSize> table{
        {10, 17, 2.5},    {15, 21, 2.5},    {20, 27, 2.5},    {25, 34, 4},      {32, 42, 4},
        {40, 48, 4},      {50, 60, 4},      {65, 76, 4},      {80, 89, 6},      {100, 114, 6},
        {125, 140, 6},    {150, 168, 6},    {200, 219, 8},    {250, 273, 10},   {300, 325, 10},
        {350, 356, 10},   {400, 406, 10},   {450, 457, 10},   {500, 508, 12},   {600, 610, 12},
        {700, 711, 12},   {800, 813, 12},   {900, 914, 12},   {1000, 1016, 12}, {1200, 1220, 15},
        {1400, 1422, 15}, {1600, 1626, 15}, {1800, 1829, 16}, {2000, 2032, 16},
    };
    return table;
}

std::optional<TubeSize> tubeSizeFor(double DN)
{
    for (const TubeSize &size : tube_size()) {
        // Exact comparison works because whole numbers are exact in a double: 100 finds {100, 114,
        // 6}, while 110 matches no row and ends in nullopt.
        if (size.DN == DN)
            return size;
    }
    return std::nullopt;
}

bool hasStandardFlange(double DN)
{
    // The table the drawing draws from decides, so the check and the drawing
    // can never disagree.
    return falanSize(DN).has_value();
}

} // namespace kolmira::condition
