// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the condition-diagram drawing, in the order the job runs them
// on the template it opened: heights and scale, title block, shell and tray
// stack, bottom section, overall dimensions and foundation, davit, numbered
// call-outs and the final reduction to the sheet. Each step draws into one
// model space at full size (mm); an error ends the step and, through the job,
// the whole drawing.
#pragma once

#include "columnheights.h"
#include "conditionparams.h"
#include "session.h"

#include "condition/check/anchorbolts.h"
#include "condition/check/checkrules.h"
#include "condition/check/sheetscale.h"
#include "condition/drawing/column.h"

#include "cad/application.h"
#include "cad/block.h"
#include "cad/document.h"
#include "cad/entity.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace kolmira::condition {

// The height chain's dimension line stands this far beyond the shell's
// inner radius, and its texts beside it (mm).
inline constexpr double chainLineOffset = 1000.0;
// A tray's number is written this far right of the axis, above its line
// (mm).
inline constexpr double trayNumberInset = 20.0;

// Where the tray numbers beside the shell may stand. Each stands on the side
// the drawing leaves the numbers, in its run's column, or, where the labels
// round it take that place, alone: on that side, or next to the wall on the
// other. The search chooses. On another attempt, where that leaves labels
// crowded, all keep to their side in their runs' columns: the labels round
// them then have fewer places to be tried against, and the repair finds its
// way to other layouts.
enum class TrayNumberSides { either, one };

// What the steps hand to later steps.
struct DrawingContext
{
    cad::Application &acad;
    cad::Document &doc;
    cad::Block &model_space;
    const ConditionDiagramParams &p;

    ColumnHeights heights{}; // R, N1, SR1, H_Cylinder, H_TOTAL, the tray passes
    int SCfactor = 0;        // the drawing is at 1:SCfactor
    int smallestFactor = 0;  // no factor below it is taken (0: any)
    // Where the tray numbers may stand on this attempt.
    TrayNumberSides trayNumberSides = TrayNumberSides::either;
    // Whether a run of tray numbers that its columns leave a place on
    // neither side stands in fewer (an attempt after one that left tray
    // numbers crowded).
    bool closerTrayRuns = false;
    // A larger sheet follows this one should its labels stay crowded (the
    // choice of sheet left open): its search is shorter, and a column it
    // would hold only after a long one goes on the larger.
    bool largerSheetFollows = false;
    // The first search of the labels on the largest sheet: a longer one.
    bool firstOnLargestSheet = false;
    // Another attempt at this scale follows with more rows beyond the
    // chain's line should only its texts stay crowded.
    bool moreChainRoomFollows = false;
    // And one with the tray numbers kept to one side should a few labels
    // stay crowded; not counted before a larger sheet, whose shorter
    // searches need this one's early last look to place some sheets.
    bool oneSideFollows = false;
    // Rows beyond the height chain's line kept free for the labels' search
    // over what a crowded chain's texts take there: another attempt at the
    // same scale gives more where its texts found no place, or none of the
    // spare rows (-chainSpareRows) where they take the drawing past the
    // frame at the smallest scale.
    int chainExtraRows = 0;
    // The height chain's texts placed before the tags (an attempt after one
    // that left them crowded), not after.
    bool chainTextsFirst = false;
    // The search given twice its budget: one attempt in place of the
    // several with more rows a crowded chain would take.
    bool longerSearch = false;
    // The attempt saves its drawing where it is legible; one that does not
    // asks only whether every label finds a place.
    bool saves = true;
    // The order the search of the attempt before on this sheet came to,
    // each label by its key (labelKeys), where this one tries the labels it
    // left crowded again (SearchedOrder in session.cpp): the search here
    // begins in it, the tray numbers first, those labels ahead of the ones
    // that took their places. Empty: in the labels' own order. The search
    // leaves here the order it came to.
    QStringList labelOrder{};
    bool chainSpareGiven = false;  // the search was given rows beyond the chain's own
    int delta_y_mlead = 7;         // step of stacked call-out numbers, sheet mm
    int RK_bianhao = 1;            // the next manhole label
    AnchorBoltRecord bolt_size{};  // the anchor-bolt chairs' sizes
    double ts = 0;                 // skirt wall
    double tb = baseRingThickness; // base ring plate
    // The chain of heights beside the shell: its texts are placed on the
    // sheet with the other labels.
    QList<cad::Dimension *> heightChain{};
    cad::Extents drawingArea{};              // the frame's inner border at full size
    cad::Point3 skirtManhole{};              // centre of the skirt's manhole
    cad::Dimension *skirtHeight = nullptr;   // its text stands on the shell's side
    cad::Dimension *overallHeight = nullptr; // beyond the chain, on its far side
    cad::Dimension *shellDiameter = nullptr; // across the shell
    QSet<const cad::Entity *> davit{};       // what the davit drew
    QList<TaggedPart> parts{};               // the manholes and nozzles with their tags
    QList<cad::MText *> trayNumbers{};       // tray N's number at N - 1
    QStringList crowdedTrayNumbers{};        // found no free place on the sheet
    QStringList crowdedDiameters{};          // diameters' texts with no clear place
    QStringList crowdedChain{};              // the height chain's texts with no clear place
    QStringList crowdedLabels{};             // other labels with no clear place
    std::size_t crowdedCount = 0;            // all of them, each label once
    // Some manhole's or nozzle's tag stands beyond the chain's line, where
    // the chain's texts placed before the tags would have rows it takes.
    bool tagBeyondChain = false;
    // An attempt with runs of tray numbers in fewer columns may follow: this
    // one has them in their own, and a run would stand on the sheet so
    // (closerTrayRuns).
    bool closerTrayRunsFollow = false;
    // The other places on its part where a call-out's arrow may stand,
    // keeping the tips' rules against every other call-out's arrow as drawn:
    // offsets from its drawn tip (full size), the nearest first. The labels'
    // search moves the arrow there where its leader would cross another
    // label's.
    QHash<const cad::MLeader *, std::vector<cad::Point3>> calloutTipPlaces{};
    // The second number of each nozzle's pair, by the call-out it hangs
    // from: two call-outs' numbers may start on one point (both moved down
    // under the frame's top), and the pair is the one drawn as such.
    QHash<const cad::MLeader *, cad::MLeader *> calloutFollowers{};
    // The labels' height in model space: labelPaperHeight on the sheet.
    double labelHeight() const { return labelPaperHeight * SCfactor; }
    // Where the height chain's dimension line runs, at full size.
    double chainLineX() const { return heights.R + chainLineOffset; }
    // Where the overall height's dimension line runs: 350 beyond the chain,
    // or where the scale is small 8 mm on the sheet: room for a chain text
    // stepped out beyond the chain's line with its leader.
    double overallLineX() const { return chainLineX() + std::max(350.0, 8.0 * SCfactor); }
};

// Heights, scale and the dimension style of the scale. Throws DrawingError
// when the column does not fit the sheet, cad::CadError when the template
// lacks the style.
void setHeightsAndScale(DrawingContext &ctx);

// The title block of the context's sheet and scale (set_tukuang_rep);
// answers the entities of the frame.
QList<cad::Entity *> drawTitleBlock(DrawingContext &ctx);

// What the sheet frame and its title block show of the column, and where
// the frame stands.
struct TitleBlockParams
{
    int SCfactor = 0;      // the drawing is at 1:SCfactor
    QString sheet_size{};  // "A1", "A2", "A3"
    double H_Cylinder = 0; // the column's heights, which place the frame
    double Ha = 0;
    double H1 = 0;
    double H_TOTAL = 0;
    QStringList N_RENKONG{}; // the manhole trays (their number counts)
    std::array<Nozzle, 5> nozzles{};
    double D = 0;
    QString anchor_bolt_spec{};         // "M48X5"
    std::optional<DavitRecord> davit{}; // none: the column has no davit
};

// The sheet frame of sheet_size at SCfactor times its size, exploded, its 23
// fields filled, the maker's mark exploded.
void set_tukuang_rep(cad::Block &model_space, cad::Document &doc, const TitleBlockParams &t);

// The 23 fields of the frames and their texts, in the order they are filled.
struct TitleBlockField
{
    QString placeholder;
    QString text;
};
QList<TitleBlockField> titleBlockFields(const TitleBlockParams &t);

// The anchor bolts of a column of diameter D: a multiple of four, at most
// 600 mm apart on the bolt circle.
int anchorBoltCount(double D);

// Gives every text and multi-line text of model space that contains
// find_text the whole text replace_text. An error throws, so that no field
// is left unfilled in a drawing reported as done.
void replace_text_in_cad(cad::Document &doc, const QString &find_text, const QString &replace_text);

// Shell, top manhole and the trays from the top down, with the manholes
// between trays, the feed nozzle and the spacing dimensions.
void drawColumnStack(DrawingContext &ctx);

// Manholes of the bottom space and the skirt (clear of the bottom outlet),
// heads, skirt, the nozzles
// N3, N5, N4, T2, T1, L1 and N1 and the column's centre line.
void drawBottomSection(DrawingContext &ctx);

// The seven overall dimensions, anchor-bolt chairs, base ring and drain port.
void drawOverallAndFoundation(DrawingContext &ctx);
// Where the anchor-bolt chair on the side (+1 right, -1 left) stands on the
// base ring, once the foundation has its sizes.
cad::Point3 anchorChairBase(const DrawingContext &ctx, double side);

// The davit, unless the column has none.
void drawDavitStep(DrawingContext &ctx);

// On the sheet, after the reduction: the davit's dimensions, which stand
// beyond the davit on its far side from the column, its upright ones moved
// out to leave the labels at its levels a band between them and the davit,
// with their lines inside the frame's inner border, moved in towards the
// davit where a wide column and a large davit bring them up to it. Their
// texts are placed with the labels.
void placeDavitDimensions(DrawingContext &ctx);

// On the sheet, after the reduction: the skirt's height stands off the
// skirt, as drawn 4 mm beyond it at 1:100, where the skirt manhole's size,
// which goes out on that side, stood beyond its line, tied back across it.
// Its line moves out to leave the size a band between the two (and the
// call-out numbers of that side beyond the skirt's), not nearer the frame's
// inner border than the room the labels further up keep there.
void standSkirtHeightOff(DrawingContext &ctx);

// Where the anchor bolts' call-out meets them: on the right chair's pad at
// its bolt's axis; where that stands near enough the skirt's wall on the
// sheet to read as pointing at the wall, or nearer the drain's tip than the
// tips' spacing, at the pad's outer corner or the cover plate's, as little
// further out as does; on the left chair where the outlet N1 passes the
// right one (a wide column on a short skirt).
cad::Point3 boltCalloutTip(const DrawingContext &ctx);
// Where the drain's call-out meets it: by the axis at the opening's top
// corner, on the right, or on the left where the bolts' tip stands nearer
// than the tips' spacing and the left is further from it.
cad::Point3 drainCalloutTip(const DrawingContext &ctx);

// The numbered call-outs "1" to "16" ("8" only with a davit, "13" and "14"
// only where the feed nozzle is drawn).
void drawCallouts(DrawingContext &ctx);

// Gives every label that the primitives wrote (tags, tray numbers) and every
// call-out the labels' paper height; the frame's texts keep theirs.
void setLabelHeights(DrawingContext &ctx, const QList<cad::Entity *> &frame);

// On the sheet, after the reduction: runs of equal spacings of the height
// chain that do not fit become one dimension "n×HT=total"; where the chain's
// texts that do not fit their spans take more than one row beyond its line,
// the overall height's line and the call-outs beyond it move out, with the
// search's spare rows (the labels' search places the texts), where the shell
// leaves the texts room on its side only as far as the frame's drawing area
// lets them; the skirt's height reads from the shell's side of its line; the
// manhole diameters' texts stand above their centre lines.
void arrangeDimensionTexts(DrawingContext &ctx, const QList<cad::Entity *> &frame);

// On the sheet, after the dimension texts: every label (tray numbers,
// call-outs, tags, the dimensions' texts) placed at once, each at the
// cheapest place where it meets neither the drawing nor another label
// (labelfeatures.h, labelsearch.h); what finds none is named in the
// context's crowded lists. Answers what the placement took.
LabelTimings placeLabels(DrawingContext &ctx, const QList<cad::Entity *> &frame);

// On the sheet, after the labels: the centre lines broken where they run
// through a dimension's text or a tray number.
void breakCentreLinesAtFigures(DrawingContext &ctx, const QList<cad::Entity *> &frame);

// Draws one dimension of the height chain and remembers it.
void drawChainDimension(DrawingContext &ctx, const cad::Point3 &start, const cad::Point3 &end,
                        const cad::Point3 &text_pos);

// Reduces every entity of model space by 1/SCfactor about base_point.
void cad_scaling(cad::Block &model_space, int SCfactor, const cad::Point3 &base_point);

} // namespace kolmira::condition
