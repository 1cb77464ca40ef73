// SPDX-License-Identifier: GPL-3.0-or-later
// The one conflict test of the condition diagram's labels: whether a label's
// piece (labelmodel.h) meets what the drawing holds where labels may not
// stand, or another label's piece. Both are tested by the same predicates on
// the engine's own geometry: the texts' boxes as the readers measure them,
// the lines as drawn. Sheet millimetres.
#pragma once

#include "labelmodel.h"
#include "labelrules.h"

#include "cad/boxgrid.h"
#include "cad/geometry.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kolmira::condition::labels {

struct Segment
{
    Point3 a, b;
    Extents box() const { return Extents(a, b); }
};

// The predicates, each with the tolerance of the text metrics (the small
// ones inline: the search asks them for every place it tries).
inline bool overlap(const Extents &a, const Extents &b)
{
    return cad::boxesOverlap(a, b, tolerance);
}
inline bool crosses(Point3 a, Point3 b, const Extents &box)
{
    return cad::segmentCrossesBox(a, b, box, tolerance);
}
// As overlap(Extents(a, b), box), without the box made: the conflict test
// asks it of every line of every pair of labels that come near.
inline bool segmentBoundsOverlap(Point3 a, Point3 b, const Extents &box)
{
    if (!a.isFinite() || !b.isFinite())
        return overlap(Extents(a, b), box);
    return !box.isEmpty() && std::min(a.x, b.x) < box.max().x - tolerance
           && box.min().x < std::max(a.x, b.x) - tolerance
           && std::min(a.y, b.y) < box.max().y - tolerance
           && box.min().y < std::max(a.y, b.y) - tolerance;
}
// The least distance between two boxes (0 where they meet).
inline double gap(const Extents &a, const Extents &b)
{
    if (a.isEmpty() || b.isEmpty())
        return std::numeric_limits<double>::infinity();
    const double dx = std::max({0.0, b.min().x - a.max().x, a.min().x - b.max().x});
    const double dy = std::max({0.0, b.min().y - a.max().y, a.min().y - b.max().y});
    return std::sqrt(dx * dx + dy * dy);
}
// Whether two boxes stand closer than d.
inline bool closerThan(const Extents &a, const Extents &b, double d)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double dx = std::max({0.0, b.min().x - a.max().x, a.min().x - b.max().x});
    if (dx >= d)
        return false;
    const double dy = std::max({0.0, b.min().y - a.max().y, a.min().y - b.max().y});
    return dx * dx + dy * dy < d * d;
}
// Where r lies from the line pq: twice the signed area of the triangle.
inline double sideOf(Point3 p, Point3 q, Point3 r)
{
    return cad::cross2(q - p, r - p);
}
// The least distance between two segments.
double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d);
// Whether it is less than dist (worked out only as far as it must be).
inline bool segmentsCloserThan(Point3 a, Point3 b, Point3 c, Point3 d, double dist)
{
    // Both ends of one on one side of the other's line, each off it by
    // more than twice dist (room for rounding): the two stand further apart
    // than dist, as most of the lines looked at do.
    const auto beyond = [dist](double s1, double s2, Point3 p, Point3 q) {
        const double reach2 = dist * dist * cad::dot2(q - p, q - p);
        return ((s1 > 0 && s2 > 0) || (s1 < 0 && s2 < 0)) && s1 * s1 > 4 * reach2
               && s2 * s2 > 4 * reach2;
    };
    const auto apart = [](double s1, double s2) { return (s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0); };
    const double c1 = sideOf(a, b, c), c2 = sideOf(a, b, d);
    if (beyond(c1, c2, a, b))
        return false;
    const double a1 = sideOf(c, d, a), a2 = sideOf(c, d, b);
    if (beyond(a1, a2, c, d))
        return false;
    // Each through the other: they meet.
    if (apart(a1, a2) && apart(c1, c2))
        return dist > 0.0;
    return segmentDistance(a, b, c, d) < dist;
}
// Whether two segments cross, each through the other between its ends.
inline bool segmentsCross(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const double d1 = sideOf(c, d, a), d2 = sideOf(c, d, b);
    if (!(d1 * d2 < 0))
        return false;
    const double d3 = sideOf(a, b, c), d4 = sideOf(a, b, d);
    if (!(d3 * d4 < 0))
        return false;
    // Each end off the other's line by more than the metrics' rounding: two
    // leaders from one point, or one ending on another, do not cross.
    // (Squared: the search asks it of every leader near a line.)
    const double lc = cad::dot2(d - c, d - c) * (tolerance * tolerance);
    const double la = cad::dot2(b - a, b - a) * (tolerance * tolerance);
    return d1 * d1 > lc && d2 * d2 > lc && d3 * d3 > la && d4 * d4 > la;
}
// Whether the box reaches into the disc of the circle (crossing its line or
// lying inside it): a label inside a circle reads as part of what it shows.
bool meetsDisc(Point3 c, double r, const Extents &box);
// Whether the box crosses the circle's line.
bool crossesCircle(Point3 c, double r, const Extents &box);
inline Extents moved(const Extents &box, Point3 by)
{
    return box.isEmpty() ? box : Extents(box.min() + by, box.max() + by);
}
inline Extents grown(const Extents &box, double by)
{
    if (box.isEmpty())
        return box;
    return Extents({box.min().x - by, box.min().y - by, 0}, {box.max().x + by, box.max().y + by, 0});
}

// Where a reduced drawing may lie on its sheet: inside the inner border and
// off the tables (parts list, nozzle table, title block).
struct DrawingArea
{
    Extents inner; // empty: anywhere
    Extents tables;
    bool holds(const Extents &box) const;
};

struct KindRules;

// What the drawing holds that labels keep clear of: its texts, lines and
// circles, and the drawing area.
class Obstacles
{
public:
    enum class LineKind : std::uint8_t {
        plain,  // an outline, a dimension's line, an arrowhead's side
        centre, // a centre line, which may be broken round a figure
        // A part's outline a tray number's leader may pass across (the
        // davit, beside the shell at the top trays), never along.
        passable,
        // A dimension's own line (its dimension line, extension lines and
        // arrowheads): a dimension text's leader crosses none.
        dimension,
        // Of those, an extension line: a label's leader across one still
        // reads as tied to its own part or dimension, across a dimension line
        // as tied to that one, which costs more where the labels whose
        // leaders still cross such lines are untangled at the end
        // (costs.lateAcrossDimensionLine).
        extension,
        // A line of a part's own dimension (the davit's): a tray number's
        // leader may pass across it, as across the part, where its number
        // has no other place (costs.acrossPartDimension); another
        // dimension's text crosses it as any dimension's line.
        partDimension,
        // Of those, an extension line: across it a label's leader pays as
        // across the part's dimension line, and reads as across an
        // extension line.
        partExtension,
    };

    void addText(const Extents &box);
    // A label placed later, where it stands now: a call-out that keeps off
    // it leaves it its place, one that does not costs (a chain text's).
    void addLaterLabel(const Extents &box);
    void addLine(Point3 a, Point3 b, LineKind kind = LineKind::plain);
    void addCircle(Point3 centre, double radius);
    void setArea(const DrawingArea &area) { m_area = area; }
    const DrawingArea &area() const { return m_area; }

    // Indexes what was added, for hits().
    void index();
    // Where the lines of parts' own dimensions (the davit's) lie, once
    // indexed; empty where there are none.
    const Extents &partDimensionLines() const { return m_partDimensionLines; }

    // How a piece of a label of the kind meets the drawing.
    struct Hits
    {
        int hard = 0;                 // it may not stand there
        int area = 0;                 // of those, its texts beyond the drawing area
        int centreLines = 0;          // a figure may, over centre lines broken round it
        int crossings = 0;            // lines a dimension text's leader crosses, later labels met
        int passed = 0;               // part outlines a tray number's leader passes across
        int dimensionLines = 0;       // other dimensions' lines a dimension text's leader crosses
        int dimensionLinesProper = 0; // of those or the late ones, dimension lines proper
        int partDimensions = 0;       // a part's dimension lines a tray number's leader crosses
        // Dimensions' lines a tray number's leader runs beside, a little
        // further off than it may come to any line
        // (Clearances::besideTrayLeader).
        int besideLines = 0;
        // Other dimensions' lines the leader of a label that keeps off them
        // once every label stands crosses.
        int lateDimensionLines = 0;
        // What that adds to the place's cost.
        double penalty() const
        {
            return costs.centreLine * centreLines + costs.crossing * crossings
                   + costs.passing * passed + costs.leaderCrossing * dimensionLines
                   + costs.acrossPartDimension * (partDimensions + besideLines);
        }
        // And to its late cost (Feature::late): what the kind pays for
        // crossing them.
        double late(LabelKind kind) const;
    };

    // What of the drawing's lines a label's leaders cross (Hits::crossings,
    // dimensionLines, dimensionLinesProper, lateDimensionLines) is only
    // what a clear place pays: counted with the rest, or later, for the
    // places whose cost is asked (addLeaderCrossings).
    enum class Leaders { counted, later };

    // How the piece meets the indexed obstacles, each looked up where the
    // piece comes near it; counted until enough make it hard.
    Hits hits(const Piece &piece, LabelKind kind, int enough,
              Leaders leaders = Leaders::counted) const;
    // Adds to h what hits() with Leaders::later left out.
    void addLeaderCrossings(const Piece &piece, LabelKind kind, Hits &h) const;

private:
    struct LineItem
    {
        Point3 a, b;
        LineKind kind;
    };
    // What one leader (off the wall) crosses, for addLeaderCrossings.
    void addCrossingsOf(const Line &l, const KindRules &rules, Hits &h) const;
    std::vector<Extents> m_texts;
    std::vector<Extents> m_later;
    std::vector<LineItem> m_lines;
    std::vector<std::pair<Point3, double>> m_circles;
    DrawingArea m_area;
    Extents m_partDimensionLines;
    cad::BoxGrid m_textGrid, m_lineGrid, m_circleGrid;
};

// Whether two labels' pieces may not stand together: texts closer than the
// clearances, a line of one through a text of the other, anything of one in
// the other's zone, a tray number's leader near a line of the other, or two
// call-outs of one side out of their order.
bool conflicts(const Piece &a, LabelKind ka, const Piece &b, LabelKind kb);

// How often a leader of one piece crosses a line of the other (a leader, or
// a dimension's line that moves with it), two leaders wherever they meet
// but at a point both are drawn from: they may stand so, at a cost
// (costs.leaderCrossing), where no place avoids it. With trayLeaders, a
// tray number's leader across a leader counts too: beside the wall, where
// the conflict test leaves a tray number's leader the room to leave it,
// another label's leader may still cross it.
int leaderCrossings(const Piece &a, const Piece &b, bool trayLeaders = false);
// How many of other's leaders end at the tag's text (within
// Clearances::tieEnd): each reads as the tag's tie.
int tieEnds(const Piece &tag, const Piece &other);

// What each kind of label keeps to in the conflict test (rulesOf has a row
// per kind).
struct KindRules
{
    // Its texts are figures a checker reads, which a centre line is broken
    // round: one over a centre line pays costs.centreLine, not a conflict.
    bool figure = false;
    // It names a part: a circle of the drawing is solid to its texts (in
    // one, it reads as the circle's), not only its outline.
    bool namesParts = false;
    // Its texts keep Clearances::trayNumberFromCircles off the circles:
    // against a manhole's, it reads as the manhole's call-out.
    bool offCircles = false;
    // A number a checker reads: two kinds of number keep
    // Clearances::calloutFromTrayNumber apart, so that neither reads as the
    // other.
    bool number = false;
    // Its leaders pay costs.crossing for each line of the drawing they meet
    // (a call-out's cross the chain by nature).
    bool paysForLines = false;
    // And across another dimension's own line (the davit's too), as across
    // a leader: there it reads as tied to that dimension.
    bool offDimensionLines = false;
    // Or only once every label stands, its leader across one (the davit's
    // too) paying this (costs.lateAcrossDimension for a tag's tie,
    // costs.sizeAcrossDimension for a manhole's size's leader); 0, never.
    double lateAcrossDimension = 0.0;
    // It pays for crossing the placed labels' leaders while the search
    // places it: the dimensions' texts have rows and places along their
    // lines to choose from (the tags and call-outs only once every label
    // stands; a tag pays for the leaders ending at it from the first).
    bool offLeaders = false;
    // Its place keeps off the labels placed later (Obstacles::addLaterLabel)
    // or pays for each it meets; the call-outs of one side keep their
    // arrows' order and their tips' spacing.
    bool callout = false;
    // Its dimension's lines move with it (the column's size, across the
    // shell or the skirt's foot): a size written in the row over its line,
    // between the line's ends, reads as its own text, a second size of it.
    bool movesItsLines = false;
    // Its text is a size ("∅450"), which keeps out of that row.
    bool size = false;
};

constexpr KindRules rulesOf(LabelKind kind)
{
    switch (kind) {
    case LabelKind::trayNumber:
        return {.figure = true, .namesParts = true, .offCircles = true, .number = true};
    case LabelKind::columnDiameter:
        return {.figure = true,
                .paysForLines = true,
                .offDimensionLines = true,
                .movesItsLines = true};
    case LabelKind::callout:
        return {.namesParts = true, .number = true, .callout = true};
    case LabelKind::chainText:
    case LabelKind::dimensionText:
        return {.figure = true, .paysForLines = true, .offDimensionLines = true, .offLeaders = true};
    case LabelKind::tag:
        return {.namesParts = true,
                .paysForLines = true,
                .lateAcrossDimension = costs.lateAcrossDimension};
    case LabelKind::manholeDiameter:
        return {.figure = true,
                .paysForLines = true,
                .lateAcrossDimension = costs.sizeAcrossDimension,
                .offLeaders = true,
                .size = true};
    }
    return {};
}

inline double Obstacles::Hits::late(LabelKind kind) const
{
    return lateDimensionLines > 0 ? rulesOf(kind).lateAcrossDimension : 0.0;
}

// How far around a piece another label's piece can meet it.
inline constexpr double conflictReach = clearances.calloutFromTrayNumber + 1.0;

} // namespace kolmira::condition::labels
