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

namespace kolmira::condition::labels {

namespace {

// The lines of a dimension that move with it.
void addDimensionLines(Piece &p, const cad::DimensionGeometry &g)
{
    p.lines.push_back({g.foot1, g.foot2, LineRole::dimension});
    if (g.hasExtension1)
        p.lines.push_back({g.ext1Start, g.ext1End, LineRole::dimension});
    if (g.hasExtension2)
        p.lines.push_back({g.ext2Start, g.ext2End, LineRole::dimension});
    for (const auto *arrow : {g.arrow1, g.arrow2})
        for (int k = 0; k < 3; ++k)
            p.lines.push_back({arrow[k], arrow[(k + 1) % 3], LineRole::dimension});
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
        // Where the kind's rules leave a label none of its places, the
        // place that breaks them, last.
        bool lastResort = false;
    };

    DimensionText(LabelKind kind, cad::Dimension *d)
        : Feature(kind)
        , m_dimension(d)
        , m_standing(d->textPosition())
        , m_lines(cad::detail::measureBlockText(d->geometry().text, d->geometry().textHeight))
    {
        m_layouts.push_back(layoutHere());
    }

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
        c.piece.texts.push_back(cad::readerDimensionTextBox(g, m_lines));
        if (g.hasTextLeader)
            c.piece.lines.push_back({g.textLeader[0], g.textLeader[1], LineRole::leader});
        if (m_movesLines)
            addDimensionLines(c.piece, g);
        c.cost = place.cost + surcharge(g, c.piece.texts.front());
        return c;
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

    cad::DimensionGeometry geometryAt(const Place &place) const
    {
        const Layout &l = m_layouts[place.layout];
        cad::DimensionGeometry g = l.home;
        if (!place.at) {
            if (m_standing && place.layout == 0)
                m_dimension->placeText(g, *m_standing);
        } else if (cad::distance2(*place.at, l.home.textMiddle) > 1e-18) {
            m_dimension->placeText(g, *place.at);
        }
        return g;
    }

    // Whether the kind lets the text stand so, and what standing there adds
    // to its place's cost.
    virtual bool allowed(const Place &, const cad::DimensionGeometry &) const { return true; }
    virtual double surcharge(const cad::DimensionGeometry &, const Extents &) const { return 0.0; }

    void addPlace(std::size_t layout, std::optional<Point3> at, double cost)
    {
        m_places.push_back({layout, at, cost});
    }
    // The places ordered by their cost, the first kept first. Where they
    // reach: a text as long as it is across its place, and the lines.
    void finish()
    {
        std::stable_sort(m_places.begin(), m_places.end(),
                         [](const Place &a, const Place &b) { return a.cost < b.cost; });
        double size = 0;
        for (const Layout &l : m_layouts) {
            const Extents own = cad::readerDimensionTextBox(l.home, m_lines);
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
    std::vector<Layout> m_layouts;
    std::vector<Place> m_places;
    bool m_movesLines = false;
    Extents m_reach;
};

// The rows a dimension's text may stand in beside its line: across it by
// the text's height and a quarter, on the line's near side (towards what
// it measures) from its home row, and on its far side beyond its extension
// lines' ends.
struct TextRows
{
    Point3 mid, up, along; // the line's middle; across it towards home; along it
    double row0 = 0;       // the home row's lift off the line
    double step = 0;       // from row to row
    double offLine = 0;    // just off the line, where a text needs its leader
    double beyond = 0;     // the first row beyond the extension lines' ends
    double half = 0;       // half the line's length

    TextRows(const cad::DimensionGeometry &g, const cad::detail::MeasuredText &lines)
    {
        mid = (g.foot1 + g.foot2) * 0.5;
        up = Point3{-std::sin(g.textAngle), std::cos(g.textAngle), 0.0};
        along = Point3{std::cos(g.textAngle), std::sin(g.textAngle), 0.0};
        half = cad::distance2(g.foot1, g.foot2) / 2;
        const double h = g.textHeight;
        row0 = cad::dot2(g.textMiddle - mid, up);
        const Extents own = cad::readerDimensionTextBox(g, lines);
        const double across = std::abs(up.x) * own.width() + std::abs(up.y) * own.height();
        step = across + h / 4.0;
        offLine = row0 + h / 2.0 + h / 8.0;
        double overshoot = 0.0;
        if (g.hasExtension1)
            overshoot = std::max(overshoot, cad::dot2(g.ext1End - mid, up * -1.0));
        if (g.hasExtension2)
            overshoot = std::max(overshoot, cad::dot2(g.ext2End - mid, up * -1.0));
        beyond = overshoot + labelGap / 2 + across / 2;
    }
    Point3 at(const Point3 &home, double lift, double slide = 0.0) const
    {
        return home + up * (lift - row0) + along * slide;
    }
};

// The height chain's text: at its home beside its span; in the rows beside
// the line on the shell's side, as many as stand off the shell; in the rows
// beyond its extension lines' ends on the far side, as many as the sheet
// has room for (the overall height's line moves out for them); and along
// each, tied to its span by a leader off it.
class ChainText final : public DimensionText
{
public:
    ChainText(cad::Dimension *d, const SheetFacts &facts)
        : DimensionText(LabelKind::chainText, d)
        , m_rows(m_layouts[0].home, m_lines)
    {
        const TextRows &r = m_rows;
        const Point3 home = m_layouts[0].home.textMiddle;
        // The shell's wall across the line from it: the near side's rows
        // stand off it.
        const Point3 wall{(r.mid.x < 0 ? -1.0 : 1.0) * facts.wall, r.mid.y, 0.0};
        const double room = cad::dot2(wall - r.mid, r.up);
        std::vector<double> lifts;
        for (int k = 1; k < maxRows; ++k) {
            const double lift = r.row0 + k * r.step;
            if (lift + r.step / 2 > room - labelGap)
                break;
            lifts.push_back(lift);
        }
        lifts.push_back(r.offLine);
        lifts.push_back(-r.offLine);
        for (int k = 0; k < maxRows; ++k)
            lifts.push_back(-r.beyond - k * r.step);
        // Its home first, then the other rows where it stands; then along
        // its own row, and along the others.
        addPlace(0, std::nullopt, 0.0);
        for (const double lift : lifts)
            addPlace(0, r.at(home, lift), costs.rank + costs.distance * std::abs(lift - r.row0));
        constexpr double reach = 30.0; // sheet mm along the line
        for (double slide = 0.5; slide <= reach; slide += 0.5)
            for (const double side : {1.0, -1.0}) {
                addPlace(0, r.at(home, r.row0, side * slide),
                         2 * costs.rank + costs.distance * slide);
                for (const double lift : lifts)
                    addPlace(0, r.at(home, lift, side * slide),
                             3 * costs.rank + costs.distance * (slide + std::abs(lift - r.row0)));
            }
        finish();
    }

private:
    static constexpr int maxRows = 12;

    // Off its span it has its leader to its span's middle: never read as
    // the neighbouring span's, and never on its line drawn on along the
    // chain's other spans.
    bool allowed(const Place &, const cad::DimensionGeometry &g) const override
    {
        if (std::abs(cad::dot2(g.textMiddle - m_rows.mid, m_rows.along)) <= m_rows.half)
            return true;
        return g.hasTextLeader
               && std::abs(cad::cross2(m_rows.along, g.textLeader[1] - g.textLeader[0]))
                      > 1e-6 * std::max(1.0, cad::distance2(g.textLeader[0], g.textLeader[1]));
    }

    TextRows m_rows;
};

// The overall height beyond the chain: its line where the drawing put it,
// or moved in or out by rows of the chain's texts, each row costing; its
// text along its line on either side.
class OverallHeight final : public DimensionText
{
public:
    OverallHeight(cad::Dimension *d, const QList<cad::Dimension *> &chain, const SheetFacts &facts)
        : DimensionText(LabelKind::overallHeight, d)
    {
        m_movesLines = true;
        double rowStep = 0;
        chainRowsNeeded(chain, rowStep);
        const cad::DimensionGeometry g0 = m_layouts[0].home;
        const Point3 out = cad::unit2(g0.foot1 - d->extLine1Point());
        // How far in it may move: no nearer the chain's line than the
        // drawing's own room beyond it.
        double room = 0;
        for (const cad::Dimension *c : chain)
            if (c && !c->isErased()) {
                room = cad::dot2(g0.foot1 - c->geometry().foot1, out)
                       - std::max(350.0 / std::max(facts.SCfactor, 1), 8.0);
                break;
            }
        std::vector<int> rows{0};
        if (rowStep > 0 && std::isfinite(rowStep) && cad::length2(out) > 0) {
            const int in = int(
                std::clamp(std::floor(room / rowStep + 1e-9), 0.0, double(overallRows)));
            const Point3 p1 = d->extLine1Point(), p2 = d->extLine2Point(), line = d->dimLinePoint();
            const std::optional<Point3> at = d->textPosition();
            d->resetTextPosition();
            for (int k = -in; k <= overallRows; ++k) {
                if (k == 0)
                    continue;
                d->setDimLinePoint(line + out * (k * rowStep));
                m_layouts.push_back(layoutHere());
                rows.push_back(k);
            }
            d->setExtLine1Point(p1);
            d->setExtLine2Point(p2);
            d->setDimLinePoint(line);
            if (at)
                d->setTextPosition(*at);
        }
        for (std::size_t layout = 0; layout < m_layouts.size(); ++layout) {
            const cad::DimensionGeometry &g = m_layouts[layout].home;
            const Point3 mid = (g.foot1 + g.foot2) * 0.5;
            const Point3 mirrored = mid * 2.0 - g.textMiddle;
            const Point3 dir = cad::unit2(g.foot2 - g.foot1);
            const double tier = costs.rowOut * std::abs(rows[layout]);
            addPlace(layout, layout == 0 ? std::nullopt : std::optional(g.textMiddle), tier);
            for (int i = 1; i <= 40; ++i) {
                const double y = (i % 2 ? 1.0 : -1.0) * ((i + 1) / 2) * 2.0;
                addPlace(layout, g.textMiddle + dir * y, tier + costs.distance * std::abs(y));
            }
            addPlace(layout, mirrored, tier + costs.rank);
        }
        finish();
    }
};

// Another dimension's text: along its line on its own side, then on the
// other side, then lifted off the line with its leader.
class OtherDimensionText final : public DimensionText
{
public:
    explicit OtherDimensionText(cad::Dimension *d)
        : DimensionText(LabelKind::dimensionText, d)
    {
        const cad::DimensionGeometry &g = m_layouts[0].home;
        const Point3 home = g.textMiddle;
        const Point3 mid = (g.foot1 + g.foot2) * 0.5;
        const Point3 mirrored = mid * 2.0 - home;
        const Point3 dir = cad::unit2(g.foot2 - g.foot1);
        const double half = cad::distance2(g.foot1, g.foot2) / 2;
        const double room = std::max(0.0, half - d->textWidth() / 2 - 1.0);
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
        finish();
    }
};

// Where a diameter's text may go besides its own place: near it, with its
// leader; out along its line, drawn on under it (level with the manhole,
// between the tray numbers beside it); far out to the side, past the tray
// numbers' columns, never far up or down the column, where a leader would
// run along the trays and read as no manhole's.
struct DiameterPlaces
{
    const std::vector<Point3> &nearby = offsetGrid(8.0, 0.5, 0.0);
    std::vector<Point3> far;
    DiameterPlaces()
    {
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
        for (std::size_t k = 0; k < facts.parts.size(); ++k)
            if (facts.parts[k].diameter == d)
                m_own = k;
        const bool column = kind == LabelKind::columnDiameter;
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
            const double tier = costs.rank * 4 * double(layout);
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
            for (const Point3 &o : places.far)
                addPlace(layout, start + o,
                         tier + costs.rank * 2 + costs.distance * cad::distance2({}, o));
        }
        // A manhole's, where no place keeps its rules (a top space its
        // nozzles and the davit fill), the same places tied wherever else.
        if (m_own < m_parts.size()) {
            const std::size_t n = m_places.size();
            for (std::size_t k = 0; k < n; ++k) {
                Place last = m_places[k];
                last.cost += costs.rank * 8;
                last.lastResort = true;
                m_places.push_back(last);
            }
        }
        finish();
    }

private:
    // Whether its text, not fitting its circle, may stand out along its level
    // line, drawn on under it.
    bool mayDrawLineOn(const cad::DimensionGeometry &g) const
    {
        return std::abs(g.foot1.y - g.foot2.y) <= 1e-9
               && !cad::textFits(*m_dimension, cad::TextMeasure::reader);
    }

    // A text moved off its place is tied to its line by its leader: one
    // beside the line, level with it, would have none and read as no
    // manhole's.
    // A manhole's stands nearer its manhole than any other part whose size
    // it could be read as (another manhole, a nozzle), and off its line is
    // tied to it by no more than a tie's reach.
    bool allowed(const Place &place, const cad::DimensionGeometry &g) const override
    {
        const Layout &l = m_layouts[place.layout];
        if (place.at && !g.hasTextLeader && cad::distance2(*place.at, l.home.textMiddle) >= 1e-18)
            return false;
        if (m_own >= m_parts.size())
            return true;
        return keepsRules(g) != place.lastResort;
    }

    bool keepsRules(const cad::DimensionGeometry &g) const
    {
        if (g.hasTextLeader && !alongItsLine(g)
            && cad::distance2(g.textLeader[0], g.textLeader[1]) > tieReach)
            return false;
        constexpr double margin = 0.8; // the readers' fonts differ by as much
        const Extents box = cad::readerDimensionTextBox(g, m_lines);
        const double mine = distanceToPart(box, m_parts[m_own]);
        for (std::size_t k = 0; k < m_parts.size(); ++k)
            if (k != m_own && distanceToPart(box, m_parts[k]) <= mine + margin)
                return false;
        return true;
    }

    // Whether its leader is its line drawn on under it.
    static bool alongItsLine(const cad::DimensionGeometry &g)
    {
        const Point3 line = g.foot2 - g.foot1;
        const double length = cad::length2(line);
        if (!(length > 0))
            return false;
        const auto off = [&](const Point3 &p) {
            return std::abs(cad::cross2(line, p - g.foot1)) / length;
        };
        return off(g.textLeader[0]) < 1e-6 && off(g.textLeader[1]) < 1e-6;
    }

    const std::vector<Part> &m_parts;
    std::size_t m_own = noPart;
    static constexpr std::size_t noPart = std::size_t(-1);
};

} // namespace

// How many rows beyond the chain's line its texts need: those that do not
// fit their spans stand there, each level with its span's middle, and two that
// would stand closer than the texts' gap along the line take two rows (the
// rows' count a greedy colouring of those intervals takes, which is the
// least), at least one.
int chainRowsNeeded(const QList<cad::Dimension *> &chain, double &rowStep)
{
    struct Span
    {
        double from, to;
    };
    std::vector<Span> spans;
    rowStep = 0;
    for (const cad::Dimension *c : chain) {
        if (!c || c->isErased())
            continue;
        const cad::DimensionGeometry g = c->geometry();
        const cad::detail::MeasuredText lines = cad::detail::measureBlockText(g.text, g.textHeight);
        const TextRows rows(g, lines);
        if (!(rowStep > 0))
            rowStep = rows.step;
        const Extents own = cad::readerDimensionTextBox(g, lines);
        const double length = std::abs(rows.along.x) * own.width()
                              + std::abs(rows.along.y) * own.height();
        if (cad::textFits(*c, cad::TextMeasure::reader))
            continue;
        const double at = cad::dot2(rows.mid, rows.along);
        spans.push_back({at - length / 2 - clearances.textGap, at + length / 2});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.from < b.from; });
    std::vector<double> rowEnds; // where each row's last interval ends
    for (const Span &s : spans) {
        const auto free = std::find_if(rowEnds.begin(), rowEnds.end(),
                                       [&](double end) { return end <= s.from; });
        if (free != rowEnds.end())
            *free = s.to;
        else
            rowEnds.push_back(s.to);
    }
    return std::max<int>(1, int(rowEnds.size()));
}

void makeChainTextFeatures(const QList<cad::Dimension *> &chain, const SheetFacts &facts,
                           std::vector<std::unique_ptr<Feature>> &into)
{
    for (cad::Dimension *d : chain)
        if (d && !d->isErased())
            into.push_back(std::make_unique<ChainText>(d, facts));
}

void addOverallExtensions(const cad::Dimension &overall, const QList<cad::Dimension *> &chain,
                          Obstacles &obstacles)
{
    double rowStep = 0;
    chainRowsNeeded(chain, rowStep);
    const cad::DimensionGeometry g = overall.geometry();
    const Point3 out = cad::unit2(g.foot1 - overall.extLine1Point());
    const Point3 reach = out * (std::isfinite(rowStep) ? rowStep * overallRows : 0.0);
    if (g.hasExtension1)
        obstacles.addLine(g.ext1Start, g.ext1End + reach, Obstacles::LineKind::dimension);
    if (g.hasExtension2)
        obstacles.addLine(g.ext2Start, g.ext2End + reach, Obstacles::LineKind::dimension);
}

void makeOverallHeightFeature(cad::Dimension *overall, const QList<cad::Dimension *> &chain,
                              const SheetFacts &facts, std::vector<std::unique_ptr<Feature>> &into)
{
    if (overall)
        into.push_back(std::make_unique<OverallHeight>(overall, chain, facts));
}

void makeDimensionTextFeatures(const QList<cad::Dimension *> &dimensions,
                               std::vector<std::unique_ptr<Feature>> &into)
{
    for (cad::Dimension *d : dimensions)
        into.push_back(std::make_unique<OtherDimensionText>(d));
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
