// SPDX-License-Identifier: GPL-3.0-or-later
// The one search that places the condition diagram's labels. It starts
// greedy, in the order the features come: each takes the cheapest candidate
// that meets neither the drawing nor a label placed before it. A feature
// that finds none then looks among its candidates that only other labels
// block, and moves those labels to other candidates of theirs (and, where
// one of them cannot move freely, one more label in its way): the repair
// search of map labelling. It ends when every label stands clear or its
// budget of conflict tests is spent; a label left without one then looks
// at its candidates kept for want of any other (Feature::reserved) as well,
// and what still has no clear place stands at its least crowded candidate
// and is named. Before that last look, each chain text left crowded is
// placed again together with the chain texts next to it along the chain,
// depth first; where more labels are left crowded than the look takes,
// those with a clear place among the candidates kept for want of any other
// take it. The look places those with a clear place before it repairs any,
// and repairs the chain's texts last. A dimension's text whose
// leader would cross a placed label's leader or line may stand there, at a
// cost per crossing (costs.leaderCrossing): it takes a place that crosses
// none where its list has one. On a sheet where every label stands, each
// label that still crosses (a tag or a call-out as well), or stands where
// its place's late cost counts against it (Feature::late: a manhole's
// size, or a tag tied from nearer another part, that reads as another
// part's), is then placed once more among the labels as they stand, where
// its cost with its crossings and late cost counted is less and it crosses
// no more often, or put where it stands in another way (Feature::variants:
// a call-out's arrow at another place on its part); and
// two labels that still cross, where neither can move alone, are placed
// again together, one then the other (the first at another place or where
// it stands in another way), where the two together cost less and cross no
// more often, a crossing of the one with the other counted once; a label
// that still crosses, or reads as another part's, then takes a place that
// labels block, those moved on, where the labels moved cost less and cross
// no more often; the two again while either moves a label; and on a sheet
// whose labels still cross, the untangling once more, the labels moved
// aside looking down their whole lists; then the same for each label with
// a late cost, at its places with less of it, up to four labels moved for
// it. These last passes have shares of their own: a sheet whose repair
// spent the budget has them too.
#pragma once

#include "labelconflicts.h"
#include "labelmodel.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace kolmira::condition::labels {

inline constexpr std::size_t noCandidate = std::numeric_limits<std::size_t>::max();

struct SearchOutcome
{
    std::vector<std::size_t> chosen;  // by feature: its candidate
    std::vector<std::size_t> crowded; // the features left with no clear place, in order
    long long tests = 0;              // the conflict tests it took
    // The order the rounds came to, the labels a round left crowded ahead
    // of those that took their places; empty where no round moved one.
    std::vector<std::size_t> order;
};

// What a placement is for: a sheet that is drawn, whose labels that still
// cross are then placed again, or only whether every label finds a clear
// place (the data check's layout, a larger sheet asked whether it holds the
// column), which placing them again does not change.
enum class PlacementFor { drawing, verdict };

// What follows on the sheet should a few labels stay crowded: nothing the
// search leaves them to (or only the shorter searches before a larger
// sheet), another attempt with the tray numbers kept to one side, or one
// with more rows beyond the chain's line should only its texts stay
// crowded.
enum class AttemptAfter { none, oneSide, moreChainRoom };

// Places the features; budget bounds the tests of the repair. With more
// room for the chain to follow, a search that has spent half its budget and
// leaves only chain texts crowded after a round, no more than
// chainRetriedAtMost, ends there: the rows to come settle them sooner than
// the rest of the budget does. With any attempt to follow, its rounds have
// the last look only at their end, not at once. A first pass that runs
// past firstPassBound tests ends there, the labels it has not placed
// crowded. The first pass places the features in firstOrder where it
// orders them all (the order a search of the sheet before came to), else in
// their own order. With another attempt for the tray numbers to follow
// (numbersAttemptFollows: their runs closer, or them kept to one side), a
// search that has spent half its budget and leaves only a few tray numbers
// crowded after a round ends there too.
SearchOutcome searchPlacement(const std::vector<Feature *> &features, const Obstacles &obstacles,
                              long long budget, PlacementFor goal = PlacementFor::drawing,
                              AttemptAfter after = AttemptAfter::none,
                              long long firstPassBound = std::numeric_limits<long long>::max(),
                              const std::vector<std::size_t> &firstOrder = {},
                              bool numbersAttemptFollows = false);

} // namespace kolmira::condition::labels
