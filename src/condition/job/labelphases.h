// SPDX-License-Identifier: GPL-3.0-or-later
// The placement of the condition diagram's labels in its phases, in the order
// placeLabels runs them: the scene collected from the reduced drawing, then
// the tray numbers (which stand by a rule), the call-outs' numbers, the
// height chain's texts their leaders run through, the tags, the other
// dimensions' texts and last the manhole diameters' texts. Each phase places its labels
// clear of what the scene holds and adds them to it, so that a later phase
// keeps clear of them; each may be run and timed alone on a scene.
#pragma once

#include "labelclearance.h"
#include "session.h"
#include "steps.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kolmira::condition {

// A text of the height chain and where the scene holds it.
struct ChainText
{
    cad::Dimension *dimension;
    std::optional<std::size_t> box;    // its text's box in the clearance
    std::optional<std::size_t> leader; // the leader of a text stepped out
};

// What the phases place and what they keep clear of.
struct LabelScene
{
    QList<cad::MText *> labels;        // tags and tray numbers
    QList<cad::MLeader *> leaders;     // the call-outs, a pair's second number too
    QList<cad::Dimension *> diameters; // the manholes' "∅" dimensions
    // The column's own among them, across the shell, and where it goes when
    // its text finds no clear place there: across the skirt's foot, this
    // far below it (sheet coordinates).
    cad::Dimension *shellDiameter = nullptr;
    double footLevel = 0.0;
    double footLine = 0.0;
    QList<cad::Dimension *> overalls;          // dimensions off the chain: their texts slide along
    std::vector<ChainText> chain;              // the height chain's texts, as arranged
    std::vector<labels::Segment> calloutPaths; // the call-outs' leaders as placed
    std::vector<cad::Extents> calloutBoxes;    // and their numbers' boxes
    // The parts' centre lines (the axis left out) and their segments in the
    // clearance: a tray number with no other room inside the shell stands
    // over one, broken round it.
    std::vector<std::pair<cad::Line *, std::size_t>> centreLines;
    std::vector<labels::Segment> trayLeaders; // the tray numbers' leaders as placed
    QList<cad::MText *> pendingTrayNumbers;   // to stand beside the shell
    // Those that would stand inside on a manhole's diameter line drawn on,
    // where they go back when there is no room beside the shell.
    struct OnDiameterLine
    {
        cad::MText *text;
        cad::Extents box;
        bool overCentreLine;
    };
    std::vector<OnDiameterLine> onDiameterLine;
    std::vector<std::size_t> reservedRows;     // their rows kept in the clearance
    std::vector<cad::Extents> trayNumberBoxes; // and the numbers' boxes
    labels::Clearance clear;
    SheetAreas sheet; // where a label may stand (none known: anywhere)
    std::vector<std::pair<cad::Point3, double>> manholes; // centre, radius
    labels::SearchGrids grids;
    QStringList crowded;          // tray numbers that found no free place (the first few)
    QStringList crowdedDiameters; // the texts of diameters that found no clear place
};

// The scene of the reduced drawing, the frame left out: the drawing's own
// lines, circles and texts indexed.
LabelScene collectLabelScene(const DrawingContext &ctx, const QList<cad::Entity *> &frame);

// Every call-out's number (and the number hung from its landing) to the free
// place nearest its own, on its side and in its side's order; its leader
// crosses no tray number's leader, and its number keeps a text height away
// from the tray numbers, so that neither reads as the other.
void placeCallouts(const DrawingContext &ctx, LabelScene &scene);

// The texts of the height chain that a call-out's leader runs through or its
// number covers: each steps aside, along its line and off it, with a leader
// to its line, to the nearest place clear of the scene; one that finds none
// stays where it was.
void placeCrossedChainTexts(LabelScene &scene);

// The diameters' texts, tied to their line by a leader when moved: the
// column's (right after the tray numbers; moved to the skirt's foot where
// its text finds no clear place across the shell), or the manholes' (out along their lines,
// drawn on under the text, where they do not fit their circles).
enum class Diameters { column, manholes };
void placeDiameterTexts(LabelScene &scene, Diameters which);

// The texts of the dimensions off the chain, along their lines.
void placeDimensionTexts(LabelScene &scene);

// How many crowded tray numbers a refusal names; one more says there are more.
inline constexpr qsizetype crowdedNamed = 5;

// Whether a diameter's text, not fitting its circle, may stand out along its
// level line, drawn on under it (a manhole's among the tray numbers).
bool mayDrawLineOn(const cad::Dimension &diameter);

// Whether tray numbers stand beside the shell near the level y (sheet mm):
// their leaders' rows are there.
bool amongTrayNumbers(const LabelScene &scene, double y);

// The tray numbers by placeTrayNumbers, then the tags, each to the free
// place nearest its own.
void placeTagsAndTrayNumbers(const DrawingContext &ctx, LabelScene &scene);

// The tray numbers among texts: each in its own tray's space inside the
// shell where it has room, else outside the shell level with its tray's line,
// all of those on one side of the column, in aligned columns, each tied to its
// tray by a leader outside the wall that crosses nothing. Numbers that find
// no such place (where the trays stand too close on the sheet) are named in
// scene.crowded and stay where they are.
void placeTrayNumbers(const DrawingContext &ctx, LabelScene &scene,
                      const QList<cad::MText *> &texts);

// placeTrayNumbers in two steps, for the phases between: the numbers with
// room inside the shell placed, the rows of the others beside it kept in the
// clearance (and in trayLeaders); then those numbers placed on their rows.
void placeTrayNumbersInside(const DrawingContext &ctx, LabelScene &scene,
                            const QList<cad::MText *> &texts);
void placeTrayNumbersOutside(const DrawingContext &ctx, LabelScene &scene);

} // namespace kolmira::condition
