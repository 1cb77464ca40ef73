// SPDX-License-Identifier: GPL-3.0-or-later
#include "totalheight.h"

#include "manholelist.h"

#include "common/numbertext.h"

#include <algorithm>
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

    int above = 0; // listed trays above the feed tray
    for (const long long tray : trays) {
        if (tray >= in.NF)
            break;
        ++above;
    }
    const int below = in.NR - above;
    // The drawing reads the feed tray out of the list by its number too.
    const bool feedListed = std::find(trays.begin(), trays.end(), in.NF) != trays.end();

    const int ht1Count = in.NF - 2 - above;
    const int ht2Count = in.NP - in.NF - below + (feedListed ? 1 : 0);
    const int hrCount = feedListed ? in.NR - 1 : in.NR;

    const double HT1 = *toNumber(in.HT1);
    const double HT2 = *toNumber(in.HT2);
    const double H1 = *toNumber(in.H1);
    const double HD = *toNumber(in.HD);
    const double HB = *toNumber(in.HB);
    const double H2 = *toNumber(in.H2);
    // The spacings above tray k (k = 2 .. NP): HF at the feed tray (a manhole
    // there lies inside it), HR at a listed tray, else HT1 above the feed tray
    // and HT2 below it.
    return ht1Count * HT1 + ht2Count * HT2 + in.HF + H1 + hrCount * in.HR + HD + HB + H2;
}

QString totalHeightText(const HeightInputs &in)
{
    const std::optional<double> H = totalHeight(in);
    return H ? shortestText(*H) : incompleteHeightText;
}

} // namespace kolmira::condition
