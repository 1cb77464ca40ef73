// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelsearch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kolmira::condition::labels {

namespace {

// A list whose elements stay where they are as it grows (the placement
// points at the pieces it holds), kept in chunks: a deque of elements this
// large allocates each one apart, and a crowded sheet keeps some hundred
// thousand.
template<typename T>
class StableList
{
public:
    std::size_t size() const { return m_size; }
    T &operator[](std::size_t i) { return m_chunks[i / chunk][i % chunk]; }
    const T &operator[](std::size_t i) const { return m_chunks[i / chunk][i % chunk]; }
    T &back() { return m_chunks.back().back(); }
    const T &front() const { return m_chunks.front().front(); }
    // Made in its place: a piece is large, and a crowded sheet's lists
    // take each once.
    template<typename... Args>
    void emplace_back(Args &&...args)
    {
        if (m_size % chunk == 0) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(chunk);
        }
        m_chunks.back().emplace_back(std::forward<Args>(args)...);
        ++m_size;
    }

    // The first element at or after which less(element) is false, the
    // list ordered by it.
    template<typename Less>
    std::size_t partitionPoint(Less less) const
    {
        std::size_t lo = 0, hi = m_size;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (less((*this)[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

private:
    static constexpr std::size_t chunk = 64;
    std::vector<std::vector<T>> m_chunks; // each reserved to chunk, never moved
    std::size_t m_size = 0;
};

// What the search knows of one candidate from the drawing: not looked at
// yet (not a number), blocked by it, or clear of it at a penalty (>= 0).
constexpr double blocked = -1.0;

// A few labels, by feature: those that meet a place, mostly one or two.
using Labels = QVarLengthArray<std::size_t, 4>;

// The labels placed so far, indexed by where their pieces lie.
class Placement
{
public:
    Placement(const std::vector<Feature *> &features, const Extents &region)
        : m_features(features)
        , m_chosen(features.size(), noCandidate)
        , m_pieces(features.size(), nullptr)
        , m_cellsOf(features.size())
        , m_seen(features.size(), 0)
        , m_lastBlocker(features.size(), noCandidate)
    {
        if (region.isEmpty() || !std::isfinite(region.width()) || !std::isfinite(region.height()))
            return;
        m_origin = region.min();
        m_columns = std::clamp(static_cast<int>(region.width() / cell) + 1, 1, 512);
        m_rows = std::clamp(static_cast<int>(region.height() / cell) + 1, 1, 512);
        m_cells.resize(std::size_t(m_columns) * std::size_t(m_rows));
    }

    std::size_t chosen(std::size_t f) const { return m_chosen[f]; }
    const Piece *piece(std::size_t f) const { return m_pieces[f]; }
    bool placed(std::size_t f) const { return m_chosen[f] != noCandidate; }

    // f at its candidate i, whose piece outlives the placement.
    void place(std::size_t f, std::size_t i, const Piece *piece)
    {
        lift(f);
        m_chosen[f] = i;
        m_pieces[f] = piece;
        const Extents b = grown(piece->bounds(), conflictReach);
        if (m_features[f]->kind() == LabelKind::callout)
            m_callouts.push_back(f);
        if (b.isEmpty() || m_cells.empty()) {
            m_everywhere.push_back(f);
            return;
        }
        const auto [x0, y0] = cellOf(b.min());
        const auto [x1, y1] = cellOf(b.max());
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t c = std::size_t(y) * std::size_t(m_columns) + std::size_t(x);
                m_cells[c].push_back(f);
                m_cellsOf[f].push_back(c);
            }
    }

    void lift(std::size_t f)
    {
        if (!placed(f))
            return;
        for (const std::size_t c : m_cellsOf[f])
            std::erase(m_cells[c], f);
        m_cellsOf[f].clear();
        std::erase(m_everywhere, f);
        std::erase(m_callouts, f);
        m_chosen[f] = noCandidate;
        m_pieces[f] = nullptr;
    }

    // The placed features (but f) whose pieces meet piece, up to enough of
    // them; tests counts the conflict tests made.
    Labels meeting(std::size_t f, const Piece &piece, std::size_t enough, long long &tests) const
    {
        Labels found;
        eachMeeting(f, piece, tests, [&](std::size_t g) {
            found.push_back(g);
            return std::size_t(found.size()) < enough;
        });
        return found;
    }

    // What met a kept place of a label when it was last looked at: another
    // label, at one of its places (its piece).
    struct Blocker
    {
        std::size_t feature = noCandidate;
        const Piece *piece = nullptr;
    };

    // Whether a placed feature (but f) meets the piece, with nothing to list.
    // With blocker, the place's own record: while the label that met it
    // last stands where it stood, it meets it still, with nothing tested
    // again. The search goes back over the same places many times while a
    // few labels move. Such a look counts as one test, as one that the label
    // met last at f's last place meets does.
    bool meetsAny(std::size_t f, const Piece &piece, long long &tests,
                  Blocker *blocker = nullptr) const
    {
        if (blocker && blocker->feature != noCandidate
            && m_pieces[blocker->feature] == blocker->piece) {
            ++tests;
            return true;
        }
        const auto met = [&](std::size_t g) {
            m_lastBlocker[f] = g;
            if (blocker)
                *blocker = {g, m_pieces[g]};
        };
        // The label that blocked f's last place looked at first: the places
        // of a list lie close together, and one label often blocks a run.
        const LabelKind kind = m_features[f]->kind();
        if (const std::size_t g = m_lastBlocker[f]; g != noCandidate && g != f && placed(g)) {
            ++tests;
            if (conflicts(piece, kind, *m_pieces[g], m_features[g]->kind())) {
                met(g);
                return true;
            }
        }
        bool meets = false;
        eachMeeting(f, piece, tests, [&](std::size_t g) {
            meets = true;
            met(g);
            return false;
        });
        return meets;
    }

    // How often the piece's lines and those of the placed labels (but f)
    // cross, a leader of one ending at a tag of the other counted as a
    // crossing too: it reads as the tag's tie. A tag counts the leaders
    // ending at it from the first; the crossings count for the kinds that
    // keep off leaders, and for every kind once countEveryKind is set.
    int crossings(std::size_t f, const Piece &piece) const
    {
        const std::optional<bool> leaders = crossingsCount(f, piece);
        if (!leaders)
            return 0;
        int n = 0;
        visitNear(f, piece, false, [&](std::size_t g) {
            n += crossingsWith(f, piece, g, *leaders);
            return true;
        });
        return n;
    }

    // Of those of placed f, the ones with placed g.
    int crossingsBetween(std::size_t f, std::size_t g) const
    {
        if (!placed(f) || !placed(g))
            return 0;
        const std::optional<bool> leaders = crossingsCount(f, *m_pieces[f]);
        return leaders ? crossingsWith(f, *m_pieces[f], g, *leaders) : 0;
    }

    // The placed labels (but f) whose lines the piece's cross, or whose
    // leaders end at its tag, or it at theirs.
    std::vector<std::size_t> crossed(std::size_t f, const Piece &piece) const
    {
        std::vector<std::size_t> found;
        if (piece.lines.empty() && m_features[f]->kind() != LabelKind::tag)
            return found;
        visitNear(f, piece, false, [&](std::size_t g) {
            if (crossingsWith(f, piece, g, true) > 0)
                found.push_back(g);
            return true;
        });
        return found;
    }

    // Whether crossings count for the tags and call-outs too (the labels
    // placed again once all stand).
    void countEveryKind(bool every) { m_everyKind = every; }

private:
    static constexpr double cell = 8.0;

    // Calls found(g) for each placed feature g (but f) whose piece meets
    // piece, until it answers false.
    template<typename Found>
    void eachMeeting(std::size_t f, const Piece &piece, long long &tests, Found found) const
    {
        const LabelKind kind = m_features[f]->kind();
        visitNear(f, piece, kind == LabelKind::callout, [&](std::size_t g) {
            ++tests;
            return !conflicts(piece, kind, *m_pieces[g], m_features[g]->kind()) || found(g);
        });
    }

    // Whether f's crossings count at the piece: none, only the leaders
    // ending at a tag (false), or the leaders' crossings too (true).
    std::optional<bool> crossingsCount(std::size_t f, const Piece &piece) const
    {
        // A tray number's leader comes near no other line at all, but
        // beside the wall, where it is counted once every label stands.
        const LabelKind kind = m_features[f]->kind();
        const bool tag = kind == LabelKind::tag;
        const bool leaders = rulesOf(kind).offLeaders || m_everyKind;
        if ((kind == LabelKind::trayNumber && !m_everyKind) || (piece.lines.empty() && !tag)
            || !(leaders || tag))
            return std::nullopt;
        return leaders;
    }

    // Those of f's piece with g's, the crossings of their leaders where
    // leaders is set.
    int crossingsWith(std::size_t f, const Piece &piece, std::size_t g, bool leaders) const
    {
        const Piece &other = *m_pieces[g];
        int n = leaders ? leaderCrossings(piece, other, m_everyKind) : 0;
        if (m_features[f]->kind() == LabelKind::tag)
            n += tieEnds(piece, other);
        // A call-out's arrow stays on its part wherever its number goes:
        // the tag beside it moves off it, not the call-out, unless the
        // arrow itself moves along its part to the tag.
        if (leaders && m_features[g]->kind() == LabelKind::tag
            && (m_features[f]->kind() != LabelKind::callout || piece.tipMoved))
            n += tieEnds(other, piece);
        return n;
    }

    // Visits each placed label but f that stands where the piece's bounds
    // reach, those with no place and, with callouts, every call-out, each
    // once, until visit answers false.
    template<typename Visit>
    void visitNear(std::size_t f, const Piece &piece, bool callouts, Visit visit) const
    {
        ++m_stamp;
        const auto test = [&](std::size_t g) {
            if (g == f || m_seen[g] == m_stamp || !placed(g))
                return true;
            m_seen[g] = m_stamp;
            return visit(g);
        };
        for (const std::size_t g : m_everywhere)
            if (!test(g))
                return;
        if (callouts)
            for (const std::size_t g : m_callouts)
                if (!test(g))
                    return;
        const Extents &b = piece.bounds();
        if (b.isEmpty() || m_cells.empty())
            return;
        const auto [x0, y0] = cellOf(b.min());
        const auto [x1, y1] = cellOf(b.max());
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const std::size_t g :
                     m_cells[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)])
                    if (!test(g))
                        return;
    }

    std::pair<int, int> cellOf(Point3 p) const
    {
        const auto clampTo = [](double t, int n) {
            if (!(t >= 0.0))
                return 0;
            return t >= n - 1 ? n - 1 : static_cast<int>(t);
        };
        return {clampTo((p.x - m_origin.x) / cell, m_columns),
                clampTo((p.y - m_origin.y) / cell, m_rows)};
    }

    const std::vector<Feature *> &m_features;
    std::vector<std::size_t> m_chosen;
    std::vector<const Piece *> m_pieces;
    std::vector<std::vector<std::size_t>> m_cellsOf;
    std::vector<std::vector<std::size_t>> m_cells;
    std::vector<std::size_t> m_everywhere;          // pieces with no place (empty bounds)
    std::vector<std::size_t> m_callouts;            // keep their order against every other
    mutable std::vector<unsigned> m_seen;           // by feature: the look that tested it last
    mutable std::vector<std::size_t> m_lastBlocker; // by feature: what met its last place
    mutable unsigned m_stamp = 0;
    Point3 m_origin{};
    int m_columns = 0, m_rows = 0;
    bool m_everyKind = false;
};

class Search
{
public:
    Search(const std::vector<Feature *> &features, const Obstacles &obstacles, long long budget,
           long long firstPassBound)
        : m_features(features)
        , m_obstacles(obstacles)
        , m_budget(budget)
        , m_lastLook(budget / lastLookShare)
        , m_firstPassBound(firstPassBound)
        , m_placement(features, region(features))
        , m_known(features.size())
    {}

    SearchOutcome run(PlacementFor goal, AttemptAfter after,
                      const std::vector<std::size_t> &firstOrder, bool numbersAttemptFollows)
    {
        m_weighsLate = goal == PlacementFor::drawing;
        const std::size_t n = m_features.size();
        std::vector<std::size_t> order(n);
        for (std::size_t f = 0; f < n; ++f)
            order[f] = f;
        if (ordersAll(firstOrder, n))
            order = firstOrder;
        bool reordered = false; // a round moved labels on in the order
        std::vector<std::size_t> bestChosen;
        std::vector<std::size_t> bestCrowded;
        bool have = false;
        bool givenUp = false;
        // The best round left its labels crowded with room to place them
        // again (not hopelessly): what follows the rounds looks at them.
        bool lastChance = false;
        // Greedy in the features' order, then the repair; where labels stay
        // crowded, each goes again earlier in the order, ahead of the labels
        // that took its place (the squeaky wheel), while the budget lasts.
        // On a sheet whose first pass took more than a share of the budget
        // (a tall column with a manhole every few trays), every second round
        // lifts only the labels round those left crowded and places them
        // again in the new order, the rest standing as they do
        // (liftedRound).
        std::vector<std::size_t> crowdedBefore;
        long long firstPassTests = 0;
        bool looked = false; // a round had the last look at once (lookedLast)
        // Where that placed every label, on a sheet that is drawn: the
        // placement it came to.
        std::vector<std::size_t> lookChosen;
        bool stalled = false;        // the round before left no fewer labels crowded
        bool settledLocally = false; // the last round was local
        const auto localRounds = [&] { return firstPassTests > m_budget / localRoundsFrom; };
        for (int round = 0; round < (localRounds() ? maxLocalRounds : maxRounds); ++round) {
            const long long roundStart = m_tests;
            const bool local = round % 2 == 1 && localRounds();
            const std::vector<char> lifted = local ? liftedRound(crowdedBefore, stalled)
                                                   : std::vector<char>(n, 1);
            for (std::size_t f = 0; f < n; ++f)
                if (lifted[f])
                    m_placement.lift(f);
            std::vector<std::size_t> unplaced;
            // The first greedy pass places every label whatever the
            // budget: the budget bounds what comes after.
            const long long budget = m_budget;
            if (round == 0)
                m_budget = std::numeric_limits<long long>::max();
            // Far more labels without a place after the first pass than a
            // repair ever settles, or many tray numbers: the sheet has no
            // room for them, and they stay crowded as they are, the budget
            // unspent. A sheet with tray numbers crowded is not drawn
            // whatever else finds a place: the first pass ends with them.
            // It ends too where it runs past its bound, the labels not yet
            // placed crowded with those that found no place.
            std::size_t unplacedNumbers = 0;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t f = order[k];
                if (!lifted[f])
                    continue;
                if (round == 0 && m_tests >= m_firstPassBound) {
                    unplaced.insert(unplaced.end(), order.begin() + std::ptrdiff_t(k), order.end());
                    givenUp = true;
                    break;
                }
                if (placeFreely(f))
                    continue;
                unplaced.push_back(f);
                if (m_features[f]->kind() == LabelKind::trayNumber)
                    ++unplacedNumbers;
                if (round == 0 && unplacedNumbers > hopelesslyCrowdedNumbers) {
                    givenUp = true;
                    break;
                }
            }
            m_budget = budget;
            if (round == 0)
                firstPassTests = m_tests - roundStart;
            const bool hopeless = unplaced.size() > hopelesslyCrowded || givenUp;
            std::vector<std::size_t> crowded = hopeless
                                                   ? unplaced
                                                   : inReserve(repairAll(unplaced, round), round);
            // What the repair leaves crowded, each along a path of the labels
            // that alone hold its places (shiftAlongPaths), before the round
            // is weighed: the path is a short search, where the squeaky
            // wheel spends rounds and layouts passing a label round among a
            // few others (chain texts beside a manhole every third tray at
            // 140, each held by the text next to it). What the paths take is
            // not of the rounds' budget: a sheet tried before a larger one,
            // the choice left open, has half of it, and its rounds' repairs
            // place as many labels as they did (counted in it, the paths sent
            // four of the 70 000 forms round the dense grid to the larger
            // sheet).
            if (!hopeless && !crowded.empty() && !spent()) {
                const long long start = m_tests;
                shiftAlongPaths(crowded);
                m_asideTests += m_tests - start;
            }
            // The first round that leaves only a few labels crowded has the
            // last look at once. Where it places them, the sheet is drawn:
            // for the verdict alone the rounds after it are not needed; on a
            // sheet that is drawn they go on as they would, and the look's
            // placement stands where they place not every label. Where it
            // does not, the round stands as it was. Not where another
            // attempt follows (more rows for the chain, the tray numbers
            // kept to one side): the rounds and the look at their end settle
            // those labels there, or that attempt does. Over the crowded
            // forms (a manhole every third tray at 150) a look there cost
            // more tests than it saved, and no verdict changed without it.
            if (!looked && !hopeless && !crowded.empty() && crowded.size() <= fewLeftCrowded
                && after == AttemptAfter::none && !spent()) {
                looked = true;
                const bool verdict = goal == PlacementFor::verdict;
                if (lookedLast(crowded, !verdict, lookChosen) && verdict)
                    crowded.clear();
            }
            stalled = have && crowded.size() >= bestCrowded.size();
            settledLocally = local;
            if (!have || crowded.size() < bestCrowded.size()) {
                have = true;
                bestCrowded = crowded;
                bestChosen.clear();
                for (std::size_t f = 0; f < n; ++f)
                    bestChosen.push_back(m_placement.chosen(f));
                lastChance = !hopeless;
            }
            // Promoting helps only a label with a place the drawing leaves.
            const bool movable = std::any_of(crowded.begin(), crowded.end(),
                                             [&](std::size_t f) { return open(f, 0) != nullptr; });
            // A few chain texts alone, where an attempt with more rows for
            // them follows: that attempt places them once the rounds have
            // spent most of the budget (chainWaitsAfter).
            const bool chainWaits = after == AttemptAfter::moreChainRoom
                                    && allOfKind(crowded, LabelKind::chainText)
                                    && crowded.size() <= chainRetriedAtMost
                                    && m_tests - m_asideTests
                                           >= m_budget - m_budget / chainWaitsAfter;
            // And the tray numbers alone, a few of them, where an attempt for
            // them follows: it settles them sooner than the rest of the
            // budget, which rounds that pass them round among the labels
            // beside the shell spend all of (wide columns on A3).
            const bool numbersWait = numbersAttemptFollows
                                     && allOfKind(crowded, LabelKind::trayNumber)
                                     && crowded.size() <= fewLeftCrowded
                                     && m_tests - m_asideTests >= m_budget / 2;
            if (crowded.empty() || spent() || !movable || hopeless || chainWaits || numbersWait)
                break;
            order = promoted(order, crowded);
            reordered = true;
            crowdedBefore = std::move(crowded);
        }
        // A local round that placed every label: once more a whole pass in
        // the order it came to, and its repair, while the budget lasts;
        // where that places every label too, its placement stands. A whole
        // pass leaves the labels as a sheet placed at once does, with fewer
        // to untangle once all stand: on a sheet that is drawn.
        if (goal == PlacementFor::drawing && have && bestCrowded.empty() && settledLocally
            && !spent()) {
            for (std::size_t f = 0; f < n; ++f)
                m_placement.lift(f);
            std::vector<std::size_t> unplaced;
            for (const std::size_t f : order)
                if (!spent() && !placeFreely(f))
                    unplaced.push_back(f);
            if (!spent() && unplaced.size() <= hopelesslyCrowded
                && inReserve(repairAll(unplaced, maxRounds), maxRounds).empty()) {
                bestChosen.clear();
                for (std::size_t f = 0; f < n; ++f)
                    bestChosen.push_back(m_placement.chosen(f));
            }
        }
        // The best round again, and what found no clear place there where it
        // meets least.
        placeAsChosen(bestChosen);
        // Chain texts crowded (a manhole every few trays at 150, each text
        // longer than its span): each with its neighbours along the chain,
        // placed again together.
        if (lastChance && !givenUp)
            placeAlongTheChain(bestCrowded);
        // More labels crowded than the look below takes: those with a clear
        // place among the places kept for want of any other take it, on a
        // share of their own (the overall height's text, clear at the far
        // end of its line beside a crowded chain). With fewer crowded, the
        // look may follow, and the attempts after this one are asked for
        // what is left.
        if (lastChance && !givenUp && bestCrowded.size() > fewLeftCrowded)
            placeFreelyAtLast(bestCrowded);
        // Where the labels left crowded may still be moved on one by one:
        // with no placement of the look to fall back on.
        const bool shiftable = lastChance && !givenUp && lookChosen.empty();
        // Then each label still crowded along a path of the labels that
        // alone hold its places (shiftAlongPaths), before the look: the path
        // is a short search, and a look spends as many tests as the rounds
        // did. Chain texts left crowded beside a manhole every third tray at
        // 140 take a path where the look passes them round among the rows:
        // over the 11 340 columns at 140 and 145 mm, before the rounds had
        // paths of their own, 11 398 layouts rather than 11 447, and none
        // over 0.3 s rather than 8 (the slowest 0.29 s rather than 0.45 s);
        // no verdict changed. The chain's windows may have moved labels
        // since the rounds' last path.
        if (shiftable && !bestCrowded.empty())
            shiftAlongPaths(bestCrowded);
        // A few labels still crowded, where the rounds only pass them to one
        // another (the davit's dimension and a tray number, each taking the
        // other's one place; a chain text and a tag tied out across its
        // rows): each once more, with the places kept for want of any other,
        // at the chain's first link more of those a single label blocks, and
        // the labels moved aside looking down their whole lists, while the
        // budget lasts; else the sheet is refused, or tried with more room
        // beyond the chain's line where that follows. The look has a share of
        // the budget of its own: rounds that pass a label or two round among
        // them spend all of theirs.
        if (lastChance && !bestCrowded.empty() && bestCrowded.size() <= fewLeftCrowded) {
            m_budget = std::max(m_budget, m_tests - m_asideTests + m_lastLook);
            lookAgain(bestCrowded);
        }
        // Labels still crowded, with no placement of the look to fall back
        // on: each where the one label that alone holds its place moves on.
        // Then those still crowded each along a path of such labels again,
        // the labels standing otherwise now.
        if (shiftable && !bestCrowded.empty()) {
            moveSoleBlockers(bestCrowded);
            shiftAlongPaths(bestCrowded);
        }
        if (!bestCrowded.empty() && !lookChosen.empty()) {
            bestCrowded.clear();
            placeAsChosen(lookChosen);
        }
        // Crossings matter only on a sheet that is drawn: one with a label
        // left crowded is not, nor one laid out for its verdict alone.
        if (bestCrowded.empty() && goal == PlacementFor::drawing)
            uncross();
        SearchOutcome out;
        std::vector<Piece> least(bestCrowded.size());
        // None on a sheet given up in its first pass: the labels after
        // were not looked at, and it is not drawn.
        for (std::size_t k = 0; k < bestCrowded.size() && !givenUp; ++k)
            placeLeastCrowded(bestCrowded[k], least[k]);
        for (std::size_t f = 0; f < n; ++f)
            out.chosen.push_back(m_placement.chosen(f));
        out.crowded = std::move(bestCrowded);
        out.tests = m_tests;
        if (reordered)
            out.order = std::move(order);
        return out;
    }

private:
    // Whether the order holds each of the n features once.
    static bool ordersAll(const std::vector<std::size_t> &order, std::size_t n)
    {
        if (order.size() != n)
            return false;
        std::vector<char> seen(n, 0);
        for (const std::size_t f : order) {
            if (f >= n || seen[f])
                return false;
            seen[f] = 1;
        }
        return true;
    }

    static constexpr int maxRounds = 6;
    // And where every second round is local (liftedRound), which costs a
    // part of a whole pass.
    static constexpr int maxLocalRounds = 10;
    // A sheet whose first pass took more than the budget over this many
    // takes every second round after the first locally: whole passes alone
    // would spend the budget in two or three rounds, local ones alone leave
    // some sheets crowded that a whole pass places.
    static constexpr long long localRoundsFrom = 8;
    // How far round the cheapest place of a label left crowded a local
    // round lifts the labels standing there, mm on the sheet; twice as far
    // after a whole round that left no fewer crowded than the best before.
    static constexpr double localReach = 30.0;

    // The last look at the labels a round left crowded, on a share of the
    // budget of its own: whether it placed them all. Where it placed not
    // every label, or where the rounds go on (keep), the placement is the
    // round's again, and what the look took is not of the rounds' budget;
    // kept is then the placement the look came to, where it placed all.
    bool lookedLast(std::vector<std::size_t> crowded, bool keep, std::vector<std::size_t> &kept)
    {
        const std::size_t n = m_features.size();
        std::vector<std::size_t> before(n);
        for (std::size_t f = 0; f < n; ++f)
            before[f] = m_placement.chosen(f);
        const long long budget = m_budget;
        const long long start = m_tests;
        m_budget = m_tests - m_asideTests + m_lastLook;
        lookAgain(crowded);
        m_budget = budget;
        const bool all = crowded.empty();
        if (all && !keep)
            return true;
        if (all)
            for (std::size_t f = 0; f < n; ++f)
                kept.push_back(m_placement.chosen(f));
        m_asideTests += m_tests - start;
        placeAsChosen(before);
        return all;
    }

    // Each crowded chain text with the chain texts next to it along the
    // chain, windowReach either way, lifted and placed again together: one
    // after the other up the chain, each at the first of its places clear
    // of the labels outside and of those placed before it, back to the one
    // before where none is (depth first); where that finds none, down the
    // chain. Where the rows are full, a text needs its neighbours in a
    // pattern no single move reaches: a text off its span takes a row its
    // leader leaves room in for the next. What is placed so stands; the
    // texts of a window that finds none stand as they stood. Those left
    // crowded stay in crowded, with the labels of other kinds there.
    void placeAlongTheChain(std::vector<std::size_t> &crowded)
    {
        const auto ofChain = [&](std::size_t f) {
            return m_features[f]->kind() == LabelKind::chainText;
        };
        if (std::none_of(crowded.begin(), crowded.end(), ofChain))
            return;
        std::vector<std::size_t> chain;
        for (std::size_t f = 0; f < m_features.size(); ++f)
            if (ofChain(f))
                chain.push_back(f);
        // The chain runs up the sheet.
        const auto along = [&](std::size_t f) { return m_features[f]->reach().center().y; };
        std::stable_sort(chain.begin(), chain.end(),
                         [&](std::size_t a, std::size_t b) { return along(a) < along(b); });
        onShare(windowsShare, [&] {
            std::erase_if(crowded, [&](std::size_t f) {
                if (m_placement.placed(f))
                    return true;
                if (!ofChain(f))
                    return false;
                const auto at = std::find(chain.begin(), chain.end(), f);
                if (at == chain.end())
                    return false;
                const auto first = at - std::min(at - chain.begin(), windowReach);
                const auto last = at + 1 + std::min(chain.end() - at - 1, windowReach);
                std::vector<std::size_t> window(first, last);
                if (placeWindow(window))
                    return true;
                std::reverse(window.begin(), window.end());
                return placeWindow(window);
            });
        });
    }

    // The texts of window, in order, lifted and placed again depth first;
    // true where each stands, else each where it stood.
    bool placeWindow(const std::vector<std::size_t> &window)
    {
        std::vector<std::size_t> was;
        for (const std::size_t f : window) {
            was.push_back(m_placement.chosen(f));
            m_placement.lift(f);
        }
        // Each text's places clear of the drawing and of the labels outside
        // the window, cheapest first.
        std::vector<std::vector<const Open *>> places(window.size());
        for (std::size_t i = 0; i < window.size(); ++i)
            for (std::size_t t = 0; places[i].size() < windowPlaces && !spent(); ++t) {
                const Open *o = open(window[i], t);
                if (!o)
                    break;
                if (!m_placement.meetsAny(window[i], o->piece, m_tests, &o->blocker))
                    places[i].push_back(o);
            }
        const long long end = std::min(m_stop, m_tests + windowShare);
        std::vector<std::size_t> next(window.size(), 0);
        std::size_t depth = 0;
        while (depth < window.size() && m_tests < end) {
            const std::vector<const Open *> &list = places[depth];
            std::size_t &t = next[depth];
            while (
                t < list.size()
                && m_placement.meetsAny(window[depth], list[t]->piece, m_tests, &list[t]->blocker))
                ++t;
            if (t < list.size()) {
                m_placement.place(window[depth], list[t]->index, &list[t]->piece);
                ++t;
                if (++depth < window.size())
                    next[depth] = 0;
                continue;
            }
            if (depth == 0)
                break;
            m_placement.lift(window[--depth]);
        }
        if (depth == window.size())
            return true;
        for (const std::size_t f : window)
            m_placement.lift(f);
        for (std::size_t i = 0; i < window.size(); ++i)
            if (was[i] != noCandidate)
                if (const Open *o = openAt(window[i], was[i]))
                    m_placement.place(window[i], o->index, &o->piece);
        return false;
    }

    // Labels still crowded where one placed label alone holds a place of
    // theirs: the crowded label there, and that one moved on, looking down
    // its whole list with the places kept for want of any other, or
    // repaired (m_wide); else both stand as they stood. A tag tied out
    // beyond the chain's line level with a manhole's span, where the span's
    // text has its leader, holds every place of that text (D1900, 76 trays
    // at 150, a manhole every third tray, A3; on A2 a manhole's size is held
    // so, D2000, 150 trays). The repair tries a label's cheapest places,
    // which more labels hold, and a label moved aside there looks only so
    // far down its list; the last look is for a few crowded labels alone.
    // Each label here looks among as many of its places as a label moved
    // aside looks at (moveLimit) for those one label alone holds, and tries
    // a few such labels, on a share of its own (a larger one where only the
    // chain's texts are crowded). Only once the rest have left labels
    // crowded: a sheet they place every label on is placed as it was.
    void moveSoleBlockers(std::vector<std::size_t> &crowded)
    {
        const bool chain = allOfKind(crowded, LabelKind::chainText);
        onShare(chain ? chainSoleBlockersShare : soleBlockersShare, [&] {
            std::erase_if(crowded, [&](std::size_t f) {
                if (m_placement.placed(f))
                    return true;
                std::vector<std::size_t> tried;
                for (std::size_t t = 0; t < moveLimit && tried.size() < soleBlockerTries; ++t) {
                    const Open *o = open(f, t);
                    if (!o || spent())
                        break;
                    const Labels in = m_placement.meeting(f, o->piece, 2, m_tests);
                    if (in.size() != 1
                        || std::find(tried.begin(), tried.end(), in.front()) != tried.end())
                        continue;
                    const std::size_t g = in.front();
                    tried.push_back(g);
                    if (moveSoleBlocker(f, o->index, o->piece, g))
                        return true;
                }
                return false;
            });
        });
    }

    // Labels still crowded, each at one of the cheapest of its places that
    // one placed label alone holds, that label in turn at one of its own so
    // held, and so on down a path as long as it takes, until the last stands
    // free (a run of manholes' sizes each tied into the next manhole's row
    // beside its circle, the last with no place left: each back beside its
    // own). On a share of its own; a path that ends with no free place
    // leaves everything as it stood.
    void shiftAlongPaths(std::vector<std::size_t> &crowded)
    {
        onShare(pathShare, [&] {
            m_wide = m_reserve = true;
            std::erase_if(crowded,
                          [&](std::size_t f) { return m_placement.placed(f) || shiftAlong(f); });
            m_wide = m_reserve = false;
        });
    }

    bool shiftAlong(std::size_t f)
    {
        const std::size_t mark = m_journal.size();
        std::vector<std::size_t> path{f};
        const bool placed = shiftFrom(f, path);
        if (!placed)
            undoTo(mark);
        m_journal.clear();
        return placed;
    }

    // The link of a path at the label at, which stands nowhere (the path's
    // first, crowded, or moved off for the link before): where it stands
    // free, the path ends there; else the cheapest of its places each held
    // by one label alone, another each and none on the path, are tried in
    // turn, that label moved off for the next link.
    bool shiftFrom(std::size_t at, std::vector<std::size_t> &path)
    {
        if (path.size() > pathLinks || spent())
            return false;
        if (path.size() > 1)
            if (const Open *j = cheapestFree(at, moveLimit)) {
                set(at, j);
                return true;
            }
        std::vector<std::pair<const Open *, std::size_t>> vias;
        for (std::size_t t = 0; t < moveLimit && vias.size() < pathBranches && !spent(); ++t) {
            const Open *o = open(at, t);
            if (!o)
                break;
            const Labels in = m_placement.meeting(at, o->piece, 2, m_tests);
            if (in.size() == 1 && std::find(path.begin(), path.end(), in.front()) == path.end()
                && std::none_of(vias.begin(), vias.end(),
                                [&](const auto &v) { return v.second == in.front(); }))
                vias.emplace_back(o, in.front());
        }
        for (const auto &[via, g] : vias) {
            if (spent())
                break;
            const std::size_t mark = m_journal.size();
            set(g, nullptr);
            set(at, via);
            path.push_back(g);
            if (shiftFrom(g, path))
                return true;
            path.pop_back();
            undoTo(mark);
        }
        return false;
    }
    // How long a path may run, how many of a link's places held by one
    // label each it tries (the cheapest, each behind another label), and
    // what the paths of a search may take. Over the 11 340 columns at 140
    // and 145 mm with a manhole every third tray, with the paths only after
    // the last look and the sole-blocker moves, trying two at each link
    // took 11 447 layouts rather than 11 523 with one, and 7 columns rather
    // than 26 took over 0.3 s (three: 11 435 and 6, the grid 3 % slower); a
    // share four times as large changed nothing.
    static constexpr std::size_t pathLinks = 40;
    static constexpr std::size_t pathBranches = 2;
    static constexpr long long pathShare = 400'000;

    // f at its candidate i (piece), where g alone meets it, and g moved on;
    // true where g stands then, else both as they stood.
    bool moveSoleBlocker(std::size_t f, std::size_t i, const Piece &piece, std::size_t g)
    {
        const std::size_t was = m_placement.chosen(g);
        const Piece *stood = m_placement.piece(g);
        m_placement.lift(g);
        m_placement.place(f, i, &piece);
        m_wide = m_reserve = true;
        const bool moved = placeFreely(g) || repair(g);
        m_wide = m_reserve = false;
        if (moved)
            return true;
        m_placement.lift(f);
        m_placement.place(g, was, stood);
        return false;
    }

    // The last look itself: each label left crowded once more, with the
    // places kept for want of any other, the labels moved aside looking down
    // their whole lists (m_wide). Those placed leave crowded. Those with a
    // clear place among them take it before any is repaired: one repair may
    // spend the look's budget, and the overall height's text, clear at the
    // far end of its line beside a crowded chain, went without a look. And
    // the chain's texts are repaired last: along a crowded chain one repair
    // may take most of the look's tests (235 000 of 300 000 on A2, a manhole
    // every third tray), and a manhole's size after it went without.
    void lookAgain(std::vector<std::size_t> &crowded)
    {
        m_wide = m_reserve = true;
        std::erase_if(crowded, [&](std::size_t f) { return placeFreely(f); });
        std::stable_partition(crowded.begin(), crowded.end(), [&](std::size_t f) {
            return m_features[f]->kind() != LabelKind::chainText;
        });
        std::erase_if(crowded, [&](std::size_t f) { return placeFreely(f) || repair(f); });
        m_wide = m_reserve = false;
    }

    // Each of crowded placed where it stands clear, the places kept for want
    // of any other looked at too, on freeLookShare tests; those placed
    // leave crowded.
    void placeFreelyAtLast(std::vector<std::size_t> &crowded)
    {
        onShare(freeLookShare, [&] {
            m_wide = m_reserve = true;
            std::erase_if(crowded, [&](std::size_t f) { return placeFreely(f); });
            m_wide = m_reserve = false;
        });
    }

    // work on share tests of its own, whatever is left of the budget; the
    // budget and the stop as they were after it.
    template<typename Work>
    void onShare(long long share, Work work)
    {
        const long long budget = m_budget;
        const long long stop = m_stop;
        m_budget = std::numeric_limits<long long>::max();
        m_stop = m_tests + share;
        work();
        m_stop = stop;
        m_budget = budget;
    }

    // Every label at the candidate chosen for it, none where none is (each
    // was placed once, so it is kept).
    void placeAsChosen(const std::vector<std::size_t> &chosen)
    {
        for (std::size_t f = 0; f < m_features.size(); ++f)
            m_placement.lift(f);
        for (std::size_t f = 0; f < m_features.size() && f < chosen.size(); ++f)
            if (chosen[f] != noCandidate)
                if (const Open *o = openAt(f, chosen[f]))
                    m_placement.place(f, o->index, &o->piece);
    }

    // The labels a local round lifts: those left crowded, and those that
    // stand within reach of their cheapest places clear of the drawing.
    std::vector<char> liftedRound(const std::vector<std::size_t> &crowded, bool wider)
    {
        const std::size_t n = m_features.size();
        std::vector<char> lifted(n, 0);
        const double reach = localReach * (wider ? 2 : 1);
        std::vector<Extents> round;
        for (const std::size_t f : crowded) {
            lifted[f] = 1;
            if (const Open *o = open(f, 0))
                round.push_back(grown(o->piece.bounds(), reach));
        }
        for (std::size_t g = 0; g < n; ++g) {
            if (!m_placement.placed(g))
                continue;
            const Extents &b = m_placement.piece(g)->bounds();
            lifted[g] = std::any_of(round.begin(), round.end(),
                                    [&](const Extents &r) { return overlap(b, r); });
        }
        return lifted;
    }
    // The chain texts placed again with a crowded one (placeAlongTheChain):
    // so many either way along the chain, each looking at so many of its
    // places; the tests of a window, and of them all. Over 6 000 typed forms
    // at 150 with a manhole every third to seventh tray, two either way
    // with 200 places each leave 23 of them refused on the sheet chosen,
    // against 66 without (44 more drawn, 1 refused that the attempts after
    // the first drew: the crowding they start from is another); one either
    // way leaves 46, three 24; 100 places 28, 400 24. The conflict tests
    // over the forms rise by 1 %, at the 95th percentile they fall by 9 %;
    // the most a form takes rises from 6.3 to 7.3 million (five layouts on
    // A3 before A2).
    static constexpr std::ptrdiff_t windowReach = 2;
    static constexpr std::size_t windowPlaces = 200;
    static constexpr long long windowShare = 200'000;
    static constexpr long long windowsShare = 1'200'000;
    // What moving the labels that alone hold a crowded label's places may
    // take, and how many such labels each tries.
    static constexpr long long soleBlockersShare = 400'000;
    static constexpr std::size_t soleBlockerTries = 4;
    // And where the chain's texts alone are crowded, on a chain with a
    // manhole every third tray: there the labels that alone hold a text's
    // places (other texts, the overall height's text, which has places far
    // along its line) are tried in turn, and the share ran out before the
    // last. Over the columns so at HT 140 and 145 on A2 and A3 (1 224
    // forms), none rather than 6 were refused on A3, in 1 268 rather than
    // 1 483 layouts, and 3 rather than 38 took over 300 ms; over 630 more at
    // 140 on A3 (D2600-4000, 76-88 trays) none rather than 12 were refused,
    // and 7 rather than 56 took over 300 ms (a quarter of this share left 2
    // and 6 refused). At HT 150 and 160 (11 340 forms) no verdict changed,
    // nor any generated column's sheet; over the 7 000 crowded forms one
    // with the sheet left open is drawn on A3 rather than A2. At a quarter of
    // this share for any crowded label, 12 columns at 150 were refused on A2
    // for a manhole's size.
    static constexpr long long chainSoleBlockersShare = 4'800'000;
    // The rounds leave a few chain texts to the attempt with more rows once they
    // have spent all of the budget but an eighth (one part in chainWaitsAfter).
    // Over the columns with a manhole every third tray at HT 140 and 145 on A2
    // and A3 (1 224 forms), rounds going on to there rather than to half of it
    // placed texts that spared 80 layouts, and drew two columns that were refused
    // on A3; 38 rather than 55 of the forms took over 300 ms. Rounds going on to
    // the budget's end spared a few layouts more, and refused two others (D3400,
    // 76 trays). At HT 150 and 160 (11 340 forms) and over the 7 000 crowded
    // forms no verdict changed.
    static constexpr long long chainWaitsAfter = 8;
    // The tests of the crowded labels' look at their clear places where
    // more are crowded than the last look takes. Over the 1 099 forms of an
    // A2 band (D2000-4000, 100-124 trays at 150, a manhole every third
    // tray), 5 are refused with it against 17, and over 6 000 crowded forms
    // no verdict changes.
    static constexpr long long freeLookShare = 200'000;
    // The part of the budget a last look may take beyond what the rounds
    // took: as much again. On a crowded sheet the look is what places the
    // last chain text or two; one a quarter as long left one crowded after
    // another, a different one each layout, until the sheet was refused
    // (a manhole every third tray at 150: 28 of 622 columns on A3, 9 with
    // it; 4 of 1 512 on A2, 2 with it; 6 of 6 000 crowded forms, 1 with it),
    // and the layouts it saves outweigh its tests (the longest on A2 took
    // 870 ms of thread time, 592 with it). The generated columns are drawn as
    // they were.
    static constexpr long long lastLookShare = 1;
    // Labels left without a place by a first pass beyond any a repair has
    // settled: over the generated columns a sheet drawn had at most
    // twenty-two, a sheet with no room for its tray numbers has hundreds.
    static constexpr std::size_t hopelesslyCrowded = 64;
    // And tray numbers: their places beside the shell are tried before the
    // labels round them, so that one without a place has trays too close
    // for it. No sheet drawn of the generated columns had one; D700 with 173
    // trays at 150 on A3 has 31, which the repair spent its budget on.
    static constexpr std::size_t hopelesslyCrowdedNumbers = 12;
    // How far down a list the cheapest free candidate is looked for past
    // the first free one.
    static constexpr std::size_t lookAhead = 256;
    // And where the labels are placed again once all stand (a sheet that is
    // drawn): a place that crosses nothing lies further down a long list.
    static constexpr std::size_t lateLookAhead = 2048;
    // A crowded label's share of the budget in the repair: small in the
    // first rounds, which the squeaky wheel's new order often settles, then
    // growing.
    static long long repairShare(int round) { return 20'000LL << std::clamp(round - 1, 0, 1); }

    // What the drawing adds to a kept place's own cost.
    struct Weights
    {
        double total = 0.0;       // the own cost with it
        double late = 0.0;        // weighed in the final passes
        int acrossDimensions = 0; // other dimensions' lines its leader crosses (acrossOf)
        // What those of them that are dimension lines (not extension lines)
        // add where the labels across other dimensions' lines are untangled.
        double acrossDimensionLines = 0.0;
    };
    // A candidate clear of the drawing, made once: its piece and its own
    // cost, and what the drawing adds to that (weigh).
    struct Open
    {
        std::size_t feature, index;
        double cost;
        Piece piece;
        // How it meets the drawing, its leaders' crossings of the drawing's
        // lines left to weigh.
        Obstacles::Hits hits;
        mutable std::optional<Weights> weights;
        // What met it when it was last looked at among the placed labels.
        mutable Placement::Blocker blocker{};
    };

    // What the drawing adds to o, worked out when first asked: on a crowded
    // sheet most places kept are only ever found held by a placed label,
    // and their leaders' crossings (the most of what a place's test asks of
    // the drawing) are never counted.
    const Weights &weigh(const Open &o) const
    {
        if (!o.weights) {
            Obstacles::Hits h = o.hits;
            m_obstacles.addLeaderCrossings(o.piece, m_features[o.feature]->kind(), h);
            o.weights = Weights{.total = o.cost + h.penalty(),
                                .late = lateOf(o.feature, o.index, o.piece, h),
                                .acrossDimensions = acrossOf(o.feature, h),
                                .acrossDimensionLines = acrossLinesOf(h)};
        }
        return *o.weights;
    }
    // What the search has looked at of a feature's list: its candidates up
    // to scanned, those clear of the drawing kept in order, where a placed
    // piece stays.
    struct Known
    {
        StableList<Open> open;
        std::size_t scanned = 0;
        // The variants looked at (past the list): those clear of the
        // drawing, and those it blocks.
        StableList<Open> variants;
        std::vector<std::size_t> blockedVariants;
    };

    // The repair, pass after pass while it places more: a label moved for
    // one may free another's place. Answers what stays crowded.
    std::vector<std::size_t> repairAll(std::vector<std::size_t> crowded, int round)
    {
        // Those that found no place with nothing placed since: they would
        // find none again on the same labels (a failed repair leaves every
        // label where it stood), and are not looked at until one is.
        std::vector<std::size_t> settled;
        for (std::size_t before = crowded.size() + 1; !crowded.empty() && crowded.size() < before;) {
            before = crowded.size();
            std::vector<std::size_t> still, failedSince;
            bool changed = false;
            for (const std::size_t f : crowded) {
                bool ok = false;
                if (changed || std::find(settled.begin(), settled.end(), f) == settled.end()) {
                    // Each crowded label a share of the budget: one that cannot be
                    // helped leaves the others their turn.
                    m_stop = m_tests + repairShare(round);
                    ok = m_placement.placed(f) || placeFreely(f) || repair(f);
                    m_stop = std::numeric_limits<long long>::max();
                }
                if (ok) {
                    changed = true;
                    failedSince.clear();
                } else {
                    still.push_back(f);
                    failedSince.push_back(f);
                }
            }
            crowded = std::move(still);
            settled = std::move(failedSince);
        }
        return crowded;
    }

    // Each crowded label with candidates kept for want of any other placed
    // again with those looked at too, as freely or by the repair, on its
    // share of the budget. Answers what stays crowded. Not a chain text:
    // its places far along its rows are for the last look (over the A3
    // forms at 150 and 160 with a manhole every third tray, taken here too
    // they left 4 columns refused rather than 1).
    std::vector<std::size_t> inReserve(std::vector<std::size_t> crowded, int round)
    {
        m_reserve = true;
        std::erase_if(crowded, [&](std::size_t f) {
            if (m_features[f]->reserved() >= m_features[f]->count()
                || m_features[f]->kind() == LabelKind::chainText)
                return false;
            m_stop = m_tests + repairShare(round);
            const bool ok = placeFreely(f) || repair(f);
            m_stop = std::numeric_limits<long long>::max();
            return ok;
        });
        m_reserve = false;
        return crowded;
    }

    // The order with each crowded label moved ahead of the first of those
    // that block its cheapest place clear of the drawing.
    std::vector<std::size_t> promoted(std::vector<std::size_t> order,
                                      const std::vector<std::size_t> &crowded)
    {
        for (const std::size_t f : crowded) {
            const Open *first = open(f, 0);
            if (!first)
                continue;
            const Labels in = m_placement.meeting(f, first->piece, noCandidate, m_tests);
            const auto at = [&](std::size_t g) {
                return std::size_t(std::find(order.begin(), order.end(), g) - order.begin());
            };
            std::size_t to = at(f);
            for (const std::size_t g : in)
                to = std::min(to, at(g));
            order.erase(order.begin() + std::ptrdiff_t(at(f)));
            order.insert(order.begin() + std::ptrdiff_t(to), f);
        }
        return order;
    }

    static Extents region(const std::vector<Feature *> &features)
    {
        Extents r;
        for (const Feature *f : features)
            r.add(f->reach());
        return r;
    }

    // What candidate i of f adds once every label stands, worked out only
    // where the labels are placed again then (a sheet that is drawn).
    double lateOf(std::size_t f, std::size_t i, const Piece &piece, const Obstacles::Hits &h) const
    {
        return m_weighsLate ? m_features[f]->late(i, piece) + h.late(m_features[f]->kind()) : 0.0;
    }
    bool m_weighsLate = true;
    // The other dimensions' lines its leader crosses at a place of f there
    // (Open::acrossDimensions): a dimension text's, every one; a tag's or a
    // size's, which pay for them only once every label stands, the
    // dimension lines (not extension lines), so that the labels tied across
    // one are untangled at the end with the dimension texts (over the
    // generated columns 579 rather than 574 sheets with no leader across a
    // dimension line, none with more crossings of any line than before).
    int acrossOf(std::size_t f, const Obstacles::Hits &h) const
    {
        return rulesOf(m_features[f]->kind()).offDimensionLines ? h.dimensionLines
                                                                : h.dimensionLinesProper;
    }
    // What its leader across dimension lines (not extension lines) adds to
    // a place there (Open::acrossDimensionLines).
    double acrossLinesOf(const Obstacles::Hits &h) const
    {
        // Only the kinds that pay for other dimensions' lines count them.
        return m_weighsLate ? costs.lateAcrossDimensionLine * h.dimensionLinesProper : 0.0;
    }
    // What a place adds once every label stands, as the pass weighs it:
    // where the labels across other dimensions' lines are untangled, a
    // leader across a dimension line costs more than one across an
    // extension line.
    double lateNow(const Open &o) const
    {
        const Weights &w = weigh(o);
        return m_acrossDimensions ? w.late + w.acrossDimensionLines : w.late;
    }

    // Looks at the next candidate of f's list: kept where the drawing
    // leaves it clear. Answers its own cost, or none at the list's end.
    std::optional<double> scanOne(std::size_t f)
    {
        Known &k = m_known[f];
        if (k.scanned >= m_features[f]->count())
            return std::nullopt;
        const std::size_t i = k.scanned++;
        Candidate c = m_features[f]->candidate(i);
        if (!c.piece.valid())
            return c.cost;
        ++m_tests;
        const Obstacles::Hits h = m_obstacles.hits(c.piece, m_features[f]->kind(), 1,
                                                   Obstacles::Leaders::later);
        if (h.hard == 0) {
            c.piece.bounds();
            k.open.emplace_back(f, i, c.cost, std::move(c.piece), h);
        }
        return c.cost;
    }

    // The t-th candidate of f clear of the drawing, looked for while the
    // budget lasts; none past the list's end.
    const Open *open(std::size_t f, std::size_t t)
    {
        Known &k = m_known[f];
        while (k.open.size() <= t && !spent())
            if (!scanOne(f))
                return nullptr;
        return t < k.open.size() ? &k.open[t] : nullptr;
    }

    // Candidate i of f among those kept (it was placed once, so it is).
    const Open *openAt(std::size_t f, std::size_t i) const
    {
        const StableList<Open> &o = m_known[f].open;
        const std::size_t at = o.partitionPoint([i](const Open &a) { return a.index < i; });
        if (at < o.size() && o[at].index == i)
            return &o[at];
        const StableList<Open> &variants = m_known[f].variants;
        for (std::size_t v = 0; v < variants.size(); ++v)
            if (variants[v].index == i)
                return &variants[v];
        return nullptr;
    }

    // Where g, lifted since the journal's mark, stands clear as it stood
    // put in another way (a call-out's arrow at another place on its
    // part, its number where it was), at the least cost; none where it has
    // no other way.
    const Open *freeVariant(std::size_t g, std::size_t mark)
    {
        std::size_t was = noCandidate;
        for (std::size_t k = mark; k < m_journal.size() && was == noCandidate; ++k)
            if (m_journal[k].feature == g)
                was = m_journal[k].candidate;
        if (was == noCandidate)
            return nullptr;
        const Open *best = nullptr;
        double least = 0.0;
        cheaperVariant(g, was, best, least);
        return best;
    }

    // Of g's variants of its candidate was clear of every placed label, one
    // that costs less than best (least, with its crossings), where it does:
    // best and least then that one and its cost.
    void cheaperVariant(std::size_t g, std::size_t was, const Open *&best, double &least)
    {
        for (const std::size_t i : m_features[g]->variants(was)) {
            const Open *v = variantOpen(g, i);
            if (!v || !standsFree(g, *v))
                continue;
            if (const double cost = costWithCrossings(g, *v); !best || cost < least) {
                best = v;
                least = cost;
            }
        }
    }

    // What g costs at a place of its, with its late cost and its crossings
    // of the labels as they stand.
    double costWithCrossings(std::size_t g, const Open &o) const
    {
        return weigh(o).total + lateNow(o)
               + costs.leaderCrossing * m_placement.crossings(g, o.piece);
    }

    // Variant i of f (Feature::variants) where the drawing leaves it clear,
    // made once.
    const Open *variantOpen(std::size_t f, std::size_t i)
    {
        Known &k = m_known[f];
        if (const Open *o = openAt(f, i))
            return o;
        if (std::find(k.blockedVariants.begin(), k.blockedVariants.end(), i)
            != k.blockedVariants.end())
            return nullptr;
        Candidate c = m_features[f]->candidate(i);
        ++m_tests;
        const Obstacles::Hits h = c.piece.valid() ? m_obstacles.hits(c.piece, m_features[f]->kind(),
                                                                     1, Obstacles::Leaders::later)
                                                  : Obstacles::Hits{.hard = 1};
        if (h.hard != 0) {
            k.blockedVariants.push_back(i);
            return nullptr;
        }
        c.piece.bounds();
        k.variants.emplace_back(f, i, c.cost, std::move(c.piece), h);
        return &k.variants.back();
    }

    // The cheapest candidate of g, its cost and penalty together, clear of
    // the drawing and of every placed label, if one costs less than
    // ceiling; a list runs cheapest first, so the look ends where a
    // candidate's own cost passes the best found.
    const Open *cheapestFree(std::size_t g, std::size_t limit = noCandidate,
                             double ceiling = std::numeric_limits<double>::infinity())
    {
        Known &k = m_known[g];
        const Open *best = nullptr;
        double bestTotal = ceiling;
        if (!m_reserve)
            limit = std::min(limit, m_features[g]->reserved());
        // Once one is found, the look goes on only so far down the list: a
        // penalised place is not worth a scan of every place after it.
        std::size_t horizon = noCandidate;
        for (std::size_t t = 0;; ++t) {
            bool passed = false;
            while (t >= k.open.size()) {
                if (k.scanned >= std::min(limit, horizon) || spent())
                    return best;
                const std::optional<double> cost = scanOne(g);
                if (!cost)
                    return best;
                if (*cost >= bestTotal) {
                    passed = true;
                    break;
                }
            }
            if (passed && t >= k.open.size())
                return best;
            const Open &o = k.open[t];
            if (o.index >= std::min(limit, horizon) || o.cost >= bestTotal || spent())
                return best;
            // With no ceiling and none found yet, any place costs less than
            // what there is: its cost is weighed only where it stands free.
            if (bestTotal < std::numeric_limits<double>::infinity() && weigh(o).total >= bestTotal)
                continue;
            if (m_late && !withinBorder(o.piece))
                continue;
            if (m_placement.meetsAny(g, o.piece, m_tests, &o.blocker))
                continue;
            const int crossings = m_placement.crossings(g, o.piece);
            const double total = weigh(o).total + (m_late ? lateNow(o) : 0.0)
                                 + costs.leaderCrossing * crossings;
            if (total >= bestTotal)
                continue;
            best = &o;
            bestTotal = total;
            // Once every label stands, a place that still crosses is worth
            // a look down the whole list for one that crosses nothing, as
            // far as the list's own costs stay below the crossing's.
            if (horizon == noCandidate && !(m_late && crossings > 0))
                horizon = o.index + (m_late ? lateLookAhead : lookAhead);
        }
    }

    // Once every label stands, those that cross another or stand at a
    // place with a late cost placed again: each alone, then in pairs, then
    // with the labels in the way moved on.
    void uncross()
    {
        // The placement's budget bounds the placement: a sheet whose repair
        // spent it still has its labels placed again, on shares of their own.
        m_budget = std::numeric_limits<long long>::max();
        m_placement.countEveryKind(true);
        m_late = true;
        placeEachAgain();
        // The pairs, then the untangling, again while either moves a label:
        // a label moved by the one may let the other move another, and the
        // labels they moved leave places free that a label alone may take.
        for (int round = 0; round < uncrossRounds; ++round) {
            const bool paired = placePairsAgain();
            if (!untangleAll() && !paired)
                break;
            placeEachAgain();
        }
        // A sheet whose leaders still cross: the untangling once more, each
        // label that crosses and each label moved aside looking down its
        // whole list (a tray number in the shell, in the way of a manhole's
        // size, has its places beside the shell far down; a call-out's
        // places that cross less may lie on the column's other side). Where
        // a single crossing is left too: over the generated columns, 5 of
        // the 12 sheets with one came to none.
        if (crossingsLeft() > 0) {
            m_untangleWide = true;
            if (untangleAll())
                placeEachAgain();
            m_untangleWide = false;
        }
        // And each label with a late cost (a tag or a size that reads as
        // another part's, a tag tied too far, a leader across another
        // dimension's line), once more as a sheet whose leaders cross is, at
        // its places that cost less of it; kept where the labels moved add
        // no crossing and cost less of it together. Over the generated
        // columns 27 rather than 37 sheets with a tag tied too far or nearer
        // another part, 18 rather than 36 tags tied over 15 mm, 106 rather
        // than 110 sheets with a manhole's size nearer another part.
        m_untangleWide = m_lateWide = true;
        if (untangleAll(untanglingLateShare))
            placeEachAgain();
        m_untangleWide = m_lateWide = false;
        untangleAcrossDimensions();
        m_placement.countEveryKind(false);
        m_late = false;
    }
    // The labels whose leaders still cross another dimension's line (a
    // chain text tied across the overall height's from a row beyond it, the
    // rows inside taken by a call-out's leader), untangled once more on a
    // share of their own: each at a place that a label or two block, those
    // moved on where none of them then reads as another part's or is tied
    // too far. Kept where the leaders cross one another no more often than
    // before, all labels counted: the labels moved for one may cross those
    // that stay.
    void untangleAcrossDimensions()
    {
        // Where each label stands now, as it is kept (a placed label's
        // place was looked at, so it is).
        std::vector<const Open *> was(m_features.size(), nullptr);
        for (std::size_t f = 0; f < m_features.size(); ++f)
            if (m_placement.placed(f) && !(was[f] = openAt(f, m_placement.chosen(f))))
                return;
        const int before = crossingsLeft();
        m_acrossDimensions = true;
        const bool moved = untangleAll(untanglingAcrossShare);
        m_acrossDimensions = false;
        if (!moved)
            return;
        placeEachAgain();
        if (crossingsLeft() <= before)
            return;
        for (std::size_t f = 0; f < m_features.size(); ++f)
            m_placement.lift(f);
        for (std::size_t f = 0; f < m_features.size(); ++f)
            if (was[f])
                m_placement.place(f, was[f]->index, &was[f]->piece);
    }
    bool m_acrossDimensions = false; // untangleAll looks at those alone
    // Its share: over the generated columns, a million tests leave as few
    // leaders across dimensions' lines and across one another as four
    // million (D600, 150 trays at 300 on A1: 6.9 rather than 8.1 million
    // tests in all); two thirds of a million or less leave more.
    static constexpr long long untanglingAcrossShare = 1'000'000;
    // A tray number whose leader crosses the lines of a part's dimensions
    // (the davit's) or runs along a dimension's line, as the penalty of its
    // place counts them: placed again alone once every label stands
    // (placeEachAgain), and untangled with the labels across other
    // dimensions' lines, its place on the other side of the column held by
    // a number there, which may take the crossing for fewer of those lines.
    static bool acrossPartDimensions(const Open &o)
    {
        return o.hits.partDimensions + o.hits.besideLines > 0;
    }
    // And that of the labels with a late cost: a round's whole share left
    // four tags fewer tied over 15 mm (three labels moved for one), at a
    // quarter more conflict tests in the drawings' placements and three
    // fifths more on the most crowded (D600, 150 trays at 300 on A1); this
    // takes a fifth more, the most crowded a sixth.
    static constexpr long long untanglingLateShare = 1'000'000;

    static constexpr int uncrossRounds = 2;
    bool m_untangleWide = false; // the labels moved aside look down their whole lists
    bool m_lateWide = false;     // and only the labels with a late cost, for less of it

    // The crossings of the labels as they stand, each pair's counted once
    // (a leader ending at a tag, counted for the tag alone, as half).
    int crossingsLeft() const
    {
        int both = 0;
        for (std::size_t f = 0; f < m_features.size(); ++f)
            if (m_placement.placed(f))
                both += m_placement.crossings(f, *m_placement.piece(f));
        return both / 2;
    }

    // Each label whose leaders cross another's (the tags and call-outs
    // counted too), whose place has a late cost, or whose leader crosses
    // another dimension's lines, placed again where it stands clear and
    // costs least with its crossings and late cost counted now that every
    // label stands, crossing no more often, and no more dimension lines
    // (not extension lines): one placed early chose before the labels it
    // crosses were there, or before those in the way of a place across none
    // moved (a head's height text tied across the overall height's line,
    // its place beside the chain's end held by a call-out's leader that took
    // its arrow up the head since). Over the generated columns 589 rather
    // than 580 sheets with no leader across a dimension line and 2 rather
    // than 4 with two, 13 rather than 12 with more than two across any
    // dimension's lines, extension lines counted, the tags' ties and the
    // sizes' as long. True once one moved.
    bool placeEachAgain()
    {
        bool any = false;
        for (int pass = 0; pass < uncrossPasses; ++pass) {
            bool moved = false;
            for (std::size_t f = 0; f < m_features.size(); ++f) {
                if (!m_placement.placed(f))
                    continue;
                const Open *now = openAt(f, m_placement.chosen(f));
                if (!now)
                    continue;
                const int here = m_placement.crossings(f, *m_placement.piece(f));
                // A tray number across the davit's dimensions' lines too,
                // where a place across fewer came free once the labels round
                // it stood (the davit's height text moved up its line): never
                // to a place kept for want of any other, which stands off the
                // numbers' rule.
                const bool forPartDimensions = m_features[f]->kind() == LabelKind::trayNumber
                                               && acrossPartDimensions(*now);
                if (here == 0 && lateNow(*now) == 0.0 && weigh(*now).acrossDimensions == 0
                    && !forPartDimensions)
                    continue;
                const double total = weigh(*now).total + lateNow(*now)
                                     + costs.leaderCrossing * here;
                const std::size_t was = m_placement.chosen(f);
                m_placement.lift(f);
                const Open *best = cheapestFree(f);
                double least = best ? costWithCrossings(f, *best) : 0.0;
                // The label where it stands, put there in another way.
                cheaperVariant(f, was, best, least);
                if (best && best->index != was && least < total
                    && !(forPartDimensions && best->cost >= trayNumberFallback)
                    && m_placement.crossings(f, best->piece) <= here
                    && weigh(*best).acrossDimensionLines <= weigh(*now).acrossDimensionLines) {
                    m_placement.place(f, best->index, &best->piece);
                    moved = true;
                } else {
                    m_placement.place(f, was, &now->piece);
                }
            }
            if (!moved)
                break;
            any = true;
        }
        return any;
    }

    // Two labels that cross, each kept where it is by the other: the
    // first placed again with the other lifted, then the other, kept
    // where both stand clear, their cost with their crossings counted is
    // less and they cross no more often.
    bool placePairsAgain()
    {
        m_pairsEnd = m_tests + pairsShare;
        bool any = false;
        for (int pass = 0; pass < uncrossPasses; ++pass) {
            bool moved = false;
            for (std::size_t f = 0; f < m_features.size() && m_tests < m_pairsEnd; ++f) {
                if (!m_placement.placed(f) || m_features[f]->kind() == LabelKind::trayNumber)
                    continue;
                // Once f has moved, those it crossed may cross it no more.
                for (const std::size_t g : m_placement.crossed(f, *m_placement.piece(f)))
                    if (placePairAgain(f, g)) {
                        moved = true;
                        break;
                    }
            }
            if (!moved)
                break;
            any = true;
        }
        return any;
    }

    // A label still crossing another (or with a late cost where it
    // stands), at a place that a placed label or two block, those moved
    // on (where they stand free or, in turn, where they move the labels
    // that block them): kept where the labels moved cost less together,
    // their crossings and late costs counted, and cross no more often.
    // Again while one moves: the labels moved for one may cross a label
    // looked at before. Those across other dimensions' lines alone, or
    // those with a late cost alone, where the untangling is for them.
    bool untangleAll(long long share = untanglingShare)
    {
        const long long untanglingEnd = m_tests + share;
        const auto untangled = [&](std::size_t f, const Open *now) {
            if (m_features[f]->kind() == LabelKind::trayNumber)
                return m_acrossDimensions && now && acrossPartDimensions(*now);
            if (m_acrossDimensions)
                return now && weigh(*now).acrossDimensions > 0;
            const bool late = now && lateNow(*now) > 0.0;
            return late || (!m_lateWide && m_placement.crossings(f, *m_placement.piece(f)) > 0);
        };
        bool any = false;
        for (int pass = 0; pass < uncrossPasses; ++pass) {
            bool moved = false;
            for (std::size_t f = 0; f < m_features.size() && m_tests < untanglingEnd; ++f)
                if (m_placement.placed(f))
                    if (const Open *now = openAt(f, m_placement.chosen(f)); untangled(f, now))
                        moved = untangle(f, now, untanglingEnd) || moved;
            if (!moved)
                break;
            any = true;
        }
        return any;
    }
    // A round of untangling's share of the conflict tests, and one label's:
    // spent only on a sheet that is drawn, never by the data check's
    // verdict. A label's tries each move a chain of labels in its way, and
    // under the top head, where call-outs, tags and the chain's short texts
    // stand together, the first few spent a smaller share before the try
    // that frees the label came (with four tries behind the same labels,
    // 240 000 left 13 crossings there on D1700, 44 trays at 800, on A2).
    // No generated column's sheet spends 4 000 000; a crowded chain's does,
    // its texts standing out in the rows beyond its line with dozens of
    // their leaders crossing: over 3 366 sheets drawn of random forms at
    // 150 to 300 (a manhole every two to four trays among them), three
    // times that share leaves 285 crossings rather than 570, the most on a
    // sheet 33 rather than 89, its drawing's placement taking about twice
    // as long (1.1 rather than 0.6 s).
    static constexpr long long untanglingShare = 12'000'000;
    static constexpr long long untangleShare = 480'000;

    // f, which crosses another label or has a late cost, at one of its
    // places that a label or two block, where with them moved on the labels
    // moved cost less; true once it stands there, else everything stands as
    // it did. standing is its place now; end bounds the tests of all
    // untangling.
    bool untangle(std::size_t f, const Open *standing, long long end)
    {
        // The labels moved for one; three in the untangling once more of a
        // sheet whose leaders still cross (over the generated columns two
        // sheets fewer with a tag tied too far, one more with no crossing;
        // four do no better); four in that of the labels with a late cost
        // (three sheets fewer with a tag tied too far than with three: tags
        // from "M10" on, tied from beyond the chain's line of a wide
        // column, beside the wall on the other side, the tray numbers there
        // moved out; five do no better), at a hundredth more tests.
        const std::size_t blockers = m_lateWide ? 4 : m_untangleWide ? 3 : 2;
        // Its places tried, and those behind the same labels: 48 and four
        // rather than 16 and two untangle more sheets, the place that frees
        // a label often lying further down behind the same few (over the
        // generated columns 57 rather than 73 sheets with a tag tied too far
        // or nearer another part, two more with no leader crossing; over
        // 1 177 drawings of tall crowded columns 989 rather than 947 with no
        // crossing, 355 crossings in all rather than 427), the drawing's
        // placement taking a fifth longer at the 95th percentile. 32 or 64
        // places do as well as 48; three labels moved rather than two left
        // that D1700 sheet with 13 crossings.
        constexpr std::size_t tries = 48;
        constexpr std::ptrdiff_t perBlockers = 4;
        // Of its places clear of the drawing, those looked at: on a sheet
        // whose leaders still cross once the labels were untangled, its
        // whole list, and of it only the places where it crosses fewer
        // labels than where it stands. The tries there would otherwise go
        // to the cheap places near its part, which cross as often, before
        // one far down the list (a call-out's number on the column's other
        // side) that crosses less.
        const std::size_t looked = m_untangleWide ? noCandidate : 2000;
        const std::size_t wasF = m_placement.chosen(f);
        const double here = standingCost(f);
        const int crossingsHere = m_placement.crossings(f, *m_placement.piece(f));
        const double lateHere = standing ? lateNow(*standing) : 0.0;
        m_stop = std::min(m_tests + untangleShare, end);
        // Its places cheaper than where it stands with its crossings and
        // late cost, that a label or two block.
        std::vector<Try> found;
        for (std::size_t t = 0; t < looked && found.size() < tries && !spent(); ++t) {
            const Open *o = open(f, t);
            if (!o || o->cost >= here || o->index >= m_features[f]->reserved())
                break;
            if (o->index == wasF || weigh(*o).total + lateNow(*o) >= here)
                continue;
            // Whether it crosses fewer labels there than where it stands:
            // each look counts as a test (the whole list is long, and the
            // budget bounds the time).
            const auto crossesFewer = [&] {
                ++m_tests;
                return m_placement.crossings(f, o->piece) < crossingsHere;
            };
            // In the untangling of the labels with a late cost, only the
            // places with less of it.
            if (m_lateWide ? lateNow(*o) >= lateHere : m_untangleWide && !crossesFewer())
                continue;
            Labels in = m_placement.meeting(f, o->piece, blockers + 1, m_tests);
            if (in.empty() || std::size_t(in.size()) > blockers)
                continue;
            // A run of places behind the same labels is tried only so
            // often: those further on, behind others, get their turn.
            std::sort(in.begin(), in.end());
            // A tag's places where it crosses fewer labels than where it
            // stands have turns of their own: the cheap places near its part
            // that cross as often would otherwise take every turn behind
            // those labels (a tag beside the top nozzle, its call-out's
            // leader ending at it, has its places clear of that leader a
            // little higher, all behind the davit's call-out). Not for
            // call-outs and texts: their extra tries spent a label's share
            // before the try that frees it (the top head of D1700, 44 trays
            // at 800, on A2).
            const bool fewer = m_untangleWide
                               || (crossingsHere > 0 && m_features[f]->kind() == LabelKind::tag
                                   && crossesFewer());
            if (std::count_if(found.begin(), found.end(),
                              [&](const Try &other) {
                                  return other.in == in && other.fewer == fewer;
                              })
                < perBlockers)
                found.push_back({o, std::move(in), fewer});
        }
        // What the labels a try moved cost, with their crossings and late
        // costs.
        const auto costOf = [&](const std::vector<Change> &labels) {
            double sum = 0;
            for (const Change &g : labels)
                sum += standingCost(g.feature);
            return sum;
        };
        // And how often they cross: a try that crosses more is never taken
        // for what it saves of other costs.
        const auto crossingsOf = [&](const std::vector<Change> &labels) {
            int sum = 0;
            for (const Change &g : labels)
                if (m_placement.placed(g.feature))
                    sum += m_placement.crossings(g.feature, *m_placement.piece(g.feature));
            return sum;
        };
        // And what each adds once every label stands (a tag that reads as
        // another part's, tied too far), and they together: a try for a
        // leader across another dimension's line never takes a label there.
        const auto lateEach = [&](const std::vector<Change> &labels) {
            std::vector<double> each;
            for (const Change &g : labels) {
                const Open *o = m_placement.placed(g.feature)
                                    ? openAt(g.feature, m_placement.chosen(g.feature))
                                    : nullptr;
                each.push_back(o ? lateNow(*o) : 0.0);
            }
            return each;
        };
        const auto lateOf = [&](const std::vector<Change> &labels) {
            double sum = 0;
            for (const double late : lateEach(labels))
                sum += late;
            return sum;
        };
        bool moved = false;
        for (const Try &t : found) {
            if (spent())
                break;
            const std::size_t mark = m_journal.size();
            for (const std::size_t g : t.in)
                set(g, nullptr);
            set(f, t.at);
            std::vector<std::size_t> held{f};
            const bool placed = std::all_of(t.in.begin(), t.in.end(), [&](std::size_t g) {
                const Open *j = cheapestFree(g, movedLimit(g));
                // Where the labels across other dimensions' lines, or those
                // with a late cost, are untangled, a call-out in the way may
                // rather keep its number and take its arrow along its part
                // (the head's, out of the way of a tag under the tangent
                // line; the skirt's, of N1's tag beside its flange): over the
                // generated columns one sheet more with no leader across a
                // dimension line, one fewer with a tag nearer another part by
                // the engine's boxes (by ezdxf's, as many).
                if (const Open *v = m_acrossDimensions || m_lateWide ? freeVariant(g, mark)
                                                                     : nullptr;
                    v && (!j || costWithCrossings(g, *v) < costWithCrossings(g, *j)))
                    j = v;
                if (j) {
                    set(g, j);
                    return true;
                }
                return eject(g, chainDepth - 1, held);
            });
            if (!placed) {
                undoTo(mark);
                continue;
            }
            // Every label the try moved (a chain moves more than those in
            // the way), where it stands now; then what they cost where they
            // stood.
            std::vector<Change> now;
            for (std::size_t k = mark; k < m_journal.size(); ++k) {
                const std::size_t g = m_journal[k].feature;
                if (std::none_of(now.begin(), now.end(),
                                 [g](const Change &n) { return n.feature == g; }))
                    now.push_back({g, m_placement.chosen(g), m_placement.piece(g)});
            }
            // A tray number moves no number to a place kept for want of any
            // other: it stands off the numbers' rule there.
            const bool byTheRule = m_features[f]->kind() != LabelKind::trayNumber
                                   || std::none_of(now.begin(), now.end(), [&](const Change &n) {
                                          const Open *o = n.candidate != noCandidate
                                                              ? openAt(n.feature, n.candidate)
                                                              : nullptr;
                                          return m_features[n.feature]->kind()
                                                     == LabelKind::trayNumber
                                                 && (!o || o->cost >= trayNumberFallback);
                                      });
            const double after = costOf(now);
            const int crossingsAfter = crossingsOf(now);
            const double lateAfter = lateOf(now);
            // A manhole's size moves no label to a place with more of its
            // own late cost: a size weighs more than a tag, and a tag moved
            // for it to read as another part's is no better a sheet.
            const bool forSize = m_lateWide && m_features[f]->kind() == LabelKind::manholeDiameter;
            const std::vector<double> eachAfter = forSize ? lateEach(now) : std::vector<double>();
            undoTo(mark);
            bool noneLater = true;
            if (forSize) {
                const std::vector<double> eachBefore = lateEach(now);
                for (std::size_t k = 0; k < now.size(); ++k)
                    noneLater = noneLater
                                && (now[k].feature == f || eachAfter[k] <= eachBefore[k] + 1e-9);
            }
            if (byTheRule && after < costOf(now) - 1e-9 && crossingsAfter <= crossingsOf(now)
                && (!m_acrossDimensions || lateAfter <= lateOf(now) + 1e-9)
                && (!m_lateWide || (lateAfter < lateOf(now) - 1e-9 && noneLater))) {
                for (const Change &n : now)
                    m_placement.lift(n.feature);
                for (const Change &n : now)
                    if (n.candidate != noCandidate)
                        m_placement.place(n.feature, n.candidate, n.piece);
                moved = true;
                break;
            }
        }
        m_journal.clear();
        m_stop = std::numeric_limits<long long>::max();
        return moved;
    }
    static constexpr int uncrossPasses = 2;
    // A pair's share of the budget when both are placed again.
    static constexpr long long pairShare = 100'000;
    // And all pairs' together.
    static constexpr long long pairsShare = 200'000;
    long long m_pairsEnd = 0;
    bool m_late = false;    // the candidates' late costs weighed
    bool m_reserve = false; // the candidates kept for want of any other looked at
    bool m_wide = false;    // the last look at a crowded sheet: a repair tries more

    // Whether every one of the labels is of the kind.
    bool allOfKind(const std::vector<std::size_t> &labels, LabelKind kind) const
    {
        return std::all_of(labels.begin(), labels.end(),
                           [&](std::size_t f) { return m_features[f]->kind() == kind; });
    }

    // Whether all of the piece, its lines too, stands inside the frame's
    // inner border and off its tables, as the drawing is checked once its
    // labels stand: a label placed again then takes no place that would take
    // the drawing past the frame (the first passes keep only the texts
    // inside, and the sheet's scale follows from them).
    bool withinBorder(const Piece &piece) const { return m_obstacles.area().holds(piece.bounds()); }
    // Whether f may stand at a variant once all labels stand: inside the
    // border and clear of every placed label.
    bool standsFree(std::size_t f, const Open &variant)
    {
        return withinBorder(variant.piece)
               && !m_placement.meetsAny(f, variant.piece, m_tests, &variant.blocker);
    }

    // What f costs where it stands, its crossings counted.
    double standingCost(std::size_t f)
    {
        const Open *now = openAt(f, m_placement.chosen(f));
        return (now ? weigh(*now).total + (m_late ? lateNow(*now) : 0.0) : 0.0)
               + costs.leaderCrossing * m_placement.crossings(f, *m_placement.piece(f));
    }

    bool placePairAgain(std::size_t f, std::size_t g)
    {
        const std::size_t wasF = m_placement.chosen(f), wasG = m_placement.chosen(g);
        const Open *nowF = openAt(f, wasF);
        const Open *nowG = openAt(g, wasG);
        if (!nowF || !nowG || m_features[g]->kind() == LabelKind::trayNumber)
            return false;
        // The two's cost together, a crossing of one with the other counted
        // once.
        const auto together = [&] {
            return standingCost(f) + standingCost(g)
                   - costs.leaderCrossing * m_placement.crossingsBetween(g, f);
        };
        const double before = together();
        // And how often they cross, a crossing of one with the other counted
        // once: never more often for what the two save of other costs.
        const auto crossingsTogether = [&] {
            return m_placement.crossings(f, *m_placement.piece(f))
                   + m_placement.crossings(g, *m_placement.piece(g))
                   - m_placement.crossingsBetween(g, f);
        };
        const int crossingsBefore = crossingsTogether();
        // A pair that cannot be helped leaves the others their turn.
        m_stop = std::min(m_tests + pairShare, m_pairsEnd);
        const auto done = [&](bool moved) {
            m_stop = std::numeric_limits<long long>::max();
            return moved;
        };
        m_placement.lift(f);
        m_placement.lift(g);
        // Each is looked for only where the two together would cost less
        // than before: the other costs at least its cheapest place's own.
        const auto least = [&](std::size_t h) { return m_known[h].open.front().cost; };
        // f at a, then g where the two cost less together; else both lifted.
        const auto withFAt = [&](const Open &a) {
            m_placement.place(f, a.index, &a.piece);
            if (const Open *b = cheapestFree(g, noCandidate, before - standingCost(f))) {
                m_placement.place(g, b->index, &b->piece);
                if (together() < before && crossingsTogether() <= crossingsBefore)
                    return true;
                m_placement.lift(g);
            }
            m_placement.lift(f);
            return false;
        };
        // Where f takes its place again, g alone has looked for a better one
        // already.
        if (const Open *a = cheapestFree(f, noCandidate, before - least(g)); a && a->index != wasF)
            if (withFAt(*a))
                return done(true);
        // f where it stands put there in another way, then g.
        for (const std::size_t i : m_features[f]->variants(wasF)) {
            if (spent())
                break;
            const Open *a = variantOpen(f, i);
            if (a && weigh(*a).total < before - least(g) && standsFree(f, *a) && withFAt(*a))
                return done(true);
        }
        m_placement.place(f, wasF, &nowF->piece);
        m_placement.place(g, wasG, &nowG->piece);
        return done(false);
    }

    bool placeFreely(std::size_t f)
    {
        const Open *best = cheapestFree(f);
        if (!best)
            return false;
        m_placement.place(f, best->index, &best->piece);
        return true;
    }

    bool spent() const { return m_tests - m_asideTests >= m_budget || m_tests >= m_stop; }

    // f at one of its candidates that only placed labels block, those moved
    // to other candidates of theirs, each where it stands free or, in turn,
    // where it moves the labels that block it (an ejection chain of map
    // labelling, so many links deep). True once f stands; else everything
    // stands as it did.
    bool repair(std::size_t f)
    {
        std::vector<std::size_t> held;
        const bool placed = eject(f, chainDepth, held);
        m_journal.clear();
        return placed;
    }

    // How deep a chain of moved labels goes, and how many of a label's
    // places it tries at each link, fewer further down.
    static constexpr int chainDepth = 3;
    static constexpr std::size_t triesAt[chainDepth + 1] = {0, 4, 8, 32};
    // How far down its list a label moved aside looks for a free place.
    static constexpr std::size_t moveLimit = 2000;
    // And how far g does: a tag moved aside once every label stands, down
    // its whole list. Its places beside its part lie round it, nearest
    // first, so that one on the part's other side (in the shell, beside a
    // manhole's circle) comes far down, and a tag tied from off its part
    // is what the labels are placed again to mend. And any label moved aside
    // in the last look at a crowded sheet: a tag whose only clear places are
    // tied out beyond the chain's line finds them far down its list; or on
    // a sheet whose leaders still cross once every label stands.
    std::size_t movedLimit(std::size_t g) const
    {
        return m_wide || m_untangleWide || (m_late && m_features[g]->kind() == LabelKind::tag)
                   ? noCandidate
                   : moveLimit;
    }

    // A count for each rank of a list's places: a list has a few ranks,
    // looked up at every place an ejection looks at.
    class RankCounts
    {
    public:
        std::size_t &operator[](long long rank)
        {
            for (auto &[r, n] : m_counts)
                if (r == rank)
                    return n;
            return m_counts.emplace_back(rank, 0).second;
        }

    private:
        std::vector<std::pair<long long, std::size_t>> m_counts;
    };

    // A place of a label that placed labels block, and those labels.
    struct Try
    {
        const Open *at;
        Labels in;
        bool fewer = false; // it crosses fewer labels there than where it stands
    };

    // One change of the placement, to be undone.
    struct Change
    {
        std::size_t feature, candidate;
        const Piece *piece;
    };

    void set(std::size_t f, const Open *at)
    {
        m_journal.push_back({f, m_placement.chosen(f), m_placement.piece(f)});
        if (at)
            m_placement.place(f, at->index, &at->piece);
        else
            m_placement.lift(f);
    }

    void undoTo(std::size_t mark)
    {
        while (m_journal.size() > mark) {
            const Change c = m_journal.back();
            m_journal.pop_back();
            if (c.candidate == noCandidate)
                m_placement.lift(c.feature);
            else
                m_placement.place(c.feature, c.candidate, c.piece);
        }
    }

    // f, which stands nowhere, at one of its candidates that no label held
    // in its place blocks, the labels that do moved on.
    bool eject(std::size_t f, int depth, std::vector<std::size_t> &held)
    {
        // The cheapest few candidates of each rank are looked at (a tag's
        // places beside its part, then those tied by a leader), of the
        // first so many clear of the drawing; in the last look at a crowded
        // sheet, at the chain's first link, as many more of each rank again
        // that a single label blocks. A link further down looks as far as
        // the first where the labels moved aside look down their whole
        // lists.
        constexpr std::size_t perRank = 24;
        constexpr std::size_t scanned = 3000;
        constexpr std::size_t blockers = 3; // labels moved for one
        std::vector<Try> tries;
        RankCounts ofRank;
        RankCounts singles;
        const bool whole = depth == chainDepth || m_untangleWide;
        const std::size_t reach = whole ? scanned : moveLimit;
        for (std::size_t t = 0; t < reach && !spent(); ++t) {
            const Open *o = open(f, t);
            if (!o || o->index >= (whole ? noCandidate : moveLimit)
                || (!m_reserve && o->index >= m_features[f]->reserved()))
                break;
            const double level = std::floor(o->cost / costs.rank + 1e-9);
            const long long rank = std::isfinite(level)
                                       ? static_cast<long long>(std::clamp(level, -1e6, 1e6))
                                       : 0;
            const bool quota = ofRank[rank]++ < perRank;
            if (!quota && (!m_wide || depth != chainDepth || singles[rank] >= perRank))
                continue;
            Labels in = m_placement.meeting(f, o->piece, blockers + 1, m_tests);
            if (in.empty()) {
                set(f, o);
                return true;
            }
            const bool free = std::none_of(in.begin(), in.end(), [&](std::size_t g) {
                return std::find(held.begin(), held.end(), g) != held.end();
            });
            if (!quota) {
                if (in.size() != 1 || !free)
                    continue;
                ++singles[rank];
            }
            if (std::size_t(in.size()) <= blockers && free)
                tries.push_back({o, std::move(in)});
        }
        // Those with the fewest labels in the way first, the cheapest of
        // them first.
        std::stable_sort(tries.begin(), tries.end(),
                         [](const Try &a, const Try &b) { return a.in.size() < b.in.size(); });
        if (tries.size() > triesAt[depth])
            tries.resize(triesAt[depth]);
        for (const Try &t : tries) {
            if (spent())
                return false;
            const std::size_t mark = m_journal.size();
            for (const std::size_t g : t.in)
                set(g, nullptr);
            set(f, t.at);
            held.push_back(f);
            bool ok = true;
            for (const std::size_t g : t.in) {
                if (const Open *j = cheapestFree(g, movedLimit(g))) {
                    set(g, j);
                    continue;
                }
                if (depth > 1 && eject(g, depth - 1, held))
                    continue;
                ok = false;
                break;
            }
            held.pop_back();
            if (ok)
                return true;
            undoTo(mark);
        }
        return false;
    }

    // f where it meets least, blocked places too; its piece kept in keep.
    // A place clear but for standing beyond the drawing area comes first:
    // there the sheet is too small, not too crowded, and the drawing is
    // found to run past the frame.
    void placeLeastCrowded(std::size_t f, Piece &keep)
    {
        constexpr std::size_t looked = 400;
        // Where every place lies inside the drawing area, none past the
        // first looked at can come first.
        const std::size_t count = m_obstacles.area().holds(
                                      grown(m_features[f]->reach(), conflictReach))
                                      ? std::min(m_features[f]->count(), looked)
                                      : m_features[f]->count();
        std::optional<std::pair<std::size_t, std::size_t>> best; // hits, candidate
        for (std::size_t i = 0; i < count; ++i) {
            const Candidate c = m_features[f]->candidate(i);
            if (!c.piece.valid())
                continue;
            ++m_tests;
            // What blocks it, not what its leaders cross.
            const Obstacles::Hits h = m_obstacles.hits(c.piece, m_features[f]->kind(), 1000,
                                                       Obstacles::Leaders::later);
            if (h.area > 0 && h.hard == h.area && !m_placement.meetsAny(f, c.piece, m_tests)) {
                best = std::pair{std::size_t(0), i};
                break;
            }
            if (i >= looked)
                continue;
            const std::size_t hits = std::size_t(h.hard) + 1
                                     + m_placement.meeting(f, c.piece, 1000, m_tests).size();
            if (!best || hits < best->first)
                best = std::pair{hits, i};
        }
        if (best) {
            keep = m_features[f]->candidate(best->second).piece;
            m_placement.place(f, best->second, &keep);
        }
    }

    const std::vector<Feature *> &m_features;
    const Obstacles &m_obstacles;
    long long m_budget;
    // What a last look at once took where the rounds go on after it
    // (lookedLast), and the rounds' paths: not of the rounds' budget, which
    // they spend as they would have without them (but for the candidates
    // looked at first, which are not counted again).
    long long m_asideTests = 0;
    long long m_lastLook;
    long long m_firstPassBound;
    long long m_tests = 0;
    long long m_stop = std::numeric_limits<long long>::max();
    Placement m_placement;
    std::vector<Known> m_known;
    std::vector<Change> m_journal; // of the chain being tried
};

} // namespace

SearchOutcome searchPlacement(const std::vector<Feature *> &features, const Obstacles &obstacles,
                              long long budget, PlacementFor goal, AttemptAfter after,
                              long long firstPassBound, const std::vector<std::size_t> &firstOrder,
                              bool numbersAttemptFollows)
{
    return Search(features, obstacles, budget, firstPassBound)
        .run(goal, after, firstOrder, numbersAttemptFollows);
}

} // namespace kolmira::condition::labels
