// SPDX-License-Identifier: GPL-3.0-or-later
// The tags as features: a manhole's "M3" right of its circle just below the
// centre line, a nozzle's "N2" just beyond its flange's face above the
// centre line, "N4" left of the top outlet's flange; where that is taken,
// the nearest free place still beside the part and nearer to it than to any
// other part, so that no tag reads as another part's. Where the drawing
// leaves no such place (the top space of a column drawn small, its nozzles
// close together between the chain's lines), the tag stands a little
// further off, tied to its part by a leader, and once every label stands
// at such a place nearer its own part than any other where one is clear.
#include "labelfeatures.h"

#include "condition/drawing/entities.h"

#include "cad/block.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kolmira::condition::labels {

namespace {

// What the box a tag is placed by may stand nearer its part than the
// narrower boxes other readers' fonts give it, sheet mm: a tag beside its
// part is beside it in every reader.
constexpr double readerMargin = 0.8;
// How far off its part a tied tag may stand, sheet mm; how long its leader
// is at most but where nothing nearer is clear (a longer one reads as
// naming whatever it passes).
constexpr double tagLeader = 20.0;
constexpr double shortTie = 14.5;
// How long a tie may be where a tag finds no other place, every label round
// it moved aside (beyond the chain's line of a wide column with a manhole
// every few trays): the sheet is drawn with it rather than refused, each mm
// over tagLeader dear.
constexpr double longestTie = 30.0;
// The places round the preferred one, and their step.
constexpr double tagSearch = 24.0;
constexpr double tagStep = 0.5;
constexpr double tiedStep = 1.0; // of the places tied by a leader
// The clear space between a tag and its part at the preferred place.
constexpr double partGap = labelGap;
// How far a tag's text, as drawn, keeps from the arrow of a call-out that
// stays on its part: a leader ending within a millimetre of a tag is the
// tag's tie to a checker, naming what the call-out's number names (N3 just
// under its flange's call-out, where its places above the flange are
// taken). The place beside a flange above its axis keeps that millimetre.
constexpr double offArrowTips = 1.0;

class Tag final : public Feature
{
public:
    Tag(cad::MText *text, std::size_t part, const SheetFacts &facts, double chainGap)
        : Feature(LabelKind::tag)
        , m_text(text)
        , m_part(part)
        , m_parts(facts.parts)
        , m_headDepth(facts.headDepth)
        , m_footLevel(facts.footLevel)
        , m_box(readerBox(*text))
        , m_preferred(preferredOffset())
        , m_mirrored(mirroredOffset())
        , m_sides(bothSides(facts.parts[part], chainGap) ? 2 : 1)
    {
        // Its box pinned at its top left and at its top right: each place
        // pins the side towards the part, so that the texts' boxes in every
        // reader's font grow away from it and none stands nearer the part
        // than the box it is placed by.
        const Point3 at = text->insertionPoint();
        const int attachment = text->attachmentPoint();
        text->setInsertionPoint({0, 0, 0});
        text->setAttachmentPoint(1);
        m_relLeft = readerBox(*text);
        m_drawnLeft = text->extents();
        text->setAttachmentPoint(3);
        m_relRight = readerBox(*text);
        m_drawnRight = text->extents();
        text->setAttachmentPoint(attachment);
        text->setInsertionPoint(at);
        // The parts a tag here could stand nearer to.
        Extents around = grown(moved(m_box, m_preferred), tagSearch + besideReach);
        if (sides() > 1)
            around.add(grown(moved(m_box, m_mirrored), tagSearch + besideReach));
        for (std::size_t k = 0; k < m_parts.size(); ++k)
            if (k != m_part && nearestReach(around, m_parts[k]) < tagSearch)
                m_others.push_back(k);
        const Extents tipsAround = grown(reach(), tagLeader + offArrowTips);
        for (const Point3 &tip : facts.arrowTips)
            if (closerThan(tipsAround, Extents(tip, tip), tolerance))
                m_arrowTips.push_back(tip);
        // The part's outline, and a manhole's wall beside its circle, in a
        // box: a place further from it across or along than a tag stands
        // from its part is further from the part too, and is not measured.
        const Part &own = m_parts[m_part];
        const Point3 c = own.centre;
        const double r = own.radius;
        m_partBox = r > 0                ? Extents({c.x - r, c.y - r, 0}, {c.x + r, c.y + r, 0})
                    : own.face.isEmpty() ? Extents(c, c)
                                         : own.face;
        if (r > 0 && own.wall > 0) {
            m_partBox.add({-own.wall, c.y - r, 0});
            m_partBox.add({own.wall, c.y + r, 0});
        }
        // Of the places round the mirror, those beside the wall outside the
        // shell, clear of it as of any part (the places round the preferred
        // one reach the rest).
        // A box further from the wall's stretch beside the circle, across
        // or along, is further from the part too: only the offsets within
        // that reach are measured.
        if (sides() > 1) {
            const double reach = besideReach - readerMargin;
            const Extents mirror = moved(m_box, m_mirrored);
            const double right = -own.wall - partGap - mirror.max().x;
            const double up = own.centre.y + own.radius + reach - mirror.min().y;
            const double down = own.centre.y - own.radius - reach - mirror.max().y;
            for (const Point3 &o : grid())
                if (o.x <= right && o.x >= right - reach && o.y <= up && o.y >= down
                    && distanceToPart(moved(mirror, o), own) <= reach)
                    m_besideWall.push_back(o);
        }
        m_mirroredFrom = grid().size() + sides() * tiedGrid().size();
        m_longTiesFrom = m_mirroredFrom + m_besideWall.size();
        m_farTiesFrom = m_longTiesFrom + tiedGrid().size();
        m_count = m_farTiesFrom + tiedGrid().size();
    }

    QString name() const override { return m_text->textString(); }
    // The places beside the part, nearest the preferred one first, then the
    // ones further off with a short leader, then (on a wide column) beside
    // the wall left of the shell, then those with a longer leader, then
    // those with a leader longer than a checker lets.
    std::size_t count() const override { return m_count; }
    // The ties longer than a checker lets are kept for a tag that finds no
    // other place.
    std::size_t reserved() const override { return m_farTiesFrom; }
    Extents reach() const override
    {
        Extents r = grown(moved(m_box, m_preferred), tagSearch + 1.0);
        if (sides() > 1)
            r.add(grown(moved(m_box, m_mirrored), tagSearch + 1.0));
        return r;
    }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        const std::optional<Place> place = placeOf(i);
        if (!place)
            return c;
        c.piece.texts.push_back(place->box);
        if (place->leader)
            c.piece.lines.push_back({place->leader->a, place->leader->b, LineRole::leader});
        c.cost = place->cost;
        return c;
    }

    // A tied place nearer another part than its own: the tie alone says
    // whose tag it reads as, and once every label stands the tag moves to a
    // place nearer its own part where one is clear and costs less with this
    // counted (as a manhole's size does). A tie longer than a checker lets
    // counts too (the tag at its end reads as naming whatever the leader
    // passes): a place beside the part that a label or two hold is looked
    // for then, those labels moved on.
    double late(std::size_t i, const Piece &piece) const override
    {
        if (!tiedAt(i) || piece.texts.empty())
            return 0.0;
        const Extents &box = piece.texts.front();
        const bool longTie = longTieAt(i);
        const double own = distanceToPart(box, m_parts[m_part]);
        double over = 0.0; // of a tie beyond a long one
        if (farTieAt(i) && !piece.lines.empty())
            over = std::max(0.0, cad::distance2(piece.lines.front().a, piece.lines.front().b)
                                     - tagLeader);
        const Part &part = m_parts[m_part];
        return (nearestOwn(box, own) ? 0.0 : readAsAnother(box, own))
               + (longTie ? costs.longTie : 0.0) + costs.farTiePerMm * over
               + (part.radius <= 0 && inColumn(box, part) ? costs.tagInColumn : 0.0);
    }

    void apply(std::size_t i, cad::Block &ms) override
    {
        const std::optional<Place> found = placeOf(i);
        if (!found)
            return;
        const Place &place = *found;
        const bool pinRight = m_parts[m_part].centre.x > place.box.center().x;
        m_text->setAttachmentPoint(pinRight ? 3 : 1);
        m_text->setInsertionPoint(place.box.min() - (pinRight ? m_relRight : m_relLeft).min());
        if (place.leader)
            ms.addLine(place.leader->a, place.leader->b)->setLayer(draw::textLayer());
    }

private:
    struct Place
    {
        Extents box;
        std::optional<Segment> leader;
        double cost = 0;
    };

    // The places beside the part, and the coarser ones tied to it.
    static const std::vector<Point3> &grid()
    {
        static const std::vector<Point3> &offsets = offsetGrid(tagSearch, tagStep, 0.0);
        return offsets;
    }
    static const std::vector<Point3> &tiedGrid()
    {
        static const std::vector<Point3> &offsets = offsetGrid(tagSearch, tiedStep, 0.0);
        return offsets;
    }

    // A manhole's tag tied to it by a short leader may stand beyond the
    // shell on either side where, on a wide column, the chain's line right
    // of the shell leaves it no short tie there: its places are taken round
    // the preferred place and round its mirror left of the circle, in turn.
    // Where neither is clear (a tag too wide for the room between the wall
    // and the chain's line, "M10" at 1:100), it stands untied beside the
    // wall on the mirror's side, among the tray numbers, before it is tied
    // by a longer leader: a tie beyond the chain's line is longer than a
    // checker lets.
    std::size_t sides() const { return m_sides; }
    // The order of the places: beside the part, tied by a short leader on
    // every side, beside the wall on the mirror's side, tied by a longer
    // leader, tied by one longer than a checker lets (reserved).
    std::size_t shortTiesFrom() const { return grid().size(); }
    bool tiedAt(std::size_t i) const
    {
        return i >= shortTiesFrom() && (i < m_mirroredFrom || i >= m_longTiesFrom);
    }
    bool longTieAt(std::size_t i) const { return i >= m_longTiesFrom; }
    bool farTieAt(std::size_t i) const { return i >= m_farTiesFrom; }
    static bool bothSides(const Part &part, double chainGap)
    {
        return part.radius > 0 && part.wall > 0
               && part.wall - part.radius + chainGap + partGap > shortTie;
    }

    // Place i: beside the part (within its reach) and nearer to it than to
    // any other part; or, in the second tier, further off, with a leader
    // from the tag's edge to the part (tied to a manhole, outside the
    // shell: inColumn).
    std::optional<Place> placeOf(std::size_t i) const
    {
        if (i >= m_count)
            return std::nullopt;
        const bool tied = tiedAt(i);
        const bool longTie = longTieAt(i);
        const bool farTie = farTieAt(i);
        const std::size_t tierFrom = farTie    ? m_farTiesFrom
                                     : longTie ? m_longTiesFrom
                                               : shortTiesFrom();
        const std::size_t k = tied ? i - tierFrom : 0;
        const bool mirrored = tied ? !longTie && k % sides() == 1 : i >= m_mirroredFrom;
        const std::size_t t = longTie ? k : k / sides();
        const Point3 &offset = tied       ? tiedGrid()[t % tiedGrid().size()]
                               : mirrored ? m_besideWall[i - m_mirroredFrom]
                                          : grid()[i];
        const Extents box = moved(m_box, (mirrored ? m_mirrored : m_preferred) + offset);
        if (!mayReach(box, farTie ? longestTie : tied ? tagLeader : besideReach - readerMargin))
            return std::nullopt;
        const Part &part = m_parts[m_part];
        // Outside the shell beside a manhole, clear of the wall as of any
        // part: a box against it reads as standing on the outline.
        if (part.radius > 0 && part.wall > 0)
            for (const double off : {-part.wall - box.max().x, box.min().x - part.wall})
                if (off > -tolerance && off < partGap - tolerance)
                    return std::nullopt;
        const double own = distanceToPart(box, part);
        // Worked out for a place that stands only: most of the list does not.
        const auto cost = [&] {
            const double rank = farTie ? 8.0 : longTie ? 4.0 : tied ? 1.0 : mirrored ? 2.0 : 0.0;
            return costs.rank * rank + offsetCost(offset, 0.0);
        };
        if (!tied) {
            if (own > besideReach - readerMargin || !nearestOwn(box, own) || atArrowTip(box))
                return std::nullopt;
            return Place{box, std::nullopt, cost()};
        }
        if (own <= besideReach - readerMargin || own > (farTie ? longestTie : tagLeader))
            return std::nullopt;
        if (part.radius > 0 && inColumn(box, part))
            return std::nullopt;
        const Point3 to = anchorFacing(box, part);
        const Point3 from{std::clamp(to.x, box.min().x, box.max().x),
                          std::clamp(to.y, box.min().y, box.max().y), 0};
        // The leader's length, not the box's distance from the part: beyond
        // the wall a box stands near the wall beside the circle, and its
        // leader still runs to the circle.
        const double tie = cad::distance2(from, to);
        if ((tie > shortTie) != longTie || (tie > tagLeader) != farTie || tie > longestTie)
            return std::nullopt;
        // Beyond the wall on the mirror's side the tray numbers' leaders end
        // on the wall at their trays: the tie leaves the shell level with
        // the circle, between them.
        if (mirrored && !leavesByCircle(from, to, part))
            return std::nullopt;
        if (atArrowTip(box))
            return std::nullopt;
        return Place{box, Segment{from, to}, cost() + costs.leader * tie};
    }

    // Whether a tag tied to its part would stand in the column there: a
    // manhole's between the shell's walls (never placed so); a nozzle's, its
    // flange beyond the wall, in the shell, the skirt or the top head, where
    // it reads as a tray's or an inner part's, its tie across the wall (a
    // late cost: once every label stands it moves out where it can).
    bool inColumn(const Extents &box, const Part &part) const
    {
        if (part.wall <= 0 || !(box.min().x < part.wall && box.max().x > -part.wall))
            return false;
        if (part.radius > 0)
            return true;
        // The head's outline over the box's edge nearest the axis.
        const double x = std::clamp(0.0, box.min().x, box.max().x) / part.wall;
        const double head = m_headDepth * std::sqrt(std::max(0.0, 1.0 - x * x));
        return box.min().y < head && box.max().y > m_footLevel;
    }

    // Whether the text placed by the box would stand, as drawn, within
    // offArrowTips of a call-out's arrow.
    bool atArrowTip(const Extents &box) const
    {
        if (m_arrowTips.empty())
            return false;
        const bool pinRight = m_parts[m_part].centre.x > box.center().x;
        const Point3 at = box.min() - (pinRight ? m_relRight : m_relLeft).min();
        const Extents drawn = moved(pinRight ? m_drawnRight : m_drawnLeft, at);
        return std::any_of(m_arrowTips.begin(), m_arrowTips.end(), [&](const Point3 &tip) {
            return closerThan(drawn, Extents(tip, tip), offArrowTips - tolerance);
        });
    }

    // Whether the box may stand within reach of the part: no further from
    // the part's box across or along (a margin for the rounding).
    bool mayReach(const Extents &box, double reach) const
    {
        return std::max({m_partBox.min().x - box.max().x, box.min().x - m_partBox.max().x,
                         m_partBox.min().y - box.max().y, box.min().y - m_partBox.max().y})
               <= reach + 1e-9;
    }

    // Whether the leader from..to crosses the manhole's wall on its side
    // within the height of its circle (or meets no wall).
    static bool leavesByCircle(Point3 from, Point3 to, const Part &part)
    {
        const double wall = from.x < 0 ? -part.wall : part.wall;
        const double span = to.x - from.x;
        if (part.wall <= 0 || std::abs(span) <= 0 || (from.x - wall) * (to.x - wall) > 0)
            return true;
        const double y = from.y + (to.y - from.y) * (wall - from.x) / span;
        return std::abs(y - part.centre.y) <= part.radius;
    }

    // What a place that reads as another part's costs: the more, the nearer
    // that part it stands, so that a tag moved on for another label takes
    // the place that reads least as another's (not one beside that part).
    double readAsAnother(const Extents &box, double own) const
    {
        double nearer = 0.0;
        for (const std::size_t k : m_others)
            nearer = std::max(nearer, own + readerMargin - distanceToPart(box, m_parts[k]));
        return costs.readAsAnother + costs.readAsAnotherPerMm * nearer;
    }

    // Whether the box, own from its part, stands nearer it than any other
    // part, by the margin of the readers' fonts.
    bool nearestOwn(const Extents &box, double own) const
    {
        return std::none_of(m_others.begin(), m_others.end(), [&](std::size_t k) {
            return distanceToPart(box, m_parts[k]) <= own + readerMargin;
        });
    }

    // Where a leader from the box meets the part: the end of the flange's
    // face towards the box (a call-out's arrow takes the face's middle, and
    // a leader ending beside it there would cross the call-out's), or the
    // manhole's circle towards the box.
    static Point3 anchorFacing(const Extents &box, const Part &part)
    {
        const Point3 c = part.centre;
        const Point3 near{std::clamp(c.x, box.min().x, box.max().x),
                          std::clamp(c.y, box.min().y, box.max().y), 0};
        if (part.radius <= 0) {
            const auto &[a, b] = part.faceEnds;
            return cad::distance2(near, a) <= cad::distance2(near, b) ? a : b;
        }
        const Point3 toward = cad::distance2(near, c) > 0 ? cad::unit2(near - c) : Point3{1, 0, 0};
        return c + toward * part.radius;
    }

    // How near a box inside `around` may come to the part: a manhole's walls
    // count from either side, as a box there may stand beyond them.
    static double nearestReach(const Extents &around, const Part &part)
    {
        double d = distanceToPart(around, part);
        if (part.radius > 0 && part.wall > 0)
            for (const double side : {-1.0, 1.0})
                d = std::min(d, gap(around,
                                    Extents({side * part.wall, part.centre.y - part.radius, 0},
                                            {side * part.wall, part.centre.y + part.radius, 0})));
        return d;
    }

    // The preferred place, as an offset from where the tag stands now.
    Point3 preferredOffset() const
    {
        const Part &part = m_parts[m_part];
        const Extents &box = m_box;
        if (part.radius > 0) {
            // Right of its circle, just below the centre line.
            const Point3 c = part.centre;
            return Point3{c.x + part.radius + partGap - box.min().x, c.y - partGap - box.max().y, 0};
        }
        if (part.tag == u"N4") {
            // Left of the outlet's flange: the call-outs of N4 leave to the right.
            return Point3{part.face.min().x - partGap - box.max().x,
                          part.face.max().y + partGap - box.min().y, 0};
        }
        // Just beyond the flange's face, above the nozzle's centre line.
        const bool right = part.centre.x > 0;
        const double left = right ? part.face.max().x + partGap
                                  : part.face.min().x - partGap - box.width();
        return Point3{left - box.min().x, part.centre.y + partGap - box.min().y, 0};
    }

    // Its mirror left of a manhole's circle (the preferred place of any
    // other part).
    Point3 mirroredOffset() const
    {
        const Part &part = m_parts[m_part];
        if (part.radius <= 0)
            return m_preferred;
        const Point3 c = part.centre;
        return Point3{c.x - part.radius - partGap - m_box.max().x, m_preferred.y, 0};
    }

    cad::MText *m_text;
    std::size_t m_part;
    const std::vector<Part> &m_parts;
    // The column's outline beyond the walls: the top head's depth and the
    // skirt's foot.
    double m_headDepth, m_footLevel;
    Extents m_box;
    Point3 m_preferred;
    Point3 m_mirrored;
    std::size_t m_sides;
    Extents m_relLeft, m_relRight;     // its box pinned so, relative to the insertion point
    Extents m_drawnLeft, m_drawnRight; // and the text as drawn
    std::vector<Point3> m_arrowTips;   // of the call-outs near enough to matter
    std::vector<std::size_t> m_others; // parts near enough to matter
    std::vector<Point3> m_besideWall;  // offsets from the mirror beside the wall
    Extents m_partBox;                 // round its part's outline and wall
    std::size_t m_mirroredFrom = 0, m_longTiesFrom = 0, m_farTiesFrom = 0, m_count = 0;
};

} // namespace

double distanceToOutline(const Extents &box, const Part &part)
{
    if (box.isEmpty())
        return std::numeric_limits<double>::infinity();
    if (part.radius > 0) {
        const double x = std::clamp(part.centre.x, box.min().x, box.max().x);
        const double y = std::clamp(part.centre.y, box.min().y, box.max().y);
        const double dx = x - part.centre.x, dy = y - part.centre.y;
        return std::max(0.0, std::sqrt(dx * dx + dy * dy) - part.radius);
    }
    return gap(box, part.face.isEmpty() ? Extents(part.centre, part.centre) : part.face);
}

double distanceToPart(const Extents &box, const Part &part)
{
    double d = distanceToOutline(box, part);
    // Beside the wall next to the manhole, from outside the shell.
    if (part.radius > 0 && part.wall > 0 && !box.isEmpty())
        for (const double side : {-1.0, 1.0})
            if (side > 0 ? box.min().x >= part.wall : box.max().x <= -part.wall) {
                const Point3 lo{side * part.wall, part.centre.y - part.radius, 0};
                const Point3 hi{side * part.wall, part.centre.y + part.radius, 0};
                d = std::min(d, gap(box, Extents(lo, hi)));
            }
    return d;
}

void makeTagFeatures(const SheetFacts &facts, std::vector<std::unique_ptr<Feature>> &into)
{
    for (std::size_t k = 0; k < facts.parts.size(); ++k)
        if (cad::MText *text = facts.parts[k].text)
            into.push_back(std::make_unique<Tag>(text, k, facts,
                                                 chainLineOffset / std::max(facts.SCfactor, 1)));
}

} // namespace kolmira::condition::labels
