// SPDX-License-Identifier: GPL-3.0-or-later
// The tray numbers of the condition diagram, placed by a rule a reader can
// follow rather than wherever a search finds room: a number stands inside
// the shell in its own tray's space (above its tray's line, below the next
// one up), or, where that space has no room, outside the shell level with its
// tray's line. The numbers outside all stand on one side of the column in
// columns aligned on the wall; where the trays lie closer on the sheet than a
// number is high, neighbours go to neighbouring columns, and each number is
// tied to its tray by a leader outside the wall that passes between the
// numbers of the columns nearer the wall and crosses nothing.
#include "labelphases.h"

#include "condition/drawing/entities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace kolmira::condition {

using cad::Extents;
using cad::Point3;
using namespace labels;

namespace {

// Sheet millimetres.
constexpr double insideGap = 0.5;     // between a number inside and its tray lines
constexpr double outsideGap = 0.5;    // between two numbers of one column
constexpr double passGap = 0.2;       // between a passing leader and a number
constexpr double leaderSpacing = 0.6; // wanted between leaders passing side by side
constexpr double leastSpacing = 0.25; // below it two leaders side by side read as one
constexpr double fanWidth = 2.5;      // wall to the first column: the leaders fan out here
constexpr double columnGap = 1.5;     // between columns: the leaders step across here
constexpr double leaderEndGap = 0.4;  // between a leader's end and its number
constexpr int maxColumns = 5;         // side by side for one run of close trays
constexpr int maxShift = 8;           // columns a run may step outwards to find room
// Where a part sits on the wall at a tray's line (the davit's support pad), a
// leader meets the wall this little beside the line, nearest first.
constexpr double attachSteps[] = {0.0, -0.25, 0.25, -0.5, 0.5};

struct TrayLine
{
    double level = 0; // the tray's line on the sheet
    double up = 0;    // the line above it (the tray above, or the top tangent line)
};

// A tray number to be placed and its box where it stands now.
struct Number
{
    cad::MText *text = nullptr;
    int N = 0;
    Extents box;
    TrayLine line;
};

Extents boxAt(double left, double bottom, double w, double h)
{
    return Extents({left, bottom, 0}, {left + w, bottom + h, 0});
}

Extents grown(const Extents &box, double by)
{
    return Extents({box.min().x - by, box.min().y - by, 0}, {box.max().x + by, box.max().y + by, 0});
}

// The centre lines through box broken round it: a line's parts within gap
// of the box go.
void breakCentreLines(const DrawingContext &ctx, LabelScene &scene, const Extents &box)
{
    constexpr double gap = 0.5;
    const Extents around = grown(box, gap);
    for (std::size_t k = 0, n = scene.centreLines.size(); k < n; ++k) {
        cad::Line *line = scene.centreLines[k].first;
        if (line->isErased())
            continue;
        const Point3 a = line->startPoint(), b = line->endPoint();
        if (!cad::segmentCrossesBox(a, b, around))
            continue;
        // The part of the line within the box, as parameters along it.
        double t0 = 0, t1 = 1;
        const Point3 d = b - a;
        const double ps[] = {-d.x, d.x, -d.y, d.y};
        const double qs[] = {a.x - around.min().x, around.max().x - a.x, a.y - around.min().y,
                             around.max().y - a.y};
        for (int i = 0; i < 4; ++i) {
            if (ps[i] == 0)
                continue;
            const double t = qs[i] / ps[i];
            if (ps[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (!(t0 < t1))
            continue;
        const double length = cad::distance2(a, b);
        const bool first = t0 * length > gap, second = (1 - t1) * length > gap;
        scene.clear.removeSegment(scene.centreLines[k].second);
        if (!first && !second) {
            line->erase();
            continue;
        }
        const Point3 cut0 = a + d * t0, cut1 = a + d * t1;
        if (first)
            line->setEndPoint(cut0);
        else
            line->setStartPoint(cut1);
        scene.centreLines[k].second = scene.clear.segmentCount();
        scene.clear.addSegment(line->startPoint(), line->endPoint());
        if (first && second) {
            cad::Line *rest = ctx.model_space.addLine(cut1, b);
            rest->copyPropertiesFrom(*line);
            scene.centreLines.emplace_back(rest, scene.clear.segmentCount());
            scene.clear.addSegment(cut1, b);
        }
    }
}

// The free place in the number's own tray space, right of the column's axis
// first (where the trays' numbers are written), then left of it; low in the
// space first, nearest its own line.
std::optional<Extents> insidePlace(const DrawingContext &ctx, const Clearance &clear,
                                   const Number &n)
{
    const double SC = ctx.SCfactor;
    const double inner = ctx.heights.R / SC;
    const double w = n.box.width();
    const double h = n.box.height();
    const double bottom = n.line.level + insideGap;
    const double top = n.line.up - insideGap;
    const double axisGap = std::max(20.0 / SC, 0.3);
    const double wallGap = 0.2;
    if (top - bottom < h || axisGap + w > inner - wallGap)
        return std::nullopt;
    const Neighbourhood local = clear.near(Extents({-inner - 1, bottom - 1, 0},
                                                   {inner + 1, top + 1, 0}),
                                           true);
    constexpr double step = 0.25;
    for (const double side : {1.0, -1.0})
        for (double rise = 0; bottom + rise + h <= top + 1e-9; rise += step)
            for (double slide = 0; axisGap + slide + w <= inner - wallGap + 1e-9; slide += step) {
                const double left = side > 0 ? axisGap + slide : -axisGap - slide - w;
                const Extents box = boxAt(left, bottom + rise, w, h);
                if (local.hits(box, 1) == 0)
                    return box;
            }
    return std::nullopt;
}

// A number set inside the shell at box; answers its box as the readers lay
// it out.
Extents standInside(const DrawingContext &ctx, LabelScene &scene, cad::MText *text,
                    const Extents &box, bool overCentreLine)
{
    // Middle-attached, as every reader centres the number on the same
    // point: no reader's box reaches past the one it was placed by.
    const bool right = box.center().x > 0;
    text->setAttachmentPoint(right ? 4 : 6);
    text->setInsertionPoint({right ? box.min().x : box.max().x, box.center().y, 0});
    const Extents placed = readerBox(*text);
    if (overCentreLine)
        breakCentreLines(ctx, scene, placed);
    scene.clear.addBox(placed);
    scene.trayNumberBoxes.push_back(placed);
    return placed;
}

// The outside numbers of one side laid out, not yet on the drawing.
struct OutsidePlan
{
    std::vector<std::pair<const Number *, Extents>> boxes;
    std::vector<std::vector<Point3>> leaders;
    QStringList failed; // the numbers that found no room
};

// One run of trays that lie too close for their numbers to stand in one
// column: consecutive numbers in consecutive columns, from the wall out.
class Run
{
public:
    Run(std::vector<const Number *> numbers, double h, double W, double wall, double side)
        : m_n(std::move(numbers))
        , m_h(h)
        , m_W(W)
        , m_wall(wall)
        , m_side(side)
    {
        double pitch = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < m_n.size(); ++i)
            pitch = std::min(pitch, m_n[i - 1]->line.level - m_n[i]->line.level);
        if (m_n.size() < 2) {
            m_m = 1;
            return;
        }
        if (!(pitch > 0)) {
            m_m = maxColumns + 1;
            return;
        }
        // As few columns as keep a column's numbers apart; more where the
        // leaders passing between them would run too close together. A run
        // of no more numbers than columns has each in its own.
        const int fewest = static_cast<int>(std::ceil((h + outsideGap) / pitch - 1e-9));
        const auto spacing = [&](int m) { return (m * pitch - h - 2 * passGap) / m; };
        int m = fewest;
        while (m < maxColumns && spacing(m) < leaderSpacing)
            ++m;
        m_m = std::min(m, static_cast<int>(m_n.size()));
        // More numbers than columns: leaders pass between a column's numbers,
        // and must stay apart there.
        m_crowded = m_m < static_cast<int>(m_n.size()) && spacing(m_m) < leastSpacing;
    }

    bool fits() const { return m_m <= maxColumns && !m_crowded; }
    int columns() const { return m_m; }

    // Distance of column j's near edge from the wall.
    double nearEdge(int j) const { return fanWidth + j * (m_W + columnGap); }
    double x(double fromWall) const { return m_side * (m_wall + fromWall); }

    Extents box(std::size_t i, int shift) const
    {
        const Number &n = *m_n[i];
        const double w = n.box.width();
        const double near = nearEdge(shift + column(i));
        const double left = m_side < 0 ? x(near) - w : x(near);
        return boxAt(left, n.line.level - m_h / 2, w, m_h);
    }

    // The leader of number i: from the wall at its tray's line, between the
    // numbers of the nearer columns, to its number's middle; none when the
    // leaders passing a column cannot keep apart.
    std::optional<std::vector<Point3>> leader(std::size_t i, int shift, double attach = 0) const
    {
        const Number &n = *m_n[i];
        std::vector<Point3> path{{x(0), n.line.level + attach, 0}};
        const int c = column(i);
        for (int j = 0; j < c; ++j) {
            const std::optional<double> y = slot(i, j);
            if (!y)
                return std::nullopt;
            path.push_back({x(nearEdge(shift + j)), *y, 0});
            path.push_back({x(nearEdge(shift + j) + m_W), *y, 0});
        }
        path.push_back({x(nearEdge(shift + c) - leaderEndGap), n.line.level, 0});
        return path;
    }

    std::size_t size() const { return m_n.size(); }
    const Number *number(std::size_t i) const { return m_n[i]; }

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
        const double hi = m_n[a]->line.level - m_h / 2 - passGap;
        const double lo = b < m_n.size() ? m_n[b]->line.level + m_h / 2 + passGap
                                         : -std::numeric_limits<double>::infinity();
        if (!(hi > lo))
            return std::nullopt;
        // The leaders through this gap: the numbers after a in the columns
        // beyond j.
        const std::size_t first = a + 1;
        std::size_t count = 0;
        for (std::size_t k = first; k < std::min(a + m, m_n.size()); ++k)
            if (column(k) > j)
                ++count;
        const double room = std::isfinite(lo) ? (hi - lo) / double(count + 1) : leaderSpacing;
        const double d = std::min(leaderSpacing, room);
        const double t = double(i - a); // 1 for the first through the gap
        const double upper = hi - t * d;
        const double lower = std::isfinite(lo) ? lo + (double(count) + 1 - t) * d
                                               : -std::numeric_limits<double>::infinity();
        return std::clamp(m_n[i]->line.level, std::min(lower, upper), upper);
    }

    std::vector<const Number *> m_n;
    double m_h, m_W, m_wall, m_side;
    int m_m = 1;
    bool m_crowded = false;
};

// The outside numbers on one side: each run at the nearest shift (in whole
// columns, so that the columns stay aligned) where its numbers and leaders
// meet nothing.
OutsidePlan planSide(const LabelScene &scene, const std::vector<Number> &outside, double wall,
                     double side)
{
    OutsidePlan plan;
    if (outside.empty())
        return plan;
    Clearance clear = scene.clear;
    double W = 0;
    for (const Number &n : outside)
        W = std::max(W, n.box.width());
    const double h = outside.front().box.height();
    std::vector<std::vector<const Number *>> runs{{&outside.front()}};
    for (std::size_t i = 1; i < outside.size(); ++i) {
        if (outside[i - 1].line.level - outside[i].line.level < h + outsideGap)
            runs.back().push_back(&outside[i]);
        else
            runs.push_back({&outside[i]});
    }
    for (std::vector<const Number *> &numbers : runs) {
        const Run run(std::move(numbers), h, W, wall, side);
        const auto fail = [&] {
            for (std::size_t i = 0; i < run.size(); ++i)
                plan.failed << QString::number(run.number(i)->N);
        };
        if (!run.fits()) {
            fail();
            continue;
        }
        bool placed = false;
        for (int shift = 0; shift <= maxShift && !placed; ++shift) {
            std::vector<Extents> boxes;
            std::vector<std::vector<Point3>> leaders;
            bool routed = true;
            Extents window;
            for (std::size_t i = 0; i < run.size() && routed; ++i) {
                boxes.push_back(run.box(i, shift));
                const auto path = run.leader(i, shift);
                routed = path.has_value();
                if (routed)
                    leaders.push_back(*path);
                window.add(boxes.back());
                if (routed)
                    for (const Point3 &p : *path)
                        window.add(p);
            }
            if (!routed)
                break;
            const Neighbourhood local = clear.near(grown(window, 2.0), true);
            const auto meetsWall = [&](std::size_t i) {
                return local.linesCrossed(leaders[i][0]
                                              + cad::unit2(leaders[i][1] - leaders[i][0])
                                                    * (2 * trayLeaderReach),
                                          leaders[i][1], trayLeaderReach, 1)
                       != 0;
            };
            for (std::size_t i = 0; i < run.size(); ++i)
                for (const double attach : attachSteps) {
                    if (!meetsWall(i))
                        break;
                    if (const auto path = run.leader(i, shift, attach))
                        leaders[i] = *path;
                }
            const auto clearBox = [&](const Extents &box) { return local.hits(box, 1) == 0; };
            const auto clearLeader = [&](const std::vector<Point3> &path) {
                for (std::size_t k = 1; k < path.size(); ++k) {
                    Point3 a = path[k - 1];
                    // Tied to the wall: the first step off it is not a crossing.
                    if (k == 1)
                        a = a + cad::unit2(path[1] - path[0]) * (2 * trayLeaderReach);
                    if (local.linesCrossed(a, path[k], trayLeaderReach, 1) != 0)
                        return false;
                }
                return true;
            };
            placed = std::all_of(boxes.begin(), boxes.end(), clearBox)
                     && std::all_of(leaders.begin(), leaders.end(), clearLeader);
            if (!placed)
                continue;
            for (std::size_t i = 0; i < run.size(); ++i) {
                plan.boxes.emplace_back(run.number(i), boxes[i]);
                plan.leaders.push_back(leaders[i]);
                clear.addBox(boxes[i]);
                addCurve(clear, leaders[i]);
            }
        }
        if (!placed)
            fail();
    }
    return plan;
}

// The tray numbers among texts with their trays' lines, from the top down.
std::vector<Number> numbersOf(const DrawingContext &ctx, const QList<cad::MText *> &texts)
{
    const double SC = ctx.SCfactor;
    const auto &trays = ctx.heights.trays;
    std::vector<Number> numbers;
    if (!(SC > 0) || trays.empty())
        return numbers;
    for (cad::MText *text : texts) {
        bool ok = false;
        const int N = text->textString().toInt(&ok);
        if (!ok || N < 1 || N > static_cast<int>(trays.size()))
            continue;
        const double level = trays[std::size_t(N - 1)].level / SC;
        const double above = N > 1 ? trays[std::size_t(N - 2)].gap : ctx.p.HD;
        numbers.push_back({text, N, readerBox(*text), {level, level + above / SC}});
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const Number &a, const Number &b) { return a.N < b.N; });
    return numbers;
}

double wallOf(const DrawingContext &ctx)
{
    return (ctx.heights.R + ctx.p.bhsj.cylinder_th()) / ctx.SCfactor;
}

} // namespace

void placeTrayNumbersInside(const DrawingContext &ctx, LabelScene &scene,
                            const QList<cad::MText *> &texts)
{
    std::vector<Number> numbers = numbersOf(ctx, texts);
    std::vector<Number> outside;
    // On a sheet where the trays stand closer than a number is high, a
    // manhole's diameter whose text does not fit its circle has its line
    // drawn on out of the shell between the numbers to the text: no number
    // inside stands on it.
    std::vector<std::size_t> drawnOn;
    const double inner = ctx.heights.R / std::max(ctx.SCfactor, 1);
    double pitch = std::numeric_limits<double>::infinity();
    for (const TrayPass &tray : ctx.heights.trays)
        pitch = std::min(pitch, tray.gap / std::max(ctx.SCfactor, 1));
    const bool close = !numbers.empty() && pitch < numbers.front().box.height() + 2 * insideGap;
    for (const cad::Dimension *d : std::as_const(scene.diameters)) {
        if (!close)
            break;
        if (!mayDrawLineOn(*d))
            continue;
        const cad::DimensionGeometry g = d->geometry();
        drawnOn.push_back(scene.clear.segmentCount());
        scene.clear.addSegment({-inner, g.foot1.y, 0}, {inner, g.foot1.y, 0});
    }
    // Where a number has no other room inside the shell it may stand over a
    // part's centre line, which is broken round it.
    std::optional<Clearance> withoutCentreLines;
    // Without the diameters' lines drawn on: where a number kept off them
    // would stand if the shell's side has no room for it.
    std::optional<Clearance> withoutLinesOn;
    const auto place = [&](const Clearance &clear, std::optional<Clearance> &lenient,
                           bool removeLinesOn, const Number &n) {
        std::optional<Extents> box = insidePlace(ctx, clear, n);
        if (box || scene.centreLines.empty())
            return std::pair{box, false};
        if (!lenient) {
            lenient = clear;
            for (const auto &line : scene.centreLines)
                lenient->removeSegment(line.second);
            if (removeLinesOn)
                for (const std::size_t k : drawnOn)
                    lenient->removeSegment(k);
        }
        box = insidePlace(ctx, *lenient, n);
        return std::pair{box, box.has_value()};
    };
    std::optional<Clearance> lenientWithoutLinesOn;
    for (Number &n : numbers) {
        auto [box, overCentreLine] = place(scene.clear, withoutCentreLines, false, n);
        if (!box && !drawnOn.empty()) {
            if (!withoutLinesOn) {
                withoutLinesOn = scene.clear;
                for (const std::size_t k : drawnOn)
                    withoutLinesOn->removeSegment(k);
            }
            if (const auto [fallback, over] = place(*withoutLinesOn, lenientWithoutLinesOn, true, n);
                fallback)
                scene.onDiameterLine.push_back({n.text, *fallback, over});
        }
        if (!box) {
            outside.push_back(n);
            continue;
        }
        const Extents placed = standInside(ctx, scene, n.text, *box, overCentreLine);
        for (std::optional<Clearance> *c :
             {&withoutCentreLines, &withoutLinesOn, &lenientWithoutLinesOn})
            if (*c)
                (*c)->addBox(placed);
    }
    for (const std::size_t k : drawnOn)
        scene.clear.removeSegment(k);
    if (outside.empty())
        return;
    // Their rows beside the shell on the left, as far out as two columns of
    // them reach, are kept for them: what only looks for room (call-outs,
    // tags, the dimensions' texts) keeps off their lines, and a call-out's
    // leader does not cross them.
    double W = 0;
    for (const Number &n : outside)
        W = std::max(W, n.box.width());
    const double wall = wallOf(ctx);
    const double reach = fanWidth + 2 * (W + columnGap);
    for (const Number &n : outside) {
        scene.pendingTrayNumbers << n.text;
        const Segment row{{-wall, n.line.level, 0}, {-wall - reach, n.line.level, 0}};
        scene.reservedRows.push_back(scene.clear.segmentCount());
        scene.clear.addSegment(row.a, row.b);
        scene.trayLeaders.push_back(row);
    }
}

void placeTrayNumbersOutside(const DrawingContext &ctx, LabelScene &scene)
{
    for (const std::size_t row : scene.reservedRows)
        scene.clear.removeSegment(row);
    scene.reservedRows.clear();
    scene.trayLeaders.clear();
    std::vector<Number> outside = numbersOf(ctx, scene.pendingTrayNumbers);
    scene.pendingTrayNumbers.clear();
    if (outside.empty())
        return;
    // One side for all: the left, where the column has the fewest parts
    // beside it, unless only the right holds them all.
    const double wall = wallOf(ctx);
    const auto planned = [&] {
        OutsidePlan plan = planSide(scene, outside, wall, -1.0);
        if (!plan.failed.isEmpty()) {
            OutsidePlan right = planSide(scene, outside, wall, 1.0);
            if (right.failed.size() < plan.failed.size())
                plan = std::move(right);
        }
        return plan;
    };
    OutsidePlan plan = planned();
    // A number kept off a diameter's line that finds no room beside the
    // shell stands inside on that line after all, and the rest are laid out
    // again without it.
    bool back = false;
    for (const auto &[text, box, over] : scene.onDiameterLine) {
        const auto it = std::find_if(outside.begin(), outside.end(),
                                     [&](const Number &n) { return n.text == text; });
        if (it == outside.end() || !plan.failed.contains(QString::number(it->N)))
            continue;
        standInside(ctx, scene, text, box, over);
        outside.erase(it);
        back = true;
    }
    scene.onDiameterLine.clear();
    if (back)
        plan = planned();
    for (const auto &[n, box] : plan.boxes) {
        // Tied to the number's side towards the wall and level with its
        // middle, in every reader's font.
        const bool left = box.center().x < 0;
        n->text->setAttachmentPoint(left ? 6 : 4);
        n->text->setInsertionPoint({left ? box.max().x : box.min().x, box.center().y, 0});
        scene.clear.addBox(readerBox(*n->text));
        scene.trayNumberBoxes.push_back(readerBox(*n->text));
    }
    for (const std::vector<Point3> &path : plan.leaders) {
        for (std::size_t k = 1; k < path.size(); ++k) {
            cad::Line *line = ctx.model_space.addLine(path[k - 1], path[k]);
            line->setLayer(draw::textLayer());
            scene.trayLeaders.push_back({path[k - 1], path[k]});
        }
        addCurve(scene.clear, path);
    }
    scene.crowded << plan.failed;
}

void placeTrayNumbers(const DrawingContext &ctx, LabelScene &scene, const QList<cad::MText *> &texts)
{
    placeTrayNumbersInside(ctx, scene, texts);
    placeTrayNumbersOutside(ctx, scene);
}

} // namespace kolmira::condition
