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
#include <cstdint>
#include <map>
#include <mutex>
#include <queue>

namespace kolmira::condition::labels {

namespace {

// How near the lines of the part a call-out's tip ends on pass it, and what
// moving the tip along its part costs as against moving its number.
constexpr double tipOnPart = 0.05;
constexpr double tipMove = 3.0;
constexpr double otherTip = 2.0 * costs.rank;
constexpr std::size_t maxTips = 12; // the nearest to the one drawn

// How far a call-out's landing may move, sheet mm, and in what steps.
constexpr double calloutReach = 30.0;
constexpr double calloutStep = 1.0;
// And further out, where nothing near is clear, in coarser steps.
constexpr double farReach = 80.0;
constexpr double farStep = 4.0;

// The places of a call-out's number beside the column: up and down its
// column, in half-millimetre steps, and out to columns further off; moving
// across costs more than along, so that the numbers of a side stand in one
// column as far as the drawing lets them, in the order of their tips, and
// their leaders do not cross.
constexpr double columnReach = 45.0;
constexpr double columnStep = 1.0;
constexpr double acrossStep = 2.0;
constexpr double acrossCost = 3.0; // a millimetre across, as against one along

const std::vector<Point3> &columnOffsets(double outward)
{
    static std::mutex lock;
    static std::map<double, std::vector<Point3>> made;
    const std::lock_guard guard(lock);
    auto [it, fresh] = made.try_emplace(outward);
    if (!fresh)
        return it->second;
    std::vector<std::pair<double, Point3>> weighed;
    const int along = int(columnReach / columnStep), across = int(calloutReach / acrossStep);
    for (int i = -1; i <= across; ++i)
        for (int j = -along; j <= along; ++j) {
            const Point3 o{outward * i * acrossStep, j * columnStep, 0};
            const double x = std::abs(o.x) * acrossCost * (i < 0 ? costs.inward : 1.0);
            weighed.emplace_back(costs.distance * (x + std::abs(o.y)), o);
        }
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[w, o] : weighed)
        it->second.push_back(o);
    return it->second;
}

Extents readerCalloutBox(const cad::MLeader &m, bool onRight)
{
    return cad::readerTextBox(m.textExtents(onRight), m.textString(), m.textHeight(), 0.0,
                              onRight ? 4 : 6);
}

class Callout final : public Feature
{
public:
    Callout(cad::MLeader *leader, cad::MLeader *follower, int side, double outward, bool central,
            std::vector<Point3> tips, const Obstacles &obstacles)
        : Feature(LabelKind::callout)
        , m_leader(leader)
        , m_follower(follower)
        , m_original(leader->vertices())
        , m_side(side)
        , m_outward(outward)
        , m_central(central)
        , m_offsets(central ? offsetGrid(calloutReach, calloutStep, 0.0) : columnOffsets(outward))
        , m_far(farOffsets(central ? 0.0 : -outward))
        , m_tips(std::move(tips))
    {
        if (m_tips.empty() && !m_original.empty())
            m_tips.push_back(m_original.front());
        // Each tip with the lines its part is drawn with there, and what
        // moving it along its part costs.
        if (m_tips.size() > maxTips)
            m_tips.resize(maxTips);
        for (const Point3 &t : m_tips) {
            m_endsOn.push_back(obstacles.linesAt(t, tipOnPart));
            // Its other tips after every place of its landing from the one
            // drawn: they serve where the leader finds no way there, or its
            // tip stands too near another's.
            const double moved = cad::distance2(t, m_tips.front());
            m_tipCost.push_back(m_tipCost.empty() ? 0.0
                                                  : otherTip + tipMove * costs.distance * moved);
        }
        for (std::size_t t = 0; t < m_tips.size(); ++t)
            m_heap.push({m_tipCost[t] + offsetCost(0), std::uint32_t(t), 0});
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
        // Numbers of one side in the order of their tips: leaders in that order
        // do not cross.
        m_meant = m_original.front().y;
    }

    QString name() const override { return m_leader->textString(); }
    std::size_t count() const override { return m_tips.size() * offsetCount(); }
    Extents reach() const override
    {
        Extents r = candidate(0).piece.bounds();
        for (const Extents &b : {m_box[0], m_box[1], m_followerBox})
            r.add(b);
        for (const Point3 &t : m_tips)
            r.add(t);
        return grown(r, calloutReach + 1.0);
    }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (i >= count())
            return c;
        const auto [t, at] = pairAt(i);
        const Point3 o = offset(at);
        const Point3 landing = m_original.back() + o;
        // The number never crosses to the column's other side.
        if (!m_central && landing.x * m_outward < 0)
            return c;
        const std::vector<Point3> path = pathAt(t, o);
        const int way = landingRight(path) ? 1 : 0;
        Piece &p = c.piece;
        p.texts.reserve(2);
        p.lines.reserve(path.size() + m_followerOriginal.size() + 1);
        const Extents own = moved(m_box[way], o);
        p.texts.push_back(own);
        const double dogleg = m_leader->doglegLength();
        for (std::size_t k = 1; k < path.size(); ++k)
            p.lines.push_back({path[k - 1], path[k], LineRole::leader});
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
            p.lines.push_back({f.back(), f.back() + Point3{fdog, 0, 0}, LineRole::leader});
            // Its own leader runs through neither number of the pair.
            for (std::size_t k = 1; k < path.size(); ++k)
                if (crosses(path[k - 1], path[k], fb))
                    return Candidate{};
            for (std::size_t k = 1; k < f.size(); ++k)
                if (crosses(f[k - 1], f[k], own))
                    return Candidate{};
            // The pair reads as one: nothing may stand between its numbers.
            zone.add(fb);
            for (const Point3 &v : f)
                zone.add(v);
            p.zones.push_back(zone);
        }
        // The arrowhead at the tip, on its part.
        const std::vector<Point3> arrow = arrowheadAt(path);
        for (std::size_t a = 1; a < arrow.size(); ++a)
            p.lines.push_back({arrow[a - 1], arrow[a], LineRole::leader});
        p.side = m_side;
        p.meant = m_meant;
        p.hasTip = true;
        p.tip = m_tips[t];
        p.endsOn.append(m_endsOn[t].data(), qsizetype(m_endsOn[t].size()));
        c.cost = m_tipCost[t] + offsetCost(at);
        return c;
    }

    void apply(std::size_t i, cad::Block &) override
    {
        if (i >= count())
            return;
        const auto [t, at] = pairAt(i);
        const Point3 o = offset(at);
        m_leader->setVertices(pathAt(t, o));
        if (m_follower) {
            std::vector<Point3> f = m_followerOriginal;
            for (Point3 &v : f)
                v = v + o;
            m_follower->setVertices(std::move(f));
        }
    }

private:
    // What moving the landing by o costs, as its places are ordered.
    double placeCost(Point3 o) const
    {
        if (m_central)
            return costs.distance * cad::distance2(Point3{}, o);
        const double inward = o.x * m_outward < 0 ? costs.inward : 1.0;
        return costs.distance * (std::abs(o.x) * acrossCost * inward + std::abs(o.y));
    }

    std::size_t offsetCount() const { return m_offsets.size() + m_far.size(); }
    Point3 offset(std::size_t k) const
    {
        return k < m_offsets.size() ? m_offsets[k] : m_far[k - m_offsets.size()];
    }
    // What moving the landing by offset k costs: the near places by their
    // order, the far ones after them all.
    double offsetCost(std::size_t k) const
    {
        if (k < m_offsets.size())
            return placeCost(m_offsets[k]);
        return costs.rank + labels::offsetCost(offset(k), m_central ? 0.0 : -m_outward);
    }

    // Candidate i as a tip and an offset of the landing: the pairs in the
    // order of their costs together, merged as far as asked.
    std::pair<std::size_t, std::size_t> pairAt(std::size_t i) const
    {
        while (m_order.size() <= i && !m_heap.empty()) {
            const Next n = m_heap.top();
            m_heap.pop();
            m_order.emplace_back(n.tip, n.offset);
            if (std::size_t(n.offset) + 1 < offsetCount())
                m_heap.push({m_tipCost[n.tip] + offsetCost(n.offset + 1), n.tip, n.offset + 1});
        }
        if (i >= m_order.size())
            return {0, 0};
        return m_order[i];
    }

    // A leader's arrowhead at its tip, as arrowheadOf draws it.
    std::vector<Point3> arrowheadAt(const std::vector<Point3> &vs) const
    {
        if (vs.size() < 2 || !(m_leader->arrowSize() > 0))
            return {};
        const double length = cad::distance2(vs[0], vs[1]);
        if (!(length > 0))
            return {};
        const Point3 back = cad::unit2(vs[1] - vs[0]) * std::min(m_leader->arrowSize(), length);
        const Point3 side = cad::perp2(back) * (1.0 / 6.0);
        return {vs[0], vs[0] + back + side, vs[0] + back - side, vs[0]};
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

    // The leader's points from tip t, with the landing and every point
    // after the arrow moved.
    std::vector<Point3> pathAt(std::size_t t, Point3 o) const
    {
        std::vector<Point3> vs = m_original;
        for (std::size_t k = 1; k < vs.size(); ++k)
            vs[k] = vs[k] + o;
        if (!vs.empty() && t < m_tips.size())
            vs.front() = m_tips[t];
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
    double m_meant = 0;
    const std::vector<Point3> &m_offsets;
    const std::vector<Point3> &m_far;
    Extents m_box[2];
    Extents m_followerBox;
    std::vector<Point3> m_tips;                 // on its part, the one drawn first
    std::vector<std::vector<Segment>> m_endsOn; // by tip: the lines its part is drawn with there
    std::vector<double> m_tipCost;
    struct Next
    {
        double cost;
        std::uint32_t tip;
        std::uint32_t offset;
        bool operator<(const Next &o) const
        {
            // The cheapest on top; ties the nearer tip, then the nearer place.
            return cost != o.cost ? cost > o.cost : tip != o.tip ? tip > o.tip : offset > o.offset;
        }
    };
    mutable std::priority_queue<Next> m_heap;
    mutable std::vector<std::pair<std::size_t, std::size_t>> m_order;
};

} // namespace

void makeCalloutFeatures(const DrawingContext &ctx, const QList<cad::MLeader *> &leaders,
                         const Obstacles &obstacles, std::vector<std::unique_ptr<Feature>> &into)
{
    const double SC = std::max(ctx.SCfactor, 1);
    struct Pair
    {
        cad::MLeader *leader;
        cad::MLeader *follower = nullptr; // the second number hung from its landing
    };
    QList<Pair> pairs;
    for (cad::MLeader *m : leaders) {
        const bool hung = std::any_of(leaders.begin(), leaders.end(), [&](const cad::MLeader *o) {
            return o != m && cad::distance2(o->landingPoint(), m->arrowPoint()) < 1e-6;
        });
        if (hung)
            continue;
        Pair p{m};
        for (cad::MLeader *o : leaders)
            if (o != m && cad::distance2(m->landingPoint(), o->arrowPoint()) < 1e-6)
                p.follower = o;
        pairs << p;
    }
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
        // Its tips on its part, as the drawing gave them, on the sheet.
        std::vector<Point3> tips;
        for (const Point3 &t : ctx.calloutTips.value(p.leader->textString()))
            tips.push_back(t * (1.0 / SC));
        if (tips.empty() || cad::distance2(tips.front(), p.leader->arrowPoint()) > 1e-6)
            tips.insert(tips.begin(), p.leader->arrowPoint());
        into.push_back(std::make_unique<Callout>(p.leader, p.follower, side, outward,
                                                 std::abs(landing.x) < R, std::move(tips),
                                                 obstacles));
    }
}

} // namespace kolmira::condition::labels
