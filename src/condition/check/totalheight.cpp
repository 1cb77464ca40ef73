// SPDX-License-Identifier: GPL-3.0-or-later
#include "totalheight.h"

#include "manholelist.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::condition {

HeadHeights standardHead(int D)
{
    HeadHeights head;
    head.h1 = D <= 2000 ? 25 : 40;
    head.H1 = head.h1 + D / 4;
    return head;
}

double spacingAbove(const TraySpacings &s, int k, bool manholeTray)
{
    if (k == s.NF)
        return s.HF;
    if (manholeTray)
        return s.HR;
    return k < s.NF ? s.HT1 : s.HT2;
}

std::optional<double> totalHeight(const HeightInputs &in)
{
    // h1 is tested although it does not enter the sum: a head without a
    // straight flange is an incomplete head.
    const QString *fields[] = {&in.HT1, &in.HT2, &in.HD, &in.HB, &in.H2, &in.H1, &in.h1};
    for (const QString *field : fields) {
        if (!is_number(*field))
            return std::nullopt;
    }
    if (!manholeListIsNumeric(in.manholeList))
        return std::nullopt;
    // "3.5" or the empty item of "3,,10" names no tray: no height can be
    // summed from such a list, and a stale height would mislead.
    auto listed = manholeTrays(in.manholeList);
    if (!listed || std::ssize(*listed) != in.NR)
        return std::nullopt;
    std::vector<long long> &trays = *listed;
    if (std::find(trays.begin(), trays.end(), 1) != trays.end())
        return std::nullopt;
    std::sort(trays.begin(), trays.end());

    const TraySpacings spacings{.HT1 = *toNumber(in.HT1),
                                .HT2 = *toNumber(in.HT2),
                                .HF = in.HF,
                                .HR = in.HR,
                                .NF = in.NF};
    // Tray by tray, as the drawing walks the column.
    double between = 0;
    for (int k = 2; k <= in.NP; ++k)
        between += spacingAbove(spacings, k, std::binary_search(trays.begin(), trays.end(), k));
    const double cylinder = *toNumber(in.HD) + between + *toNumber(in.HB);
    return cylinder + *toNumber(in.H1) + *toNumber(in.H2);
}

QString totalHeightText(const HeightInputs &in)
{
    const std::optional<double> H = totalHeight(in);
    if (!H)
        return incompleteHeightText;
    return std::isfinite(*H) ? shortestText(*H) : tooLargeHeightText;
}

} // namespace kolmira::condition
