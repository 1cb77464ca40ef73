// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of a reduced condition diagram as features of the placement
// (labelmodel.h), one generator a kind. collectLabels sorts the drawing into
// what stays (the obstacles) and what is placed (the features, in the order
// the search takes them), and each kind's maker turns its labels into
// features with their candidates, the drafting rules' preferred places
// first and far places with leaders last.
#pragma once

#include "labelconflicts.h"
#include "labelmodel.h"
#include "steps.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

namespace kolmira::condition {

namespace labels {

// A part a tag names: a manhole's circle (and the shell's wall beside it:
// a tag just outside the wall next to its manhole stands beside it), or a
// nozzle's flange face.
struct Part
{
    QString tag;          // "M3", "N2"
    Point3 centre;        // the circle's centre, the flange face's middle
    double radius;        // the circle's; 0 for a flange face
    Extents face;         // the flange face as a box (a manhole: empty)
    Point3 faceEnds[2]{}; // the face's own line, end to end
    // The wall's distance from the axis beside a manhole, or beside a nozzle
    // whose flange stands beyond it: 0 for the top outlet.
    double wall = 0;
    cad::MText *text = nullptr; // its tag
    // A manhole's "∅", as the drawing records it.
    const cad::Dimension *diameter = nullptr;
};

// How far from its part a tag stands beside it, sheet mm.
inline constexpr double besideReach = labelPaperHeight;

// The distance from a box to a part: to its outline (a manhole's circle, a
// flange's face), or, for a manhole, to the wall beside it from outside the
// shell where that is nearer.
double distanceToPart(const Extents &box, const Part &part);
// The distance from a box to the part's outline alone.
double distanceToOutline(const Extents &box, const Part &part);

// A tray of the drawing on the sheet.
struct TraySpace
{
    int N = 0;
    double level = 0; // its line
    double up = 0;    // the line above it (the tray above, or the top tangent line)
};

// What the generators share of the sheet.
struct SheetFacts
{
    int SCfactor = 1;
    // Where the tray numbers may stand on this attempt.
    TrayNumberSides trayNumberSides = TrayNumberSides::either;
    // And whether their runs may stand in fewer columns (DrawingContext);
    // the tray numbers' generator answers whether a run would.
    bool closerTrayRuns = false;
    bool closerTrayRunsHold = false;
    double inner = 0;                // the shell's inner radius, sheet mm
    double wall = 0;                 // its outer radius
    std::vector<TraySpace> trays;    // from the top down
    std::vector<Part> parts;         // what the tags name
    std::vector<double> besideShell; // the levels of the tray numbers beside the shell
    double footLevel = 0;            // the skirt's foot
    double headDepth = 0;            // the top head's, outside, above the top tangent line
    // How far out the chain's texts may stand: short of the overall
    // height's line, whose texts they would read as beyond it.
    double chainLimit = std::numeric_limits<double>::infinity();
    // The tips of the call-outs' arrows that stay on their parts: a tag
    // beside one reads as tied by that call-out's leader.
    std::vector<Point3> arrowTips;
    DrawingArea area;
};

} // namespace labels

// The drawing sorted for the placement: what stays and what is placed.
struct LabelSet
{
    labels::Obstacles obstacles;
    labels::SheetFacts facts;
    std::vector<std::unique_ptr<labels::Feature>> features; // in the search's order
};

// Sorts the reduced drawing, the frame left out.
LabelSet collectLabels(const DrawingContext &ctx, const QList<cad::Entity *> &frame);

namespace labels {

// The tray numbers: each that has room in its own tray's space is a feature
// of its own there; the others stand beside the shell level with their
// lines, in runs of close trays that stand together (the numbers staggered
// in columns, each tied to its tray by a leader that passes between the
// nearer columns' numbers), one feature a run, all runs on one side, or
// as room allows.
void makeTrayNumberFeatures(const QList<cad::MText *> &numbers, const Obstacles &obstacles,
                            SheetFacts &facts, std::vector<std::unique_ptr<Feature>> &into);

// The call-outs, each with the number hung from its landing; from the
// column's middle outwards. A call-out with other places for its arrow
// (DrawingContext::calloutTipPlaces) carries its arrowhead with it.
void makeCalloutFeatures(const DrawingContext &ctx, const QList<cad::MLeader *> &leaders,
                         std::vector<std::unique_ptr<Feature>> &into);

// The tags, each beside its own part.
void makeTagFeatures(const SheetFacts &facts, std::vector<std::unique_ptr<Feature>> &into);

// The rows of a text of the height chain, its box own at its home: its
// span's middle on the chain's line (mid), the way off the line towards the
// shell (up), the text's depth across the line, how far beyond the line its
// first row's middle stands, past its extension lines' ends (beyond: the
// place of a text longer than its span), and the step from row to row. The
// room the chain is given and the search's rows are worked out from these
// alike.
struct ChainRows
{
    Point3 mid, up;
    double across = 0, beyond = 0, step = 0;
};
ChainRows chainRows(const cad::DimensionGeometry &g, const Extents &own);

// The texts of the height chain at their homes, in rows beside and beyond
// the chain's line, then along and off their lines with a leader.
void makeChainTextFeatures(const QList<cad::Dimension *> &chain, const SheetFacts &facts,
                           std::vector<std::unique_ptr<Feature>> &into);

// The texts of the other dimensions, along their lines; those of a part's
// own dimensions (ofParts: the davit's) beyond their lines' ends as well.
void makeDimensionTextFeatures(const QList<cad::Dimension *> &dimensions,
                               const QSet<const cad::Entity *> &ofParts,
                               std::vector<std::unique_ptr<Feature>> &into);

// The diameters' texts: the column's, across the shell or its skirt's foot;
// a manhole's, in its circle or out along its line.
void makeColumnDiameterFeature(cad::Dimension *diameter, const SheetFacts &facts,
                               std::vector<std::unique_ptr<Feature>> &into);
void makeManholeDiameterFeatures(const QList<cad::Dimension *> &diameters, const SheetFacts &facts,
                                 std::vector<std::unique_ptr<Feature>> &into);

// A multi-line text's box as the readers lay it out.
Extents readerBox(const cad::MText &text);

// A call-out's arrowhead as drawn at its tip: its outline, closed; none for
// a leader with no arrow.
std::vector<Point3> arrowheadOf(const cad::MLeader &leader);
// The arrowhead of the size at tip, pointing away from next.
std::vector<Point3> arrowheadAt(Point3 tip, Point3 next, double size);

} // namespace labels
} // namespace kolmira::condition
