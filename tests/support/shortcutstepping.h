// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut method set beside stepping: the same binary system at the
// shortcut's reflux ratio, stepped plate by plate on the operating lines that
// R and q give. Shared by the stage tests and by the help test, which quotes
// the agreement over the table of ordinary columns. Header only: a program
// that includes it links kolmira_stages.
#pragma once

#include "common/numbertext.h"
#include "stages/check/calsolution.h"
#include "stages/check/jllsolution.h"

#include <QList>
#include <QtGlobal>

#include <cmath>
#include <cstdlib>

namespace kolmira::test {

struct BinaryColumn
{
    double xf, xd, xw, q, rvsrmin, alpha;
};

struct ShortcutBesideStepping
{
    long long shortcutStages = 0, shortcutFeed = 0;
    // The stage counts before rounding to whole plates: the page's
    // (Nmin + Y)/(1 - Y), and the (Nmin + 2Y)/(1 - Y) that the textbook
    // ordinate (N - Nmin)/(N + 2) gives, both to 3 places.
    double shortcutSource = 0, textbookSource = 0;
    int steppedStages = 0, steppedFeed = 0;
};

// The two ways of making whole plates of a stage count: up, as the page
// does, and to the nearest (ties to even).
enum class WholePlates { Up, Nearest };

inline long long wholePlates(double stages, WholePlates rounding)
{
    return static_cast<long long>(rounding == WholePlates::Up ? std::ceil(stages)
                                                              : std::nearbyint(stages));
}

// The rectifying line y = R/(R+1)·x + xd/(R+1), the stripping line from
// (xw, xw) to where the rectifying line meets the q-line.
inline ShortcutBesideStepping shortcutBesideStepping(const BinaryColumn &c)
{
    stages::JllSololution shortcut;
    shortcut.sec_init(c.xf, c.xd, c.xw, c.q, c.rvsrmin, c.alpha, -1, false);
    const stages::JllOutcome outcome = shortcut.cal_jll();
    if (!outcome.ok)
        qFatal("shortcut refused: %s", qPrintable(outcome.reason));
    const double R = shortcut.R;
    const double distillK = R / (R + 1), distillB = c.xd / (R + 1);
    double xe = c.xf;
    if (c.q != 1) {
        const double qK = c.q / (c.q - 1), qB = -c.xf / (c.q - 1);
        xe = (qB - distillB) / (distillK - qK);
    }
    const double ye = distillK * xe + distillB;
    const double stripK = (ye - c.xw) / (xe - c.xw);
    const double stripB = c.xw - stripK * c.xw;
    stages::CalSolution stepping(c.xf, c.xd, c.xw, c.alpha, distillK, distillB, stripK, stripB);
    const std::optional<int> stepped = stepping.cal();
    if (!stepped)
        qFatal("stepping failed: %s", qPrintable(stepping.failure()));
    const double Y = shortcut.jll_Y;
    const double textbook = roundHalfEven((shortcut.Nmin + 2 * Y) / (1 - Y), 3);
    return {shortcut.NT_round, shortcut.NF_round, shortcut.NT_source,
            textbook,          *stepped,          stepping.feedPlate()};
}

// Every combination of three feeds, volatilities, reflux multiples and
// thermal states for a 0.95/0.05 split: 81 columns.
inline QList<BinaryColumn> ordinaryColumns()
{
    QList<BinaryColumn> columns;
    for (const double xf : {0.3, 0.5, 0.7})
        for (const double alpha : {1.8, 2.5, 3.5})
            for (const double rvsrmin : {1.3, 1.6, 2.0})
                for (const double q : {0.6, 1.0, 1.3})
                    columns.append({xf, 0.95, 0.05, q, rvsrmin, alpha});
    return columns;
}

// How many of the ordinary columns are within one plate of stepping: the
// feed plate, and the stage count of either form with its count made whole
// plates one way, the same for both forms.
struct AgreementWithStepping
{
    int columns = 0, stages = 0, feed = 0, textbookStages = 0;
};

inline AgreementWithStepping agreementWithStepping(WholePlates rounding = WholePlates::Up)
{
    AgreementWithStepping a;
    const auto near = [](long long difference) { return std::llabs(difference) <= 1 ? 1 : 0; };
    for (const BinaryColumn &c : ordinaryColumns()) {
        const ShortcutBesideStepping got = shortcutBesideStepping(c);
        ++a.columns;
        a.stages += near(wholePlates(got.shortcutSource, rounding) - got.steppedStages);
        a.feed += near(got.shortcutFeed - got.steppedFeed);
        a.textbookStages += near(wholePlates(got.textbookSource, rounding) - got.steppedStages);
    }
    return a;
}

} // namespace kolmira::test
