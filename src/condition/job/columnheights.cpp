// SPDX-License-Identifier: GPL-3.0-or-later
#include "columnheights.h"

#include "condition/check/flanges.h"

#include "condition/check/totalheight.h"
#include "condition/drawing/drawingerror.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>

namespace kolmira::condition {

namespace {

// Throws a DrawingError that leads with the label, so name has to be zero-terminated UTF-16. NaN
// and both infinities are rejected before they can spread through the sums into every level.
void requireFinite(double value, const char16_t *name)
{
    if (!std::isfinite(value))
        throw DrawingError(QString::fromUtf16(name) + QStringLiteral("不是有限的数值"));
}

} // namespace

// Blank items are skipped, and the result is sorted ascending with duplicates kept. An empty list
// gives an empty result.
QList<int> manholeTrayNumbers(const QStringList &N_RENKONG)
{
    QList<int> trays;
    for (const QString &item : N_RENKONG) {
        if (item.trimmed().isEmpty())
            continue;
        const auto tray = toWholeNumber(item);
        // The range check keeps the cast to int below from overflowing.
        if (!tray || *tray < -1000000 || *tray > 1000000)
            throw DrawingError(QStringLiteral("人孔分布中的“") + item
                               + QStringLiteral("”不是整数的塔板序号"));
        trays << static_cast<int>(*tray);
    }
    std::sort(trays.begin(), trays.end());
    return trays;
}

// Levels are measured downward from zero at the top of the cylinder, so tray 1 sits at -HD and
// lower trays are more negative.
ColumnHeights columnHeights(const ConditionDiagramParams &p)
{
    const std::pair<double, const char16_t *> lengths[] = {
        {p.D, u"塔径D"},           {p.HT1, u"板间距HT1"}, {p.HT2, u"板间距HT2"},
        {p.HD, u"塔顶空间HD"},     {p.HW, u"塔底空间HB"}, {p.HF, u"进料板间距HF"},
        {p.HR, u"人孔处板间距HR"}, {p.Ha, u"裙座高度H2"}, {p.H1, u"封头高度H1"},
    };
    for (const auto &[value, name] : lengths)
        requireFinite(value, name);

    ColumnHeights h;
    h.R = p.D / 2;
    h.N1 = p.N_FEED - 1;
    h.N2 = p.NP - h.N1;
    h.N_RENKONG_int = manholeTrayNumbers(p.N_RENKONG);
    for (int tray : std::as_const(h.N_RENKONG_int)) {
        // The break relies on the ascending order. With N_FEED = 5 and manholes at 3, 5 and 8,
        // only 3 counts towards SR1.
        if (tray >= p.N_FEED)
            break;
        ++h.SR1;
    }
    h.SR2 = p.SR - h.SR1;

    // The tray loop: tray N has a manhole in the space below it when tray
    // N + 1 is listed; the space above the feed tray stays HF all the same.
    // The spaces are read as the page's total height reads them.
    const TraySpacings spacings{.HT1 = p.HT1, .HT2 = p.HT2, .HF = p.HF, .HR = p.HR, .NF = p.N_FEED};
    // A negative NP becomes zero trays, since the cast to size_t would otherwise wrap to a huge
    // reservation.
    const int trayCount = std::max(0, p.NP);
    h.trays.reserve(static_cast<std::size_t>(trayCount));
    double level = -p.HD;
    double between = 0; // the spaces from the first to the last tray
    for (int N = 1; N <= trayCount; ++N) {
        TrayPass pass;
        pass.N = N;
        pass.level = level;
        pass.manholeBelow = h.N_RENKONG_int.contains(N + 1);
        pass.gap = spacingAbove(spacings, N + 1, pass.manholeBelow);
        if (N < p.N_FEED - 1) {
            pass.section = TraySection::Rectifying;
        } else if (N == p.N_FEED - 1) {
            pass.section = TraySection::FeedGap;
            // Reached only when N_FEED lies between 2 and trayCount + 1. The nozzle then goes
            // halfway down this gap; a feed at tray 1 uses the head space instead, at -900 for HD
            // = 1200.
            h.feedGapLevel = level;
        } else {
            pass.section = TraySection::Stripping;
        }
        // The last tray's gap is left out because HW covers the space beneath it: three trays add
        // two gaps.
        if (N < trayCount)
            between += pass.gap;
        h.trays.push_back(pass);
        level -= pass.gap;
    }
    if (h.feedGapLevel)
        h.feedNozzle = ColumnHeights::FeedNozzle{*h.feedGapLevel - p.HF / 2, p.HF};
    else if (p.N_FEED == 1 && trayCount > 0)
        h.feedNozzle = ColumnHeights::FeedNozzle{-0.75 * p.HD, p.HD / 2};
    h.H_Cylinder = p.HD + between + p.HW;
    h.H_TOTAL = h.H_Cylinder + p.H1 + p.Ha;
    return h;
}

// Without a flange size the pipe's DO stands in: DO = 57 gives 28.5 - 10 = 18.5, and very small
// pipes give 0.
double flangeEndReach(double DN, double DO)
{
    const std::optional<FlangeSize> flange = falanSize(DN);
    return std::max(0.0, (flange ? flange->do_f : DO) / 2 - 10.0);
}

void placeTopFeed(ColumnHeights &h, const ConditionDiagramParams &p, int SCfactor)
{
    // Only a feed placed in the head space by columnHeights goes on, so that must run first.
    if (!h.feedNozzle || h.feedGapLevel || SCfactor <= 0)
        return;
    const std::optional<FlangeSize> flange = falanSize(p.N(2).DN);
    const double half = flange ? flange->do_f / 2 : p.N(2).DO / 2;
    const double apart = calloutTipSpacing * SCfactor;
    const double n3 = -p.HD / 2;
    double &y = h.feedNozzle->y;
    if (n3 - y >= apart)
        return;
    // The tips at the axes, then at the flanges' far ends; a hundredth of
    // a millimetre on the sheet to spare against rounding.
    const double spare = 0.01 * SCfactor;
    const double atAxes = n3 - apart - spare;
    const double atEnds = n3 + flangeEndReach(p.N(3).DN, p.N(3).DO)
                          + flangeEndReach(p.N(2).DN, p.N(2).DO) - apart - spare;
    // Both limits keep the nozzle's lower edge above tray 1 at -HD: 50 here, less in tightest.
    const double lowest = -p.HD + half + 50.0;
    const double tightest = -p.HD + half + std::max(10.0, 0.1 * SCfactor);
    // Larger y is higher. If atAxes clears lowest, y becomes atAxes; if only atEnds does, y stays
    // put or drops to lowest.
    if (atAxes >= lowest || atEnds >= lowest)
        y = std::max(atAxes, std::min(y, lowest));
    else if (atEnds >= tightest)
        y = atEnds;
    else if (p.checkBox_IF_noDZ_isChecked)
        h.feedNozzle->left = true;
    else
        y = lowest;
}

} // namespace kolmira::condition
