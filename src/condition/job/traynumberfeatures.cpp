// SPDX-License-Identifier: GPL-3.0-or-later
// The tray numbers of the condition diagram, placed by a rule a reader can
// follow: a number stands inside the shell in its own tray's space (above
// its tray's line, below the next one up), right of the axis first, or,
// where that space has no room, outside the shell level with its tray's
// line. The numbers outside all stand on one side of the column in columns
// aligned on the wall; where the trays lie closer on the sheet than a number
// is high, neighbours go to neighbouring columns, and each number is tied to
// its tray by a leader outside the wall that passes between the numbers of
// the columns nearer the wall and crosses nothing. One whose place there
// the labels round it take stands alone, on that side or next to the wall
// on the other.
#include "labelfeatures.h"

#include "condition/drawing/entities.h"

#include "cad/block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>

namespace kolmira::condition::labels {

namespace {

// Sheet millimetres.
constexpr double insideGap = 0.5; // between a number inside and its tray lines
constexpr double passGap = clearances.passingTrayNumber; // between a passing leader and a number
constexpr double leaderSpacing = 0.6; // wanted between leaders passing side by side
constexpr double leastSpacing = 0.25; // below it two leaders side by side read as one
constexpr double fanWidth = 2.5;      // wall to the first column: the leaders fan out here
constexpr double closeWidth = 1.5;    // wall to a number next to it where no leader fans out
constexpr double columnGap = 1.5;     // between columns: the leaders step across here
constexpr double leaderEndGap = 0.4;  // between a leader's end and its number
constexpr int maxColumns = 5;         // side by side for one run of close trays
constexpr int maxShift = 8;           // columns a run may step outwards to find room
constexpr double besideReach = 2.0; // how far from the wall a number beside it in its space stands
constexpr double insideStep = 0.5;  // of the places tried in a tray's space
constexpr int insideSteps = 40;     // so many up and so many across, at most
// Where a part sits on the wall at a tray's line (the davit's support pad), a
// leader meets the wall this little beside the line, nearest first.
constexpr double attachSteps[] = {0.0, -0.25, 0.25, -0.5, 0.5};

// A number's box as the readers lay it out, relative to its insertion point,
// when attached at its middle left (right of the axis or of the wall) and at
// its middle right (left of them): every reader centres the number on the
// same point, so no reader's box reaches past the one it is placed by.
struct NumberBoxes
{
    Extents left, right; // attachment 4, attachment 6
};

NumberBoxes numberBoxes(cad::MText &text)
{
    const int attachment = text.attachmentPoint();
    const Point3 at = text.insertionPoint();
    NumberBoxes b;
    text.setInsertionPoint({0, 0, 0});
    text.setAttachmentPoint(4);
    b.left = readerBox(text);
    text.setAttachmentPoint(6);
    b.right = readerBox(text);
    text.setAttachmentPoint(attachment);
    text.setInsertionPoint(at);
    return b;
}

// One number set so that its box as the readers lay it out is box: attached
// on its side towards the axis or the wall (boxes.left where attached left).
void standAt(cad::MText &text, const NumberBoxes &boxes, const Extents &box, bool attachedLeft)
{
    const Extents &rel = attachedLeft ? boxes.left : boxes.right;
    text.setAttachmentPoint(attachedLeft ? 4 : 6);
    text.setInsertionPoint(box.min() - rel.min());
}

// The places of a tray space tried, nearest the line and the axis first:
// so many steps up, so many across.
const std::vector<std::pair<int, int>> &insideOrder()
{
    static const std::vector<std::pair<int, int>> order = [] {
        std::vector<std::pair<int, int>> o;
        for (int up = 0; up <= insideSteps; ++up)
            for (int across = 0; across <= insideSteps; ++across)
                o.emplace_back(up, across);
        std::stable_sort(o.begin(), o.end(), [](const auto &a, const auto &b) {
            return costs.distance * (a.first + a.second) < costs.distance * (b.first + b.second);
        });
        return o;
    }();
    return order;
}

// Where in its own tray's space a number stands: inside the shell, or,
// where neither the space nor the shell's sides level with its line leave
// it room (a narrow column's top space, which its manhole fills, beside the
// davit), beside the shell close to the wall.
enum class InSpace { inside, beside };

// A number in its own tray's space.
class InsideNumber final : public Feature
{
public:
    InsideNumber(cad::MText *text, const TraySpace &space, const SheetFacts &facts,
                 InSpace where = InSpace::inside)
        : Feature(LabelKind::trayNumber)
        , m_text(text)
        , m_space(space)
        , m_boxes(numberBoxes(*text))
    {
        const double w = m_boxes.left.width();
        const double h = m_boxes.left.height();
        m_bottom = space.level + insideGap;
        m_top = space.up - insideGap;
        if (where == InSpace::inside) {
            constexpr double wallGap = 0.2;
            m_near = std::max(trayNumberInset / facts.SCfactor, 0.3);
            m_far = facts.inner - wallGap;
        } else {
            m_near = facts.wall + labelGap;
            m_far = m_near + w + besideReach;
        }
        m_roomUp = m_top - m_bottom - h;
        m_roomAcross = m_far - m_near - w;
        // Only the places the space holds, in the same order: a number
        // moved aside for another label looks so far down its list, and its
        // places beside the shell, after these, must lie within reach. A
        // space too small holds none (most of a crowded column's).
        if (fits())
            for (const auto &step : insideOrder())
                if (insideStep * step.first <= m_roomUp + 1e-9
                    && insideStep * step.second <= m_roomAcross + 1e-9)
                    m_order.push_back(step);
    }

    QString name() const override { return m_text->textString(); }
    std::size_t count() const override { return 2 * m_order.size(); }
    Extents reach() const override
    {
        return Extents({-m_far, m_bottom, 0}, {m_far, std::max(m_top, m_bottom), 0});
    }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        const auto box = boxOf(i);
        if (!box)
            return c;
        const auto &[up, across] = m_order[i % m_order.size()];
        c.piece.texts.push_back(*box);
        c.cost = costs.rank * double(i / m_order.size())
                 + costs.distance * insideStep * (up + across);
        return c;
    }

    void apply(std::size_t i, cad::Block &) override
    {
        if (const auto box = boxOf(i))
            standAt(*m_text, m_boxes, *box, box->center().x > 0);
    }

    bool fits() const { return m_roomUp >= 0 && m_roomAcross >= 0; }

private:
    // Right of the axis first, where the trays' numbers are written, then
    // left of it, never across it.
    std::optional<Extents> boxOf(std::size_t i) const
    {
        const std::size_t n = m_order.size();
        if (i >= 2 * n)
            return std::nullopt;
        const bool right = i < n;
        const auto &[up, across] = m_order[i % n];
        const double rise = insideStep * up, slide = insideStep * across;
        const Extents &rel = right ? m_boxes.left : m_boxes.right;
        const double y = m_bottom + rise - rel.min().y;
        const double x = right ? m_near + slide - rel.min().x : -m_near - slide - rel.max().x;
        return moved(rel, {x, y, 0});
    }

    cad::MText *m_text;
    TraySpace m_space;
    NumberBoxes m_boxes;
    double m_bottom = 0, m_top = 0, m_near = 0, m_far = 0;
    double m_roomUp = -1, m_roomAcross = -1;
    std::vector<std::pair<int, int>> m_order; // of insideOrder, those the space holds
};

// A number to stand beside the shell.
struct Outside
{
    cad::MText *text;
    TraySpace space;
    NumberBoxes boxes;
};

// One run of trays that lie too close for their numbers to stand in one
// column: consecutive numbers in consecutive columns, from the wall out.
class Run
{
public:
    // With fewer, that many columns fewer than the leaders' wanted spacing
    // asks, down to as few as keep a column's numbers apart; the run does
    // not fit where its leaders would then pass closer than they may.
    Run(std::vector<Outside> numbers, double h, double W, double wall, int fewer = 0)
        : m_n(std::move(numbers))
        , m_h(h)
        , m_W(W)
        , m_wall(wall)
    {
        double pitch = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < m_n.size(); ++i)
            pitch = std::min(pitch, m_n[i - 1].space.level - m_n[i].space.level);
        if (m_n.size() < 2) {
            m_m = 1;
            return;
        }
        if (!(pitch > 0)) {
            m_m = maxColumns + 1;
            return;
        }
        // As few columns as keep a column's numbers the texts' gap apart;
        // more where the leaders passing between them would run too close
        // together. A run of no more numbers than columns has each in its
        // own.
        const double apart = h + clearances.textGap;
        const double columns = std::ceil(apart / pitch - 1e-9);
        const int fewest = columns > maxColumns ? maxColumns + 1 : static_cast<int>(columns);
        // The leaders' spacing in m columns, the room of a column's gap
        // shared among as many spaces as given.
        const auto spacing = [&](int m, int spaces) {
            return spaces > 0 ? (m * pitch - h - 2 * passGap) / spaces
                              : std::numeric_limits<double>::infinity();
        };
        int m = fewest;
        while (m < maxColumns && spacing(m, m) < leaderSpacing)
            ++m;
        m = std::max(fewest, m - std::max(fewer, 0));
        m_m = std::min(m, static_cast<int>(m_n.size()));
        // More numbers than columns: leaders pass between a column's numbers,
        // and must stay apart there. A run laid out closer lets its leaders
        // pass as near the numbers as they may come before they come nearer
        // each other: the m - 1 leaders through a gap then span all of it.
        m_close = fewer > 0;
        m_crowded = m_m < static_cast<int>(m_n.size())
                    && spacing(m_m, m_close ? m_m - 2 : m_m) < leastSpacing;
    }

    bool fits() const { return m_m <= maxColumns && !m_crowded; }
    int columns() const { return m_m; }
    // Whether number i's leader passes no column of the run's (it stands in
    // the column nearest the wall).
    bool nearest(std::size_t i) const { return m_m <= 1 || column(i) == 0; }
    std::size_t size() const { return m_n.size(); }
    const Outside &number(std::size_t i) const { return m_n[i]; }

    // Distance of column j's near edge from the wall.
    double nearEdge(int j) const { return fanWidth + j * (m_W + columnGap); }
    double x(double side, double fromWall) const { return side * (m_wall + fromWall); }

    Extents box(std::size_t i, double side, int shift) const
    {
        return boxAt(i, side, nearEdge(shift + column(i)));
    }
    // Number i's box with its near edge fromWall off the wall.
    Extents boxAt(std::size_t i, double side, double fromWall) const
    {
        const Outside &n = m_n[i];
        const Extents &rel = side < 0 ? n.boxes.right : n.boxes.left;
        return moved(rel, {x(side, fromWall), n.space.level, 0});
    }

    // The leader of number i: from the wall at its tray's line, between the
    // numbers of the nearer columns, to its number's middle; none when the
    // leaders passing a column cannot keep apart.
    std::optional<std::vector<Point3>> leader(std::size_t i, double side, int shift,
                                              double attach) const
    {
        const Outside &n = m_n[i];
        std::vector<Point3> path{{x(side, 0), n.space.level + attach, 0}};
        const int c = column(i);
        for (int j = 0; j < c; ++j) {
            const std::optional<double> y = slot(i, j);
            if (!y)
                return std::nullopt;
            path.push_back({x(side, nearEdge(shift + j)), *y, 0});
            path.push_back({x(side, nearEdge(shift + j) + m_W), *y, 0});
        }
        path.push_back({x(side, nearEdge(shift + c) - leaderEndGap), n.space.level, 0});
        return path;
    }

private:
    int column(std::size_t i) const { return static_cast<int>(i % std::size_t(m_m)); }

    // Where number i's leader passes column j (nearer the wall than its
    // own): in the gap between that column's numbers above and below it,
    // in the order of the trays, as level with its line as the gap allows.
    std::optional<double> slot(std::size_t i, int j) const
    {
        const std::size_t m = std::size_t(m_m);
        const std::size_t a = i - std::size_t(column(i)) + std::size_t(j); // the number above
        const std::size_t b = a + m;                                       // and below
        const double hi = m_n[a].space.level - m_h / 2 - passGap;
        const double lo = b < m_n.size() ? m_n[b].space.level + m_h / 2 + passGap
                                         : -std::numeric_limits<double>::infinity();
        if (!(hi > lo))
            return std::nullopt;
        // The leaders through this gap: the numbers after a in the columns
        // beyond j.
        std::size_t count = 0;
        for (std::size_t k = a + 1; k < std::min(a + m, m_n.size()); ++k)
            if (column(k) > j)
                ++count;
        const double room = std::isfinite(lo) ? (hi - lo) / double(count + 1) : leaderSpacing;
        const double t = double(i - a); // 1 for the first through the gap
        if (m_close && std::isfinite(lo) && room < leastSpacing) {
            // Leaders as far apart as the gap allows, the outermost as near
            // the numbers' boxes above and below as they may pass.
            const double top = m_n[a].space.level + m_n[a].boxes.left.min().y - passGap;
            const double bottom = m_n[b].space.level + m_n[b].boxes.left.max().y + passGap;
            if (!(top > bottom))
                return std::nullopt;
            const double d = count > 1 ? std::min(leaderSpacing, (top - bottom) / double(count - 1))
                                       : 0.0;
            const double upper = top - (t - 1) * d;
            const double lower = bottom + (double(count) - t) * d;
            return std::clamp(m_n[i].space.level, std::min(lower, upper), upper);
        }
        const double d = std::min(leaderSpacing, room);
        const double upper = hi - t * d;
        const double lower = std::isfinite(lo) ? lo + (double(count) + 1 - t) * d
                                               : -std::numeric_limits<double>::infinity();
        return std::clamp(m_n[i].space.level, std::min(lower, upper), upper);
    }

    std::vector<Outside> m_n;
    double m_h, m_W, m_wall;
    int m_m = 1;
    bool m_crowded = false;
    bool m_close = false; // laid out closer than its leaders' wanted spacing
};

// A number beside the shell, laid out with its run: on a side, the run
// stepped out by whole columns (so that the columns stay aligned), its
// leader leaving the wall where no part sits on it. Where the numbers of a
// run take the same side and step, their leaders pass between each other's
// numbers as the run lays them out; one that must step further out (beside
// the davit) takes its column of that step, clear of its neighbours'. On
// the sides from wallOnlyFrom on (the side the other numbers leave), it
// stands only next to the wall: a number there reads as its tray's only
// beside its line. Close, a number alone stands only closer to the wall
// than a run's leaders fan out, level with its line, a side a place. Off the
// columns, it stands level with its line between whole columns' steps, from
// the wall out: beside the davit, where every column's place lies on the
// davit's pipe or its dimensions' lines.
class OutsideNumber final : public Feature
{
public:
    static constexpr std::size_t noSide = std::numeric_limits<std::size_t>::max();
    enum class Reach { run, close, offColumns };
    OutsideNumber(std::shared_ptr<const Run> run, std::size_t k, std::vector<double> sides,
                  const Obstacles &obstacles, std::size_t wallOnlyFrom = noSide,
                  Reach reach = Reach::run)
        : Feature(LabelKind::trayNumber)
        , m_run(std::move(run))
        , m_k(k)
        , m_sides(std::move(sides))
        , m_wallOnlyFrom(wallOnlyFrom)
        , m_reach(reach)
        , m_obstacles(obstacles)
        , m_places(count())
    {}

    QString name() const override { return m_run->number(m_k).text->textString(); }
    bool fits() const { return m_run->fits(); }

    std::size_t count() const override { return m_sides.size() * perSide(); }
    Extents reach() const override
    {
        Extents r;
        for (const double side : m_sides) {
            r.add(m_run->box(m_k, side, 0));
            r.add(m_run->box(m_k, side, maxShift + maxColumns));
            r.add(Point3{m_run->x(side, 0), m_run->number(m_k).space.level, 0});
        }
        return grown(r, 2 * labelPaperHeight);
    }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        const std::optional<Place> &place = placeOf(i);
        if (!place)
            return c;
        double length = 0;
        c.piece.texts.push_back(place->box);
        for (std::size_t s = 1; s < place->leader.size(); ++s) {
            c.piece.lines.push_back({place->leader[s - 1], place->leader[s], LineRole::trayLeader});
            length += cad::distance2(place->leader[s - 1], place->leader[s]);
        }
        c.cost = costs.rank * double(i / perSide()) + costs.leader * length
                 + costs.distance
                       * std::abs(place->box.center().y - m_run->number(m_k).space.level);
        return c;
    }

    void apply(std::size_t i, cad::Block &ms) override
    {
        const std::optional<Place> &place = placeOf(i);
        if (!place)
            return;
        // Tied to the number's side towards the wall and level with its
        // middle, in every reader's font.
        standAt(*m_run->number(m_k).text, m_run->number(m_k).boxes, place->box, place->side > 0);
        for (std::size_t s = 1; s < place->leader.size(); ++s)
            ms.addLine(place->leader[s - 1], place->leader[s])->setLayer(draw::textLayer());
    }

private:
    struct Place
    {
        double side;
        Extents box;
        std::vector<Point3> leader;
    };

    // Each place once: the search asks a candidate many times.
    const std::optional<Place> &placeOf(std::size_t i) const
    {
        static const std::optional<Place> none;
        if (i >= count() || !m_run->fits())
            return none;
        if (!m_places[i])
            m_places[i] = makePlace(i);
        return *m_places[i];
    }

    // A number alone in its run, or in its run's column nearest the wall,
    // may stand a little off its line, still level with it (its middle
    // within half its height of the line), its leader stepping across in the
    // fan off the wall: it passes the end of a line, an arrowhead or a mark
    // of the frame there.
    bool alone() const { return m_run->fits() && m_run->nearest(m_k); }
    static std::span<const double> levelSteps(bool alone)
    {
        constexpr double step = labelPaperHeight / 7;
        static constexpr double steps[] = {0.0,      -step,     step,    -2 * step,
                                           2 * step, -3 * step, 3 * step};
        return alone ? std::span<const double>(steps) : std::span<const double>(steps, 1);
    }
    std::size_t perSide() const
    {
        switch (m_reach) {
        case Reach::close:
            return 1;
        case Reach::offColumns:
            return std::size_t(maxShift) * (offColumnSteps - 1);
        case Reach::run:
            break;
        }
        return (maxShift + 1) * levelSteps(alone()).size();
    }
    // Between two whole columns' steps, so many places.
    static constexpr int offColumnSteps = 4;

    std::optional<Place> makePlace(std::size_t i) const
    {
        const double side = m_sides[i / perSide()];
        // Where a part sits on the wall at a tray's line, the leader leaves
        // the wall beside it.
        const auto meetsWall = [&](const std::vector<Point3> &leader) {
            Piece first;
            first.lines.push_back({leader[0], leader[1], LineRole::trayLeader});
            return m_obstacles.hits(first, LabelKind::trayNumber, 1).hard != 0;
        };
        if (m_reach != Reach::run) {
            // Only a number alone: no other leader fans out beside it.
            if (m_run->size() > 1)
                return std::nullopt;
            double fromWall = closeWidth;
            if (m_reach == Reach::offColumns) {
                const std::size_t q = i % perSide();
                const double steps = double(q / (offColumnSteps - 1))
                                     + double(q % (offColumnSteps - 1) + 1) / offColumnSteps;
                fromWall = m_run->nearEdge(0) + steps * (m_run->nearEdge(1) - m_run->nearEdge(0));
            }
            const double level = m_run->number(m_k).space.level;
            Place alone{side,
                        m_run->boxAt(m_k, side, fromWall),
                        {{m_run->x(side, 0), level, 0},
                         {m_run->x(side, fromWall - leaderEndGap), level, 0}}};
            if (meetsWall(alone.leader))
                return std::nullopt;
            return alone;
        }
        const std::size_t inSide = i % perSide();
        const int shift = static_cast<int>(inSide / levelSteps(alone()).size());
        if (i / perSide() >= m_wallOnlyFrom && (shift > 0 || !m_run->nearest(m_k)))
            return std::nullopt;
        const double off = levelSteps(alone())[inSide % levelSteps(alone()).size()];
        auto path = m_run->leader(m_k, side, shift, 0.0);
        if (!path)
            return std::nullopt;
        Extents box = m_run->box(m_k, side, shift);
        if (off != 0.0) {
            box = moved(box, {0, off, 0});
            // Off the wall at its line, across to the number's middle at the
            // fan's middle.
            const Point3 wallEnd = path->front();
            const Point3 end = path->back();
            *path = {wallEnd,
                     {wallEnd.x + side * fanWidth / 2, wallEnd.y + off, 0},
                     {end.x, end.y + off, 0}};
        }
        Place place{side, box, *path};
        // A number off its line has its leader stepping across in the fan.
        if (off != 0.0)
            return place;
        if (meetsWall(place.leader)) {
            // Sloped from beside the line at the wall to the number's middle,
            // or, straight to the number's side, level with that point: a
            // slope would run along the part that sits on the wall.
            for (const double attach : attachSteps) {
                const auto moved = m_run->leader(m_k, side, shift, attach);
                if (moved && !meetsWall(*moved)) {
                    place.leader = *moved;
                    break;
                }
                if (moved && moved->size() == 2 && attach != 0.0) {
                    std::vector<Point3> flat = *moved;
                    flat.back().y = flat.front().y;
                    if (!meetsWall(flat)) {
                        place.leader = flat;
                        break;
                    }
                }
            }
        }
        return place;
    }

    std::shared_ptr<const Run> m_run;
    std::size_t m_k;
    std::vector<double> m_sides; // -1 left, +1 right, in order of preference
    std::size_t m_wallOnlyFrom;
    Reach m_reach;
    const Obstacles &m_obstacles;
    mutable std::vector<std::optional<std::optional<Place>>> m_places;
};

// A number's places of one kind, then, where the labels placed round it
// take all of them, those of another: a number with room in its own space
// that may yet stand beside the shell level with its line, alone; a number
// of a run of close trays that may yet stand alone, where its run's column
// is taken (next to the wall, or out by whole columns, on its side; next to
// the wall on the other).
class PlacesOrElse final : public Feature
{
public:
    PlacesOrElse(std::unique_ptr<Feature> first, std::unique_ptr<Feature> orElse, double elseRank)
        : Feature(LabelKind::trayNumber)
        , m_first(std::move(first))
        , m_else(std::move(orElse))
        , m_elseRank(elseRank)
    {}

    QString name() const override { return m_first->name(); }
    std::size_t count() const override { return m_first->count() + m_else->count(); }
    Extents reach() const override
    {
        Extents r = m_first->reach();
        r.add(m_else->reach());
        return r;
    }
    Candidate candidate(std::size_t i) const override
    {
        if (i < m_first->count())
            return m_first->candidate(i);
        Candidate c = m_else->candidate(i - m_first->count());
        c.cost += m_elseRank * costs.rank;
        return c;
    }
    void apply(std::size_t i, cad::Block &ms) override
    {
        if (i < m_first->count())
            m_first->apply(i, ms);
        else
            m_else->apply(i - m_first->count(), ms);
    }

private:
    std::unique_ptr<Feature> m_first;
    std::unique_ptr<Feature> m_else;
    double m_elseRank;
};

// After every place in a number's own space.
constexpr double besideRank = 3;
// After every place of the run's, on either side.
constexpr double aloneRank = 2;
// After every place of the run's and alone, beside the davit: off the
// columns on the numbers' side.
constexpr double offColumnsRank = aloneRank + 1;
// After every place beside the shell that keeps the numbers to one side but
// for those next to the wall on the other.
constexpr double steppedRank = 4;
// After every place beside the shell, its run's, alone or stepped out.
constexpr double closeRank = steppedRank + aloneRank + 1;
// A number's sides from this one on (all but the first) hold it next to the
// wall only.
constexpr std::size_t nextToWallFrom = 1;
// The last of a number's places, stepped out beside the shell after its
// place inside, still comes before any across the davit's dimensions.
static_assert(costs.acrossPartDimension >= costs.rank * (besideRank + steppedRank + 1));
static_assert(costs.acrossPartDimension >= costs.rank * (closeRank + 1));
// Those places, stepped out or close, are the ones kept for want of any other;
// those off the columns on the numbers' side are not.
static_assert(costs.rank * steppedRank == trayNumberFallback && closeRank > steppedRank);
static_assert(offColumnsRank + 1 <= steppedRank);

// A number laid out alone: in the column next to the wall, or stepped out
// by whole columns from it.
std::shared_ptr<const Run> aloneRun(const Outside &n, double h, double W, double wall)
{
    return std::make_shared<const Run>(std::vector<Outside>{n}, h, W, wall);
}

} // namespace

void makeTrayNumberFeatures(const QList<cad::MText *> &texts, const Obstacles &obstacles,
                            SheetFacts &facts, std::vector<std::unique_ptr<Feature>> &into)
{
    // The numbers with their trays, from the top down.
    struct Number
    {
        cad::MText *text;
        TraySpace space;
    };
    std::vector<Number> numbers;
    for (cad::MText *text : texts) {
        bool ok = false;
        const int N = text->textString().toInt(&ok);
        if (!ok || N < 1 || N > static_cast<int>(facts.trays.size()))
            continue;
        numbers.push_back({text, facts.trays[std::size_t(N - 1)]});
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const Number &a, const Number &b) { return a.space.N < b.space.N; });

    // Whether some place of f is clear of the drawing, and meets it as asked.
    const auto clearWhere = [&](const Feature &f, const auto &asked) {
        for (std::size_t i = 0; i < f.count(); ++i) {
            const Candidate c = f.candidate(i);
            if (!c.piece.valid())
                continue;
            if (const Obstacles::Hits h = obstacles.hits(c.piece, LabelKind::trayNumber, 1);
                h.hard == 0 && asked(h))
                return true;
        }
        return false;
    };
    const auto anyClear = [&](const Feature &f) {
        return clearWhere(f, [](const Obstacles::Hits &) { return true; });
    };
    // Whether every place of f clear of the drawing has its leader across a
    // part's dimension lines (the davit's), and some place is clear; not
    // asked of a number whose places lie above or below every such line.
    const Extents &partLines = obstacles.partDimensionLines();
    const auto besideDavit = [&](const Feature &f) {
        return closerThan(f.reach(), partLines, tolerance) && anyClear(f)
               && !clearWhere(f, [](const Obstacles::Hits &h) { return h.partDimensions == 0; });
    };
    // Inside where the drawing leaves its space room, over a centre line
    // if need be; beside the shell otherwise. Where the labels round it take
    // its space, a number inside stands beside the shell alone, as one of a
    // run does: on the side the numbers outside take, or next to the wall on
    // the other. Those are made once that side is known, each in its place
    // among the features.
    struct Inside
    {
        std::size_t at; // in into
        std::unique_ptr<InsideNumber> places;
        Outside number;
    };
    std::vector<Inside> insides;
    std::vector<Outside> outside;
    for (const Number &n : numbers) {
        auto inside = std::make_unique<InsideNumber>(n.text, n.space, facts);
        if (inside->fits() && anyClear(*inside)) {
            insides.push_back(
                {into.size(), std::move(inside), Outside{n.text, n.space, numberBoxes(*n.text)}});
            into.push_back(nullptr);
        } else {
            outside.push_back({n.text, n.space, numberBoxes(*n.text)});
        }
    }
    // Beside the shell on a side after the first (the one the numbers
    // outside leave), a number stands next to the wall only, as the rule
    // reads; stepped out there as well only where no place kept so is clear,
    // after every other place: in each layout given, its run's or alone.
    using Layout = std::pair<std::shared_ptr<const Run>, std::size_t>;
    const auto orStepped = [&](std::unique_ptr<Feature> kept, const std::vector<double> &sides,
                               std::initializer_list<Layout> layouts) -> std::unique_ptr<Feature> {
        if (sides.size() < 2)
            return kept;
        const std::vector<double> others(sides.begin() + 1, sides.end());
        std::unique_ptr<Feature> stepped;
        for (const auto &[run, k] : layouts) {
            auto here = std::make_unique<OutsideNumber>(run, k, others, obstacles);
            if (stepped)
                stepped = std::make_unique<PlacesOrElse>(std::move(stepped), std::move(here),
                                                         aloneRank);
            else
                stepped = std::move(here);
        }
        return std::make_unique<PlacesOrElse>(std::move(kept), std::move(stepped), steppedRank);
    };
    const auto placeInsides = [&](const std::vector<double> &sides) {
        for (Inside &in : insides) {
            auto run = aloneRun(in.number, in.number.boxes.left.height(),
                                in.number.boxes.left.width(), facts.wall);
            auto kept = std::make_unique<OutsideNumber>(run, 0, sides, obstacles, nextToWallFrom);
            into[in.at] = std::make_unique<PlacesOrElse>(std::move(in.places),
                                                         orStepped(std::move(kept), sides,
                                                                   {{run, 0}}),
                                                         besideRank);
        }
    };
    // Beside the shell level with its line where some place there is clear,
    // one side or the other; else in its space beside the wall.
    double W = 0, h = 0;
    for (const Outside &n : outside) {
        W = std::max(W, n.boxes.left.width());
        h = std::max(h, n.boxes.left.height());
    }
    std::erase_if(outside, [&](const Outside &n) {
        if (anyClear(OutsideNumber(aloneRun(n, h, W, facts.wall), 0, {-1.0, 1.0}, obstacles)))
            return false;
        auto beside = std::make_unique<InsideNumber>(n.text, n.space, facts, InSpace::beside);
        if (!beside->fits())
            return false;
        into.push_back(std::move(beside));
        return true;
    });
    if (outside.empty()) {
        placeInsides({-1.0, 1.0});
        return;
    }

    // Runs of trays closer than a number is high with the texts' gap.
    std::vector<std::vector<Outside>> runs{{outside.front()}};
    for (std::size_t i = 1; i < outside.size(); ++i) {
        if (outside[i - 1].space.level - outside[i].space.level < h + clearances.textGap)
            runs.back().push_back(outside[i]);
        else
            runs.push_back({outside[i]});
    }
    for (const Outside &n : outside)
        facts.besideShell.push_back(n.space.level);

    // One side for all: the left, where the column has the fewest parts
    // beside it, unless only the right holds them all; where neither does,
    // the left, the right next to the wall. Where the labels round a number
    // take its places there, it stands alone, on that side or next to the
    // wall on the other.
    std::vector<std::shared_ptr<const Run>> laidOut;
    for (std::vector<Outside> &numbersOfRun : runs)
        laidOut.push_back(std::make_shared<const Run>(std::move(numbersOfRun), h, W, facts.wall));
    // A run whose columns, as far apart as its leaders want to pass between
    // them, leave some number of it no clear place on either side (trays
    // 1.5 mm apart on a small sheet: the fifth column reaches past the
    // frame's inner border on the left, the right has the chain's line
    // beside the wall): as few columns as give every number of the run one,
    // its leaders passing closer together, still apart, and each column as
    // wide as the run's own numbers (two digits beside a column of more than
    // a hundred trays), so that the run's columns stand nearer the wall than
    // those of the numbers with more digits. Only on an attempt
    // after one that left numbers crowded (facts.closerTrayRuns): where they
    // all find places, one whose place is taken standing alone, the run
    // keeps its columns and its leaders as far apart as they should be. The
    // facts say whether a run would stand so.
    const auto holdsRun = [&](const std::shared_ptr<const Run> &run, double side) {
        for (std::size_t k = 0; k < run->size(); ++k)
            if (!anyClear(OutsideNumber(run, k, {side}, obstacles)))
                return false;
        return true;
    };
    // Each laid-out run's answer on each side once: the choice of side asks
    // it again.
    std::vector<std::array<std::optional<bool>, 2>> held(laidOut.size()); // left, right
    const auto holdsLaidOut = [&](std::size_t i, double side) {
        std::optional<bool> &answer = held[i][side > 0 ? 1 : 0];
        if (!answer)
            answer = holdsRun(laidOut[i], side);
        return *answer;
    };
    const auto holdsAll = [&](double side) {
        for (std::size_t i = 0; i < laidOut.size(); ++i)
            if (laidOut[i]->fits() && !holdsLaidOut(i, side))
                return false;
        return true;
    };
    // Or, where the labels round the run leave some of its numbers no place
    // in it on either side in any number of columns (those stand alone), the
    // columns under its own that leave fewest so, the most of them where as
    // few: beside a wide column on a small sheet, the fifth column reaches
    // past the frame, and the numbers beside the call-outs at the column's
    // top find no place in four columns or five. Fewer columns that hold the
    // run come first: trays 1.6 mm apart beside such a column, in three
    // columns, their leaders passing as near the numbers as they may.
    const auto withoutPlace = [&](const std::shared_ptr<const Run> &run) {
        std::size_t none = 0;
        for (std::size_t k = 0; k < run->size(); ++k)
            if (!anyClear(OutsideNumber(run, k, {-1.0}, obstacles))
                && !anyClear(OutsideNumber(run, k, {1.0}, obstacles)))
                ++none;
        return none;
    };
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        std::shared_ptr<const Run> &run = laidOut[i];
        if (!run->fits() || holdsLaidOut(i, -1.0) || holdsLaidOut(i, 1.0))
            continue;
        std::vector<Outside> numbersOfRun;
        for (std::size_t k = 0; k < run->size(); ++k)
            numbersOfRun.push_back(run->number(k));
        std::optional<std::size_t> wanted; // numbers without a place, fewest yet
        std::shared_ptr<const Run> chosen;
        double ownW = 0; // the widest of the run's own numbers
        for (const Outside &n : numbersOfRun)
            ownW = std::max(ownW, n.boxes.left.width());
        for (int fewer = 1; fewer < maxColumns; ++fewer) {
            auto closer = std::make_shared<const Run>(numbersOfRun, h, ownW, facts.wall, fewer);
            if (!closer->fits() || closer->columns() >= run->columns())
                break;
            if (holdsRun(closer, -1.0) || holdsRun(closer, 1.0)) {
                chosen = std::move(closer);
                break;
            }
            if (!wanted)
                wanted = withoutPlace(run);
            if (const std::size_t none = withoutPlace(closer); none < *wanted) {
                wanted = none;
                chosen = std::move(closer);
            }
        }
        if (chosen) {
            facts.closerTrayRunsHold = true;
            if (facts.closerTrayRuns) {
                run = std::move(chosen);
                held[i] = {};
            }
        }
    }
    const bool either = facts.trayNumberSides == TrayNumberSides::either;
    std::vector<double> sides{-1.0};
    if (!holdsAll(-1.0))
        sides = holdsAll(1.0) ? std::vector<double>{1.0} : std::vector<double>{-1.0, 1.0};
    const std::vector<double> aloneSides = sides.size() == 1
                                               ? std::vector<double>{sides.front(), -sides.front()}
                                               : sides;
    placeInsides(aloneSides);
    // Where a number of a run has no such place clear (a wide column on a
    // small sheet: its run's columns past the frame on the left, the chain's
    // line too near the wall on the right for a run's), it stands alone
    // closer to the wall, on either side.
    const auto orClose = [&](std::unique_ptr<Feature> places,
                             const std::shared_ptr<const Run> &alone) {
        auto close = std::make_unique<OutsideNumber>(alone, 0, aloneSides, obstacles,
                                                     OutsideNumber::noSide,
                                                     OutsideNumber::Reach::close);
        return std::make_unique<PlacesOrElse>(std::move(places), std::move(close), closeRank);
    };
    // Where the davit takes every place of a number's alone on the numbers'
    // side (its pipe, or its leader across the davit's dimensions' lines),
    // the number stands there off the columns, between whole columns'
    // steps, before any place kept for want of any other.
    const auto orOffColumns =
        [&](std::unique_ptr<Feature> places,
            const std::shared_ptr<const Run> &alone) -> std::unique_ptr<Feature> {
        const std::vector<double> ownSide{sides.front()};
        if (!besideDavit(OutsideNumber(alone, 0, ownSide, obstacles)))
            return places;
        auto offColumns = std::make_unique<OutsideNumber>(alone, 0, ownSide, obstacles,
                                                          OutsideNumber::noSide,
                                                          OutsideNumber::Reach::offColumns);
        return std::make_unique<PlacesOrElse>(std::move(places), std::move(offColumns),
                                              offColumnsRank);
    };
    for (const std::shared_ptr<const Run> &run : laidOut)
        for (std::size_t k = 0; k < run->size(); ++k) {
            auto inRun = std::make_unique<OutsideNumber>(run, k, sides, obstacles, nextToWallFrom);
            auto alone = aloneRun(run->number(k), h, W, facts.wall);
            if (!either) {
                into.push_back(
                    orClose(orStepped(orOffColumns(std::move(inRun), alone), sides, {{run, k}}),
                            alone));
                continue;
            }
            auto byItself = std::make_unique<OutsideNumber>(alone, 0, aloneSides, obstacles,
                                                            nextToWallFrom);
            auto kept = std::make_unique<PlacesOrElse>(std::move(inRun), std::move(byItself),
                                                       aloneRank);
            into.push_back(orClose(orStepped(orOffColumns(std::move(kept), alone), sides,
                                             {{run, k}, {alone, 0}}),
                                   alone));
        }
}

} // namespace kolmira::condition::labels
