// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered call-outs as features: each keeps its arrow on its part and
// its side of the column; its landing, and with it its number and the number
// hung from it, goes to the nearest place where the numbers and the leader
// meet nothing, moving towards the column costing more than away from it.
#include "labelfeatures.h"

#include "cad/block.h"
#include "cad/dimensiontext.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace kolmira::condition::labels {

namespace {

// How far a call-out's landing may move, sheet mm, and in what steps.
constexpr double calloutReach = 30.0;
constexpr double calloutStep = 1.0;
// And further out, where nothing near is clear, in coarser steps.
constexpr double farReach = 80.0;
constexpr double farStep = 2.0;

Extents readerCalloutBox(const cad::MLeader &m, bool onRight)
{
    return cad::readerTextBox(m.textExtents(onRight), m.textString(), m.textHeight(), 0.0,
                              onRight ? 4 : 6);
}

class Callout final : public Feature
{
public:
    // tipPlaces: the other places of its arrow, as offsets from its tip,
    // nearest first.
    Callout(cad::MLeader *leader, cad::MLeader *follower, int side, double outward, bool central,
            const std::vector<Point3> &tipPlaces)
        : Feature(LabelKind::callout)
        , m_leader(leader)
        , m_follower(follower)
        , m_original(leader->vertices())
        , m_side(side)
        , m_outward(outward)
        , m_central(central)
        , m_offsets(offsetGrid(calloutReach, calloutStep, central ? 0.0 : -outward))
        , m_far(farOffsets(central ? 0.0 : -outward))
    {
        if (m_follower) {
            m_followerOriginal = m_follower->vertices();
            m_followerArrow = arrowheadOf(*m_follower);
        }
        // The number's box for either way the landing may point from where
        // it stands: moved by an offset, the landing, the numbers and every
        // point after the arrow only shift.
        m_box[0] = readerCalloutBox(*m_leader, false);
        m_box[1] = readerCalloutBox(*m_leader, true);
        if (m_follower)
            m_followerBox = readerCalloutBox(*m_follower, m_follower->textOnRight());
        m_tips.push_back({Point3{}, 0.0});
        for (const Point3 &o : tipPlaces)
            m_tips.push_back({o, costs.tipShift * cad::distance2(Point3{}, o)});
    }

    QString name() const override { return m_leader->textString(); }
    std::size_t count() const override { return perTip(); }
    // The arrow at its other places, the landing where i has it.
    std::vector<std::size_t> variants(std::size_t i) const override
    {
        std::vector<std::size_t> other;
        const auto [t, j] = placeOf(i);
        for (std::size_t u = 0; u < m_tips.size(); ++u)
            if (u != t)
                other.push_back(u * perTip() + j);
        return other;
    }
    Extents reach() const override
    {
        Extents r = candidate(0).piece.bounds();
        for (const Extents &b : {m_box[0], m_box[1], m_followerBox})
            r.add(b);
        for (const TipPlace &t : m_tips)
            r.add(m_original.front() + t.offset);
        // The far places too: a number there is tested against the drawing
        // there.
        return grown(r, farReach + 1.0);
    }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (i >= m_tips.size() * perTip())
            return c;
        const auto [t, j] = placeOf(i);
        const Point3 o = offset(j);
        const Point3 landing = m_original.back() + o;
        // The number never crosses to the column's other side.
        if (!m_central && landing.x * m_outward < 0)
            return c;
        const std::vector<Point3> path = pathAt(t, o);
        const int way = landingRight(path) ? 1 : 0;
        Piece &p = c.piece;
        p.texts.reserve(2);
        p.lines.reserve(path.size()
                        + (m_follower ? m_followerOriginal.size() + m_followerArrow.size() : 0));
        const Extents own = moved(m_box[way], o);
        p.texts.push_back(own);
        const double dogleg = m_leader->doglegLength();
        for (std::size_t k = 1; k < path.size(); ++k)
            p.lines.push_back({path[k - 1], path[k], LineRole::leader});
        // An arrow the search places carries its head with it.
        if (m_tips.size() > 1) {
            const std::vector<Point3> head = arrowheadAt(path[0], path[1], m_leader->arrowSize());
            for (std::size_t k = 1; k < head.size(); ++k)
                p.lines.push_back({head[k - 1], head[k], LineRole::leader});
        }
        p.lines.push_back({path.back(), path.back() + Point3{(way ? 1.0 : -1.0) * dogleg, 0, 0},
                           LineRole::leader});
        Extents zone = own;
        if (m_follower) {
            const Extents fb = moved(m_followerBox, o);
            p.texts.push_back(fb);
            std::vector<Point3> f = m_followerOriginal;
            for (Point3 &v : f)
                v = v + o;
            for (std::size_t k = 1; k < f.size(); ++k)
                p.lines.push_back({f[k - 1], f[k], LineRole::leader});
            for (std::size_t k = 1; k < m_followerArrow.size(); ++k)
                p.lines.push_back(
                    {m_followerArrow[k - 1] + o, m_followerArrow[k] + o, LineRole::leader});
            const double fdog = m_follower->doglegLength() * m_follower->landingDirection();
            const Point3 fend = f.back() + Point3{fdog, 0, 0};
            p.lines.push_back({f.back(), fend, LineRole::leader});
            // The pair's leaders cross nothing of each other: the first's
            // running down to its arrow across the second's landing, its
            // landing right above the arrow, reads as two leaders crossing.
            for (std::size_t k = 1; k < path.size(); ++k) {
                if (crosses(path[k - 1], path[k], fb)
                    || segmentsCross(path[k - 1], path[k], f.back(), fend))
                    return Candidate{};
                for (std::size_t q = 1; q < f.size(); ++q)
                    if (segmentsCross(path[k - 1], path[k], f[q - 1], f[q]))
                        return Candidate{};
            }
            // The pair reads as one: nothing may stand between its numbers.
            zone.add(fb);
            for (const Point3 &v : f)
                zone.add(v);
            p.zones.push_back(zone);
        }
        p.side = m_side;
        p.arrowLevel = path.front().y;
        p.tip = path.front();
        p.tipMoved = t > 0;
        c.cost = m_tips[t].cost + landingCost(j);
        return c;
    }

    void apply(std::size_t i, cad::Block &) override
    {
        if (i >= m_tips.size() * perTip())
            return;
        const auto [t, j] = placeOf(i);
        const Point3 o = offset(j);
        m_leader->setVertices(pathAt(t, o));
        if (m_follower) {
            std::vector<Point3> f = m_followerOriginal;
            for (Point3 &v : f)
                v = v + o;
            m_follower->setVertices(std::move(f));
        }
    }

private:
    // Another place of the arrow and what standing there costs.
    struct TipPlace
    {
        Point3 offset;
        double cost;
    };

    // A landing's place in the list of one place of the arrow.
    std::size_t perTip() const { return m_offsets.size() + m_far.size(); }
    double landingCost(std::size_t j) const
    {
        return costs.distance * cad::distance2(Point3{}, offset(j))
               + (j >= m_offsets.size() ? costs.rank : 0.0);
    }
    // Candidate i's place of the arrow and of its landing: the list holds
    // the drawn arrow's; the other places' follow, each a list as long.
    std::pair<std::size_t, std::size_t> placeOf(std::size_t i) const
    {
        return {i / perTip(), i % perTip()};
    }

    Point3 offset(std::size_t i) const
    {
        return i < m_offsets.size() ? m_offsets[i] : m_far[i - m_offsets.size()];
    }
    // The far places: beyond the near ones' reach.
    static const std::vector<Point3> &farOffsets(double inward)
    {
        static std::mutex lock;
        static std::map<double, std::vector<Point3>> made;
        const std::lock_guard guard(lock);
        auto [it, fresh] = made.try_emplace(inward);
        if (fresh)
            for (const Point3 &o : offsetGrid(farReach, farStep, inward))
                if (std::max(std::abs(o.x), std::abs(o.y)) > calloutReach)
                    it->second.push_back(o);
        return it->second;
    }

    // The leader's points with the arrow at its place t, the landing and
    // every point after the arrow moved by o.
    std::vector<Point3> pathAt(std::size_t t, Point3 o) const
    {
        std::vector<Point3> vs = m_original;
        if (!vs.empty())
            vs[0] = vs[0] + m_tips[t].offset;
        for (std::size_t k = 1; k < vs.size(); ++k)
            vs[k] = vs[k] + o;
        return vs;
    }
    // As MLeader::landingDirection has it.
    static bool landingRight(const std::vector<Point3> &vs)
    {
        return vs.size() < 2 || vs.back().x - vs[vs.size() - 2].x >= 0.0;
    }

    cad::MLeader *m_leader;
    cad::MLeader *m_follower;
    std::vector<Point3> m_original, m_followerOriginal;
    std::vector<Point3> m_followerArrow; // the hung number's arrowhead, which moves with it
    int m_side;
    double m_outward;
    bool m_central;
    std::vector<TipPlace> m_tips; // the drawn tip first
    const std::vector<Point3> &m_offsets;
    const std::vector<Point3> &m_far;
    Extents m_box[2];
    Extents m_followerBox;
};

} // namespace

void makeCalloutFeatures(const DrawingContext &ctx, const QList<cad::MLeader *> &leaders,
                         std::vector<std::unique_ptr<Feature>> &into)
{
    const double SC = std::max(ctx.SCfactor, 1);
    struct Pair
    {
        cad::MLeader *leader;
        cad::MLeader *follower = nullptr; // the second number hung from its landing
    };
    QList<Pair> pairs;
    // The pairs as they were drawn; a second number goes with its first.
    const QList<cad::MLeader *> hung = ctx.calloutFollowers.values();
    for (cad::MLeader *m : leaders)
        if (!hung.contains(m))
            pairs << Pair{m, ctx.calloutFollowers.value(m)};
    // From the column's middle outwards: a crowded number gives way towards
    // the head or the foot, where the drawing leaves room.
    const double middle = -(ctx.heights.H_TOTAL / 2 - ctx.p.H1) / SC;
    std::stable_sort(pairs.begin(), pairs.end(), [&](const Pair &a, const Pair &b) {
        return std::abs(a.leader->landingPoint().y - middle)
               < std::abs(b.leader->landingPoint().y - middle);
    });
    const double R = ctx.heights.R / SC;
    for (const Pair &p : std::as_const(pairs)) {
        const Point3 landing = p.leader->landingPoint();
        const int side = landing.x < -R ? 0 : landing.x > R ? 2 : 1;
        const double outward = landing.x < 0 ? -1.0 : 1.0;
        std::vector<Point3> tips = ctx.calloutTipPlaces.value(p.leader);
        for (Point3 &o : tips)
            o = o * (1.0 / SC);
        into.push_back(std::make_unique<Callout>(p.leader, p.follower, side, outward,
                                                 std::abs(landing.x) < R, tips));
    }
}

} // namespace kolmira::condition::labels
