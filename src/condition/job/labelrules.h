// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every label of the condition diagram is placed by, in one place:
// how far apart things must stand on the sheet (the conflict test's
// clearances) and what a place costs (the cost table by which every
// generator ranks its candidates). Sheet millimetres.
#pragma once

#include "labelmodel.h"

#include "condition/check/sheetscale.h"

#include <cstddef>
#include <vector>

namespace kolmira::condition::labels {

// Overlaps smaller than this do not count: the rounding of text metrics.
inline constexpr double tolerance = 0.05;

// The clear space between a label and the part or line it is placed beside.
inline constexpr double labelGap = 0.8;

// The height chain's texts longer than their spans stand in rows beyond the
// chain's line. The room there is worked out before the search, as a reader
// would first lay them out in up to chainArrangedRows rows. Where they fill
// them to row chainCrowdedRow (counted from 0), a manhole every few trays,
// the overall height's line moves out to leave the search chainSpareRows
// more: the other labels beyond the line (the tags tied there) take rows
// too. Where the search still finds no place for one of them, the sheet is
// laid out again at its scale with chainSpareRows more, up to chainRetries
// times. From the third row: a sheet whose texts fill three rows mostly
// left one to four of them crowded, and its next layout, at the same scale
// with two rows more, placed them. Rather than from the fourth, over 1 099
// forms on A2 (D2000-4000, 100-124 trays at 150, a manhole every third
// tray) that took 1 148 layouts rather than 1 343 and a third fewer
// conflict tests, none refused either way; over 1 512 more (D2000-4000 in
// steps of 100, the feed at several trays) none refused rather than 2. On
// A3 at 1:100, the smallest scale, over 1 462 columns of 60-86 trays that
// fit it (a manhole every third tray at 150, NF 20, 40 and 59, with and
// without the davit) 16 were refused rather than 33 (27 drawn that were
// refused, 10 refused that were drawn), with a quarter fewer tests; over
// 6 000 crowded forms 4 rather than 3.
inline constexpr int chainArrangedRows = 8;
inline constexpr int chainCrowdedRow = 2;
inline constexpr int chainSpareRows = 2;
inline constexpr int chainRetries = 2;
// The rows beyond the chain's line its texts' places run in: those the
// texts were laid out in, and those every retry may add.
inline constexpr int chainTextRows = chainArrangedRows + (1 + chainRetries) * chainSpareRows;
// The rows given beyond the chain's line, once, where its texts stay
// crowded at the smallest scale with the retries' rows: the room then
// reaches the last of their rows from the row where the texts crowd.
// Over 11 340 columns at 150 and 160 with a manhole every third tray
// (A3 at 60-86 trays, A2 at 110-158, every D of 600-4000), none refused
// rather than 24, which take one layout more.
inline constexpr int chainRowsAtMost = chainTextRows - chainCrowdedRow - chainSpareRows;
// The most chain texts left crowded that the sheet is laid out again for
// with more rows at the smallest scale before the tray numbers are kept to
// one side: one to each row the retries add. With more crowded than that
// attempt takes, or once it was made, the rows are tried for any number:
// the rows run the chain's whole length, and on A3 at 1:100, with a manhole
// every three trays at HT 150, seven and twelve crowded texts found their
// places in two and four rows more.
inline constexpr std::size_t chainRetriedAtMost = chainRetries * chainSpareRows;
// And where a smaller scale is left, which the sheet would be laid out at
// next: two to each row. With a manhole every three trays at HT 150, D2200
// on A3 left eight crowded at 1:90, and two rows more placed them all; at
// 1:100 three or more stayed crowded with any rows.
inline constexpr std::size_t chainRetriedBeforeSmallerScale = 2 * chainRetriedAtMost;

// The most labels a search leaves crowded that its last look takes up again
// (each once more, with the places kept for want of any other), and the most
// left crowded with the tray numbers on either side that the sheet is laid
// out again for with them kept to one side: a sheet with more has no room for
// them either way. One number for both: a search that the attempt with the
// tray numbers to one side follows has no early last look, which leaves out
// nothing only where each sheet the look would take up is laid out again so.
inline constexpr std::size_t fewLeftCrowded = 6;

// Two lines meet at a clear angle where the sine of the angle between them
// is at least this, about 20 degrees: a leader across a line at it reads as
// passing the line, one at less as drawn along it.
inline constexpr double clearAngleSine = 0.34;

// The clearances of the conflict test.
struct Clearances
{
    // Between the texts of two labels: more than a space's width at the
    // labels' height, so that no two read as one ("∅450" and "9" as
    // "∅4509").
    double textGap = 1.0;
    // Between a call-out's number and a tray number: a text height, so that
    // neither reads as the other.
    double calloutFromTrayNumber = labelPaperHeight;
    // Another label's line passes a tray number at least this far off its
    // box: one along the box's edge reads as the number's leader.
    double passingTrayNumber = 0.2;
    // A tray number's leader keeps this far from every other line; two
    // leaders side by side closer than about twice it read as one.
    double trayLeaderReach = 0.15;
    // And this far from a dimension's line it runs beside at a shallow
    // angle for more than besideTrayLeaderFor, but where its number has no
    // other place (costs.acrossPartDimension): a leader beside an extension
    // line at a fifth of a millimetre reads as drawn on it.
    double besideTrayLeader = 0.5;
    double besideTrayLeaderFor = 1.0;
    // A tray number's text keeps this far outside a manhole's circle: against
    // the circle, or in it, it reads as the manhole's call-out.
    double trayNumberFromCircles = 1.6;
    // Another label's leader ending nearer a tag's text than this reads as
    // the tag's tie, naming whatever its other end points at: the search
    // pays for it as for a crossing.
    double tieEnd = 1.5;
};
inline constexpr Clearances clearances{};

// The one cost table. A generator's candidate costs
//   rank × its place in the generator's order of preference (the drafting
//          rules: a tray number inside before beside the shell, a side
//          before the other)
// + distance × how far its text stands from its own place (mm)
// + leader × the length of the leader it needs (mm),
// with moving towards the column costing inward times the distance, since
// the labels beside the column leave the drawing's parts room, and moving a
// call-out's arrow along its part tipShift times the distance it moves.
// What a place's obstacles add: a tray number over a centre line (broken
// round it), a dimension text's leader across a line of the drawing, a
// tray number's leader across the davit on its way to the number's column
// (and across the davit's dimensions, dearer than any place further down
// its list).
// What the labels placed add: a leader across another's (more than a rank:
// a place further down the generator's order is taken first). What counts
// once every label stands: a place where the label reads as another part's,
// a tag tied by a leader longer than a checker lets, a tag or a manhole's
// size tied across another dimension's line.
struct CostTable
{
    double rank = 1000.0;
    double distance = 1.0;
    double leader = 0.25;
    double inward = 2.0;
    double tipShift = 2.0;
    double centreLine = 50.0;
    double crossing = 15.0;
    double passing = 40.0;
    // A leader across another label's leader or moved dimension line.
    double leaderCrossing = 2000.0;
    // A label whose leader crosses another dimension's line (not one of its
    // extension lines), where the labels whose leaders still cross other
    // dimensions' lines are untangled at the end: a dimension's text, a tag
    // or a size so reads as tied to that dimension. A place across an
    // extension line instead, which costs as much until then, is taken
    // where the labels in its way move on, and a label moved aside for it
    // takes none across a dimension line for free. Over the generated
    // columns the sheets with no leader across a dimension line rose from
    // 563 to 574 of 617, none with more such crossings than before, at 450
    // (572 at 90 and 225; at 675 and 900 one sheet more had over two
    // crossings of any line). Weighed in every pass once every label stands,
    // 900 left 585 sheets without, but on the crowded columns (a manhole
    // every third tray at 150) more leaders across one another, and on the
    // generated ones tags read as other parts'.
    double lateAcrossDimensionLine = 450.0;
    // A tray number's leader across a line of the davit's dimensions: more
    // than every rank of the number's places (inside, beside the shell in
    // its run, alone on either side, stepped out on the side the others
    // leave), so that it crosses only where the number has no other place.
    double acrossPartDimension = 8000.0;
    // A tag that, once every label stands, reads as another part's: tied to
    // its part from nearer another.
    double readAsAnother = 2000.0;
    // And for each mm a tag stands nearer that part than its own (over the
    // generated columns, 30 left as many tags so and 1000 more leaders
    // crossing).
    double readAsAnotherPerMm = 300.0;
    // A manhole's size nearer another part than its manhole, twice a tag's:
    // its places nearer its own are mostly held by a tray number or the
    // davit's dimension texts, which move on for it only at more than a
    // tag's cost (over the generated columns 96 rather than 106 sheets with
    // a size nearer another part).
    double sizeReadAsAnother = 4000.0;
    // And for each mm a manhole's size does (300 left a tag more so).
    double sizeReadAsAnotherPerMm = 100.0;
    // A nozzle's tag tied to it from inside the column (the shell, the
    // skirt, the top head), once every label stands: half what one that
    // reads as another part's costs (at as much, over the generated columns
    // a tag moved out for it crossed a call-out's leader).
    double tagInColumn = 1000.0;
    // A tag tied by a leader longer than a checker lets, once every label
    // stands.
    double longTie = 1000.0;
    // And for each mm its tie runs over the 20 mm a tag is tied by at most
    // where it has another place (the ties kept for a tag with none).
    double farTiePerMm = 500.0;
    // A tag whose tie crosses another dimension's line, once every label
    // stands: well under a place that reads as another part's.
    double lateAcrossDimension = 300.0;
    // And a manhole's size whose leader, or its line drawn on out to it,
    // does: under a place that reads as another part's too, which a size
    // moved off those lines would otherwise take (at 500 for tags and sizes
    // alike, four more sizes stood nearer other parts), yet over the places
    // out across the davit's lines that the top manhole's size takes where
    // the davit's texts stand beyond their lines' ends (over the generated
    // columns, the sizes' leaders crossed 173 lines at 300, 90 at 1500 and
    // 79 at 3000, with as many sizes nearer other parts: 3000 would stand
    // close to the cost of reading as another part's).
    double sizeAcrossDimension = 1500.0;
};
inline constexpr CostTable costs{};

// A tray number's places from this cost on are those its generator keeps
// for want of any other (stepped out on the side the other numbers leave,
// or closer to the wall than a run's fan): a number takes one only where it
// finds no other place clear, never moved there to untangle another label.
inline constexpr double trayNumberFallback = 4 * costs.rank;

// What moving a label by an offset costs: its distance, moving towards the
// column (the sign of inward along x) costing inward times as much.
double offsetCost(Point3 offset, double inward);
// Offsets on a square grid of step within reach, cheapest first by
// offsetCost. Each grid is made once in the program's life: the same few
// serve every sheet laid out, on any thread.
const std::vector<Point3> &offsetGrid(double reach, double step, double inward);

// How much work the repair of a crowded sheet may do, in conflict tests:
// a bound on the time, the same on every machine, so that the data check
// and the drawing always come to the same placement.
inline constexpr long long searchBudget = 1'200'000;
// And on a sheet tried before a larger one, the choice left open: over the
// generated columns, one in a hundred of those drawn on A2 or A3 needs more
// (it goes on the larger sheet).
inline constexpr long long searchBudgetBeforeLarger = searchBudget / 2;
// And the search of an attempt in place of several: at the smallest scale,
// with the chain's texts and the manholes' sizes crowded, the sheet laid out
// at once with the most rows beyond the chain's line and the tray numbers
// kept to one side. Over 11 340 typed forms at 150 and 160 with a manhole
// every third tray, all 42 so laid out are drawn with twice the budget; with
// the budget alone 12 are not, and the layouts after it take those to five
// layouts and over half a second.
inline constexpr long long searchBudgetInstead = 2 * searchBudget;
// And the first search on the largest sheet, which no larger one follows:
// a refusal there leaves the column no sheet at all. Given three times the
// budget, the search there finds places for the labels that the attempts
// after a shorter one (more rows beyond the chain's line, the tray numbers
// kept to one side) leave crowded: over 4 400 typed forms at 150 with a
// manhole every few trays, two more columns are drawn on A1 and five too
// tall for a smaller sheet chosen are sent to A1 rather than told that no
// sheet holds them, for 1.4 % more conflict tests over them all and no
// higher count on any than the most before.
inline constexpr long long searchBudgetOnLargest = 3 * searchBudget;
// And what the first pass there may take: over the generated columns that of
// a sheet drawn took at most 180 000 tests; one that takes more scans long
// lists for labels with hardly a clear place, and the sheet is given up.
inline constexpr long long firstPassBeforeLarger = searchBudgetBeforeLarger / 2;

} // namespace kolmira::condition::labels
