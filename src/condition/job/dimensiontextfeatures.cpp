// SPDX-License-Identifier: GPL-3.0-or-later
// The dimensions' texts as features. Only a text moves (and, for the
// column's diameter, the whole dimension to the skirt's foot): its places
// are worked out by the engine's own Dimension::placeText, which ties a text
// moved off its row to the line by a leader and draws the line on under a
// text far beyond its end.
#include "labelfeatures.h"

#include "cad/block.h"
#include "cad/dimensiontext.h"
#include "cad/entityhelpers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace kolmira::condition::labels {

namespace {

// Whether a place's text stands off the place it has by default
// (cad::distance2(at, home) > 1e-18), told by the larger of the offsets
// where that settles it (the distance lies between it and 1.42 times it):
// every candidate of a list asks it.
bool offHome(Point3 at, Point3 home)
{
    constexpr double apart = 1e-18;
    const double dx = std::abs(home.x - at.x), dy = std::abs(home.y - at.y);
    if (std::isfinite(dx) && std::isfinite(dy)) {
        const double larger = std::max(dx, dy);
        if (larger > apart)
            return true;
        if (larger < 0.7 * apart)
            return false;
    }
    return cad::distance2(at, home) > apart;
}

// The lines of a dimension that move with it.
void addDimensionLines(Piece &p, const cad::DimensionGeometry &g)
{
    p.lines.reserve(p.lines.size() + 9);
    g.forEachLine([&p](Point3 a, Point3 b) { p.lines.push_back({a, b, LineRole::dimension}); });
    for (const auto *arrow : {g.arrow1, g.arrow2})
        for (int k = 0; k < 3; ++k)
            p.lines.push_back({arrow[k], arrow[(k + 1) % 3], LineRole::dimension});
}

// The places ordered by their cost, those of equal cost in the order they
// were made: what a stable sort gives. A kind adds its places in runs that
// each grow in cost (a grid of offsets, slides out along the line), so the
// runs are merged pairwise, the earlier run first where costs tie.
template<typename Place>
void sortByCost(std::vector<Place> &places)
{
    const auto cheaper = [](const Place &a, const Place &b) { return a.cost < b.cost; };
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (i == 0 || cheaper(places[i], places[i - 1]))
            starts.push_back(i);
    if (starts.size() <= 1)
        return;
    starts.push_back(places.size());
    std::vector<Place> merged(places.size());
    while (starts.size() > 2) {
        std::vector<std::size_t> next;
        std::size_t r = 0;
        for (; r + 2 < starts.size(); r += 2) {
            const auto at = [&](std::size_t k) {
                return places.begin() + std::ptrdiff_t(starts[k]);
            };
            std::merge(at(r), at(r + 1), at(r + 1), at(r + 2),
                       merged.begin() + std::ptrdiff_t(starts[r]), cheaper);
            next.push_back(starts[r]);
        }
        // An odd run at the end stands as it is.
        if (r + 1 < starts.size()) {
            std::copy(places.begin() + std::ptrdiff_t(starts[r]), places.end(),
                      merged.begin() + std::ptrdiff_t(starts[r]));
            next.push_back(starts[r]);
        }
        next.push_back(places.size());
        places.swap(merged);
        starts = std::move(next);
    }
}

// A dimension's text at a list of places: where it stands now (the home
// marker), or a text middle. One layout of the dimension (the column's
// diameter has two) is a Layout.
class DimensionText : public Feature
{
public:
    struct Layout
    {
        cad::DimensionGeometry home; // the text at its default place
        Point3 p1, p2, line;         // the dimension's points there
    };
    struct Place
    {
        std::size_t layout = 0;
        std::optional<Point3> at; // none: where it stood when collected
        double cost = 0;
        bool besideEnd = false; // in its row just beyond the line's end, with no leader
    };

    DimensionText(LabelKind kind, cad::Dimension *d)
        : DimensionText(kind, d, d->geometry())
    {}

    QString name() const override { return m_dimension->measurementText(); }
    std::size_t count() const override { return m_places.size(); }
    Extents reach() const override { return m_reach; }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (i >= m_places.size())
            return c;
        const Place &place = m_places[i];
        const cad::DimensionGeometry g = geometryAt(place);
        if (!allowed(place, g))
            return c;
        c.piece.texts.push_back(textBox(g));
        if (g.hasTextLeader)
            c.piece.lines.push_back({g.textLeader[0], g.textLeader[1], LineRole::leader});
        if (m_movesLines)
            addDimensionLines(c.piece, g);
        c.cost = place.cost + surcharge(g, c.piece.texts.front());
        return c;
    }

    double late(std::size_t, const Piece &piece) const override
    {
        return piece.texts.empty() ? 0.0 : lateAt(piece.texts.front());
    }

    void apply(std::size_t i, cad::Block &) override
    {
        if (i >= m_places.size())
            return;
        const Place &place = m_places[i];
        const Layout &l = m_layouts[place.layout];
        if (m_movesLines) {
            m_dimension->setExtLine1Point(l.p1);
            m_dimension->setExtLine2Point(l.p2);
            m_dimension->setDimLinePoint(l.line);
        }
        if (!place.at) {
            if (m_standing && place.layout == 0)
                m_dimension->setTextPosition(*m_standing);
            else
                m_dimension->resetTextPosition();
        } else if (cad::distance2(*place.at, l.home.textMiddle) < 1e-18) {
            m_dimension->resetTextPosition();
        } else {
            m_dimension->setTextPosition(*place.at);
        }
    }

private:
    DimensionText(LabelKind kind, cad::Dimension *d, const cad::DimensionGeometry &g)
        : Feature(kind)
        , m_dimension(d)
        , m_standing(d->textPosition())
        , m_lines(cad::detail::measureBlockText(g.text, g.textHeight))
        , m_measuredHeight(g.textHeight)
        , m_readerLength(cad::readerTextLength(g.text))
    {
        m_layouts.push_back(layoutHere());
    }

protected:
    Layout layoutHere() const
    {
        cad::Dimension &d = *m_dimension;
        const std::optional<Point3> at = d.textPosition();
        d.resetTextPosition();
        Layout l{d.geometry(), d.extLine1Point(), d.extLine2Point(), d.dimLinePoint()};
        if (at)
            d.setTextPosition(*at);
        return l;
    }

    // The text's box as the readers measure it, with it laid out so.
    Extents textBox(const cad::DimensionGeometry &g) const
    {
        return cad::readerDimensionTextBox(g, m_lines, m_readerLength);
    }

    cad::DimensionGeometry geometryAt(const Place &place) const
    {
        const Layout &l = m_layouts[place.layout];
        cad::DimensionGeometry g = l.home;
        // The text's width as measured once, at the height it is placed at.
        const std::optional<double> width = g.textHeight == m_measuredHeight
                                                ? std::optional(m_lines.boxWidth)
                                                : std::nullopt;
        if (!place.at) {
            if (m_standing && place.layout == 0)
                m_dimension->placeText(g, *m_standing, width);
        } else if (offHome(*place.at, l.home.textMiddle)) {
            m_dimension->placeText(g, *place.at, width);
        }
        return g;
    }

    // Whether a text beyond an end of its line, with no leader, stands off
    // the line by less than its height, by the engine's box and the
    // readers': further off, it reads as no line's.
    bool besideEnd(const cad::DimensionGeometry &g) const
    {
        // What the fonts' margins may add to a box.
        constexpr double margin = 0.5;
        const auto off = [&g](const Extents &box) {
            return cad::distanceToSegment(box.center(), g.foot1, g.foot2)
                   - std::max(box.width(), box.height()) / 2;
        };
        return std::max(off(textBox(g)), off(cad::dimensionTextBox(g, m_lines)))
               <= g.textHeight - margin;
    }

    // Whether the kind lets the text stand so, and what standing there adds
    // to its place's cost.
    virtual bool allowed(const Place &, const cad::DimensionGeometry &) const { return true; }
    virtual double surcharge(const cad::DimensionGeometry &, const Extents &) const { return 0.0; }
    // And what it adds once every label stands (Feature::late).
    virtual double lateAt(const Extents &) const { return 0.0; }

    void addPlace(std::size_t layout, std::optional<Point3> at, double cost, bool besideEnd = false)
    {
        m_places.push_back({layout, at, cost, besideEnd});
    }
    // How many of the places (ordered, finish) cost less than cost.
    std::size_t placesBelow(double cost) const
    {
        return std::size_t(std::find_if(m_places.begin(), m_places.end(),
                                        [cost](const Place &p) { return p.cost >= cost; })
                           - m_places.begin());
    }
    // The places ordered by their cost, the first kept first. Where they
    // reach: a text as long as it is across its place, and the lines.
    void finish()
    {
        sortByCost(m_places);
        double size = 0;
        for (const Layout &l : m_layouts) {
            const Extents own = textBox(l.home);
            size = std::max({size, own.width(), own.height()});
            m_reach.add(l.home.foot1);
            m_reach.add(l.home.foot2);
            for (const Point3 &p :
                 {l.home.ext1Start, l.home.ext1End, l.home.ext2Start, l.home.ext2End})
                m_reach.add(p);
        }
        if (m_standing)
            m_reach.add(*m_standing);
        for (const Place &p : m_places)
            if (p.at)
                m_reach.add(*p.at);
        m_reach = grown(m_reach, size);
    }

    cad::Dimension *m_dimension;
    std::optional<Point3> m_standing; // where the text stood when collected
    cad::detail::MeasuredText m_lines;
    double m_measuredHeight; // what m_lines was measured at
    double m_readerLength;   // its text's, which no place changes
    std::vector<Layout> m_layouts;
    std::vector<Place> m_places;
    bool m_movesLines = false;
    Extents m_reach;
};

// The height chain's text: where it stands when collected (its home); then
// the rows beside the line and beyond its extension lines' ends, every row
// the room beyond the line may be given, and along the line in each, tied
// to its span by a leader; and, a text longer than its span at an end of
// the chain, just beyond that end, with none.
class ChainText final : public DimensionText
{
public:
    // feet: those of every span of the chain, whose ends they give.
    ChainText(cad::Dimension *d, double limit, const std::vector<Point3> &feet)
        : DimensionText(LabelKind::chainText, d)
        , m_limit(limit)
    {
        const cad::DimensionGeometry &g = m_layouts[0].home;
        const Point3 home = g.textMiddle;
        const Extents own = textBox(g);
        const ChainRows rows = chainRows(g, own);
        m_mid = rows.mid;
        const Point3 up = rows.up;
        m_along = Point3{std::cos(g.textAngle), std::sin(g.textAngle), 0.0};
        m_half = cad::distance2(g.foot1, g.foot2) / 2;
        // Whether its span ends the chain, either way along the line, where
        // its text is longer than the span (one that fits has its places
        // beside its line in the span).
        if (std::abs(m_along.x) * own.width() + std::abs(m_along.y) * own.height() > 2 * m_half)
            for (const double way : {-1.0, 1.0}) {
                double chainEnd = -std::numeric_limits<double>::infinity();
                for (const Point3 &p : feet)
                    chainEnd = std::max(chainEnd, way * cad::dot2(p, m_along));
                const double end = std::max(way * cad::dot2(g.foot1, m_along),
                                            way * cad::dot2(g.foot2, m_along));
                (way > 0 ? m_endsChainAlong : m_endsChainBack) = end >= chainEnd - 1e-6;
            }
        const double h = g.textHeight;
        const double row0 = cad::dot2(home - m_mid, up);
        // The chain's second row (a row's step), and the rows just
        // off the line on either side, where a text gets its leader.
        const double row1 = row0 + rows.across + h / 4.0;
        const double offLine = row0 + h / 2.0 + h / 8.0;
        const double beyond = rows.beyond;
        const double step = rows.step;
        std::vector<double> lifts = {offLine, row1, -offLine};
        for (int row = 0; row < chainTextRows; ++row)
            lifts.push_back(-beyond - row * step);
        // Where it stands first, then its home if it was moved, then the
        // rows; then along its own row, and along the others.
        addPlace(0, std::nullopt, 0.0);
        if (m_standing)
            addPlace(0, home, costs.rank * 0.5);
        for (const double lift : lifts)
            addPlace(0, home + up * (lift - row0),
                     costs.rank + costs.distance * std::abs(lift - row0));
        // Along the line, sheet mm: in fine steps as far as a text's length,
        // then in coarser ones. Far along, a place half a millimetre off
        // another reads no differently, and every place the list holds is
        // one the search may look at for a text that has none (a chain with
        // a manhole every few trays has dozens of them).
        constexpr double reach = 30.0;
        constexpr double fineReach = 10.0;
        constexpr double fineStep = 0.5;
        constexpr double coarseStep = 2.0;
        const double ownLift = m_standing ? cad::dot2(*m_standing - m_mid, up) : row0;
        for (double slide = fineStep; slide <= reach;
             slide += slide < fineReach ? fineStep : coarseStep)
            for (const double side : {1.0, -1.0}) {
                addPlace(0, home + up * (ownLift - row0) + m_along * (side * slide),
                         2 * costs.rank + costs.distance * slide);
                for (const double lift : lifts)
                    addPlace(0, home + up * (lift - row0) + m_along * (side * slide),
                             3 * costs.rank + costs.distance * (slide + std::abs(lift - row0)));
            }
        // And further along in the rows, kept for want of any other: beside
        // the tables at the foot of a tall column on A3 the rows within
        // reach are full, and a text there has its place only so far off
        // its span (HT 160, a manhole every third tray: of 616 such columns
        // on A3, 16 were refused for a "160" with reach alone, 1 with
        // this). The last look takes them, not the rounds before it: open
        // to the search throughout, they left 4 refused, and the crowded
        // sheets drawn with a quarter more leaders crossing.
        constexpr double farReach = 50.0;
        for (double slide = reach + coarseStep; slide <= farReach; slide += coarseStep)
            for (const double side : {1.0, -1.0})
                for (const double lift : lifts)
                    addPlace(0, home + up * (lift - row0) + m_along * (side * slide),
                             farRank + costs.distance * (slide + std::abs(lift - row0)));
        finish();
        m_reserved = placesBelow(farRank);
    }
    std::size_t reserved() const override { return m_reserved; }

private:
    // Off its span it has its leader to its span's middle: never read as
    // the neighbouring span's. The leader leaves the line at a clear angle:
    // one at a shallow angle runs along the line past the chain's other
    // spans, reads as drawn on it and crosses the leaders of their texts
    // (a text slid far along the row just off the line, a manhole every few
    // trays). Or, beyond an end of the chain, it stands close to it with
    // none.
    bool allowed(const Place &, const cad::DimensionGeometry &g) const override
    {
        const double along = cad::dot2(g.textMiddle - m_mid, m_along);
        if (std::abs(along) <= m_half)
            return true;
        // Just beyond an end of the chain, with no leader, as a dimension
        // whose text has no room beside it reads: no other span ends there.
        if (!g.hasTextLeader && (along > 0 ? m_endsChainAlong : m_endsChainBack))
            return besideEnd(g);
        if (!g.hasTextLeader)
            return false;
        const Point3 leader = g.textLeader[1] - g.textLeader[0];
        const double length = cad::length2(leader);
        return length > 0 && std::abs(cad::cross2(m_along, leader)) >= clearAngleSine * length;
    }

    // Beyond the overall height's line only where nothing nearer is clear:
    // it reads best beside its own chain.
    double surcharge(const cad::DimensionGeometry &g, const Extents &box) const override
    {
        return std::max(std::abs(box.min().x), std::abs(box.max().x)) > m_limit
                       && std::abs(box.center().x) > std::abs(g.foot1.x)
                   ? costs.rank
                   : 0.0;
    }

    // What a place far along the rows costs at least: more than any nearer.
    static constexpr double farRank = 4 * costs.rank;
    Point3 m_mid, m_along;
    double m_half = 0;
    // Its span ends the chain there, its text longer than the span.
    bool m_endsChainAlong = false, m_endsChainBack = false;
    double m_limit;             // how far from the axis its text may reach
    std::size_t m_reserved = 0; // where its places far along the rows begin
};

// Another dimension's text: along its line on its own side, then on the
// other side, then lifted off the line with its leader; a part's, then just
// beyond its line's ends.
class OtherDimensionText final : public DimensionText
{
public:
    // besideLines: of a part's dimension, the lines of the part's other
    // dimensions.
    OtherDimensionText(cad::Dimension *d, bool ofPart, std::vector<Segment> besideLines = {})
        : DimensionText(LabelKind::dimensionText, d)
        , m_besideLines(std::move(besideLines))
    {
        const cad::DimensionGeometry &g = m_layouts[0].home;
        const Point3 home = g.textMiddle;
        const Point3 mid = (g.foot1 + g.foot2) * 0.5;
        const Point3 mirrored = mid * 2.0 - home;
        const Point3 dir = cad::unit2(g.foot2 - g.foot1);
        const double half = cad::distance2(g.foot1, g.foot2) / 2;
        const double width = d->textWidth();
        const double room = std::max(0.0, half - width / 2 - 1.0);
        // Away from the line on the text's side.
        const Point3 off = home - mid - dir * cad::dot2(home - mid, dir);
        const Point3 out = cad::dot2(off, off) > 1e-18 ? cad::unit2(off) : Point3{};
        std::vector<double> along;
        for (int i = 0; i <= 120; ++i)
            along.push_back((i % 2 ? 1.0 : -1.0) * ((i + 1) / 2) * 0.5);
        addPlace(0, std::nullopt, 0.0);
        constexpr double lifts = 8.0;
        // A text longer than its span, lifted off the line with its leader,
        // may pass the span's ends a little, past a neighbour's extension
        // line there.
        constexpr double pastEnds = 4.0;
        for (const double y : along) {
            if (std::abs(y) <= room && y != 0.0)
                addPlace(0, home + dir * y, costs.distance * std::abs(y));
            if (std::abs(y) <= room)
                addPlace(0, mirrored + dir * y, costs.rank + costs.distance * std::abs(y));
        }
        for (double lift = 0.5; lift <= lifts; lift += 0.5)
            for (const bool other : {false, true})
                for (const double y : along) {
                    const bool within = std::abs(y) <= room;
                    if (!within && !(room < pastEnds && std::abs(y) <= pastEnds))
                        continue;
                    const Point3 lifted = out * (other ? -lift : lift);
                    addPlace(0, (other ? mirrored : home) + dir * y + lifted,
                             costs.rank * (other ? 3 : 2) + costs.distance * (lift + std::abs(y)));
                }
        // A part's dimension (the davit's, whose lines stand a text's width
        // or less apart): in the run of its line just beyond either end, as
        // a dimension whose text has no room beside it reads, before the
        // places lifted off its line, whose leader would cross the line
        // beside it (which costs as across any dimension's line): the
        // search looks only so far past the first clear place of a list,
        // and the lifted places are hundreds. No further off the end than a
        // text's height: beyond that, a text with no leader reads as no
        // line's. And up to 2 mm off the run either way, where it still
        // stands nearer its own line than the part's others (allowed): the
        // davit's lower support may stand within a text's half-width of the
        // end of H's line.
        const double pastEnd = half + width / 2 + 1.0;
        const Point3 across{-dir.y, dir.x, 0.0};
        if (ofPart)
            for (const double shift : {0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0})
                for (double beyond = 0.0; beyond <= g.textHeight - 1.0; beyond += 0.5)
                    for (const double side : {1.0, -1.0})
                        addPlace(0, mid + across * shift + dir * (side * (pastEnd + beyond)),
                                 costs.rank * 1.5 + costs.distance * (beyond + std::abs(shift)),
                                 true);
        // Where the labels round it take all of those: further off by the
        // middle of its span, past the lines beside it, with a longer leader,
        // looked at only for want of any other place.
        constexpr double farLifts = 20.0;
        for (double lift = lifts + 1.0; lift <= farLifts; lift += 1.0)
            for (const bool other : {false, true})
                for (const double y : along) {
                    if (std::abs(y) > pastEnds)
                        continue;
                    const Point3 lifted = out * (other ? -lift : lift);
                    addPlace(0, (other ? mirrored : home) + dir * y + lifted,
                             farRank + costs.rank * (other ? 1 : 0)
                                 + costs.distance * (lift + std::abs(y)));
                }
        // And, as those only for want of any other place, on a long line
        // (the overall height's, beside a chain whose texts crowd round its
        // middle) further along it than the places near its middle, with no
        // leader, on its own side, then on the other, where the chain beside
        // it is clear (the skirt's stretch, the bottom head's).
        const double near = std::abs(along.back());
        const double farAlong = std::min(room, farAlongReach);
        for (double y = near + farAlongStep; y <= farAlong; y += farAlongStep)
            for (const double side : {1.0, -1.0}) {
                addPlace(0, home + dir * (side * y), farRank + costs.distance * y);
                addPlace(0, mirrored + dir * (side * y), farRank + costs.rank + costs.distance * y);
            }
        finish();
        m_reserved = placesBelow(farRank);
    }
    std::size_t reserved() const override { return m_reserved; }

private:
    // Beyond an end of its line, a text with no leader, close to it, and
    // nearer it than the part's other dimensions' lines by a margin: the
    // davit's lines end together, and a text under the outer line's end
    // reads as the outer dimension's.
    bool allowed(const Place &place, const cad::DimensionGeometry &g) const override
    {
        if (!place.besideEnd)
            return true;
        if (g.hasTextLeader || !besideEnd(g))
            return false;
        // Across the lines, for those along its own: beyond the ends a text
        // reads as the line it stands in the run of.
        const Point3 c = textBox(g).center();
        const Point3 dir = cad::unit2(g.foot2 - g.foot1);
        const double own = std::abs(cad::cross2(dir, c - g.foot1));
        return std::none_of(m_besideLines.begin(), m_besideLines.end(), [&](const Segment &l) {
            const bool along = std::abs(cad::cross2(dir, cad::unit2(l.b - l.a))) < 1e-6;
            const double off = along ? std::abs(cad::cross2(dir, c - l.a))
                                     : cad::distanceToSegment(c, l.a, l.b);
            return off < own + ownLineMargin;
        });
    }
    static constexpr double ownLineMargin = 0.5;
    std::vector<Segment> m_besideLines;
    static constexpr double farRank = 6 * costs.rank;
    // Further along a long line than its places near the middle: in such
    // steps, sheet mm, no further than any sheet's frame reaches.
    static constexpr double farAlongStep = 2.0;
    static constexpr double farAlongReach = 600.0;
    std::size_t m_reserved = 0;
};

// Where a diameter's text may go besides its own place: near it, with its
// leader; out along its line, drawn on under it (level with the manhole,
// between the tray numbers beside it); far out to the side, past the tray
// numbers' columns, never far up or down the column, where a leader would
// run along the trays and read as no manhole's.
struct DiameterPlaces
{
    std::vector<Point3> nearby;
    std::vector<Point3> far;
    DiameterPlaces()
    {
        // Near it in half-millimetre steps as far as 4 mm, in whole ones
        // beyond: a leader half a millimetre longer reads no differently,
        // and each place is one more the search looks at for a size with
        // none clear.
        constexpr double fineReach = 4.0;
        for (const Point3 &o : offsetGrid(8.0, 0.5, 0.0))
            if (std::hypot(o.x, o.y) <= fineReach
                || (std::fmod(o.x, 1.0) == 0.0 && std::fmod(o.y, 1.0) == 0.0))
                nearby.push_back(o);
        for (const Point3 &o : offsetGrid(70.0, 2.0, 0.0))
            if (std::abs(o.y) <= 16.0 + std::abs(o.x) / 2)
                far.push_back(o);
    }
};

const DiameterPlaces &diameterPlaces()
{
    static const DiameterPlaces places;
    return places;
}

class DiameterText final : public DimensionText
{
public:
    DiameterText(LabelKind kind, cad::Dimension *d, const SheetFacts &facts)
        : DimensionText(kind, d)
        , m_parts(facts.parts)
    {
        const bool column = kind == LabelKind::columnDiameter;
        for (std::size_t k = 0; k < m_parts.size() && !column; ++k)
            if (m_parts[k].diameter == d)
                m_own = k;
        m_movesLines = column;
        if (column && facts.footLevel < 0.0) {
            // Across the skirt's foot, below it, where nothing crowds it:
            // its text above the line, clear of the foot by a gap.
            const double h = m_layouts[0].home.textHeight;
            const double footLine = std::max(300.0 / std::max(facts.SCfactor, 1), h * 2.0 + 1.6);
            const Point3 p1 = d->extLine1Point(), p2 = d->extLine2Point(), line = d->dimLinePoint();
            const std::optional<Point3> at = d->textPosition();
            d->setExtLine1Point({p1.x, facts.footLevel, 0});
            d->setExtLine2Point({p2.x, facts.footLevel, 0});
            d->setDimLinePoint({line.x, facts.footLevel - footLine, 0});
            m_layouts.push_back(layoutHere());
            d->setExtLine1Point(p1);
            d->setExtLine2Point(p2);
            d->setDimLinePoint(line);
            if (at)
                d->setTextPosition(*at);
        }
        const DiameterPlaces &places = diameterPlaces();
        for (std::size_t layout = 0; layout < m_layouts.size(); ++layout) {
            const cad::DimensionGeometry &g = m_layouts[layout].home;
            // The column's across the skirt's foot after the places near
            // its own line, before those tied from further off: a tie from
            // among the tray numbers runs out across the chain's lines.
            const double tier = costs.rank * 2 * double(layout);
            const Point3 start = layout == 0 && m_standing ? *m_standing : g.textMiddle;
            addPlace(layout, layout == 0 ? std::nullopt : std::optional(g.textMiddle), tier);
            // Among tray numbers beside the shell the place near the circle is
            // taken by their rows: out along the line first there.
            const bool among = std::any_of(facts.besideShell.begin(), facts.besideShell.end(),
                                           [&](double y) {
                                               return std::abs(y - g.foot1.y) <= 20.0;
                                           });
            const Point3 along = cad::unit2(g.foot2 - g.foot1);
            const double nearTier = tier + costs.rank * (among ? 1 : 0);
            const double levelTier = tier + costs.rank * (among ? 0 : 1);
            for (const Point3 &o : places.nearby)
                addPlace(layout, start + o,
                         nearTier + costs.rank * 0.5 + costs.distance * cad::distance2({}, o));
            if (!column && mayDrawLineOn(g)) {
                for (double slide = 0.5; slide <= 70.0; slide += 0.5)
                    for (const double side : {-1.0, 1.0})
                        addPlace(layout, g.textMiddle + along * (side * slide),
                                 levelTier + costs.rank * 0.5 + costs.distance * slide);
            }
            // A size wider than the span between its extension lines (the
            // column's across the foot of a narrow skirt) stands beyond
            // either of them, on its line drawn on, as its own place would
            // cost: its own extension lines would run through it there.
            if (extensionLinesThrough(g)) {
                const double half = cad::distance2(g.foot1, g.foot2) / 2;
                const double clear = half + textBox(g).width() / 2 + outsideClearance;
                for (double slide = std::ceil(clear * 2) / 2; slide <= clear + outsideReach;
                     slide += 0.5)
                    for (const double side : {1.0, -1.0})
                        addPlace(layout, g.textMiddle + along * (side * slide),
                                 tier + costs.distance * slide);
            }
            for (const Point3 &o : places.far)
                addPlace(layout, start + o,
                         tier + costs.rank * 2 + costs.distance * cad::distance2({}, o));
        }
        finish();
    }

    // Its late cost by the text's box in the readers' fonts and by the
    // engine's own: the readers' box is the wider, and a text beside its
    // circle may stand nearer it by that box and nearer a nozzle's face
    // beside it by the engine's, as the drawing is checked.
    double late(std::size_t i, const Piece &piece) const override
    {
        const double byReaders = DimensionText::late(i, piece);
        if (byReaders > 0.0 || m_own >= m_parts.size() || i >= m_places.size())
            return byReaders;
        return lateAt(cad::dimensionTextBox(geometryAt(m_places[i]), m_lines));
    }

private:
    // A manhole's size where it stands nearer another part, a nozzle's face
    // or another manhole's circle, than its own circle: read as that part's,
    // it moves, once every label stands, to a place that reads as its own
    // where one is clear and costs less with this counted, the more the
    // nearer that part (a tag moved for another label weighs its own so).
    // Nearer by its box, or no more than readerMargin further off that part
    // than its own: the readers' fonts give it other boxes, and a size
    // standing as near another manhole's circle as its own reads as either's.
    double lateAt(const Extents &box) const override
    {
        if (m_own >= m_parts.size())
            return 0.0;
        const double own = distanceToOutline(box, m_parts[m_own]);
        double nearer = 0.0;
        for (std::size_t k = 0; k < m_parts.size(); ++k) {
            // A part further above or below the box than its own manhole
            // is from it is never nearer.
            const Part &part = m_parts[k];
            const double lo = part.radius > 0       ? part.centre.y - part.radius
                              : part.face.isEmpty() ? part.centre.y
                                                    : part.face.min().y;
            const double hi = part.radius > 0       ? part.centre.y + part.radius
                              : part.face.isEmpty() ? part.centre.y
                                                    : part.face.max().y;
            if (k == m_own || box.min().y - hi >= own + readerMargin
                || lo - box.max().y >= own + readerMargin)
                continue;
            nearer = std::max(nearer, own + readerMargin - distanceToOutline(box, part));
        }
        return nearer > 0.0 ? costs.sizeReadAsAnother + costs.sizeReadAsAnotherPerMm * nearer : 0.0;
    }

    // Whether an extension line of its own runs through its text's figures,
    // in any reader's fonts.
    bool extensionLinesThrough(const cad::DimensionGeometry &g) const
    {
        if (!g.hasExtension1 && !g.hasExtension2)
            return false;
        const Extents figures = cad::figuresBox(textBox(g), g.textHeight);
        return (g.hasExtension1 && cad::segmentCrossesBox(g.ext1Start, g.ext1End, figures))
               || (g.hasExtension2 && cad::segmentCrossesBox(g.ext2Start, g.ext2End, figures));
    }

    // Whether its text, not fitting its circle, may stand out along its level
    // line, drawn on under it.
    bool mayDrawLineOn(const cad::DimensionGeometry &g) const
    {
        return std::abs(g.foot1.y - g.foot2.y) <= 1e-9
               && !cad::textFits(*m_dimension, cad::TextMeasure::reader);
    }

    // A text moved off its place is tied to its line by its leader, or
    // stands out on its line drawn on under it, however near the circle
    // (the engine draws a diameter's so): one that still covers the line's
    // end has neither and reads as no manhole's. Out on its line, it stands
    // in its row beside the line drawn on: the engine draws the line on for
    // a text up to half its height further off than that row, and a size so
    // far off reads as no line's (a skirt manhole's hung 2 mm under its line
    // left of the skirt; a top manhole's under its line across the davit's
    // foot). And at no place do its own extension lines run through it: the
    // column's across the foot of a narrow skirt, wider than the skirt,
    // moves off them.
    bool allowed(const Place &place, const cad::DimensionGeometry &g) const override
    {
        if (extensionLinesThrough(g))
            return false;
        if (!place.at)
            return true;
        const Layout &l = m_layouts[place.layout];
        if (!g.hasTextLeader)
            return cad::distance2(*place.at, l.home.textMiddle) < 1e-18;
        // The line drawn on is level, as a diameter's is: its box is the line.
        const Extents line(g.textLeader[0], g.textLeader[1]);
        return !drawnOn(g)
               || (gap(textBox(g), line) <= onLineReach
                   && gap(cad::dimensionTextBox(g, m_lines), line) <= onLineReach);
    }

    // Whether its leader is its line drawn on, rather than a tie.
    static bool drawnOn(const cad::DimensionGeometry &g)
    {
        const Point3 along = cad::unit2(g.foot2 - g.foot1);
        return std::abs(cad::cross2(along, g.textLeader[1] - g.textLeader[0])) < 1e-9;
    }

    // Over the generated columns, the sheets with a size nearer another part
    // by ezdxf's boxes were 27 without it and 20 with it (by the engine's,
    // 22 and 23).
    static constexpr double readerMargin = 0.5;
    // The farthest a size out on its line drawn on stands off it: its row's
    // gap and the fonts' margins, as a checker reads it.
    static constexpr double onLineReach = 1.2;
    // A size beyond its extension lines keeps this clear of them by the
    // readers' box, and stands at most this much further out.
    static constexpr double outsideClearance = 0.5;
    static constexpr double outsideReach = 20.0;
    const std::vector<Part> &m_parts;
    std::size_t m_own = std::numeric_limits<std::size_t>::max();
};

} // namespace

ChainRows chainRows(const cad::DimensionGeometry &g, const Extents &own)
{
    ChainRows r;
    r.mid = (g.foot1 + g.foot2) * 0.5;
    r.up = Point3{-std::sin(g.textAngle), std::cos(g.textAngle), 0.0};
    r.across = std::abs(r.up.x) * own.width() + std::abs(r.up.y) * own.height();
    double overshoot = 0.0;
    if (g.hasExtension1)
        overshoot = std::max(overshoot, cad::dot2(g.ext1End - r.mid, r.up * -1.0));
    if (g.hasExtension2)
        overshoot = std::max(overshoot, cad::dot2(g.ext2End - r.mid, r.up * -1.0));
    r.beyond = overshoot + labelGap / 2 + r.across / 2;
    r.step = r.across + g.textHeight / 4.0;
    return r;
}

void makeChainTextFeatures(const QList<cad::Dimension *> &chain, const SheetFacts &facts,
                           std::vector<std::unique_ptr<Feature>> &into)
{
    std::vector<Point3> feet;
    for (const cad::Dimension *d : chain)
        if (d && !d->isErased()) {
            const cad::DimensionGeometry g = d->geometry();
            feet.insert(feet.end(), {g.foot1, g.foot2});
        }
    for (cad::Dimension *d : chain)
        if (d && !d->isErased())
            into.push_back(std::make_unique<ChainText>(d, facts.chainLimit, feet));
}

void makeDimensionTextFeatures(const QList<cad::Dimension *> &dimensions,
                               const QSet<const cad::Entity *> &ofParts,
                               std::vector<std::unique_ptr<Feature>> &into)
{
    // The parts' dimension lines, each read once.
    std::vector<std::pair<const cad::Dimension *, Segment>> partLines;
    for (const cad::Dimension *d : dimensions)
        if (ofParts.contains(d)) {
            const cad::DimensionGeometry g = d->geometry();
            partLines.push_back({d, {g.foot1, g.foot2}});
        }
    for (cad::Dimension *d : dimensions) {
        const bool ofPart = ofParts.contains(d);
        std::vector<Segment> beside;
        if (ofPart)
            for (const auto &[other, line] : partLines)
                if (other != d)
                    beside.push_back(line);
        into.push_back(std::make_unique<OtherDimensionText>(d, ofPart, std::move(beside)));
    }
}

void makeColumnDiameterFeature(cad::Dimension *diameter, const SheetFacts &facts,
                               std::vector<std::unique_ptr<Feature>> &into)
{
    if (diameter)
        into.push_back(std::make_unique<DiameterText>(LabelKind::columnDiameter, diameter, facts));
}

void makeManholeDiameterFeatures(const QList<cad::Dimension *> &diameters, const SheetFacts &facts,
                                 std::vector<std::unique_ptr<Feature>> &into)
{
    for (cad::Dimension *d : diameters)
        into.push_back(std::make_unique<DiameterText>(LabelKind::manholeDiameter, d, facts));
}

} // namespace kolmira::condition::labels
