// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the condition diagram placed on the sheet, after the
// reduction, where their paper sizes are known: each tag, tray number and
// call-out goes to the free place nearest the one the primitives gave it, so
// that it lies clear of every other text, of the outlines and circles, and no
// call-out's leader runs through a text. The call-outs keep their side and
// their arrows; only where their numbers stand moves.
#include "labelphases.h"

#include "condition/drawing/entities.h"

#include "cad/dimensiontext.h"
#include "cad/entityhelpers.h"
#include "cad/textmetrics.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::condition {

using cad::Extents;
using cad::Point3;
using namespace labels;

namespace {

// A multi-line text moved by an offset.
void moveText(cad::MText &text, Point3 by)
{
    text.setInsertionPoint(text.insertionPoint() + by);
}

// The preferred place of a label, as an offset from where it stands now.
Point3 preferredOffset(const cad::MText &text, const Extents &box,
                       const std::vector<std::pair<Point3, double>> &manholes, double SCfactor)
{
    static const QRegularExpression manholeTag(QStringLiteral("^M\\d+$"));
    static const QRegularExpression nozzleTag(QStringLiteral("^[NTL]\\d$"));
    const QString s = text.textString();
    const Point3 at = text.insertionPoint();
    if (manholeTag.match(s).hasMatch() && !manholes.empty()) {
        // Right of its circle, just below the centre line.
        const auto nearest = std::min_element(manholes.begin(), manholes.end(),
                                              [&](const auto &a, const auto &b) {
                                                  return cad::distance2(a.first, at)
                                                         < cad::distance2(b.first, at);
                                              });
        const Point3 c = nearest->first;
        const double r = nearest->second;
        return Point3{c.x + r + labelGap - box.min().x, c.y - labelGap - box.max().y, 0};
    }
    if (s == u"N4") {
        // Left of the outlet's flange: the call-outs of N4 leave to the right.
        return Point3{-(box.width() + 2 * 50.0 / SCfactor), 0, 0};
    }
    if (nozzleTag.match(s).hasMatch()) {
        // Just beyond the flange's face, above the nozzle's centre line: the
        // tag was put 300 out from the nozzle's root and the face is 150 out.
        const double side = at.x < 0 ? -1.0 : 1.0;
        const double face = at.x - side * 150.0 / SCfactor;
        const double y = at.y;
        const double left = side > 0 ? face + labelGap : face - labelGap - box.width();
        return Point3{left - box.min().x, y + labelGap - box.min().y, 0};
    }
    return {};
}

struct Callout
{
    cad::MLeader *leader;
    cad::MLeader *follower = nullptr; // the second number hung from its landing
};

// The box of a call-out's number where the call-out stands now; its lines
// are measured once, for a search that moves the call-out many times. Only
// its points move in that search: its text, height and lines' directions are
// worked out once, and the box is the one the leader's own layout and the
// readers' widening give, step for step, without their copies.
class CalloutText
{
public:
    explicit CalloutText(const cad::MLeader &m)
        : m_leader(m)
        , m_text(m.textString())
        , m_height(m.textHeight())
        , m_lines(cad::detail::measureBlockText(m_text, m_height))
        , m_cos(std::cos(0.0))
        , m_sin(std::sin(0.0))
    {
        for (const QStringView line : QStringView(m_text).split(u'\n'))
            m_longest = std::max(m_longest, line.size());
    }
    Extents box() const { return boxAt(m_leader.textAttachPoint(), m_leader.textOnRight()); }
    // Its box attached at insertion, to the right of it or to the left.
    Extents boxAt(Point3 insertion, bool right) const
    {
        namespace metrics = cad::textmetrics;
        Extents box;
        if (m_text.isEmpty())
            return box;
        const int attachment = right ? 4 : 6;
        // The lines set at the attachment point.
        const double h = m_height;
        const std::vector<cad::detail::TextLine> &lines = m_lines.lines;
        const double boxW = m_lines.boxWidth;
        const int col = (attachment - 1) % 3;
        const double pitch = metrics::lineSpacing * h;
        const double totalH = h + pitch * double(lines.size() - 1);
        const double top = totalH / 2.0;
        const double x0 = col == 0 ? 0.0 : (col == 1 ? -boxW / 2.0 : -boxW);
        // Their glyphs' box.
        const double em = metrics::emSize(h);
        const double up = metrics::ascentRatio * em;
        const double down = metrics::descentRatio * em;
        const Point3 u{m_cos, m_sin, 0.0};
        const Point3 n = cad::perp2(u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            double lx = x0;
            if (col == 1)
                lx = x0 + (boxW - lines[i].width) / 2.0;
            else if (col == 2)
                lx = x0 + boxW - lines[i].width;
            const double ly = top - h - pitch * double(i);
            const Point3 p{insertion.x + lx * m_cos - ly * m_sin,
                           insertion.y + lx * m_sin + ly * m_cos, insertion.z};
            box.add(p - n * down);
            box.add(p + n * up);
            box.add(p + u * lines[i].width - n * down);
            box.add(p + u * lines[i].width + n * up);
        }
        // As long as the readers' fonts lay it out.
        return cad::readerTextBox(box, m_longest, h, Point3{m_cos, m_sin, 0.0}, attachment);
    }

private:
    const cad::MLeader &m_leader;
    QString m_text;
    double m_height;
    cad::detail::MeasuredText m_lines;
    double m_cos, m_sin; // of the text's angle, level
    qsizetype m_longest = 0;
};

Extents calloutTextBox(const cad::MLeader &m)
{
    return CalloutText(m).box();
}

// The two numbers of a pair and the leader between them, as one box, from
// the boxes of the numbers.
Extents pairBox(const Extents &firstText, const Extents &secondText, const cad::MLeader &second)
{
    Extents box = firstText;
    box.add(secondText);
    for (const Point3 &p : second.vertices())
        box.add(p);
    box.add(second.doglegEnd());
    return box;
}

Extents pairBox(const cad::MLeader &first, const cad::MLeader &second)
{
    return pairBox(calloutTextBox(first), calloutTextBox(second), second);
}

void addCalloutPath(Clearance &c, const cad::MLeader &m)
{
    std::vector<Point3> path(m.vertices().begin(), m.vertices().end());
    if (m.doglegLength() > 0.0)
        path.push_back(m.doglegEnd());
    addCurve(c, path);
}

// A leader's points with the landing and every point after the arrow moved.
std::vector<Point3> movedLanding(std::vector<Point3> vs, Point3 by)
{
    for (std::size_t i = 1; i < vs.size(); ++i)
        vs[i] = vs[i] + by;
    return vs;
}

} // namespace

LabelScene collectLabelScene(const DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    static const QRegularExpression label(QStringLiteral("^(M\\d+|[NTL]\\d|\\d+)$"));
    LabelScene scene;
    scene.sheet = sheetAreas(frame, ctx.p.sheet_size);
    for (cad::Entity *e : ctx.model_space.entities()) {
        if (frameSet.contains(e))
            continue;
        if (auto *t = e->as<cad::MText>();
            t && t->layer() == draw::textLayer() && label.match(t->textString()).hasMatch()) {
            scene.labels << t;
            continue;
        }
        if (auto *m = e->as<cad::MLeader>()) {
            scene.leaders << m;
            continue;
        }
        auto *d = e->as<cad::Dimension>();
        const bool diameter = d && d->textOverride().startsWith(QStringLiteral("∅"));
        if (diameter)
            scene.diameters << d;
        if (const auto *c = e->as<cad::Circle>(); c && c->layer() == draw::outlineLayer())
            scene.manholes.emplace_back(c->center(), c->radius());
        // The column's axis runs through the tray numbers and the manholes'
        // diameters, as on every drawing.
        if (const auto *l = e->as<cad::Line>(); l && l->layer() == draw::centreLayer()
                                                && std::abs(l->startPoint().x) < 1e-6
                                                && std::abs(l->endPoint().x) < 1e-6)
            continue;
        const bool overall = d && !diameter && !ctx.heightChain.contains(d);
        if (overall)
            scene.overalls << d;
        const std::size_t boxes = scene.clear.boxCount();
        const std::size_t segments = scene.clear.segmentCount();
        if (auto *l = e->as<cad::Line>(); l && l->layer() == draw::centreLayer())
            scene.centreLines.emplace_back(l, segments);
        addObstacle(scene.clear, *e, !diameter && !overall);
        if (d && !diameter && !overall) {
            // Its lines, then its text's leader if stepped out, then its text.
            ChainText chained{d, std::nullopt, std::nullopt};
            if (scene.clear.boxCount() > boxes)
                chained.box = scene.clear.boxCount() - 1;
            if (d->geometry().hasTextLeader && scene.clear.segmentCount() > segments)
                chained.leader = scene.clear.segmentCount() - 1;
            scene.chain.push_back(chained);
        }
    }

    scene.shellDiameter = ctx.shellDiameter;
    if (ctx.SCfactor > 0) {
        const double SC = ctx.SCfactor;
        scene.footLevel = (-ctx.heights.H_Cylinder - ctx.p.Ha) / SC;
        // Its text above the line, clear of the foot by a gap.
        const double h = ctx.shellDiameter ? ctx.shellDiameter->geometry().textHeight : 0.0;
        scene.footLine = std::max(300.0 / SC, h * 2.0 + 2 * labelGap);
    }
    scene.clear.index();
    return scene;
}

bool mayDrawLineOn(const cad::Dimension &diameter)
{
    const cad::DimensionGeometry g = diameter.geometry();
    return std::abs(g.foot1.y - g.foot2.y) <= 1e-9
           && !cad::textFits(diameter, cad::TextMeasure::reader);
}

// Up and down the column, sheet mm.
constexpr double amongReach = 20.0;

bool amongTrayNumbers(const LabelScene &scene, double y)
{
    return std::any_of(scene.trayLeaders.begin(), scene.trayLeaders.end(),
                       [&](const Segment &s) { return std::abs(s.a.y - y) <= amongReach; });
}

void placeCallouts(const DrawingContext &ctx, LabelScene &scene)
{
    const double SC = ctx.SCfactor;
    // The call-outs: a number hung from another's landing moves with it.
    QList<Callout> callouts;
    for (cad::MLeader *m : std::as_const(scene.leaders)) {
        const bool hung
            = std::any_of(scene.leaders.begin(), scene.leaders.end(), [&](const cad::MLeader *o) {
                  return o != m && cad::distance2(o->landingPoint(), m->arrowPoint()) < 1e-6;
              });
        if (hung)
            continue;
        Callout c{m};
        for (cad::MLeader *o : std::as_const(scene.leaders))
            if (o != m && cad::distance2(m->landingPoint(), o->arrowPoint()) < 1e-6)
                c.follower = o;
        callouts << c;
    }
    // From the column's middle outwards: a crowded number gives way towards
    // the head or the foot, where the drawing leaves room.
    const double middle = -(ctx.heights.H_TOTAL / 2 - ctx.p.H1) / SC;
    const auto distance = [middle](const Callout &c) {
        return std::abs(c.leader->landingPoint().y - middle);
    };
    std::stable_sort(callouts.begin(), callouts.end(),
                     [&](const Callout &a, const Callout &b) { return distance(a) < distance(b); });
    // The numbers of one side keep their order from top to bottom: what was
    // meant above a placed one stays above it, what was meant below, below.
    struct Placed
    {
        int side;
        double meant;       // the landing's height as drawn first
        double top, bottom; // of its numbers' box
    };
    std::vector<Placed> placedCallouts;
    // The tray numbers and their leaders, placed before: a call-out keeps
    // its number a text height from theirs and its leader off theirs.
    Clearance trayParts;
    for (const Extents &box : scene.trayNumberBoxes)
        trayParts.addBox(Extents({box.min().x - labelPaperHeight, box.min().y - labelPaperHeight, 0},
                                 {box.max().x + labelPaperHeight, box.max().y + labelPaperHeight,
                                  0}),
                         box);
    for (const Segment &s : scene.trayLeaders)
        trayParts.addSegment(s.a, s.b);
    trayParts.index();
    // A manhole's diameter whose text does not fit its circle, among tray
    // numbers beside the shell, has its line drawn on between them to the
    // text beyond their columns: no number stands on it there.
    Clearance linesOn;
    for (const cad::Dimension *d : std::as_const(scene.diameters)) {
        if (d == scene.shellDiameter || !mayDrawLineOn(*d))
            continue;
        const cad::DimensionGeometry g = d->geometry();
        constexpr double beyond = 20.0; // past the numbers' columns, for the text
        double left = 0.0, right = 0.0;
        for (const Segment &s : scene.trayLeaders) {
            if (std::abs(s.a.y - g.foot1.y) > amongReach)
                continue;
            left = std::min({left, s.a.x - beyond, s.b.x - beyond});
            right = std::max({right, s.a.x + beyond, s.b.x + beyond});
        }
        if (left < 0.0)
            linesOn.addSegment({left, g.foot1.y, 0}, {g.foot1.x, g.foot1.y, 0});
        if (right > 0.0)
            linesOn.addSegment({g.foot2.x, g.foot1.y, 0}, {right, g.foot1.y, 0});
    }
    linesOn.index();
    for (const Callout &c : std::as_const(callouts)) {
        cad::MLeader &m = *c.leader;
        const int sideIndex = m.landingPoint().x < -ctx.heights.R / SC  ? 0
                              : m.landingPoint().x > ctx.heights.R / SC ? 2
                                                                        : 1;
        const double meant = m.landingPoint().y;
        // Outwards: away from the column's axis, the side the number is on.
        const double outward = m.landingPoint().x < 0 ? -1.0 : 1.0;
        const bool central = std::abs(m.landingPoint().x) < ctx.heights.R / SC;
        const std::vector<Point3> &offsets = scene.grids.get(30.0, 0.5, central ? 0.0 : -outward);
        Extents window = calloutTextBox(m);
        window.add(m.arrowPoint());
        if (c.follower)
            window.add(calloutTextBox(*c.follower));
        window = Extents({window.min().x - 32, window.min().y - 32, 0},
                         {window.max().x + 32, window.max().y + 32, 0});
        const Neighbourhood local = scene.clear.near(window);
        const Neighbourhood trays = trayParts.near(window);
        const Neighbourhood drawnOn = linesOn.near(window);
        const std::vector<Point3> original(m.vertices().begin(), m.vertices().end());
        const std::vector<Point3> originalFollower
            = c.follower ? std::vector<Point3>(c.follower->vertices().begin(),
                                               c.follower->vertices().end())
                         : std::vector<Point3>();
        const CalloutText text(m);
        const std::optional<CalloutText> followerText
            = c.follower ? std::optional<CalloutText>(std::in_place, *c.follower) : std::nullopt;
        // Moved by an offset, the landing, the numbers and every point after
        // the arrow only shift: their boxes are worked out once, for either
        // way the landing may then point, and shifted.
        const Point3 landing = original.back();
        const double reachOut = m.doglegLength() + m.landingGap();
        const Extents ownBox[2] = {text.boxAt(landing + Point3{-reachOut, 0, 0}, false),
                                   text.boxAt(landing + Point3{reachOut, 0, 0}, true)};
        const Extents followerBox = c.follower ? followerText->box() : Extents();
        const Extents pair[2] = {c.follower ? pairBox(ownBox[0], followerBox, *c.follower)
                                            : ownBox[0],
                                 c.follower ? pairBox(ownBox[1], followerBox, *c.follower)
                                            : ownBox[1]};
        std::vector<Point3> path(original.size());
        const auto tryAt = [&](const Point3 &o, int enough) {
            // The side stays: the number never crosses to the column's other side,
            // and keeps its place in the order of its side. Counted first: they
            // cost nothing to find and rule out most of the grid, the side even
            // before the call-out is moved there.
            int n = 0;
            if (!central && ((landing + o).x * outward) < 0)
                n += 1000;
            if (n >= enough)
                return n;
            // As MLeader::landingDirection would have it there.
            const Point3 before = original.size() >= 3 ? original[original.size() - 2] + o
                                                       : original.front();
            const int way = (landing + o).x - before.x < 0.0 ? 0 : 1;
            const Extents box = moved(ownBox[way], o);
            const Extents fb = c.follower ? moved(followerBox, o) : Extents();
            const Extents own = moved(pair[way], o);
            // Off the sheet's tables: a number there would send the column to
            // a smaller scale, where the frame has room for it.
            if (onTables(own, scene.sheet, 0.0))
                n += 1000;
            for (const Placed &other : placedCallouts)
                if (other.side == sideIndex
                    && (meant > other.meant ? own.min().y < other.top : own.max().y > other.bottom))
                    n += 1000;
            if (n >= enough)
                return n;
            n += local.hits(box, enough - n);
            if (n < enough)
                n += trays.hits(box, enough - n);
            if (n < enough)
                n += drawnOn.hits(box, enough - n);
            if (c.follower && n < enough)
                n += drawnOn.hits(fb, enough - n);
            path.front() = original.front();
            for (std::size_t i = 1; i < original.size(); ++i)
                path[i] = original[i] + o;
            for (std::size_t i = 1; i < path.size() && n < enough; ++i) {
                n += local.textsCrossed(path[i - 1], path[i], enough - n);
                if (n < enough)
                    n += trays.linesCrossed(path[i - 1], path[i], trayLeaderReach, enough - n);
            }
            const Point3 end = path.back() + Point3{(way ? 1.0 : -1.0) * m.doglegLength(), 0, 0};
            if (n < enough)
                n += local.textsCrossed(path.back(), end, enough - n);
            if (n < enough)
                n += trays.linesCrossed(path.back(), end, trayLeaderReach, enough - n);
            if (c.follower && n < enough) {
                n += overlap(fb, box) ? 1 : 0;
                // The pair reads as one: nothing may stand between its numbers.
                if (n < enough)
                    n += local.hits(own, enough - n);
            }
            return n;
        };
        const Point3 found = nearestFree(offsets, tryAt);
        m.setVertices(movedLanding(original, found));
        if (c.follower) {
            std::vector<Point3> f = originalFollower;
            for (Point3 &p : f)
                p = p + found;
            c.follower->setVertices(std::move(f));
        }
        const Extents own = c.follower ? pairBox(m, *c.follower) : calloutTextBox(m);
        placedCallouts.push_back({sideIndex, meant, own.max().y, own.min().y});
        scene.clear.addBox(own);
        scene.calloutBoxes.push_back(calloutTextBox(m));
        if (c.follower)
            scene.calloutBoxes.push_back(calloutTextBox(*c.follower));
        for (const cad::MLeader *l : {c.leader, c.follower}) {
            if (!l)
                continue;
            const std::size_t before = scene.clear.segmentCount();
            addCalloutPath(scene.clear, *l);
            for (std::size_t i = before; i < scene.clear.segmentCount(); ++i)
                scene.calloutPaths.push_back(scene.clear.segment(i));
        }
    }
}

void placeCrossedChainTexts(LabelScene &scene)
{
    // A chain text is crossed where a call-out's leader runs through it or a
    // number covers it, or where any other line of the drawing runs through
    // it, a neighbour's extension line too (a text longer than its span), all
    // by its box in the readers' fonts: a checker measures with those.
    const auto crossed = [&scene](const cad::Dimension &d) {
        // The readers' box runs a little past the glyphs: within a few
        // hundredths of its size a checker sees no line through the text.
        const Extents full = cad::readerDimensionTextBox(d);
        const Point3 half{full.width() * 0.485, full.height() * 0.485, 0};
        const Extents box = full.isEmpty() ? full
                                           : Extents(full.center() - half, full.center() + half);
        if (std::any_of(scene.calloutPaths.begin(), scene.calloutPaths.end(),
                        [&](const Segment &s) { return crosses(s.a, s.b, box); })
            || std::any_of(scene.calloutBoxes.begin(), scene.calloutBoxes.end(),
                           [&](const Extents &b) { return overlap(b, box); }))
            return true;
        const Extents window({box.min().x - 1, box.min().y - 1, 0},
                             {box.max().x + 1, box.max().y + 1, 0});
        return scene.clear.near(window).hits(box, 1) > 0;
    };
    for (ChainText &chained : scene.chain) {
        cad::Dimension &d = *chained.dimension;
        if (!chained.box)
            continue;
        // Measured without what the scene holds of the text itself.
        const Extents heldBox = cad::readerDimensionTextBox(d);
        const cad::DimensionGeometry held = d.geometry();
        scene.clear.removeBox(*chained.box);
        if (chained.leader)
            scene.clear.removeSegment(*chained.leader);
        if (!crossed(d)) {
            scene.clear.addBox(heldBox);
            if (held.hasTextLeader)
                scene.clear.addSegment(held.textLeader[0], held.textLeader[1]);
            continue;
        }
        const std::optional<Point3> was = d.textPosition();
        const Extents wasBox = cad::readerDimensionTextBox(d);
        const cad::DimensionGeometry wasGeometry = d.geometry();
        d.resetTextPosition();
        const cad::DimensionGeometry g = d.geometry();
        const Point3 home = g.textMiddle;
        const Point3 mid = (g.foot1 + g.foot2) * 0.5;
        const Point3 up{-std::sin(g.textAngle), std::cos(g.textAngle), 0.0};
        const Point3 along{std::cos(g.textAngle), std::sin(g.textAngle), 0.0};
        const double h = g.textHeight;
        const double row0 = cad::dot2(home - mid, up); // the default row's distance
        // As wide across the line in every measure; longer along it in the
        // readers' fonts.
        const Extents own = cad::readerDimensionTextBox(d);
        const double across = std::abs(up.x) * own.width() + std::abs(up.y) * own.height();
        // The chain's second row (its arrangement's step), and the rows just
        // off the line on either side, where a text gets its leader: a text
        // moved along its line stays tied to its span by that leader, never
        // read as the neighbouring span's.
        const double row1 = row0 + across + h / 4.0;
        const double offLine = row0 + h / 2.0 + h / 8.0;
        // Beyond the ends of its extension lines on the line's far side: the
        // place of a text longer than its span, which its own and its
        // neighbours' extension lines would run through anywhere nearer.
        double overshoot = 0.0;
        if (g.hasExtension1)
            overshoot = std::max(overshoot, cad::dot2(g.ext1End - mid, up * -1.0));
        if (g.hasExtension2)
            overshoot = std::max(overshoot, cad::dot2(g.ext2End - mid, up * -1.0));
        const double beyond = overshoot + labelGap / 2 + across / 2;
        // The rows beyond there that the chain's long texts take on a
        // crowded sheet.
        const double step = across + h / 4.0;
        const double lifts[] = {offLine, row1,           -offLine,
                                -beyond, -beyond - step, -beyond - 2 * step};
        // Its own place first, its home, then the other rows where it stands.
        std::vector<Point3> offsets;
        if (was)
            offsets.push_back(*was - home);
        offsets.push_back({});
        for (const double lift : lifts)
            offsets.push_back(up * (lift - row0));
        constexpr double reach = 30.0; // sheet mm along the line
        // Along its own row first, where it was moved to one.
        const double ownLift = was ? cad::dot2(*was - mid, up) : row0;
        for (double slide = 0.5; slide <= reach; slide += 0.5)
            for (const double side : {1.0, -1.0}) {
                offsets.push_back(up * (ownLift - row0) + along * (side * slide));
                for (const double lift : lifts)
                    offsets.push_back(up * (lift - row0) + along * (side * slide));
            }
        Extents window = own;
        for (const double lift : lifts)
            for (const double side : {1.0, -1.0})
                window.add(moved(own, up * (lift - row0) + along * (side * reach)));
        window = Extents({window.min().x - 8, window.min().y - 8, 0},
                         {window.max().x + 8, window.max().y + 8, 0});
        const Neighbourhood local = scene.clear.near(window);
        const cad::detail::MeasuredText lines = cad::detail::measureBlockText(g.text, g.textHeight);
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            if (o.x == 0.0 && o.y == 0.0)
                d.resetTextPosition();
            else
                d.setTextPosition(home + o);
            const cad::DimensionGeometry at = d.geometry();
            int n = local.hits(cad::readerDimensionTextBox(at, lines), enough);
            if (n < enough && at.hasTextLeader)
                n += local.textsCrossed(at.textLeader[0], at.textLeader[1], enough - n);
            return n;
        };
        const Point3 found = nearestFree(offsets, cost);
        if (cost(found) != 0) {
            // Nowhere clear: it stays, and so does what the scene held of it.
            if (was)
                d.setTextPosition(*was);
            else
                d.resetTextPosition();
            scene.clear.addBox(wasBox);
            if (wasGeometry.hasTextLeader)
                scene.clear.addSegment(wasGeometry.textLeader[0], wasGeometry.textLeader[1]);
            continue;
        }
        const cad::DimensionGeometry placed = d.geometry();
        if (placed.hasTextLeader)
            scene.clear.addSegment(placed.textLeader[0], placed.textLeader[1]);
        scene.clear.addBox(cad::readerDimensionTextBox(d));
    }
}

void placeDiameterTexts(LabelScene &scene, Diameters which)
{
    // The diameters' texts: inside their circle where they fit it, else the
    // nearest free place off the call-outs, tied to the line by their leader.
    const std::vector<Point3> &textOffsets = scene.grids.get(8.0, 0.5, 0.0);
    // Far enough to pass the tray numbers' columns beside the shell (two
    // staggered pairs of them on a crowded sheet), its leader between their
    // rows: out to the side, never far up or down the column, where a leader
    // would run along the trays and read as no manhole's.
    std::vector<Point3> farOffsets;
    for (const Point3 &o : scene.grids.get(70.0, 2.0, 0.0))
        if (std::abs(o.y) <= 16.0 + std::abs(o.x) / 2)
            farOffsets.push_back(o);
    // Its leader crosses no tray number's leader.
    constexpr int trayLeaderWeight = 1000;
    Clearance trayLines;
    for (const Segment &s : scene.trayLeaders)
        trayLines.addSegment(s.a, s.b);
    trayLines.index();
    const auto place = [&](cad::Dimension *d) {
        const std::optional<Point3> placed = d->textPosition();
        d->resetTextPosition();
        const Point3 home = d->geometry().textMiddle;
        const Point3 start = placed.value_or(home);
        const Extents window = [&] {
            Extents w = cad::readerDimensionTextBox(*d);
            w.add(d->extLine1Point());
            w.add(d->extLine2Point());
            return Extents({w.min().x - 73, w.min().y - 73, 0}, {w.max().x + 73, w.max().y + 73, 0});
        }();
        const Neighbourhood local = scene.clear.near(window);
        const Neighbourhood trays = trayLines.near(window);
        // Only its text moves: the rest of its geometry is worked out once.
        const cad::DimensionGeometry homeGeometry = d->geometry();
        const cad::detail::MeasuredText lines
            = cad::detail::measureBlockText(homeGeometry.text, homeGeometry.textHeight);
        cad::DimensionGeometry trial = homeGeometry;
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            const Point3 at = start + o;
            if (cad::distance2(at, home) < 1e-9) {
                d->resetTextPosition();
                trial = homeGeometry;
            } else {
                d->setTextPosition(at);
                d->placeText(trial, at);
            }
            const cad::DimensionGeometry &g = trial;
            // A text moved off its place is tied to its circle's line by its
            // leader: one beside the line, level with it, would have none and
            // read as no manhole's.
            if (!g.hasTextLeader && cad::distance2(at, home) > 1e-9)
                return unbounded;
            // Far out, it still stands on the sheet, off its tables.
            const Extents box = cad::readerDimensionTextBox(g, lines);
            if (!insideDrawingArea(box, scene.sheet, 0.0))
                return unbounded;
            int n = local.hits(box, enough);
            if (n >= enough)
                return n;
            if (g.hasTextLeader)
                n += local.textsCrossed(g.textLeader[0], g.textLeader[1], enough - n);
            // Where no place is clear, one whose lines cross a tray number's
            // leader loses to every other: that leader is the number's only
            // tie to its tray.
            const auto trayCrossings = [&](Point3 a, Point3 b) {
                const int limit = (enough - n) / trayLeaderWeight + 1;
                const long long weighed = static_cast<long long>(
                                              trays.linesCrossed(a, b, trayLeaderReach, limit))
                                          * trayLeaderWeight;
                return static_cast<int>(std::min<long long>(weighed, enough - n));
            };
            if (n < enough && g.hasTextLeader)
                n += trayCrossings(g.textLeader[0], g.textLeader[1]);
            if (n < enough)
                n += trayCrossings(g.foot1, g.foot2);
            return n;
        };
        // In its row out along its line, which is drawn on under it: level
        // with the manhole, between the tray numbers beside it.
        std::vector<Point3> levelOffsets;
        const Point3 along = cad::unit2(homeGeometry.foot2 - homeGeometry.foot1);
        for (double slide = 0.5; slide <= 70.0; slide += 0.5)
            for (const double side : {-1.0, 1.0})
                levelOffsets.push_back(home + along * (side * slide) - start);
        // Among tray numbers beside the shell the place near the circle is
        // taken by their rows: out along the line first there.
        const bool amongNumbers = amongTrayNumbers(scene, homeGeometry.foot1.y);
        Point3 found = nearestFree(amongNumbers ? levelOffsets : textOffsets, cost);
        if (cost(found) != 0)
            found = nearestFree(amongNumbers ? textOffsets : levelOffsets, cost);
        if (cost(found) != 0)
            found = nearestFree(farOffsets, cost);
        return std::pair{found, cost(found)};
    };
    // The column's before the call-outs: moved to the foot, its lines are
    // there before the call-outs, the tags and the manholes' texts look for
    // room.
    QList<cad::Dimension *> diameters;
    for (cad::Dimension *d : std::as_const(scene.diameters))
        if ((d == scene.shellDiameter) == (which == Diameters::column))
            diameters << d;
    // The texts a dimension's own lines run through.
    const auto linesThroughTexts = [&](const cad::Dimension &d) {
        const cad::DimensionGeometry g = d.geometry();
        Extents w;
        w.add(g.foot1);
        w.add(g.foot2);
        w.add(g.ext1Start);
        w.add(g.ext2Start);
        const Neighbourhood local = scene.clear.near(
            Extents({w.min().x - 1, w.min().y - 1, 0}, {w.max().x + 1, w.max().y + 1, 0}));
        int n = local.textsCrossed(g.foot1, g.foot2);
        if (g.hasExtension1)
            n += local.textsCrossed(g.ext1Start, g.ext1End);
        if (g.hasExtension2)
            n += local.textsCrossed(g.ext2Start, g.ext2End);
        return n;
    };
    for (cad::Dimension *d : std::as_const(diameters)) {
        int n = place(d).second;
        if (n != 0 && d == scene.shellDiameter && scene.footLevel < 0.0) {
            // Across the skirt's foot, below it, where nothing crowds it.
            const Point3 p1 = d->extLine1Point(), p2 = d->extLine2Point();
            const Point3 line = d->dimLinePoint();
            d->setExtLine1Point({p1.x, scene.footLevel, 0});
            d->setExtLine2Point({p2.x, scene.footLevel, 0});
            d->setDimLinePoint({line.x, scene.footLevel - scene.footLine, 0});
            d->resetTextPosition();
            const int there = place(d).second + linesThroughTexts(*d);
            if (there <= n) {
                n = there;
                const cad::DimensionGeometry g = d->geometry();
                scene.clear.addSegment(g.foot1, g.foot2);
                if (g.hasExtension1)
                    scene.clear.addSegment(g.ext1Start, g.ext1End);
                if (g.hasExtension2)
                    scene.clear.addSegment(g.ext2Start, g.ext2End);
            } else {
                d->setExtLine1Point(p1);
                d->setExtLine2Point(p2);
                d->setDimLinePoint(line);
                d->resetTextPosition();
                n = place(d).second;
            }
        }
        // A manhole's diameter with no clear place anywhere makes the sheet
        // unreadable, as a tray number without one does.
        if (n != 0) {
            const QString text = d->measurementText();
            if (!scene.crowdedDiameters.contains(text))
                scene.crowdedDiameters.append(text);
        }
        const cad::DimensionGeometry g = d->geometry();
        if (g.hasTextLeader)
            scene.clear.addSegment(g.textLeader[0], g.textLeader[1]);
        scene.clear.addBox(cad::readerDimensionTextBox(*d));
    }
}

void placeDimensionTexts(LabelScene &scene)
{
    // The other dimensions' texts slide along their lines, off the call-outs'
    // leaders.
    std::vector<Point3> along;
    for (int i = 0; i <= 120; ++i)
        along.push_back({0, (i % 2 ? 1.0 : -1.0) * ((i + 1) / 2) * 0.5, 0});
    for (cad::Dimension *d : std::as_const(scene.overalls)) {
        const std::optional<Point3> placed = d->textPosition();
        const cad::DimensionGeometry g = d->geometry();
        const Point3 home = g.textMiddle;
        const Point3 mid = (g.foot1 + g.foot2) * 0.5;
        const Point3 mirrored = mid * 2.0 - home;
        const Point3 dir = cad::unit2(g.foot2 - g.foot1);
        const double half = cad::distance2(g.foot1, g.foot2) / 2;
        const double room = std::max(0.0, half - d->textWidth() / 2 - 1.0);
        Extents window = cad::readerDimensionTextBox(*d);
        window.add(g.foot1);
        window.add(g.foot2);
        window.add(mirrored);
        // Lifted off the line, a text reaches this much further.
        constexpr double lifts = 8.0;
        window = Extents({window.min().x - 8 - lifts, window.min().y - 8 - lifts, 0},
                         {window.max().x + 8 + lifts, window.max().y + 8 + lifts, 0});
        const Neighbourhood local = scene.clear.near(window);
        // Away from the line on the text's side.
        const Point3 off = home - mid - dir * cad::dot2(home - mid, dir);
        const Point3 out = cad::dot2(off, off) > 1e-18 ? cad::unit2(off) : Point3{};
        // Along the line on its own side, then on the other side of it; only
        // between its extension lines. Where another line runs along there
        // (a neighbouring dimension's), further off the line on either side,
        // tied to it by the text's leader: {side, along, lifted}.
        std::vector<Point3> places;
        for (const Point3 &o : along)
            if (std::abs(o.y) <= room)
                places.push_back({0, o.y, 0});
        for (const Point3 &o : along)
            if (std::abs(o.y) <= room)
                places.push_back({1, o.y, 0});
        for (double lift = 0.5; lift <= lifts; lift += 0.5)
            for (const double side : {0.0, 1.0})
                for (const Point3 &o : along)
                    if (std::abs(o.y) <= room)
                        places.push_back({side, o.y, lift});
        // A text longer than its span, lifted off the line with its leader,
        // may pass the span's ends a little, past a neighbour's extension
        // line there.
        constexpr double pastEnds = 4.0;
        if (room < pastEnds)
            for (double lift = 0.5; lift <= lifts; lift += 0.5)
                for (const double side : {0.0, 1.0})
                    for (const Point3 &o : along)
                        if (std::abs(o.y) > room && std::abs(o.y) <= pastEnds)
                            places.push_back({side, o.y, lift});
        const cad::detail::MeasuredText lines = cad::detail::measureBlockText(g.text, g.textHeight);
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            const bool other = o.x != 0.0;
            if (!other && o.y == 0.0 && o.z == 0.0) {
                if (placed)
                    d->setTextPosition(*placed);
                else
                    d->resetTextPosition();
            } else {
                const Point3 lifted = out * (other ? -o.z : o.z);
                d->setTextPosition((other ? mirrored : home) + dir * o.y + lifted);
            }
            const cad::DimensionGeometry at = d->geometry();
            int n = local.hits(cad::readerDimensionTextBox(at, lines), enough);
            if (n < enough && at.hasTextLeader)
                n += local.textsCrossed(at.textLeader[0], at.textLeader[1], enough - n);
            return n;
        };
        cost(nearestFree(places, cost));
        const cad::DimensionGeometry at = d->geometry();
        if (at.hasTextLeader)
            scene.clear.addSegment(at.textLeader[0], at.textLeader[1]);
        scene.clear.addBox(cad::readerDimensionTextBox(*d));
    }
}

void placeTagsAndTrayNumbers(const DrawingContext &ctx, LabelScene &scene)
{
    const double SC = ctx.SCfactor;
    // The tray numbers by their rule first; the tags (each names a part
    // beside it) look for room round them.
    QList<cad::MText *> trayNumbers, tags;
    for (cad::MText *text : std::as_const(scene.labels))
        (text->textString().front().isDigit() ? trayNumbers : tags) << text;
    // Placed already, the numbers' leaders stay in the scene for the
    // diameters after: a second pass with none would forget them.
    if (!trayNumbers.isEmpty())
        placeTrayNumbers(ctx, scene, trayNumbers);
    // Fine steps near the place first, coarser ones further out.
    const std::vector<Point3> &nearOffsets = scene.grids.get(8.0, 0.5, 0.0);
    const std::vector<Point3> &tagOffsets = scene.grids.get(25.0, 1.0, 0.0);
    for (cad::MText *text : std::as_const(tags)) {
        const Extents box = readerBox(*text);
        const Point3 preferred = preferredOffset(*text, box, scene.manholes, SC);
        const Extents start = moved(box, preferred);
        constexpr double reach = 27;
        const Extents window({start.min().x - reach, start.min().y - reach, 0},
                             {start.max().x + reach, start.max().y + reach, 0});
        const Neighbourhood local = scene.clear.near(window, true);
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            return local.hits(moved(start, o), enough);
        };
        Point3 found = nearestFree(nearOffsets, cost);
        if (cost(found) != 0)
            found = nearestFree(tagOffsets, cost);
        moveText(*text, preferred + found);
        scene.clear.addBox(readerBox(*text));
    }
}

namespace {

// The height chain's texts that a line of the drawing still runs through
// once every label stands: another dimension's lines, a call-out's leader,
// an outline or any other line, by the text's own box shrunk by a twentieth
// (within that a reader sees no line through it). A chain text has no other
// place than beside its line; one crossed there makes the sheet unreadable.
QStringList crossedChainTexts(const DrawingContext &ctx, const LabelScene &scene,
                              const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    struct Text
    {
        const cad::Dimension *dimension;
        Extents box;
    };
    std::vector<Text> texts;
    Extents reach;
    for (const ChainText &chained : scene.chain) {
        const Extents full = cad::dimensionTextBox(*chained.dimension);
        if (full.isEmpty())
            continue;
        const Point3 half{full.width() * 0.475, full.height() * 0.475, 0};
        texts.push_back({chained.dimension, Extents(full.center() - half, full.center() + half)});
        reach.add(texts.back().box);
    }
    QStringList crossed;
    if (texts.empty())
        return crossed;
    const auto through = [&](const cad::Entity *owner, Point3 a, Point3 b) {
        if (!cad::segmentCrossesBox(a, b, reach))
            return;
        for (const Text &t : texts)
            if (t.dimension != owner && cad::segmentCrossesBox(a, b, t.box)
                && !crossed.contains(t.dimension->measurementText()))
                crossed << t.dimension->measurementText();
    };
    for (const cad::Entity *e : ctx.model_space.entities()) {
        if (frameSet.contains(e) || e->isErased())
            continue;
        if (const auto *l = e->as<cad::Line>()) {
            through(e, l->startPoint(), l->endPoint());
        } else if (const auto *p = e->as<cad::Polyline>()) {
            const auto &vs = p->vertices();
            for (std::size_t i = 1; i < vs.size(); ++i)
                through(e, {vs[i - 1].x, vs[i - 1].y, 0}, {vs[i].x, vs[i].y, 0});
        } else if (const auto *m = e->as<cad::MLeader>()) {
            const auto &vs = m->vertices();
            for (std::size_t i = 1; i < vs.size(); ++i)
                through(e, vs[i - 1], vs[i]);
            through(e, m->landingPoint(), m->doglegEnd());
        } else if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            through(e, g.foot1, g.foot2);
            if (g.hasExtension1)
                through(e, g.ext1Start, g.ext1End);
            if (g.hasExtension2)
                through(e, g.ext2Start, g.ext2End);
            if (g.hasTextLeader)
                through(e, g.textLeader[0], g.textLeader[1]);
        }
    }
    return crossed;
}

} // namespace

LabelTimings placeLabels(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    LabelTimings t;
    QElapsedTimer clock;
    clock.start();
    const auto lap = [&clock] { return clock.nsecsElapsed() / 1000; };
    qint64 last = 0;
    const auto phase = [&](qint64 &into) {
        const qint64 now = lap();
        into = now - last;
        last = now;
    };
    LabelScene scene = collectLabelScene(ctx, frame);
    phase(t.sceneUs);
    // The tray numbers stand by their rule; the labels that only look for
    // room go round them.
    QList<cad::MText *> trayNumbers;
    for (cad::MText *text : std::as_const(scene.labels))
        if (text->textString().front().isDigit())
            trayNumbers << text;
    scene.labels.removeIf(
        [](const cad::MText *text) { return text->textString().front().isDigit(); });
    placeTrayNumbers(ctx, scene, trayNumbers);
    // The column's diameter next, across the shell or the skirt's foot: what
    // looks for room after goes round it.
    placeDiameterTexts(scene, Diameters::column);
    phase(t.trayNumbersUs);
    placeCallouts(ctx, scene);
    phase(t.calloutsUs);
    placeCrossedChainTexts(scene);
    phase(t.chainTextsUs);
    placeTagsAndTrayNumbers(ctx, scene);
    phase(t.tagsAndNumbersUs);
    // The other dimensions' texts slide only along their lines; the
    // diameters' texts, free to go further with a leader, go round them.
    placeDimensionTexts(scene);
    phase(t.dimensionsUs);
    placeDiameterTexts(scene, Diameters::manholes);
    phase(t.diametersUs);
    ctx.crowdedTrayNumbers = scene.crowded;
    ctx.crowdedDiameters = scene.crowdedDiameters;
    ctx.crowdedChain = crossedChainTexts(ctx, scene, frame);
    return t;
}

} // namespace kolmira::condition
