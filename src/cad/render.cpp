// SPDX-License-Identifier: GPL-3.0-or-later
// The QPainter renderer behind PDF, PNG and the viewer. Geometry is mapped
// to device coordinates here and drawn with an identity painter transform,
// so pen widths (lineweights) and dash lengths (linetypes) are under our
// control and the same on every device. Dashes are laid out along each
// path, clipped to the visible area first, so zooming far into a dashed
// line costs no more than the dashes on screen.
#include "render.h"

#include "block.h"
#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"
#include "textmetrics.h"

#include "common/filefailure.h"
#include "common/savefile.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kolmira::cad {

using detail::TextLine;

// Turns a document's model space into painter calls for a view, an image or a PDF sheet.
// renderDocument folds the painter's transform into the caller's and starts a Painter that lives
// for one picture. Its run walks the index or model space, and drawEntity culls, resolves the
// style and draws, calling itself with a child Context for block contents. Strokes pass through
// the shared m_line into strokeLine and on a PDF engine wait in m_strokes, so whatever changes the
// pen must flush them first. Specks gather in m_dots and are laid on top at the end.
QColor aciColor(int aci, const QColor &background)
{
    const bool dark = background.lightnessF() < 0.5;
    // These indexes mean the foreground, white on a dark background and black on a light one.
    // Entries 0 and 7 of the table below are therefore only fillers that keep the positions right.
    if (aci <= 0 || aci == 7 || aci >= 256)
        return dark ? QColor(Qt::white) : QColor(Qt::black);
    static const QRgb basic[10] = {0,
                                   qRgb(255, 0, 0),
                                   qRgb(255, 255, 0),
                                   qRgb(0, 255, 0),
                                   qRgb(0, 255, 255),
                                   qRgb(0, 0, 255),
                                   qRgb(255, 0, 255),
                                   0,
                                   qRgb(128, 128, 128),
                                   qRgb(192, 192, 192)};
    if (aci < 10)
        return QColor(basic[aci]);
    if (aci >= 250) {
        static const int greys[6] = {51, 91, 132, 173, 214, 255};
        const int g = greys[aci - 250];
        return QColor(g, g, g);
    }
    // 10..249: 24 hues of 15°, five values, full and half saturation.
    const int hue = ((aci / 10) - 1) * 15;
    // Index 43, for example, has hue (4 - 1) · 15 = 45° and last digit 3, which gives value 0.8 at
    // half saturation.
    const int sub = aci % 10;
    static const double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = values[sub / 2];
    const double s = (sub % 2) ? 0.5 : 1.0;
    return QColor::fromHsvF(float(hue % 360) / 360.0f, float(s), float(v));
}

QString cadFontFamily()
{
    // The first call settles the family for the whole process, so fonts added later are not
    // noticed.
    static const QString family = [] {
        // The font database needs a QGuiApplication; a console program gets a generic name
        // instead.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QStringLiteral("Sans Serif");
        const QStringList available = QFontDatabase::families();
        for (const char *name :
             {"Source Han Sans SC", "Source Han Sans CN", "Noto Sans CJK SC", "Noto Sans SC",
              "Noto Serif CJK SC", "WenQuanYi Micro Hei", "SimSun", "Microsoft YaHei"}) {
            const QString n = QString::fromLatin1(name);
            if (available.contains(n, Qt::CaseInsensitive))
                return n;
        }
        return QFont().defaultFamily();
    }();
    return family;
}

namespace {

// Entities drawn per picture at most: shared blocks nested in a damaged
// file could otherwise ask for more than a lifetime of drawing.
constexpr long long MaxDrawn = 2'000'000;
// Text is set in a font of this pixel size and scaled to its real height, so one QFont serves all
// heights.
constexpr double FontBasePixels = 100.0;
// The widest lineweight, 2.11 mm.
constexpr double WidestPenMillimetres = 2.11;

// What a block reference passes to its contents: ByBlock properties and the
// layer "0" take the reference's.
struct Context
{
    // Places the block's contents in model space; nested references multiply onto it.
    Matrix2D m;
    QTransform toDevice; // m, then the picture's transform
    double scale = 0.0;  // device units per drawing unit (mean)
    int color = 7;
    const Linetype *linetype = nullptr;
    int lineweight = 25;
    const Layer *layer = nullptr;
    // 0 in model space. Above 0 the layer "0" rule applies, and the value also bounds the nesting
    // of references.
    int depth = 0;
};

// QTransform multiplies row vectors, so its first two rows take the columns (a, b) and (c, d) of
// Matrix2D. Passing a, c, b, d would turn rotations the other way.
QTransform toQTransform(const Matrix2D &m)
{
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// A linear map's image of a vector.
QPointF mapVector(const QTransform &t, Point3 v)
{
    return {t.m11() * v.x + t.m21() * v.y, t.m12() * v.x + t.m22() * v.y};
}

// Where an entity's picture can reach, from its extents: texts (in
// dimensions, leaders and blocks too) may overhang the box of their font
// metrics, and a leader's arrowhead is not in its extents.
Extents reach(const Entity &e, Extents x)
{
    // Growing an empty box would make it a real one round the origin, and the entity would no
    // longer be skipped.
    if (x.isEmpty())
        return x;
    double grow = 0.0;
    switch (e.type()) {
    case EntityType::Text:
    case EntityType::MText:
    case EntityType::AlignedDimension:
    case EntityType::RotatedDimension:
    case EntityType::BlockReference:
        // A text box of 40 by 10 grows by 10 on each side, to 60 by 30.
        grow = 0.25 * std::max(x.width(), x.height());
        break;
    case EntityType::MLeader:
        grow = std::max(0.25 * std::max(x.width(), x.height()),
                        static_cast<const MLeader &>(e).arrowSize());
        break;
    default:
        break;
    }
    if (grow > 0.0 && std::isfinite(grow)) {
        // addCircle takes in the corner with a square of half-width grow around it, so doing this
        // at both corners widens all four sides.
        x.addCircle(x.min(), grow);
        x.addCircle(x.max(), grow);
    }
    return x;
}

// The types that may shrink to a dot. strokeLength needs a case for each of them: its default
// returns length 0.
bool isStroke(EntityType t)
{
    return t == EntityType::Line || t == EntityType::Polyline || t == EntityType::Arc
           || t == EntityType::Circle || t == EntityType::Ellipse;
}

// Draws one picture and is then thrown away. It keeps references to the painter and the document,
// and counts on renderDocument having reset the painter's transform and checked that the picture's
// transform can be inverted.
class Painter
{
public:
    // An index built for another document or an earlier revision is dropped here, and run then
    // walks model space itself. This keeps run from following entity pointers of a stale index.
    Painter(QPainter &p, const Document &doc, const QTransform &t, const RenderOptions &o,
            const RenderIndex *index)
        : m_p(p)
        , m_doc(doc)
        , m_t(t)
        , m_o(o)
        , m_index(index && index->isCurrentFor(doc) ? index : nullptr)
    {
        // Widths, text limits and dash limits are measured in hairlines, so zero, negative or NaN
        // input becomes 1.
        m_hairline = std::isfinite(o.hairline) && o.hairline > 0.0 ? o.hairline : 1.0;
        m_device = QSize(p.device()->width(), p.device()->height());
        m_clip = QRectF(QPointF(0, 0), QSizeF(m_device));
        // clipBoundingRect answers in logical coordinates. They equal device coordinates only
        // because the transform was reset before this object was made.
        if (p.hasClipping())
            m_clip = p.clipBoundingRect().isEmpty() ? m_clip : p.clipBoundingRect();
        // Geometry just outside still reaches into view by half the widest
        // pen and the antialiasing around it.
        const double pen = o.lineweights ? WidestPenMillimetres * o.pixelsPerMillimetre
                                         : m_hairline;
        // With a hairline of 1 and no lineweights the margin is 2 + 0.5 = 2.5 device units.
        const double margin = 2.0 * m_hairline
                              + (std::isfinite(pen) ? std::max(pen, 0.0) : 0.0) / 2;
        m_clip.adjust(-margin, -margin, margin, margin);
        // The model-space rectangle in view (a superset when the transform rotates).
        m_modelCull = t.inverted().mapRect(m_clip);
        m_font = QFont(cadFontFamily());
        m_font.setPixelSize(int(FontBasePixels));
        // Hinting would fit the glyphs to the 100-pixel grid, which means nothing once they are
        // scaled.
        m_font.setHintingPreference(QFont::PreferNoHinting);
        m_font.setKerning(false);
        // Colours depend on the background only: worked out once per picture.
        for (int i = 0; i < int(std::size(m_colors)); ++i)
            m_colors[i] = o.monochrome ? QColor(Qt::black) : aciColor(i, o.background);
        // Only the PDF engine gets joined strokes; elsewhere each polyline is drawn at once.
        m_batchStrokes = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
        m_flatness = std::isfinite(o.flatness) && o.flatness > 0.0 ? o.flatness : 0.25;
    }

    // Top-level entities are drawn in the order of the index or of model space, so later ones
    // cover earlier ones. After a cancel the loop ends early and the picture stays partial.
    void run()
    {
        Context ctx;
        ctx.toDevice = m_t;
        ctx.scale = meanScale(m_t);
        if (m_index) {
            const QRectF &v = m_modelCull;
            for (const RenderIndex::Item &it : m_index->items()) {
                if (m_stopped)
                    break;
                // QRectF calls the smaller y its top, so top and bottom here are the low and high
                // model y.
                if (it.x1 <= v.left() || it.x0 >= v.right() || it.y1 <= v.top()
                    || it.y0 >= v.bottom())
                    continue;
                drawEntity(*it.entity, ctx, &it);
            }
        } else {
            for (const Entity *e : m_doc.modelSpace().entities()) {
                if (m_stopped)
                    break;
                drawEntity(*e, ctx, nullptr);
            }
        }
        // The last batch is still waiting at this point. It goes out before the dots so that they
        // lie over it.
        flushStrokes();
        if (!m_dots.isNull() && !m_stopped)
            m_p.drawImage(QPointF(0, 0), m_dots);
    }

private:
    // The picture's transforms are affine: mapped inline, without QTransform's dispatch.
    static QPointF dev(const Context &c, Point3 p)
    {
        const QTransform &t = c.toDevice;
        return {t.m11() * p.x + t.m21() * p.y + t.dx(), t.m12() * p.x + t.m22() * p.y + t.dy()};
    }
    static double scale(const Context &c) { return c.scale; }
    // Device length of one drawing unit under a transform (mean scale).
    static double meanScale(const QTransform &t)
    {
        // The square root of the area factor: a map that stretches by 2 and 8 has a mean scale of
        // 4. A scale that is not finite becomes 0, which drops texts and makes dashed lines solid.
        const double s = std::sqrt(std::abs(t.determinant()));
        return std::isfinite(s) ? s : 0.0;
    }
    // Rounding happens on device points, after the transform, so neighbouring segments that share
    // a point still meet.
    QPointF snapped(QPointF p) const
    {
        return m_o.wholeDeviceUnits ? QPointF(std::round(p.x()), std::round(p.y())) : p;
    }

    // Decides by layer alone. A hidden block reference hides its contents too, since drawEntity
    // returns before it reaches them.
    bool visible(const Entity &e, const Context &c) const
    {
        const Layer *layer = e.layerRecord();
        // Inside a block, layer "0" stands for the layer of the reference, so switching that layer
        // off hides these parts as well.
        if (layer && c.depth > 0 && layer->name() == QLatin1String("0") && c.layer)
            layer = c.layer;
        if (layer && (!layer->isOn() || layer->isFrozen()))
            return false;
        if (m_o.plotting && layer && !layer->isPlottable())
            return false;
        return true;
    }

    // An entity's look with ByLayer and ByBlock already resolved and the width in device units.
    struct Style
    {
        QColor color;
        double width = 1.0;
        const Linetype *linetype = nullptr;
    };

    // The table covers 0 to 256; other numbers are worked out on the spot under the same
    // monochrome rule.
    QColor colorOf(int aci) const
    {
        return aci >= 0 && aci < int(std::size(m_colors))
                   ? m_colors[aci]
                   : (m_o.monochrome ? QColor(Qt::black) : aciColor(aci, m_o.background));
    }

    Style styleOf(const Entity &e, const Context &c) const
    {
        Style s;
        const Layer *layer = e.layerRecord();
        // In model space layer "0" is an ordinary layer; only within a block does it hand ByLayer
        // properties to the reference.
        const bool onZero = c.depth > 0 && layer && layer->name() == QLatin1String("0");
        int color = e.color();
        if (color == aci::ByBlock || (color == aci::ByLayer && onZero))
            color = c.color;
        else if (color == aci::ByLayer)
            color = layer ? layer->color() : 7;
        const Linetype *lt = e.linetypeRecord();
        // ByBlock is recognised by its record's name, whatever the case, while a missing record
        // means the layer decides.
        if (lt && lt->name().compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
            lt = c.linetype;
        else if (!lt)
            lt = onZero ? c.linetype : (layer ? layer->linetype() : nullptr);
        int lw = e.lineweight();
        if (lw == lineweight::ByBlock || (lw == lineweight::ByLayer && onZero))
            lw = c.lineweight;
        else if (lw == lineweight::ByLayer)
            lw = layer ? layer->lineweight() : lineweight::Default;
        s.color = colorOf(color);
        // Thin lineweights are held at half a hairline so that they do not vanish when zoomed out.
        s.width = m_o.lineweights ? std::max(m_hairline / 2,
                                             lineweight::millimetres(lw) * m_o.pixelsPerMillimetre)
                                  : m_hairline;
        s.linetype = lt;
        return s;
    }

    // Resolves the reference's own properties once, for the parts that ask for ByBlock or sit on
    // layer "0". The results are plain values, so a deeper reference can pass them on without
    // looking further up.
    Context childContext(const BlockReference &r, const Context &c) const
    {
        Context k;
        k.m = c.m * r.blockTransform();
        // The left factor acts first in a QTransform product: block to model space, then model
        // space to device.
        k.toDevice = toQTransform(k.m) * m_t;
        k.scale = meanScale(k.toDevice);
        const Style s = styleOf(r, c);
        const Layer *layer = r.layerRecord();
        // A reference that itself lies on "0" inside a block passes on the layer it was given, so
        // the rule holds through several levels.
        if (c.depth > 0 && layer && layer->name() == QLatin1String("0"))
            layer = c.layer;
        k.layer = layer;
        int color = r.color();
        if (color == aci::ByLayer)
            color = layer ? layer->color() : 7;
        else if (color == aci::ByBlock)
            color = c.color;
        k.color = color;
        k.linetype = s.linetype;
        int lw = r.lineweight();
        if (lw == lineweight::ByLayer)
            lw = layer ? layer->lineweight() : lineweight::Default;
        else if (lw == lineweight::ByBlock)
            lw = c.lineweight;
        k.lineweight = lw;
        // Taken from the parent context, not from a member, so sibling references do not count
        // towards each other's nesting.
        k.depth = c.depth + 1;
        return k;
    }

    // Sets the stroking pen; QPen is made (an allocation) only when it changes.
    void usePen(const Style &s)
    {
        // Valid only while m_penSet is true. Code that sets the painter's pen directly must clear
        // that flag, or the next stroke would be drawn with the wrong pen.
        if (m_penSet && s.color == m_penColor && s.width == m_penWidth)
            return;
        // Waiting strokes are drawn with whatever pen is set at the time, so they must leave
        // before it changes.
        flushStrokes();
        m_p.setPen(QPen(s.color, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.setBrush(Qt::NoBrush);
        m_penSet = true;
        m_penColor = s.color;
        m_penWidth = s.width;
    }

    // Dash lengths in device units, or empty for a solid line.
    std::vector<double> dashes(const Style &s, const Context &c) const
    {
        std::vector<double> out;
        if (!s.linetype || s.linetype->isContinuous())
            return out;
        const double k = scale(c);
        const double total = s.linetype->patternLength() * k;
        // With a hairline of 1, a pattern 18 units long at scale 0.1 measures 1.8 and is drawn
        // solid; at scale 1 it measures 18 and is dashed. The negated test also catches NaN.
        if (!(total > 3.0 * m_hairline) || !std::isfinite(total))
            return out; // too fine to show: drawn solid
        // The signs survive the scaling: positive is a dash, negative a gap and zero a dot.
        for (double v : s.linetype->pattern())
            out.push_back(v * k);
        return out;
    }

    // Strokes the device polyline in m_line with the dash pattern (clipped to the view).
    void strokeLine(const Style &s, const Context &c)
    {
        // Works on the shared buffer in place, so a caller has to fill m_line afresh for each
        // stroke.
        QPolygonF &poly = m_line;
        if (m_o.wholeDeviceUnits && poly.size() > 2) {
            // Chords shorter than a unit collapse; the ends stay.
            qsizetype kept = 1;
            // Snapped points (0,0), (0,0), (1,0), (1,0) become (0,0), (1,0), (1,0). The last point
            // is kept even when it repeats, so the stroke still ends where it should.
            for (qsizetype i = 1; i < poly.size(); ++i)
                if (poly[i] != poly[kept - 1] || i + 1 == poly.size())
                    poly[kept++] = poly[i];
            poly.resize(kept);
        }
        if (poly.size() < 2)
            return;
        usePen(s);
        const std::vector<double> pattern = dashes(s, c);
        if (pattern.empty()) {
            const QRectF box = poly.boundingRect();
            // A level or upright line has a box of no area, which QRectF never reports as
            // intersecting; such a line is drawn without this test.
            if (!box.intersects(m_clip) && !box.isEmpty())
                return;
            if (!m_batchStrokes) {
                m_p.drawPolyline(poly.constData(), int(poly.size()));
                return;
            }
            m_strokes.moveTo(poly[0]);
            for (qsizetype i = 1; i < poly.size(); ++i)
                m_strokes.lineTo(poly[i]);
            // Keeps the path, and the memory it takes, from growing with the whole drawing.
            if (m_strokes.elementCount() > 20000)
                flushStrokes();
            return;
        }
        // The dashes are drawn directly, so earlier strokes must go out first to stay beneath
        // them.
        flushStrokes();
        double total = 0.0;
        for (double v : pattern)
            total += std::abs(v);
        QPainterPath path;
        double phase = 0.0; // distance along the pattern at the segment start
        for (qsizetype i = 0; i + 1 < poly.size(); ++i) {
            const QPointF a = poly[i], b = poly[i + 1];
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (!(len > 0.0) || !std::isfinite(len))
                continue;
            double t0 = 0.0, t1 = 1.0;
            // Only the visible stretch is dashed, given as distances from a. A segment out of view
            // adds nothing to the path but still moves the phase on below.
            if (clipSegment(a, b, t0, t1))
                dashSegment(path, a, b, len, phase, t0 * len, t1 * len, pattern, total);
            // The pattern runs on round corners. With a dash of 12 and a gap of 6, a first segment
            // of 10 leaves phase 10, so the next one starts with the remaining 2 of the dash.
            phase = std::fmod(phase + len, total);
        }
        m_p.drawPath(path);
    }

    // Strokes of one pen on a vector device go out as one path: the file
    // holds the same picture (the strokes are opaque), written faster.
    void flushStrokes()
    {
        // Cheap when nothing waits, so callers can flush without asking first.
        if (m_strokes.isEmpty())
            return;
        m_p.drawPath(m_strokes);
        m_strokes.clear();
    }

    void strokeSegment(Point3 a, Point3 b, const Style &s, const Context &c)
    {
        m_line.clear();
        m_line << snapped(dev(c, a)) << snapped(dev(c, b));
        strokeLine(s, c);
    }

    // Liang–Barsky against the clip rectangle.
    bool clipSegment(QPointF a, QPointF b, double &t0, double &t1) const
    {
        // The caller passes t0 = 0 and t1 = 1; they are narrowed to the visible share of the
        // segment. After a false result they may be half changed and must not be used.
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - m_clip.left(), m_clip.right() - a.x(), a.y() - m_clip.top(),
                             m_clip.bottom() - a.y()};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                // A segment parallel to this edge is either wholly beyond it or not limited by it.
                if (q[i] < 0.0)
                    return false;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            // Equal values pass, so a segment that just touches the clip rectangle counts as
            // visible.
            if (t0 > t1)
                return false;
        }
        return true;
    }

    // Adds the dashes between the distances from and to along one segment. The start in the
    // pattern is computed from phase instead of walked to, which keeps a far zoom into a long line
    // cheap.
    static void dashSegment(QPainterPath &path, QPointF a, QPointF b, double len, double phase,
                            double from, double to, const std::vector<double> &pattern,
                            double total)
    {
        const QPointF dir((b.x() - a.x()) / len, (b.y() - a.y()) / len);
        auto at = [&](double d) { return a + dir * d; };
        // Pattern position at `from`.
        double pos = std::fmod(phase + from, total);
        size_t idx = 0;
        while (pos >= std::abs(pattern[idx]) && std::abs(pattern[idx]) > 0.0) {
            pos -= std::abs(pattern[idx]);
            idx = (idx + 1) % pattern.size();
        }
        double d = from;
        int guard = 0;
        // A dot does not advance d, so the distance alone does not bound the loop; the counter
        // does.
        while (d < to && guard++ < 200000) {
            const double el = pattern[idx];
            const double remaining = std::abs(el) - pos;
            // A dash that reaches past the visible stretch is cut at its end.
            const double end = std::min(to, d + remaining);
            if (el > 0.0) {
                path.moveTo(at(d));
                path.lineTo(at(end));
            } else if (el == 0.0) { // a dot
                path.moveTo(at(d));
                // A tiny length gives the round cap something to sit on, so the dot shows as a
                // disc as wide as the pen.
                path.lineTo(at(d) + QPointF(0.01, 0.0));
            }
            d = el == 0.0 ? d : end;
            // Only the first element can be entered part-way; later ones start from their
            // beginning.
            pos = 0.0;
            idx = (idx + 1) % pattern.size();
        }
    }

    // Appends the device points C + U·cos t + V·sin t for t over [t0, t0 + sweep]
    // to line (the first one left out with skipFirst), close enough to the
    // curve for the flatness. The angle steps by rotation: no sine or
    // cosine per point, and no transform.
    void appendConic(QPolygonF &line, QPointF C, QPointF U, QPointF V, double t0, double sweep,
                     double deviceRadius, bool skipFirst) const
    {
        // A chord over angle s strays r · (1 - cos(s/2)) from the circle; solving for s gives this
        // step. Radius 100 and flatness 0.25 give about 0.141, so a full circle takes 45 chords.
        double step = 2.0
                      * std::acos(
                          std::clamp(1.0 - m_flatness / std::max(deviceRadius, 0.3), -1.0, 1.0));
        if (!(step > 0.0) || !std::isfinite(step))
            step = 0.5;
        // At least 8 chords keep tiny circles round, and 4096 bounds the work for huge ones.
        const int n = std::clamp(int(std::ceil(std::abs(sweep) / step)), 8, 4096);
        const double d = sweep / n;
        const double cd = std::cos(d), sd = std::sin(d);
        double cs = std::cos(t0), sn = std::sin(t0);
        line.reserve(line.size() + n + 1);
        // skipFirst serves polylines, whose previous segment has already put the shared point into
        // the line.
        for (int i = skipFirst ? 1 : 0; i <= n; ++i) {
            if (i > 0) {
                // Rounding errors add up over the steps, so the last point is computed directly
                // and meets the next segment exactly.
                if (i == n) {
                    cs = std::cos(t0 + sweep);
                    sn = std::sin(t0 + sweep);
                } else {
                    const double c2 = cs * cd - sn * sd;
                    sn = sn * cd + cs * sd;
                    cs = c2;
                }
            }
            line << snapped(C + U * cs + V * sn);
        }
        // A full turn ends exactly where it began: the stroke closes.
        if (std::abs(sweep) >= twoPi && !skipFirst && line.size() > n)
            line.back() = line[line.size() - 1 - n];
    }

    // Circles, arcs and ellipses all come through here as a centre and two half axes. The axes are
    // mapped as vectors, so an uneven block scale or a mirror turns a circle into the right
    // ellipse without a special case.
    void drawArcLike(Point3 center, Point3 major, double ratio, double t0, double sweep,
                     const Style &s, const Context &c)
    {
        const Point3 minor = perp2(major) * ratio;
        m_line.clear();
        appendConic(m_line, dev(c, center), mapVector(c.toDevice, major),
                    mapVector(c.toDevice, minor), t0, sweep, length2(major) * scale(c), false);
        strokeLine(s, c);
    }

    void drawText(const std::vector<TextLine> &lines, double height, double angle,
                  double widthFactor, const QColor &color, const Context &c)
    {
        const double emPx = textmetrics::emSize(height) * scale(c);
        // With a hairline of 1, text whose em is below 0.6 device units is left out. The negated
        // form drops NaN as well.
        if (!(emPx >= 0.6 * m_hairline) || !std::isfinite(emPx) || emPx > 1e6 * m_hairline)
            return; // too small to read, or absurd
        // Direction of the baseline and of "up" on the device.
        const Point3 u{std::cos(angle), std::sin(angle), 0.0};
        // setPen below replaces the pen that waiting strokes depend on.
        flushStrokes();
        m_p.setPen(color);
        // The painter now holds a text pen that usePen does not know of.
        m_penSet = false;
        m_p.setFont(m_font);
        for (const TextLine &line : lines) {
            if (line.text.isEmpty())
                continue;
            const QPointF origin = dev(c, line.baselineStart);
            // One drawing unit further along the baseline. The angle between the two mapped points
            // takes in block rotation and the flipped y axis, while the glyphs themselves stay
            // unmirrored in a mirrored block.
            const QPointF ahead = dev(c, line.baselineStart + u);
            const double devAngle = std::atan2(ahead.y() - origin.y(), ahead.x() - origin.x());
            const double w = line.width * scale(c);
            // A square around the origin, large enough for the line at whatever angle it runs.
            QRectF box(origin.x() - w - emPx, origin.y() - w - emPx, 2 * (w + emPx), 2 * (w + emPx));
            if (!box.intersects(m_clip))
                continue;
            m_p.save();
            m_p.translate(origin);
            m_p.rotate(devAngle * 180.0 / std::numbers::pi);
            const double k = emPx / FontBasePixels;
            // The factor widens the glyphs along the baseline only. An em of 12 device units gives
            // k = 0.12.
            m_p.scale(k * widthFactor, k);
            m_p.drawText(QPointF(0, 0), line.text);
            m_p.restore();
        }
    }

    void fillTriangle(const Point3 tri[3], const QColor &color, const Context &c)
    {
        const QPointF poly[3] = {snapped(dev(c, tri[0])), snapped(dev(c, tri[1])),
                                 snapped(dev(c, tri[2]))};
        const double x0 = std::min({poly[0].x(), poly[1].x(), poly[2].x()});
        const double x1 = std::max({poly[0].x(), poly[1].x(), poly[2].x()});
        const double y0 = std::min({poly[0].y(), poly[1].y(), poly[2].y()});
        const double y1 = std::max({poly[0].y(), poly[1].y(), poly[2].y()});
        // Each triangle is tested by itself, since a long dimension may be in view while its
        // arrowheads are not.
        if (!QRectF(QPointF(x0, y0), QPointF(x1, y1)).intersects(m_clip))
            return;
        flushStrokes();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(color);
        m_p.drawPolygon(poly, 3);
        m_p.setBrush(Qt::NoBrush);
        // The pen is now NoPen; without this reset a following stroke in the earlier style would
        // be skipped as already set and draw nothing.
        m_penSet = false;
    }

    // The device box of an entity (from the index when it is there); false
    // when it is empty or out of view.
    bool deviceBox(const Entity &e, const Context &c, const RenderIndex::Item *indexed,
                   QRectF &box) const
    {
        Point3 lo, hi;
        // The indexed box has already been through reach, so only the other branch grows it.
        if (indexed) {
            lo = {indexed->x0, indexed->y0, 0.0};
            hi = {indexed->x1, indexed->y1, 0.0};
        } else {
            const Extents x = reach(e, e.extents());
            if (x.isEmpty())
                return false;
            lo = x.min();
            hi = x.max();
        }
        // All four corners are needed: under a rotation the mapped lo and hi alone do not span the
        // box.
        const QPointF q[4] = {dev(c, lo), dev(c, hi), dev(c, {lo.x, hi.y, 0}),
                              dev(c, {hi.x, lo.y, 0})};
        double x0 = q[0].x(), x1 = x0, y0 = q[0].y(), y1 = y0;
        for (const QPointF &p : q) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        box = QRectF(QPointF(x0, y0), QPointF(x1, y1));
        // Compared by hand: QRectF never meets a box of no width (a level line).
        return x0 <= m_clip.right() && x1 >= m_clip.left() && y0 <= m_clip.bottom()
               && y1 >= m_clip.top();
    }

    // The device length of the entity's stroke, and whether it closes on itself.
    std::pair<double, bool> strokeLength(const Entity &e, const Context &c) const
    {
        const double k = scale(c);
        switch (e.type()) {
        case EntityType::Circle:
            return {twoPi * static_cast<const Circle &>(e).radius() * k, true};
        case EntityType::Arc: {
            const auto &a = static_cast<const Arc &>(e);
            return {a.radius() * k * a.totalAngle(), false};
        }
        case EntityType::Ellipse: {
            const auto &el = static_cast<const Ellipse &>(e);
            const double a = el.majorRadius() * k, b = el.minorRadius() * k;
            // An approximation that is exact for circles: a = b = r gives π · (6r - 4r) = 2πr.
            const double perimeter = std::numbers::pi
                                     * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
            const double sweep = el.endParameter() - el.startParameter();
            // A partial ellipse counts by its share of the parameter range, close enough for a
            // speck below one device unit.
            return {perimeter * std::clamp(sweep / twoPi, 0.0, 1.0), el.isFull()};
        }
        case EntityType::Line: {
            const auto &l = static_cast<const Line &>(e);
            const QPointF d = dev(c, l.endPoint()) - dev(c, l.startPoint());
            return {std::hypot(d.x(), d.y()), false};
        }
        case EntityType::Polyline: {
            const auto &pl = static_cast<const Polyline &>(e);
            const auto &vs = pl.vertices();
            double length = 0.0;
            // An open polyline stops at the last pair, while a closed one takes one more step,
            // which the modulo leads back to the first vertex. Bulged segments are counted by
            // their chords.
            for (size_t i = 0; i + 1 < vs.size() || (pl.isClosed() && i < vs.size()); ++i) {
                const auto &a = vs[i];
                const auto &b = vs[(i + 1) % vs.size()];
                const QPointF d = dev(c, {b.x, b.y, 0}) - dev(c, {a.x, a.y, 0});
                length += std::hypot(d.x(), d.y());
            }
            return {length, pl.isClosed()};
        }
        default:
            return {0.0, false};
        }
    }

    // The ink (in square device units) that this painter's antialiased pen
    // of width w leaves for a stroke of the given length: a circle of that
    // circumference when closed, a straight line when open. Measured by
    // drawing it, so that dots match what the exact picture shows, in
    // steps of 1/32 device unit; remembered per picture.
    double measuredInk(double length, bool closed, double w)
    {
        // Length and width are rounded to 1/32 unit so that nearly equal strokes share one
        // measurement: length 2 and pen 1 become 64 and 32. The upper bound holds the test image
        // to a few hundred pixels a side.
        const qint64 ql = qint64(std::clamp(length * 32 + 0.5, 0.0, 4096.0));
        const qint64 qw = qint64(std::clamp(w * 32 + 0.5, 1.0, 4096.0));
        // qw stays below 2^16 and the lowest bit holds closed, so different strokes cannot share a
        // key.
        const qint64 key = (ql << 16 | qw) << 1 | (closed ? 1 : 0);
        if (key == m_lastInk.first)
            return m_lastInk.second; // a run of equal entities (holes)
        if (const auto it = m_inks.find(key); it != m_inks.end()) {
            m_lastInk = *it;
            return it->second;
        }
        const double l = ql / 32.0, pw = qw / 32.0;
        // Room for the stroke, its caps and the quarter-pixel shifts; length 2 with pen 1 gets a 9
        // by 9 image.
        const int side = int(std::ceil(l + pw)) + 6;
        QImage scratch(side, side, QImage::Format_ARGB32_Premultiplied);
        double ink = 0.0;
        if (!scratch.isNull()) {
            QPainter q(&scratch);
            q.setRenderHint(QPainter::Antialiasing, true);
            q.setPen(QPen(Qt::black, pw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Averaged over positions within a pixel.
            static constexpr double offsets[4][2] = {{0, 0}, {0.5, 0.25}, {0.25, 0.5}, {0.75, 0.75}};
            QPolygonF shape;
            for (const auto &o : offsets) {
                scratch.fill(0);
                shape.clear();
                const QPointF centre(side / 2.0 + o[0], side / 2.0 + o[1]);
                if (closed) {
                    const double r = l / twoPi;
                    appendConic(shape, centre, {r, 0}, {0, r}, 0, twoPi, r, false);
                } else {
                    // Half the length along 30°, so that the sample is neither level nor upright,
                    // where antialiasing behaves in its own way.
                    const QPointF half(l * 0.433, l * 0.25); // 30°
                    shape << centre - half << centre + half;
                }
                q.drawPolyline(shape);
                for (int y = 0; y < side; ++y) {
                    const auto *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
                    // The alpha sum is the covered area: a fully inked pixel counts 1.
                    for (int x = 0; x < side; ++x)
                        ink += qAlpha(row[x]) / 255.0;
                }
            }
            ink /= std::size(offsets);
        }
        // Also stored when the scratch image could not be made; the ink is then 0 and addDot draws
        // nothing.
        m_inks.emplace(key, ink);
        m_lastInk = {key, ink};
        return ink;
    }

    // Adds a square of the given area and colour, antialiased, centred at
    // p, to the layer of dots drawn over the picture at the end.
    void addDot(QPointF p, double area, QRgb rgb)
    {
        if (!(area > 0.0) || m_device.isEmpty() || !std::isfinite(p.x()) || !std::isfinite(p.y()))
            return;
        // The layer is made for the first speck, so a picture without specks does not pay for a
        // second full-size image.
        if (m_dots.isNull()) {
            m_dots = QImage(m_device, QImage::Format_ARGB32_Premultiplied);
            if (m_dots.isNull())
                return; // no memory for it: the specks are left out
            m_dots.fill(0);
            // Fetched once, as each call to bits() would check for sharing again. It stays valid
            // while m_dots is neither copied nor replaced.
            m_dotBits = m_dots.bits();
        }
        const double half = std::min(std::sqrt(area), 64.0) / 2;
        const double w = m_device.width(), h = m_device.height();
        // Clamping to the image keeps the row and column indexes below within its memory, and a
        // speck in the clip margin loses the part outside.
        const double x0 = std::clamp(p.x() - half, 0.0, w), x1 = std::clamp(p.x() + half, 0.0, w);
        const double y0 = std::clamp(p.y() - half, 0.0, h), y1 = std::clamp(p.y() + half, 0.0, h);
        const int ix0 = int(x0), ix1 = int(std::ceil(x1));
        const int iy0 = int(y0), iy1 = int(std::ceil(y1));
        const float r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
        const qsizetype stride = m_dots.bytesPerLine();
        for (int y = iy0; y < iy1; ++y) {
            // Each pixel gets the share of it that the square covers. A square of area 1 centred
            // at (3, 5.5) spans x from 2.5 to 3.5 and gives half its ink to each of columns 2 and
            // 3.
            const double cy = std::min(y1, y + 1.0) - std::max(y0, double(y));
            auto *row = reinterpret_cast<QRgb *>(m_dotBits + y * stride);
            for (int x = ix0; x < ix1; ++x) {
                const float a = float(cy * (std::min(x1, x + 1.0) - std::max(x0, double(x))));
                if (!(a > 0.0f))
                    continue;
                // Premultiplied "source over".
                const QRgb d = row[x];
                // Blending instead of adding means that many specks in one place approach full
                // colour and do not overflow.
                const float keep = 1.0f - a;
                row[x] = qRgba(int(r * a + float(qRed(d)) * keep + 0.5f),
                               int(g * a + float(qGreen(d)) * keep + 0.5f),
                               int(b * a + float(qBlue(d)) * keep + 0.5f),
                               int(255.0f * a + float(qAlpha(d)) * keep + 0.5f));
            }
        }
    }

    // The dimension's text, and the leader of a text moved off the line.
    void drawDimensionText(const DimensionGeometry &g, const Style &thin, const Context &c)
    {
        if (g.hasTextLeader)
            strokeSegment(g.textLeader[0], g.textLeader[1], thin, c);
        // Attachment 5 is the middle of the text box, which is what textMiddle gives.
        const auto lines = detail::layoutBlockText(g.text, g.textMiddle, g.textHeight, g.textAngle,
                                                   5);
        drawText(lines, g.textHeight, g.textAngle, 1.0, thin.color, c);
    }

    void drawEntity(const Entity &e, const Context &c, const RenderIndex::Item *indexed)
    {
        // The cancel flag is read at every 1024th entity, parts of blocks included, so it costs
        // little and still works inside a large block.
        if ((++m_drawn & 1023) == 0 && m_o.cancel && m_o.cancel->load(std::memory_order_relaxed))
            m_stopped = true;
        // Once stopped or over the limit, each further call returns here, so the loops of the
        // enclosing blocks run out quickly.
        if (m_stopped || m_drawn > MaxDrawn || !visible(e, c))
            return;
        QRectF box;
        if (!deviceBox(e, c, indexed, box))
            return;
        // Resolved only after the box test, so entities out of view cost no style work.
        const Style s = styleOf(e, c);
        // Both sides must be below one unit: a long level line has no height but still has to be
        // drawn as a line.
        if (m_o.dotsBelowPixel && box.width() < 1.0 && box.height() < 1.0 && isStroke(e.type())) {
            double w = s.width;
            if (auto *pl = e.as<Polyline>())
                w = std::max(w, pl->constantWidth() * scale(c));
            const auto [length, closed] = strokeLength(e, c);
            // A long stroke folded into a speck inks no more than its box.
            const double most = (box.width() + w + 1) * (box.height() + w + 1);
            // A box of 0.5 by 0.5 with pen 1 holds at most 2.5 · 2.5 = 6.25 of ink, however long
            // the stroke folded into it.
            addDot(box.center(), std::min(measuredInk(length, closed, w), most), s.color.rgb());
            return;
        }
        switch (e.type()) {
        case EntityType::Line: {
            const auto &l = static_cast<const Line &>(e);
            strokeSegment(l.startPoint(), l.endPoint(), s, c);
            break;
        }
        case EntityType::Polyline: {
            const auto &pl = static_cast<const Polyline &>(e);
            const auto &vs = pl.vertices();
            m_line.clear();
            const size_t n = vs.size();
            // With no vertices n - 1 wraps round, but the loop then does not run at all. A single
            // open vertex gives no segment, and strokeLine drops the lone point.
            const size_t segments = pl.isClosed() ? n : n - 1;
            for (size_t i = 0; i < n; ++i) {
                const Point3 p{vs[i].x, vs[i].y, pl.elevation()};
                if (m_line.isEmpty())
                    m_line << snapped(dev(c, p));
                // An open polyline ends here at its last vertex, which the previous turn has
                // already added.
                if (i >= segments)
                    break;
                const auto &w = vs[(i + 1) % n];
                const Point3 q{w.x, w.y, pl.elevation()};
                const detail::BulgeArc arc = detail::bulgeArc(p, q, vs[i].bulge);
                if (arc.valid) {
                    const bool ccw = vs[i].bulge > 0;
                    // A negative bulge runs clockwise, so the arc is walked backwards from its far
                    // end. The points must start at p, already in the line, or the stroke would
                    // jump across the arc.
                    const double t0 = ccw ? arc.start : arc.start + arc.sweep;
                    const double sweep = ccw ? arc.sweep : -arc.sweep;
                    appendConic(m_line, dev(c, arc.center),
                                mapVector(c.toDevice, {arc.radius, 0, 0}),
                                mapVector(c.toDevice, {0, arc.radius, 0}), t0, sweep,
                                arc.radius * scale(c), true);
                } else {
                    m_line << snapped(dev(c, q));
                }
            }
            Style ws = s;
            // The width is in drawing units and grows with the zoom, but does not fall below the
            // pen.
            if (pl.constantWidth() > 0.0)
                ws.width = std::max(ws.width, pl.constantWidth() * scale(c));
            strokeLine(ws, c);
            break;
        }
        case EntityType::Circle: {
            const auto &ci = static_cast<const Circle &>(e);
            drawArcLike(ci.center(), {ci.radius(), 0, 0}, 1.0, 0.0, twoPi, s, c);
            break;
        }
        case EntityType::Arc: {
            const auto &a = static_cast<const Arc &>(e);
            drawArcLike(a.center(), {a.radius(), 0, 0}, 1.0, a.startAngle(), a.totalAngle(), s, c);
            break;
        }
        case EntityType::Ellipse: {
            const auto &el = static_cast<const Ellipse &>(e);
            drawArcLike(el.center(), el.majorAxis(), el.radiusRatio(), el.startParameter(),
                        el.endParameter() - el.startParameter(), s, c);
            break;
        }
        case EntityType::Text:
        case EntityType::MText: {
            const auto &t = static_cast<const TextEntity &>(e);
            // The style's factor applies to MText; a Text has its own, which replaces it.
            double wf = t.styleRecord() ? t.styleRecord()->widthFactor() : 1.0;
            if (auto *tx = e.as<Text>())
                wf = tx->widthFactor();
            drawText(detail::layoutText(t), t.height(), t.rotation(), wf, s.color, c);
            break;
        }
        case EntityType::AlignedDimension:
        case EntityType::RotatedDimension: {
            const auto &d = static_cast<const Dimension &>(e);
            const DimensionGeometry g = d.geometry();
            Style thin = s;
            // Extension and dimension lines are drawn solid even when the entity or its layer is
            // dashed.
            thin.linetype = nullptr;
            if (g.hasExtension1)
                strokeSegment(g.ext1Start, g.ext1End, thin, c);
            if (g.hasExtension2)
                strokeSegment(g.ext2Start, g.ext2End, thin, c);
            // The dimension line runs under the arrowheads, which are filled after it.
            strokeSegment(g.foot1, g.foot2, thin, c);
            fillTriangle(g.arrow1, s.color, c);
            fillTriangle(g.arrow2, s.color, c);
            drawDimensionText(g, thin, c);
            break;
        }
        case EntityType::MLeader: {
            const auto &m = static_cast<const MLeader &>(e);
            Style thin = s;
            thin.linetype = nullptr;
            m_line.clear();
            for (const Point3 &p : m.vertices())
                m_line << snapped(dev(c, p));
            // The dogleg continues the same stroke, so its corner is joined by the pen and not
            // left as two ends.
            if (m.doglegLength() > 0.0)
                m_line << snapped(dev(c, m.doglegEnd()));
            strokeLine(thin, c);
            const auto &vs = m.vertices();
            if (vs.size() >= 2 && m.arrowSize() > 0.0) {
                const Point3 tip = vs[0];
                const Point3 back = unit2(vs[1] - vs[0]);
                // Half the arrowhead's width: size 6 gives a head 6 long and 2 wide.
                const Point3 side = perp2(back) * (m.arrowSize() / 6.0);
                const Point3 tri[3] = {tip, tip + back * m.arrowSize() + side,
                                       tip + back * m.arrowSize() - side};
                fillTriangle(tri, s.color, c);
            }
            if (!m.textString().isEmpty()) {
                // The text hangs by its left middle when it stands to the right of the leader and
                // by its right middle otherwise, so it grows away from the line.
                const auto lines = detail::layoutBlockText(m.textString(), m.textAttachPoint(),
                                                           m.textHeight(), 0.0,
                                                           m.textOnRight() ? 4 : 6);
                drawText(lines, m.textHeight(), 0.0, 1.0, s.color, c);
            }
            break;
        }
        case EntityType::BlockReference: {
            const auto &r = static_cast<const BlockReference &>(e);
            // As deep as the reader reads and extents measure: a file it
            // accepts is drawn to its innermost entity. One level costs
            // this function's frame, about 1.3 KB, well inside a thread's stack.
            if (!r.block() || c.depth >= MaxBlockNesting)
                break;
            // Built once per reference and shared by all its parts.
            const Context k = childContext(r, c);
            // Parts have no index entry, so deviceBox measures each of them from its own extents.
            for (const Entity *part : r.block()->entities())
                drawEntity(*part, k, nullptr);
            break;
        }
        }
    }

    QPainter &m_p;
    const Document &m_doc;
    QTransform m_t;
    RenderOptions m_o;
    // Null when no index was given or it was out of date.
    const RenderIndex *m_index;
    QSize m_device;
    // The visible device area with the pen margin added; each visibility test on device
    // coordinates uses it.
    QRectF m_clip;
    // m_clip carried back to drawing units, for comparing with the index without mapping each
    // item.
    QRectF m_modelCull;
    QFont m_font;
    QColor m_colors[257];
    double m_hairline = 1.0;
    double m_flatness = 0.25;
    QPolygonF m_line; // the polyline being stroked, reused
    bool m_batchStrokes = false;
    QPainterPath m_strokes; // see flushStrokes()
    QImage m_dots;
    // Points into m_dots, which therefore must not be reassigned or shared while the picture is
    // drawn.
    uchar *m_dotBits = nullptr;
    std::unordered_map<qint64, double> m_inks; // see measuredInk()
    // No real key is negative, so -1 does not match before the first measurement.
    std::pair<qint64, double> m_lastInk{-1, 0.0};
    // False while the painter's pen is something other than the two values below.
    bool m_penSet = false;
    QColor m_penColor;
    double m_penWidth = 0.0;
    // Counts hidden and culled entities and parts of blocks too, so MaxDrawn bounds the work and
    // not just the output.
    long long m_drawn = 0;
    bool m_stopped = false;
};

} // namespace

// Measures each model-space entity once, so that repeated pictures of an unchanged document can
// skip most of them by four comparisons. The items keep the drawing order and hold bare entity
// pointers, hence the revision noted beside them.
RenderIndex::RenderIndex(const Document &document)
    : m_document(&document)
    , m_revision(document.revision())
{
    const BlockExtentsScope shared; // many references to one block: its box once
    const EntitySnapshot all = document.modelSpace().entities();
    m_items.reserve(size_t(all.size()));
    for (const Entity *e : all) {
        const Extents x = e->extents();
        if (x.isEmpty())
            continue; // nothing to draw
        // The document's extents take the plain box; only the item's box gets the extra reach for
        // overhanging text and arrowheads.
        m_extents.add(x);
        const Extents r = reach(*e, x);
        m_items.push_back({r.min().x, r.min().y, r.max().x, r.max().y, e});
    }
}

bool RenderIndex::isCurrentFor(const Document &document) const
{
    // The revision has to match too, since an edit can move or remove entities that the items
    // point to.
    return &document == m_document && document.revision() == m_revision;
}

void renderDocument(QPainter &painter, const Document &document, const QTransform &modelToDevice,
                    const RenderOptions &options, const RenderIndex *index)
{
    // The caller's transform acts first and the painter's own after it, so a picture can be placed
    // inside an already shifted or scaled painter.
    const QTransform toDevice = modelToDevice * painter.worldTransform();
    // A drawing is seen flat: a perspective has no picture here.
    if (document.isClosed() || !toDevice.isInvertible() || !toDevice.isAffine())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Comes after toDevice has taken the painter's transform in and before the Painter reads the
    // clip; in another order the placement or the clip would be wrong.
    painter.resetTransform();
    Painter(painter, document, toDevice, options, index).run();
    painter.restore();
}

// Centres the extents in the rectangle at the largest uniform scale that fits, with y turned
// upwards. Extents of 100 by 50 in a 200 by 200 rectangle without margin give k = min(2, 4) = 2.
QTransform fitTransform(const Extents &extents, const QRectF &deviceRect, double margin)
{
    const QRectF area = deviceRect.adjusted(margin, margin, -margin, -margin);
    // With nothing to fit, or no room left inside the margin, the drawing's origin goes to the
    // middle at scale 1.
    if (extents.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return QTransform::fromTranslate(deviceRect.center().x(), deviceRect.center().y())
            .scale(1, -1);
    double w = extents.width(), h = extents.height();
    // A single point has no size to fit and is treated as 1 by 1.
    if (!(w > 0.0) && !(h > 0.0))
        w = h = 1.0;
    double k = std::min(w > 0.0 ? area.width() / w : 1e300, h > 0.0 ? area.height() / h : 1e300);
    if (!std::isfinite(k) || !(k > 0.0))
        k = 1.0;
    const Point3 c = extents.center();
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    t.scale(k, -k);
    // QTransform's calls act on a point in reverse order: first the centre moves to 0, then the
    // scale applies, then the shift to the middle of the area.
    t.translate(-c.x, -c.y);
    return t;
}

QImage renderImage(const Document &document, QSize size, const RenderOptions &options)
{
    // Both sides are checked before the image is allocated, which keeps a wrong size from asking
    // for huge memory.
    if (size.width() <= 0 || size.height() <= 0 || size.width() > 20000 || size.height() > 20000)
        throw CadError(QStringLiteral("图像尺寸无效: %1×%2").arg(size.width()).arg(size.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(options.background);
    QPainter p(&image);
    // 2% of the shorter side: 10 pixels all round for an image of 1000 by 500.
    const double margin = 0.02 * std::min(size.width(), size.height());
    renderDocument(p, document,
                   fitTransform(document.extents(), QRectF(QPointF(0, 0), QSizeF(size)), margin),
                   options);
    // The painter must let go of the image before it is returned.
    p.end();
    return image;
}

// Picks the smallest sheet from A4 to A0 that holds the drawing at 1:1, turned to suit its longer
// side. Only drawings too large for A0, or small on A4, are scaled.
PlotSheet plotSheet(const Document &document)
{
    struct Size
    {
        QPageSize::PageSizeId id;
        double w, h; // portrait millimetres
    };
    static const Size sizes[] = {{QPageSize::A4, 210, 297},
                                 {QPageSize::A3, 297, 420},
                                 {QPageSize::A2, 420, 594},
                                 {QPageSize::A1, 594, 841},
                                 {QPageSize::A0, 841, 1189}};
    const Extents ext = document.extents();
    const double ew = ext.isEmpty() ? 0.0 : ext.width();
    const double eh = ext.isEmpty() ? 0.0 : ext.height();
    // Equal sides count as landscape, and so does an empty drawing.
    const bool landscape = ew >= eh;
    // A0 stays chosen when no sheet fits, and the scale then shrinks the drawing.
    const Size *size = &sizes[4];
    for (const Size &s : sizes) {
        const double pw = landscape ? s.h : s.w, ph = landscape ? s.w : s.h;
        // The 0.2% allowance keeps a border drawn at sheet size from moving up a sheet: 420.5 by
        // 297 still fits landscape A3, whose limit is 420.84.
        if (ew <= pw * 1.002 && eh <= ph * 1.002) {
            size = &s;
            break;
        }
    }
    const double pw = landscape ? size->h : size->w, ph = landscape ? size->w : size->h;
    double k; // sheet millimetres per drawing unit
    if (ew <= 0.0 && eh <= 0.0)
        k = 1.0;
    else if (ew > pw * 1.002 || eh > ph * 1.002)
        k = std::min(ew > 0 ? pw / ew : 1e300, eh > 0 ? ph / eh : 1e300);
    else if (size->id == QPageSize::A4 && ew < pw / 2 && eh < ph / 2)
        k = std::min(ew > 0 ? (pw - 20) / ew : 1e300, eh > 0 ? (ph - 20) / eh : 1e300);
    else
        k = 1.0; // 1:1, drawing units are sheet millimetres
    if (!std::isfinite(k) || !(k > 0.0))
        k = 1.0;
    PlotSheet sheet;
    sheet.size = size->id;
    sheet.landscape = landscape;
    sheet.millimetres = QSizeF(pw, ph);
    const Point3 c = ext.isEmpty() ? Point3{} : ext.center();
    // Puts the drawing's centre in the middle of the sheet, with y turned since sheet coordinates
    // run downwards.
    sheet.modelToSheet.translate(pw / 2, ph / 2);
    sheet.modelToSheet.scale(k, -k);
    sheet.modelToSheet.translate(-c.x, -c.y);
    return sheet;
}

// Writes through a SaveFile that is committed only after the whole PDF has been produced. Each
// failure on the way throws a CadError with the path or the reason.
void writePdf(const Document &document, const QString &path, bool lineweights)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw CadError(
            QStringLiteral("输出 PDF 需要图形界面程序对象 (QGuiApplication): %1").arg(path));
    if (path.trimmed().isEmpty())
        throw CadError(QStringLiteral("PDF 路径为空"));
    // Worked out before the file is opened, so a failure here leaves the disk alone.
    const PlotSheet sheet = plotSheet(document);

    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CadError(
            QStringLiteral("无法写入 PDF 文件 %1: %2").arg(path, fileFailureReason(file)));
    {
        // Geometry goes on whole units of 1/1200 inch (0.021 mm), so that the
        // PDF engine writes short integers: the file is less than half as big
        // and its compression, most of the time spent, has less to do.
        constexpr int dpi = 1200;
        // Writer and painter live in their own block, so both are finished with the file before it
        // is committed.
        QPdfWriter pdf(&file);
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(sheet.size));
        pdf.setPageOrientation(sheet.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setCreator(QStringLiteral("Kolmira"));
        pdf.setTitle(document.name());
        QPainter p;
        if (!p.begin(&pdf)) {
            // Giving up the write explicitly means that no half-made PDF is committed.
            file.cancelWriting();
            throw CadError(QStringLiteral("无法开始写 PDF: %1").arg(path));
        }
        const double pxPerMm = dpi / 25.4;
        RenderOptions o;
        o.monochrome = true;
        o.lineweights = lineweights;
        o.pixelsPerMillimetre = pxPerMm;
        o.plotting = true;
        // Two device units. With lineweights on, the narrowest pen is half of it, one unit.
        o.hairline = dpi / 600.0; // the thinnest line: 1/600 inch
        o.flatness = 1.0;
        o.wholeDeviceUnits = true;
        // Drawing units become sheet millimetres and then device units: 10 mm on the sheet is
        // about 472 units.
        renderDocument(p, document, sheet.modelToSheet * QTransform::fromScale(pxPerMm, pxPerMm), o);
        if (!p.end()) {
            // The reason is read before cancelWriting changes the file's state.
            const QString why = fileFailureReason(file);
            file.cancelWriting();
            throw CadError(QStringLiteral("写 PDF 出错: %1: %2").arg(path, why));
        }
    }
    // An empty result means success; otherwise it holds the reason.
    if (const auto why = commitFile(file))
        throw CadError(QStringLiteral("保存 PDF 文件失败 %1: %2").arg(path, *why));
}

} // namespace kolmira::cad
