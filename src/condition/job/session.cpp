// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "labelrules.h"
#include "steps.h"

#include "condition/check/sheetscale.h"
#include "condition/drawing/drawingerror.h"
#include "drafting/annotations.h"

#include "common/drawingpaths.h"
#include "common/error.h"
#include "common/log.h"

#include "cad/application.h"
#include "cad/dimensiontext.h"
#include "cad/drawingrun.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace kolmira::condition {

QString conditionTemplatePath()
{
    return absoluteClean(QStringLiteral("zelbo//c - COPY.dxf"));
}

SheetAreas sheetAreas(const QList<cad::Entity *> &frameParts, const QString &sheet_size)
{
    SheetAreas areas;
    cad::Extents sheet;
    for (const cad::Entity *entity : frameParts) {
        const cad::Extents box = entity->extents();
        sheet.add(box);
        // The tables' rules and outlines, and every text of the frame: the
        // border and the centring marks are drawn with the border's pen.
        if (entity->as<cad::TextEntity>() || entity->lineweight() == tableRuleWeight
            || entity->lineweight() == tableOutlineWeight)
            areas.tables.add(box);
    }
    if (sheet.isEmpty())
        return areas;
    const SheetMargins m = sheetMargins(sheet_size);
    areas.inner = cad::Extents({sheet.min().x + m.binding, sheet.min().y + m.other, 0},
                               {sheet.max().x - m.other, sheet.max().y - m.other, 0});
    return areas;
}

bool onTables(const cad::Extents &box, const SheetAreas &areas, double slack)
{
    return !box.isEmpty() && !areas.tables.isEmpty() && box.max().x > areas.tables.min().x + slack
           && box.min().x < areas.tables.max().x - slack
           && box.max().y > areas.tables.min().y + slack
           && box.min().y < areas.tables.max().y - slack;
}

bool insideDrawingArea(const cad::Extents &box, const SheetAreas &areas, double slack)
{
    if (box.isEmpty() || areas.inner.isEmpty())
        return true;
    const bool inside = box.min().x >= areas.inner.min().x - slack
                        && box.max().x <= areas.inner.max().x + slack
                        && box.min().y >= areas.inner.min().y - slack
                        && box.max().y <= areas.inner.max().y + slack;
    return inside && !onTables(box, areas, slack);
}

namespace {

// A text, a dimension or a call-out: what keeps frameTextSlack against the
// frame.
bool labelled(const cad::Entity &e)
{
    return e.as<cad::TextEntity>() || e.as<cad::Dimension>() || e.as<cad::MLeader>();
}

} // namespace

bool entityInsideDrawingArea(const cad::Entity &entity, const SheetAreas &areas)
{
    const auto *leader = entity.as<cad::MLeader>();
    const auto *dimension = entity.as<cad::Dimension>();
    const cad::Extents box = entity.extents();
    const double slack = labelled(entity) ? frameTextSlack : frameLineSlack;
    // The inner border bounds a rectangle, which holds the entity where it
    // holds its box.
    if (!insideDrawingArea(box, SheetAreas{areas.inner, {}}, slack))
        return false;
    if (!onTables(box, areas, leader || dimension ? frameLineSlack : slack))
        return true;
    if (!leader && !dimension)
        return false;
    // A call-out's or a dimension's box on the tables: its lines and texts,
    // each on its own. A call-out's box takes in the corner between its tip
    // and its number, which its leader past the tables' corner leaves
    // empty.
    std::vector<std::pair<cad::Point3, cad::Point3>> lines;
    std::vector<cad::Extents> texts;
    if (leader) {
        const std::vector<cad::Point3> &v = leader->vertices();
        for (std::size_t i = 1; i < v.size(); ++i)
            lines.emplace_back(v[i - 1], v[i]);
        if (!v.empty())
            lines.emplace_back(v.back(), leader->doglegEnd());
        texts.push_back(leader->textExtents());
    } else {
        const cad::DimensionGeometry g = dimension->geometry();
        g.forEachLine([&](cad::Point3 a, cad::Point3 b) { lines.emplace_back(a, b); }, true);
        for (const cad::Point3 *arrow : {g.arrow1, g.arrow2}) {
            cad::Extents head;
            for (int k = 0; k < 3; ++k)
                head.add(arrow[k]);
            texts.push_back(head);
        }
        texts.push_back(cad::dimensionTextBox(*dimension));
    }
    const cad::Point3 in{frameLineSlack, frameLineSlack, 0};
    const cad::Extents tables(areas.tables.min() + in, areas.tables.max() - in);
    return std::none_of(lines.begin(), lines.end(),
                        [&](const auto &l) {
                            return cad::segmentCrossesBox(l.first, l.second, tables);
                        })
           && std::none_of(texts.begin(), texts.end(), [&](const cad::Extents &t) {
                  return onTables(t, areas, frameTextSlack);
              });
}

namespace {

// What of the drawing is checked against the frame: all of it, or the
// column's geometry alone, which no place of a label moves (the labels,
// dimensions and call-outs left out).
enum class Extent { all, geometry };

// Every entity of the drawing (or of its geometry) inside the frame's inner
// border and off its tables, after the reduction.
bool drawingInsideFrame(cad::Block &model_space, const QList<cad::Entity *> &frameParts,
                        const QString &sheet_size, Extent extent = Extent::all)
{
    const QSet<const cad::Entity *> frameSet(frameParts.begin(), frameParts.end());
    const SheetAreas areas = sheetAreas(frameParts, sheet_size);
    for (cad::Entity *entity : model_space.entities()) {
        if (frameSet.contains(entity) || (extent == Extent::geometry && labelled(*entity)))
            continue;
        if (!entityInsideDrawingArea(*entity, areas))
            return false;
    }
    return true;
}

// How one attempt at one scale ended.
enum class Attempt {
    saved,     // the drawing is saved
    overflows, // it does not fit the frame at that scale (nothing saved)
    crowded,   // tray numbers or diameters found no clear place (nothing saved)
};

// What found no legible place on a sheet.
struct Crowding
{
    QStringList trayNumbers; // the first few
    QStringList diameters;   // their texts, each once
    QStringList chain;       // the height chain's texts
    QStringList labels;      // the other labels' texts
    std::size_t count = 0;   // the labels crowded, each once
    // Some run of tray numbers, its columns leaving a number of it a place
    // on neither side, would stand on the sheet in fewer.
    bool closerTrayRuns = false;
    // Some tag stands beyond the chain's line (DrawingContext::tagBeyondChain).
    bool tagBeyondChain = false;
    bool any() const
    {
        return !trayNumbers.isEmpty() || !diameters.isEmpty() || !chain.isEmpty()
               || !labels.isEmpty();
    }
};

// The order the labels' search of the last attempt on a sheet came to, and
// the attempt's scale, tray number sides and rows beyond the chain's line.
// Each attempt after it on the sheet, for the labels it left crowded (at a
// smaller scale, with more rows beyond the chain's line, with the tray
// numbers kept to one side), begins its search in that order
// (DrawingContext::labelOrder) rather than afresh, which on a crowded sheet
// spends the budget again as the one before did. Not the one at that scale
// with the tray numbers as they were and fewer rows (the spare rows took
// the drawing past the frame): the order come to with more room takes from
// the chain's texts the places they have there.
struct SearchedOrder
{
    QStringList labels;
    int factor = -1; // none yet
    TrayNumberSides sides = TrayNumberSides::either;
    int chainExtraRows = 0;

    bool carriesTo(int smallestFactor, TrayNumberSides s, int extraRows) const
    {
        return factor > 0 && (smallestFactor != factor || extraRows > chainExtraRows || s != sides);
    }
};

// The sheets, smallest first.
const QStringList &allSheets()
{
    static const QStringList all = {QStringLiteral("A3"), QStringLiteral("A2"),
                                    QStringLiteral("A1")};
    return all;
}

// An attempt after one that left the chain's texts crowded, in place of
// the several that would follow: the same with the texts placed before the
// tags, or at the smallest scale with the most rows beyond the chain's
// line, the tray numbers kept to one side and a longer search.
enum class Retry { none, chainFirst, wide };

// One attempt at one scale; with save false a legible drawing is not saved
// (a larger sheet asked only whether it would hold the column). What its
// labels' placement took is added to work. Errors throw.
Attempt drawAtScale(cad::Application &acad, const ConditionDiagramParams &p,
                    const QString &templatePath, const QString &outputPath, int smallestFactor,
                    int chainExtraRows, TrayNumberSides sides, Retry retry, bool largerFollows,
                    bool chainRoomFollows, bool trayNumbersShrunk, bool closerTrayRuns, bool save,
                    int &SCfactor, bool &chainSpareGiven, LabelTimings &timings, LabelWork &work,
                    Crowding &crowded, SearchedOrder &searched)
{
    crowded = {};
    cad::Document &doc = acad.documents().open(templatePath);
    DrawingContext ctx{.acad = acad,
                       .doc = doc,
                       .model_space = doc.modelSpace(),
                       .p = p,
                       .smallestFactor = smallestFactor,
                       .trayNumberSides = sides,
                       .closerTrayRuns = closerTrayRuns,
                       .largerSheetFollows = largerFollows,
                       .firstOnLargestSheet = searched.factor < 0
                                              && p.sheet_size == allSheets().back(),
                       .moreChainRoomFollows = chainRoomFollows,
                       .oneSideFollows = sides == TrayNumberSides::either && !largerFollows,
                       .chainExtraRows = chainExtraRows,
                       .chainTextsFirst = retry == Retry::chainFirst,
                       .longerSearch = retry == Retry::wide,
                       .saves = save,
                       .labelOrder = searched.carriesTo(smallestFactor, sides, chainExtraRows)
                                         ? searched.labels
                                         : QStringList()};

    setHeightsAndScale(ctx);
    SCfactor = ctx.SCfactor;
    const QList<cad::Entity *> frame = drawTitleBlock(ctx);
    drawColumnStack(ctx);
    drawBottomSection(ctx);
    drawOverallAndFoundation(ctx);
    drawDavitStep(ctx);
    drawCallouts(ctx);
    setLabelHeights(ctx, frame);
    cad_scaling(ctx.model_space, ctx.SCfactor, p.center);
    placeDavitDimensions(ctx);
    standSkirtHeightOff(ctx);
    arrangeDimensionTexts(ctx, frame);
    chainSpareGiven = ctx.chainSpareGiven;
    // The column itself past the frame: no place of its labels brings it
    // inside, and the next smaller scale is tried without placing them. At
    // the smallest the labels are placed still: crowded tray numbers are
    // named before the overflow.
    const bool smallerLeft = smallerScaleLeft(ctx.SCfactor);
    if (smallerLeft && !drawingInsideFrame(ctx.model_space, frame, p.sheet_size, Extent::geometry)) {
        doc.close(false);
        return Attempt::overflows;
    }
    timings = placeLabels(ctx, frame);
    work.add(timings, {.sheet = p.sheet_size,
                       .SCfactor = ctx.SCfactor,
                       .chainExtraRows = chainExtraRows,
                       .oneSide = sides == TrayNumberSides::one,
                       .chainFirst = retry == Retry::chainFirst,
                       .outcome = QString(),
                       .crowded = ctx.crowdedTrayNumbers + ctx.crowdedChain + ctx.crowdedDiameters
                                  + ctx.crowdedLabels});
    // What came of it, as it returns.
    const auto ends = [&work](Attempt a) {
        work.each.back().outcome = a == Attempt::saved     ? QStringLiteral("drawn")
                                   : a == Attempt::crowded ? QStringLiteral("crowded")
                                                           : QStringLiteral("past the frame");
        return a;
    };
    searched = {.labels = ctx.labelOrder,
                .factor = ctx.SCfactor,
                .sides = sides,
                .chainExtraRows = chainExtraRows};
    crowded = {.trayNumbers = ctx.crowdedTrayNumbers,
               .diameters = ctx.crowdedDiameters,
               .chain = ctx.crowdedChain,
               .labels = ctx.crowdedLabels,
               .count = ctx.crowdedCount,
               .closerTrayRuns = ctx.closerTrayRunsFollow,
               .tagBeyondChain = ctx.tagBeyondChain};
    // Crowded tray numbers first: a smaller scale brings the trays only
    // closer. Not where the drawing runs past the frame as well: the sheet
    // asks for the smaller scale then in any case, and the labels round the
    // trays stand otherwise there. That once on a sheet (trayNumbersShrunk):
    // where the smaller scale crowds them too, a smaller one still would
    // only bring them closer. A diameter's text may have found no place only
    // because the drawing runs past the frame.
    const bool inside = drawingInsideFrame(ctx.model_space, frame, p.sheet_size);
    if (!crowded.trayNumbers.isEmpty() && (inside || !smallerLeft || trayNumbersShrunk)) {
        doc.close(false);
        return ends(Attempt::crowded);
    }
    // At the smallest scale, with the column inside the frame and no spare
    // rows given to the chain, what runs past the frame are labels, and
    // crowded ones stand where they meet least: they are named.
    if (!inside
        && (smallerLeft || !crowded.any() || ctx.chainSpareGiven
            || !drawingInsideFrame(ctx.model_space, frame, p.sheet_size, Extent::geometry))) {
        doc.close(false);
        return ends(Attempt::overflows);
    }
    if (crowded.any()) {
        doc.close(false);
        return ends(Attempt::crowded);
    }
    if (!save) {
        doc.close(false);
        return ends(Attempt::saved);
    }
    breakCentreLinesAtFigures(ctx, frame);
    drafting::zoom_extents(acad, doc);
    doc.saveAs(outputPath);
    return ends(Attempt::saved);
}

// The sheets tried in turn: the one chosen, then the larger ones (which only
// answer whether they would hold the column, unless the choice was left
// open); with no choice, every sheet the column's height fits, smallest first.
QStringList sheetsToTry(const ConditionDiagramParams &p)
{
    const QStringList &all = allSheets();
    if (!p.sheet_size.isEmpty())
        return all.mid(std::max<qsizetype>(0, all.indexOf(p.sheet_size)));
    QStringList fitting;
    for (const QString &sheet : all)
        if (choose_scfactor(sheet, columnHeights(p).H_TOTAL).ok())
            fitting << sheet;
    return fitting.isEmpty() ? all.mid(2) : fitting;
}

// How far apart trays stand on the sheet, mm, where their numbers crowded
// at a scale are crowded by the labels round them rather than by one
// another: the next smaller scale is tried for them.
constexpr double trayNumbersApart = 2.5;

// How many crowded tray numbers or labels a refusal names; "等" says there
// are more.
constexpr qsizetype crowdedNamed = 5;

// "6×300=1800、M12" for up to crowdedNamed labels, then what they are, then
// "等" where there are more.
QString labelsText(const QStringList &labels, const QString &what = {})
{
    return labels.mid(0, crowdedNamed).join(QStringLiteral("、")) + what
           + (labels.size() > crowdedNamed ? QStringLiteral("等") : QString());
}

// "第3、10、17块板", as labelsText names them.
QString trayNumbersText(const QStringList &numbers)
{
    return QStringLiteral("第") + labelsText(numbers, QStringLiteral("块板"));
}

// The column cannot be shown legibly on the sheet chosen (or on any sheet):
// a fault of the form, which the data check reports before any drawing.
class SheetRefusal : public DrawingError
{
public:
    using DrawingError::DrawingError;
};

QString crowdedText(const QString &sheet, int SCfactor, const Crowding &crowded)
{
    const QString onSheet = QStringLiteral("【绘图设置】") + sheet + QStringLiteral("图纸上按1:")
                            + QString::number(SCfactor);
    if (!crowded.trayNumbers.isEmpty())
        return onSheet + QStringLiteral("板号排不开（") + trayNumbersText(crowded.trayNumbers)
               + QStringLiteral("的板号无处可放，图面无法看清），");
    if (!crowded.labels.isEmpty())
        return onSheet + QStringLiteral("标注排不开（")
               + labelsText(crowded.chain + crowded.diameters + crowded.labels)
               + QStringLiteral("的标注无处可放，图面无法看清），");
    if (crowded.chain.isEmpty())
        return onSheet + QStringLiteral("直径的标注排不开（") + labelsText(crowded.diameters)
               + QStringLiteral("的标注无处可放，图面无法看清），");
    return onSheet + QStringLiteral("尺寸的标注排不开（")
           + labelsText(crowded.chain + crowded.diameters)
           + QStringLiteral("的标注无处可放，图面无法看清），");
}

// The drawing runs past the frame's inner border even at the smallest scale.
QString overflowText(const QString &sheet, int SCfactor)
{
    return QStringLiteral("【绘图设置】按最小比例1:") + QString::number(SCfactor)
           + QStringLiteral("图面仍超出") + sheet + QStringLiteral("图纸的图框，");
}

// Lays the column out on the sheets in turn and answers the sheet and scale
// it takes; with an output path the drawing on that sheet is saved there.
// The scale follows from the column's height; the call-outs above a deep
// head or the outlet below a wide column can still reach past the frame, and
// then the next smaller scale is taken, as it is where other labels than
// the tray numbers find no legible place (not from a scale that leaves more
// of them crowded than the one above it). Where the chain's texts are
// crowded, the same scale is laid out again, with more rows beyond the
// chain's line or the tray numbers kept to one side, after one attempt in
// place of those (Retry). A sheet that the drawing
// overflows even at the smallest scale, or on which the tray numbers (or,
// down to the smallest scale, the other labels) find no legible place,
// cannot show the column: a larger sheet is taken when the choice was left
// open, else SheetRefusal names the first one that would hold it, or says
// that none would. Other errors throw as they come. The work of the labels'
// placement is added up in work, however the layout ends.
SheetLayout layOut(cad::Application &acad, const ConditionDiagramParams &p,
                   const QString &templatePath, const QString &outputPath, LabelTimings &timings,
                   LabelWork &work)
{
    const QList<int> &factors = conditionScaleFactors();
    const bool open = p.sheet_size.isEmpty();
    const QStringList sheets = sheetsToTry(p);
    // Why the first sheet tried cannot show the column, as the refusal
    // begins.
    QString refused;
    for (const QString &sheet : sheets) {
        ConditionDiagramParams onSheet = p;
        onSheet.sheet_size = sheet;
        const bool chosen = open || sheet == p.sheet_size;
        const bool save = chosen && !outputPath.isEmpty();
        // A sheet too short for the column by its height: the refusal names
        // the first larger one that draws it.
        const double H = columnHeights(onSheet).H_TOTAL;
        if (const ScaleChoice fit = choose_scfactor(sheet, H); !fit.ok()) {
            const bool larger = std::any_of(sheets.begin() + sheets.indexOf(sheet) + 1,
                                            sheets.end(), [&](const QString &s) {
                                                return choose_scfactor(s, H).ok();
                                            });
            // None holds it: the height says so, as the data check does; a
            // refusal of the form, which the check reports before any
            // drawing, the sheet chosen or left open.
            if (!larger)
                throw SheetRefusal(refused.isEmpty()
                                       ? fit.problem
                                       : refused + QStringLiteral("可选的图纸都放不下"));
            if (refused.isEmpty())
                refused = fit.problem.section(u'，', 0, 0) + u'，';
            continue;
        }
        int smallest = 0;
        int extraRows = 0;
        int crowdedRows = 0; // of the last attempt that left labels crowded
        // A smaller scale taken for a drawing past the frame whose tray
        // numbers were crowded as well.
        bool trayNumbersShrunk = false;
        TrayNumberSides sides = TrayNumberSides::either;
        // Runs of tray numbers in fewer columns, once an attempt left some
        // crowded that they would place (Crowding::closerTrayRuns).
        bool closerTrayRuns = false;
        int SCfactor = 0;
        Attempt attempt;
        Crowding crowdedHere;
        bool overflows = false;
        // Labels still crowded with the tray numbers on either side: the
        // same scale again with them kept to one (TrayNumberSides). A refusal
        // names what the first layout left crowded.
        Crowding firstCrowded;
        int firstFactor = 0;
        // What the first scale left crowded where smaller ones were tried
        // after it: the refusal names that.
        std::optional<std::pair<Crowding, int>> largestCrowded;
        // What the last scale stepped down from left crowded, where it left
        // labels crowded: a smaller scale that leaves more of them crowded is
        // not stepped down from again (its smaller drawing brought them only
        // closer), and the refusal names what the scale above it left. Not
        // for a few tray numbers alone, crowded by the parts round them (the
        // davit beside the top trays of a wide column): where the trays come
        // closer, their runs take more columns, which a smaller scale may
        // give room for.
        std::optional<std::pair<Crowding, int>> aboveStep;
        const auto crowdsMore = [&](const Crowding &here) {
            const bool fewNumbersAlone = here.chain.isEmpty() && here.labels.isEmpty()
                                         && here.diameters.isEmpty()
                                         && here.count <= labels::fewLeftCrowded;
            return aboveStep && here.count > aboveStep->first.count && !fewNumbersAlone;
        };
        SearchedOrder searched;
        // Whether the chain's texts are laid out again here with more rows
        // where they stay crowded: on the sheet chosen and on each larger
        // one asked, which answers as it would chosen (with the choice left
        // open, the largest: a smaller one is taken as it comes).
        const bool chainRetried = !open || sheet == sheets.back();
        // What the last layout on the sheet left crowded, and at what scale.
        Attempt lastAttempt = Attempt::crowded;
        Crowding lastCrowded;
        int lastFactor = 0;
        // Whether the tray numbers are yet to be kept to one side, for as few
        // crowded labels as that attempt is for.
        const auto oneSideToCome = [&] {
            return sides == TrayNumberSides::either && crowdedHere.count <= labels::fewLeftCrowded;
        };
        const auto keepToOneSide = [&] {
            if (!oneSideToCome())
                return false;
            firstCrowded = crowdedHere;
            firstFactor = SCfactor;
            sides = TrayNumberSides::one;
            extraRows = crowdedRows;
            smallest = SCfactor;
            return true;
        };
        // Whether the attempt in place of several was made on the sheet
        // (Retry), and whether it drew it.
        bool retried = false;
        bool retrySaved = false;
        for (;;) {
            const Crowding before = crowdedHere;
            const int beforeFactor = SCfactor;
            const int beforeRows = crowdedRows;
            bool spared = false;
            // Texts of the height chain with no place, and nothing else: the
            // same scale again with more room beyond the chain's line, where
            // the chain's texts are retried (chainRetried).
            const bool moreChainRoom = chainRetried && extraRows >= 0
                                       && extraRows < labels::chainRetries * labels::chainSpareRows;
            attempt = drawAtScale(acad, onSheet, templatePath, outputPath, smallest, extraRows,
                                  sides, Retry::none, open && sheet != sheets.back(), moreChainRoom,
                                  trayNumbersShrunk, closerTrayRuns, save, SCfactor, spared,
                                  timings, work, crowdedHere, searched);
            lastAttempt = attempt;
            lastCrowded = crowdedHere;
            lastFactor = SCfactor;
            if (attempt == Attempt::crowded)
                crowdedRows = extraRows;
            // Tray numbers crowded where a run of them, its columns leaving
            // some of it a place on neither side, would stand on the sheet in
            // fewer, its leaders closer together: the same attempt again with
            // such runs so. Only then: where the numbers all find places,
            // the run keeps its columns, with its leaders as far apart as
            // they should be, and one whose place is taken stands alone.
            if (attempt == Attempt::crowded && crowdedHere.closerTrayRuns
                && !crowdedHere.trayNumbers.isEmpty()) {
                closerTrayRuns = true;
                smallest = SCfactor;
                continue;
            }
            // The chain's texts crowded, and no tray numbers: once on the
            // sheet, an attempt in place of the several that would follow
            // (Retry). With no manhole's size crowded, the same with the
            // texts placed before the tags, in their own order: tags placed
            // first beside a crowded chain take their places beyond its line
            // out of the rows the texts, each beside the one before, would
            // fill. Not where no tag stands there: the texts would find the
            // rows as they did (D3500–3900, 142–150 trays at 150, a manhole
            // every third, on A2: "650" crowded at 1:100 with the texts first
            // as before; two rows more draw them). With sizes crowded too, at
            // the smallest scale, the most rows and the tray numbers to one
            // side, in the order the search came to. Where it leaves labels
            // crowded, the layout goes on as it would have.
            const bool sizesCrowded = !crowdedHere.diameters.isEmpty();
            const bool retryHere = attempt == Attempt::crowded && !retried && chainRetried
                                   && crowdedHere.trayNumbers.isEmpty()
                                   && !crowdedHere.chain.isEmpty()
                                   && (!sizesCrowded
                                       || (SCfactor == factors.back()
                                           && crowdedHere.labels.isEmpty()));
            retried = retried || retryHere;
            if (retryHere && (sizesCrowded || crowdedHere.tagBeyondChain)) {
                const Retry retry = sizesCrowded ? Retry::wide : Retry::chainFirst;
                SearchedOrder order = sizesCrowded ? searched
                                                   : SearchedOrder{.labels = {},
                                                                   .factor = SCfactor,
                                                                   .sides = sides,
                                                                   .chainExtraRows = extraRows};
                Crowding left;
                int retryFactor = 0;
                bool retrySpared = false;
                if (drawAtScale(acad, onSheet, templatePath, outputPath, SCfactor,
                                sizesCrowded ? labels::chainRowsAtMost : extraRows,
                                sizesCrowded ? TrayNumberSides::one : sides, retry,
                                open && sheet != sheets.back(), !sizesCrowded && moreChainRoom,
                                trayNumbersShrunk, closerTrayRuns, save, retryFactor, retrySpared,
                                timings, work, left, order)
                    == Attempt::saved) {
                    attempt = Attempt::saved;
                    SCfactor = retryFactor;
                    retrySaved = true;
                    break;
                }
            }
            // More room beyond the chain's line that takes the drawing past
            // the frame: the texts stay crowded at that scale.
            if (attempt == Attempt::overflows && extraRows > 0) {
                attempt = Attempt::crowded;
                crowdedHere = before;
                SCfactor = beforeFactor;
                if (keepToOneSide())
                    continue;
                break;
            }
            const auto smaller = std::upper_bound(factors.begin(), factors.end(), SCfactor);
            if (attempt == Attempt::overflows) {
                // Past the frame with more labels crowded than at the scale
                // stepped down from: crowded as there.
                if (crowdsMore(crowdedHere)) {
                    attempt = Attempt::crowded;
                    std::tie(crowdedHere, SCfactor) = *aboveStep;
                    sides = TrayNumberSides::either;
                    break;
                }
                // The spare rows a crowded chain was given may be what takes
                // the drawing past the frame: the same scale once more
                // without them.
                if (extraRows == 0 && spared) {
                    extraRows = -labels::chainSpareRows;
                    smallest = SCfactor;
                    continue;
                }
                if (smaller != factors.end()) {
                    if (crowdedHere.any())
                        aboveStep = std::pair(crowdedHere, SCfactor);
                    smallest = *smaller;
                    trayNumbersShrunk = trayNumbersShrunk || !crowdedHere.trayNumbers.isEmpty();
                    continue;
                }
                overflows = true;
                break;
            }
            // Without them the labels crowd (not the tray numbers, which a
            // smaller scale brings only closer): the next smaller scale,
            // still without them; not where the choice was left open and a
            // larger sheet follows, which takes the column at its own scale.
            if (attempt == Attempt::crowded && extraRows < 0 && crowdedHere.trayNumbers.isEmpty()
                && smaller != factors.end() && !(open && sheet != sheets.back())
                && !crowdsMore(crowdedHere)) {
                aboveStep = std::pair(crowdedHere, SCfactor);
                smallest = *smaller;
                continue;
            }
            // The chain's texts alone crowded: the same scale again with more
            // rows beyond its line, before a smaller scale, which would be one
            // more layout too and a smaller drawing; at the smallest scale
            // for as many as the rows take one apiece, a few more first with
            // the tray numbers kept to one side (keepToOneSide), and any
            // number once that was tried or is not for so many: the sheet is
            // refused else. Not where the rows given last left more of them
            // crowded than before (more would spend the search's budget once
            // more for as little); where they left as many, two rows more
            // still place them: D2000, 122 trays at 150, a manhole every
            // third, on A2 left one text crowded at 1:90 with no rows more
            // and with two, and was refused after 1:100; with four it is drawn
            // at 1:90.
            const std::size_t rowsFor = smaller != factors.end()
                                            ? labels::chainRetriedBeforeSmallerScale
                                        : oneSideToCome() ? labels::chainRetriedAtMost
                                                          : std::numeric_limits<std::size_t>::max();
            // Sizes crowded with them (the manholes' "∅450"), more labels
            // than the tray numbers are kept to one side for: the rows too,
            // which leave the sizes the room the chain's texts took (D1900,
            // 146 trays at 150, a manhole every third, NF 59, on A2: eleven
            // chain texts and a "∅450" crowded at 1:100, and it was refused;
            // with two rows more it is drawn). With fewer, the tray numbers
            // are kept to one side first.
            const bool sizesToo = crowdedHere.diameters.isEmpty() || !oneSideToCome();
            if (moreChainRoom && attempt == Attempt::crowded && crowdedHere.trayNumbers.isEmpty()
                && crowdedHere.labels.isEmpty() && sizesToo && !crowdedHere.chain.isEmpty()
                && crowdedHere.count <= rowsFor
                && !(extraRows > 0 && crowdedHere.count > before.count)) {
                extraRows += labels::chainSpareRows;
                smallest = SCfactor;
                continue;
            }
            // At the smallest scale, rows given last that left too many labels
            // crowded for the tray numbers to be kept to one side, where the
            // rows before them left few enough: the tray numbers kept to one
            // side with the rows before. (D3200, 122 trays at 150, a manhole
            // every third, on A2: three chain texts crowded at 1:100, and with
            // two rows more twenty, the manholes' sizes among them.)
            if (attempt == Attempt::crowded && smaller == factors.end() && beforeRows < extraRows
                && sides == TrayNumberSides::either && crowdedHere.count > labels::fewLeftCrowded
                && before.any() && before.count <= labels::fewLeftCrowded) {
                crowdedHere = before;
                SCfactor = beforeFactor;
                crowdedRows = beforeRows;
            }
            if (attempt == Attempt::crowded && keepToOneSide())
                continue;
            // Labels still crowded at this scale: the next smaller scale,
            // whose smaller drawing leaves them more room round it, tried
            // afresh; not for tray numbers crowded where their trays lie
            // close on the sheet, which a smaller scale brings only closer,
            // unless they are a few, crowded by the parts round them (the
            // davit beside the top trays of a wide column) rather than by
            // one another (nor where the choice was left open and a larger
            // sheet follows, which takes the column at its own scale). What
            // the tray numbers kept to one side crowd is not what the scale
            // crowds.
            const bool oneSide = sides == TrayNumberSides::one;
            const Crowding &atScale = oneSide ? firstCrowded : crowdedHere;
            const int atFactor = oneSide ? firstFactor : SCfactor;
            if (attempt == Attempt::crowded
                && (atScale.trayNumbers.isEmpty()
                    || std::min(p.HT1, p.HT2) >= trayNumbersApart * atFactor
                    || atScale.trayNumbers.size() <= qsizetype(labels::fewLeftCrowded))
                && smaller != factors.end() && !(open && sheet != sheets.back())
                && !crowdsMore(atScale)) {
                if (!largestCrowded)
                    largestCrowded = std::pair(atScale, atFactor);
                aboveStep = std::pair(atScale, atFactor);
                smallest = *smaller;
                extraRows = 0;
                crowdedRows = 0;
                sides = TrayNumberSides::either;
                continue;
            }
            // A scale that leaves more labels crowded than the one above it:
            // the refusal names what that one left.
            if (attempt == Attempt::crowded && crowdsMore(oneSide ? firstCrowded : crowdedHere)) {
                std::tie(crowdedHere, SCfactor) = *aboveStep;
                sides = TrayNumberSides::either;
            }
            break;
        }
        // The chain's texts (manholes' sizes or other labels with them or
        // not) still crowded at the smallest scale with the rows its retries
        // gave, or other labels crowded once rows were given (the overall
        // height's text, its line moved out by them: D3200, 76 trays at 140,
        // a manhole every third, on A3): once more, before the sheet is
        // refused, with the rows beyond the chain's line as many as it may
        // have and the tray numbers kept to one side. A sheet drawn so has
        // the overall height's line further out than the texts need; one
        // laid out so that stays crowded is refused as it was.
        const bool rowsLeftCrowded = !lastCrowded.chain.isEmpty()
                                     || (crowdedRows > 0 && !lastCrowded.labels.isEmpty());
        if (!retrySaved && attempt != Attempt::saved && chainRetried
            && lastAttempt == Attempt::crowded && lastFactor == factors.back() && rowsLeftCrowded
            && lastCrowded.trayNumbers.isEmpty()) {
            Crowding wide;
            int wideFactor = 0;
            bool spared = false;
            if (drawAtScale(acad, onSheet, templatePath, outputPath, factors.back(),
                            labels::chainRowsAtMost, TrayNumberSides::one, Retry::none, false,
                            false, trayNumbersShrunk, closerTrayRuns, save, wideFactor, spared,
                            timings, work, wide, searched)
                == Attempt::saved) {
                attempt = Attempt::saved;
                SCfactor = wideFactor;
            }
        }
        if (attempt != Attempt::saved && sides == TrayNumberSides::one) {
            attempt = Attempt::crowded;
            overflows = false;
            crowdedHere = firstCrowded;
            SCfactor = firstFactor;
        }
        if (attempt != Attempt::saved && largestCrowded) {
            attempt = Attempt::crowded;
            overflows = false;
            std::tie(crowdedHere, SCfactor) = *largestCrowded;
        }
        if (attempt == Attempt::saved && chosen) {
            SheetLayout taken;
            taken.sheet = sheet;
            taken.SCfactor = SCfactor;
            return taken;
        }
        if (attempt == Attempt::saved)
            throw SheetRefusal(refused + QStringLiteral("请改用") + sheet + QStringLiteral("图纸"));
        if (refused.isEmpty())
            refused = overflows ? overflowText(sheet, SCfactor)
                                : crowdedText(sheet, SCfactor, crowdedHere);
    }
    throw SheetRefusal(refused + QStringLiteral("可选的图纸都放不下"));
}

// The last form laid out for the data check and what came of it: "绘制cad"
// checks the form again right after "检查数据" did, and the answer stands
// while neither the form nor the template changed.
struct KeptLayout
{
    ConditionDiagramParams p;
    QString templatePath;
    qint64 templateSize = -1;
    QDateTime templateModified;
    SheetLayout layout;
};

QMutex keptLayoutLock;
std::optional<KeptLayout> keptLayout;
std::atomic<qsizetype> layoutsMade{0};

} // namespace

qsizetype conditionLayoutsMade()
{
    return layoutsMade.load();
}

SheetLayout layOutConditionDiagram(const ConditionDiagramParams &p, const QString &templatePath)
{
    const QFileInfo file(absoluteClean(templatePath));
    {
        const QMutexLocker lock(&keptLayoutLock);
        if (keptLayout && keptLayout->p == p && keptLayout->templatePath == file.filePath()
            && keptLayout->templateSize == file.size()
            && keptLayout->templateModified == file.lastModified())
            return keptLayout->layout;
    }
    ++layoutsMade;
    // Nothing is logged: the check reports what it finds, and a drawing
    // that fails otherwise reports and logs it itself.
    SheetLayout layout;
    cad::Application acad;
    LabelWork work;
    try {
        LabelTimings timings;
        layout = layOut(acad, p, absoluteClean(templatePath), QString(), timings, work);
    } catch (const SheetRefusal &) {
        layout.sheetRefusal = current_error_text();
    } catch (...) {
        layout.failure = current_error_text();
    }
    layout.work = work;
    try {
        acad.quit();
    } catch (...) {
        // Closing without saving is all the clean-up there is.
    }
    // A failure may pass (a template being written): it is asked again.
    if (layout.failure.isEmpty()) {
        const QMutexLocker lock(&keptLayoutLock);
        keptLayout = KeptLayout{p, file.filePath(), file.size(), file.lastModified(), layout};
    }
    return layout;
}

DrawOutcome drawConditionDiagram(const ConditionDiagramParams &p, const QString &templatePath,
                                 const QString &outputPath)
{
    DrawOutcome outcome;
    outcome.outputPath = outputPath.isEmpty() ? QString() : absoluteClean(outputPath);
    const auto draw = [&](cad::Application &acad) {
        checkOutputPath(outcome.outputPath, templatePath);
        acad.setVisible(true);
        // The data check lays the column out the same way and refuses what
        // is refused here; this stays for callers that did not check.
        LabelWork work;
        layOut(acad, p, absoluteClean(templatePath), outcome.outputPath, outcome.labels, work);
        outcome.saved = true;
    };
    outcome.reason = cad::runDrawing(draw,
                                     {.logger = log::moduleLogger(),
                                      .failed = QStringLiteral("工艺条件图：绘制过程出错: "),
                                      .closing = QStringLiteral("工艺条件图：关闭cad时出错: ")});
    return outcome;
}

} // namespace kolmira::condition
