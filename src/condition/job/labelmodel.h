// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the condition diagram as one placement problem, after the
// drawing is reduced to its sheet (sheet millimetres): every label is a
// feature, and its kind's generator offers it a list of candidate places,
// best first. A candidate is what the label would put on the sheet there
// (its texts' boxes as the readers measure them, its leaders and the lines
// drawn with it) and what that costs by the one cost table (labelrules.h).
// One conflict test (labelconflicts.h) says whether a candidate meets what
// the drawing holds or another label's candidate; one search
// (labelsearch.h) picks a candidate for every feature.
#pragma once

#include "cad/geometry.h"

#include <QString>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolmira::cad {
class Block;
}

namespace kolmira::condition::labels {

using cad::Extents;
using cad::Point3;

// The kinds of label, in the order the search places them first.
enum class LabelKind : std::uint8_t {
    trayNumber,      // a tray's number, inside its space or beside the shell
    columnDiameter,  // the column's diameter, across the shell or its skirt's foot
    callout,         // a numbered call-out, with the number hung from its landing
    chainText,       // a text of the height chain beside the shell
    tag,             // a manhole's or a nozzle's tag: "M3", "N2", "T1", "L1"
    dimensionText,   // the text of another dimension (overall heights, the davit's)
    manholeDiameter, // a manhole's "∅"
};

// What a line of a label is to the others.
enum class LineRole : std::uint8_t {
    leader,     // a leader: runs through no text
    trayLeader, // a tray number's leader: besides, comes near no other line
    dimension,  // a dimension's own line, moved with its label
};

struct Line
{
    Point3 a, b;
    LineRole role = LineRole::leader;
};

// What a label puts on the sheet at one place.
struct Piece
{
    QVarLengthArray<Extents, 1> texts; // each text's box (a call-out pair has two)
    QVarLengthArray<Line, 2> lines;    // its leaders and the lines that move with it
    // Where nothing of another label may stand or pass (between the two
    // numbers of a call-out pair, which read as one).
    std::vector<Extents> zones;
    // A call-out keeps its order among the call-outs of its side: side (0
    // left, 1 on the column, 2 right, -1 none) and the height of its arrow.
    int side = -1;
    double arrowLevel = 0.0;
    // A call-out's arrow, and whether it stands off the place the drawing
    // gave it: one moved keeps the tips' spacing from every other.
    Point3 tip{};
    bool tipMoved = false;

    // Everything of it, worked out once.
    const Extents &bounds() const { return m_bounded ? m_bounds : boundsNow(); }
    // Its lines' ends, and whether one is a tray number's leader: the
    // conflict test asks them of both pieces of every pair it tests.
    const Extents &linesBounds() const
    {
        bounds();
        return m_linesBounds;
    }
    bool hasTrayLeader() const
    {
        bounds();
        return m_trayLeader;
    }
    // A piece with no text stands for no place at all (a generator's list
    // may hold such gaps).
    bool valid() const { return !texts.empty(); }

private:
    const Extents &boundsNow() const;
    mutable Extents m_bounds;
    mutable Extents m_linesBounds;
    mutable bool m_bounded = false;
    mutable bool m_trayLeader = false;
};

struct Candidate
{
    Piece piece;
    double cost = 0.0; // by the cost table; a feature's list runs cheapest first
};

// One label and its candidates.
class Feature
{
public:
    explicit Feature(LabelKind kind)
        : m_kind(kind)
    {}
    virtual ~Feature() = default;
    Feature(const Feature &) = delete;
    Feature &operator=(const Feature &) = delete;

    LabelKind kind() const { return m_kind; }
    // What a refusal names: "12" for tray 12, "∅450", "6×450=2700".
    virtual QString name() const = 0;
    // The candidates, cheapest first; candidate(i) is made on demand, so a
    // long list costs only what is looked at.
    virtual std::size_t count() const = 0;
    virtual Candidate candidate(std::size_t i) const = 0;
    // Other ways to put the label where candidate i puts it (a call-out's
    // arrow at the other places on its part, its number where i has it):
    // indexes past count(), which candidate() and apply() take as well,
    // looked at only where the labels are placed again once all stand.
    virtual std::vector<std::size_t> variants(std::size_t) const { return {}; }
    // What standing at candidate i, as its piece has it, adds once every
    // label stands: weighed only where the labels are placed again at the
    // end, so that it never costs a label its place. Asked only of the
    // candidates the drawing leaves clear.
    virtual double late(std::size_t, const Piece &) const { return 0.0; }
    // Where the candidates begin that the label takes only for want of any
    // other (the last of its list): the search looks at them once the
    // repair has found it no place among the others.
    virtual std::size_t reserved() const { return count(); }
    // Where all its candidates lie: the search looks up only what is there.
    virtual Extents reach() const = 0;
    // Puts the label on the drawing at candidate i.
    virtual void apply(std::size_t i, cad::Block &modelSpace) = 0;

private:
    LabelKind m_kind;
};

} // namespace kolmira::condition::labels
