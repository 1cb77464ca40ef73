// SPDX-License-Identifier: GPL-3.0-or-later
// The QPainter renderer behind PDF, PNG and the viewer. Geometry is mapped
// to device coordinates here and drawn with an identity painter transform,
// so pen widths (lineweights) and dash lengths (linetypes) are under our
// control and the same on every device. Dashes are laid out along each
// path, clipped to the visible area first, so zooming far into a dashed
// line costs no more than the dashes on screen.
#include "render.h"

#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"
#include "textmetrics.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

using detail::TextLine;

QColor aciColor(int aci, const QColor &background)
{
    const bool dark = background.lightnessF() < 0.5;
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
    const int sub = aci % 10;
    static const double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = values[sub / 2];
    const double s = (sub % 2) ? 0.5 : 1.0;
    return QColor::fromHsvF(float(hue % 360) / 360.0f, float(s), float(v));
}

QString cadFontFamily()
{
    static const QString family = [] {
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

constexpr int MaxDepth = 64;
// Entities drawn per picture at most: shared blocks nested in a damaged
// file could otherwise ask for more than a lifetime of drawing.
constexpr long long MaxDrawn = 2'000'000;
constexpr double FontBasePixels = 100.0;

// What a block reference passes to its contents: ByBlock properties and the
// layer "0" take the reference's.
struct Context
{
    Matrix2D m;
    int color = 7;
    const Linetype *linetype = nullptr;
    int lineweight = 25;
    const Layer *layer = nullptr;
    int depth = 0;
};

class Painter
{
public:
    Painter(QPainter &p, const Document &doc, const QTransform &t, const RenderOptions &o)
        : m_p(p)
        , m_doc(doc)
        , m_t(t)
        , m_o(o)
    {
        m_clip = QRectF(QPointF(0, 0), QSizeF(p.device()->width(), p.device()->height()));
        if (p.hasClipping())
            m_clip = p.clipBoundingRect().isEmpty() ? m_clip : p.clipBoundingRect();
        m_clip.adjust(-50, -50, 50, 50);
        m_font = QFont(cadFontFamily());
        m_font.setPixelSize(int(FontBasePixels));
        m_font.setHintingPreference(QFont::PreferNoHinting);
        m_font.setKerning(false);
    }

    void run()
    {
        Context ctx;
        for (const Entity *e : m_doc.modelSpace().entities())
            drawEntity(*e, ctx);
    }

private:
    QPointF dev(const Context &c, Point3 p) const
    {
        const Point3 q = c.m.map(p);
        return m_t.map(QPointF(q.x, q.y));
    }
    // Device length of one drawing unit under the context (mean scale).
    double scale(const Context &c) const
    {
        const double s = std::sqrt(std::abs(c.m.determinant() * m_t.determinant()));
        return std::isfinite(s) ? s : 0.0;
    }

    bool visible(const Entity &e, const Context &c) const
    {
        const Layer *layer = e.layerRecord();
        if (layer && c.depth > 0 && layer->name() == QLatin1String("0") && c.layer)
            layer = c.layer;
        if (layer && (!layer->isOn() || layer->isFrozen()))
            return false;
        if (m_o.plotting && layer && !layer->isPlottable())
            return false;
        return true;
    }

    struct Style
    {
        QColor color;
        double width = 1.0;
        const Linetype *linetype = nullptr;
    };

    Style styleOf(const Entity &e, const Context &c) const
    {
        Style s;
        const Layer *layer = e.layerRecord();
        const bool onZero = c.depth > 0 && layer && layer->name() == QLatin1String("0");
        int color = e.color();
        if (color == aci::ByBlock || (color == aci::ByLayer && onZero))
            color = c.color;
        else if (color == aci::ByLayer)
            color = layer ? layer->color() : 7;
        const Linetype *lt = e.linetypeRecord();
        if (lt && lt->name().compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
            lt = c.linetype;
        else if (!lt)
            lt = onZero ? c.linetype : (layer ? layer->linetype() : nullptr);
        int lw = e.lineweight();
        if (lw == lineweight::ByBlock || (lw == lineweight::ByLayer && onZero))
            lw = c.lineweight;
        else if (lw == lineweight::ByLayer)
            lw = layer ? layer->lineweight() : lineweight::Default;
        s.color = m_o.monochrome ? QColor(Qt::black) : aciColor(color, m_o.background);
        s.width = m_o.lineweights
                      ? std::max(0.5, lineweight::millimetres(lw) * m_o.pixelsPerMillimetre)
                      : 1.0;
        s.linetype = lt;
        return s;
    }

    Context childContext(const BlockReference &r, const Context &c) const
    {
        Context k;
        k.m = c.m * r.blockTransform();
        const Style s = styleOf(r, c);
        const Layer *layer = r.layerRecord();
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
        k.depth = c.depth + 1;
        return k;
    }

    QPen pen(const Style &s) const
    {
        QPen p(s.color, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        return p;
    }

    // Dash lengths in device units, or empty for a solid line.
    std::vector<double> dashes(const Style &s, const Context &c) const
    {
        std::vector<double> out;
        if (!s.linetype || s.linetype->isContinuous())
            return out;
        const double k = scale(c);
        const double total = s.linetype->patternLength() * k;
        if (!(total > 3.0) || !std::isfinite(total))
            return out; // too fine to show: drawn solid
        for (double v : s.linetype->pattern())
            out.push_back(v * k);
        return out;
    }

    // Strokes a device polyline with the dash pattern (clipped to the view).
    void strokePolyline(const QPolygonF &poly, const Style &s, const Context &c)
    {
        if (poly.size() < 2)
            return;
        m_p.setPen(pen(s));
        m_p.setBrush(Qt::NoBrush);
        const std::vector<double> pattern = dashes(s, c);
        if (pattern.empty()) {
            if (poly.boundingRect().intersects(m_clip) || poly.boundingRect().isEmpty())
                m_p.drawPolyline(poly);
            return;
        }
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
            if (clipSegment(a, b, t0, t1))
                dashSegment(path, a, b, len, phase, t0 * len, t1 * len, pattern, total);
            phase = std::fmod(phase + len, total);
        }
        m_p.drawPath(path);
    }

    // Liang–Barsky against the clip rectangle.
    bool clipSegment(QPointF a, QPointF b, double &t0, double &t1) const
    {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - m_clip.left(), m_clip.right() - a.x(), a.y() - m_clip.top(),
                             m_clip.bottom() - a.y()};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                if (q[i] < 0.0)
                    return false;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1)
                return false;
        }
        return true;
    }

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
        while (d < to && guard++ < 200000) {
            const double el = pattern[idx];
            const double remaining = std::abs(el) - pos;
            const double end = std::min(to, d + remaining);
            if (el > 0.0) {
                path.moveTo(at(d));
                path.lineTo(at(end));
            } else if (el == 0.0) { // a dot
                path.moveTo(at(d));
                path.lineTo(at(d) + QPointF(0.01, 0.0));
            }
            d = el == 0.0 ? d : end;
            pos = 0.0;
            idx = (idx + 1) % pattern.size();
        }
    }

    // Samples a curve point(t) for t in [t0, t0 + sweep] in device space.
    template<class F>
    QPolygonF sampled(F point, double t0, double sweep, double deviceRadius) const
    {
        double step = 2.0
                      * std::acos(std::clamp(1.0 - 0.25 / std::max(deviceRadius, 0.3), -1.0, 1.0));
        if (!(step > 0.0) || !std::isfinite(step))
            step = 0.5;
        const int n = std::clamp(int(std::ceil(std::abs(sweep) / step)), 8, 4096);
        QPolygonF poly;
        poly.reserve(n + 1);
        for (int i = 0; i <= n; ++i)
            poly << point(t0 + sweep * i / n);
        return poly;
    }

    void drawArcLike(Point3 center, Point3 major, double ratio, double t0, double sweep,
                     const Style &s, const Context &c)
    {
        const Point3 minor = perp2(major) * ratio;
        const double r = length2(major) * scale(c);
        auto point = [&](double t) {
            return dev(c, center + major * std::cos(t) + minor * std::sin(t));
        };
        strokePolyline(sampled(point, t0, sweep, r), s, c);
    }

    void drawText(const std::vector<TextLine> &lines, double height, double angle,
                  double widthFactor, const QColor &color, const Context &c)
    {
        const double emPx = textmetrics::emSize(height) * scale(c);
        if (!(emPx >= 0.6) || !std::isfinite(emPx) || emPx > 1e6)
            return; // too small to read, or absurd
        // Direction of the baseline and of "up" on the device.
        const Point3 u{std::cos(angle), std::sin(angle), 0.0};
        m_p.setPen(color);
        m_p.setFont(m_font);
        for (const TextLine &line : lines) {
            if (line.text.isEmpty())
                continue;
            const QPointF origin = dev(c, line.baselineStart);
            const QPointF ahead = dev(c, line.baselineStart + u);
            const double devAngle = std::atan2(ahead.y() - origin.y(), ahead.x() - origin.x());
            const double w = line.width * scale(c);
            QRectF box(origin.x() - w - emPx, origin.y() - w - emPx, 2 * (w + emPx), 2 * (w + emPx));
            if (!box.intersects(m_clip))
                continue;
            m_p.save();
            m_p.translate(origin);
            m_p.rotate(devAngle * 180.0 / std::numbers::pi);
            const double k = emPx / FontBasePixels;
            m_p.scale(k * widthFactor, k);
            m_p.drawText(QPointF(0, 0), line.text);
            m_p.restore();
        }
    }

    void fillTriangle(const Point3 tri[3], const QColor &color, const Context &c)
    {
        QPolygonF poly;
        for (int i = 0; i < 3; ++i)
            poly << dev(c, tri[i]);
        if (!poly.boundingRect().intersects(m_clip))
            return;
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(color);
        m_p.drawPolygon(poly);
        m_p.setBrush(Qt::NoBrush);
    }

    bool culled(const Entity &e, const Context &c) const
    {
        const Extents x = e.extents();
        if (x.isEmpty())
            return true;
        const Point3 lo = x.min(), hi = x.max();
        QPolygonF corners;
        corners << dev(c, lo) << dev(c, hi) << dev(c, {lo.x, hi.y, 0}) << dev(c, {hi.x, lo.y, 0});
        return !corners.boundingRect().adjusted(-20, -20, 20, 20).intersects(m_clip);
    }

    // The dimension's text, and the leader of a text moved off the line.
    void drawDimensionText(const DimensionGeometry &g, const Style &thin, const Context &c)
    {
        if (g.hasTextLeader)
            strokePolyline({dev(c, g.textLeader[0]), dev(c, g.textLeader[1])}, thin, c);
        const auto lines = detail::layoutBlockText(g.text, g.textMiddle, g.textHeight, g.textAngle,
                                                   5);
        drawText(lines, g.textHeight, g.textAngle, 1.0, thin.color, c);
    }

    void drawEntity(const Entity &e, const Context &c)
    {
        if (++m_drawn > MaxDrawn || !visible(e, c) || culled(e, c))
            return;
        const Style s = styleOf(e, c);
        switch (e.type()) {
        case EntityType::Line: {
            const auto &l = static_cast<const Line &>(e);
            strokePolyline(QPolygonF{dev(c, l.startPoint()), dev(c, l.endPoint())}, s, c);
            break;
        }
        case EntityType::Polyline: {
            const auto &pl = static_cast<const Polyline &>(e);
            const auto &vs = pl.vertices();
            QPolygonF poly;
            const size_t n = vs.size();
            const size_t segments = pl.isClosed() ? n : n - 1;
            for (size_t i = 0; i < n; ++i) {
                const Point3 p{vs[i].x, vs[i].y, pl.elevation()};
                if (poly.isEmpty())
                    poly << dev(c, p);
                if (i >= segments)
                    break;
                const auto &w = vs[(i + 1) % n];
                const Point3 q{w.x, w.y, pl.elevation()};
                const detail::BulgeArc arc = detail::bulgeArc(p, q, vs[i].bulge);
                if (arc.valid) {
                    const bool ccw = vs[i].bulge > 0;
                    const double t0 = ccw ? arc.start : arc.start + arc.sweep;
                    const double sweep = ccw ? arc.sweep : -arc.sweep;
                    auto point = [&](double t) {
                        return dev(c, {arc.center.x + arc.radius * std::cos(t),
                                       arc.center.y + arc.radius * std::sin(t), 0});
                    };
                    const QPolygonF part = sampled(point, t0, sweep, arc.radius * scale(c));
                    poly << part.mid(1);
                } else {
                    poly << dev(c, q);
                }
            }
            Style ws = s;
            if (pl.constantWidth() > 0.0)
                ws.width = std::max(ws.width, pl.constantWidth() * scale(c));
            strokePolyline(poly, ws, c);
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
            thin.linetype = nullptr;
            if (g.hasExtension1)
                strokePolyline({dev(c, g.ext1Start), dev(c, g.ext1End)}, thin, c);
            if (g.hasExtension2)
                strokePolyline({dev(c, g.ext2Start), dev(c, g.ext2End)}, thin, c);
            strokePolyline({dev(c, g.foot1), dev(c, g.foot2)}, thin, c);
            fillTriangle(g.arrow1, s.color, c);
            fillTriangle(g.arrow2, s.color, c);
            drawDimensionText(g, thin, c);
            break;
        }
        case EntityType::MLeader: {
            const auto &m = static_cast<const MLeader &>(e);
            Style thin = s;
            thin.linetype = nullptr;
            QPolygonF path;
            for (const Point3 &p : m.vertices())
                path << dev(c, p);
            if (m.doglegLength() > 0.0)
                path << dev(c, m.doglegEnd());
            strokePolyline(path, thin, c);
            const auto &vs = m.vertices();
            if (vs.size() >= 2 && m.arrowSize() > 0.0) {
                const Point3 tip = vs[0];
                const Point3 back = unit2(vs[1] - vs[0]);
                const Point3 side = perp2(back) * (m.arrowSize() / 6.0);
                const Point3 tri[3] = {tip, tip + back * m.arrowSize() + side,
                                       tip + back * m.arrowSize() - side};
                fillTriangle(tri, s.color, c);
            }
            if (!m.textString().isEmpty()) {
                const auto lines = detail::layoutBlockText(m.textString(), m.textAttachPoint(),
                                                           m.textHeight(), 0.0,
                                                           m.textOnRight() ? 4 : 6);
                drawText(lines, m.textHeight(), 0.0, 1.0, s.color, c);
            }
            break;
        }
        case EntityType::BlockReference: {
            const auto &r = static_cast<const BlockReference &>(e);
            if (!r.block() || c.depth >= MaxDepth)
                break;
            const Context k = childContext(r, c);
            for (const Entity *part : r.block()->entities())
                drawEntity(*part, k);
            break;
        }
        }
    }

    QPainter &m_p;
    const Document &m_doc;
    QTransform m_t;
    RenderOptions m_o;
    QRectF m_clip;
    QFont m_font;
    long long m_drawn = 0;
};

} // namespace

void renderDocument(QPainter &painter, const Document &document, const QTransform &modelToDevice,
                    const RenderOptions &options)
{
    if (document.isClosed() || !modelToDevice.isInvertible())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QTransform world = painter.worldTransform();
    painter.resetTransform();
    Painter(painter, document, modelToDevice * world, options).run();
    painter.restore();
}

QTransform fitTransform(const Extents &extents, const QRectF &deviceRect, double margin)
{
    const QRectF area = deviceRect.adjusted(margin, margin, -margin, -margin);
    if (extents.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return QTransform::fromTranslate(deviceRect.center().x(), deviceRect.center().y())
            .scale(1, -1);
    double w = extents.width(), h = extents.height();
    if (!(w > 0.0) && !(h > 0.0))
        w = h = 1.0;
    double k = std::min(w > 0.0 ? area.width() / w : 1e300, h > 0.0 ? area.height() / h : 1e300);
    if (!std::isfinite(k) || !(k > 0.0))
        k = 1.0;
    const Point3 c = extents.center();
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    t.scale(k, -k);
    t.translate(-c.x, -c.y);
    return t;
}

QImage renderImage(const Document &document, QSize size, const RenderOptions &options)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > 20000 || size.height() > 20000)
        throw CadError(QStringLiteral("图像尺寸无效: %1×%2").arg(size.width()).arg(size.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(options.background);
    QPainter p(&image);
    const double margin = 0.02 * std::min(size.width(), size.height());
    renderDocument(p, document,
                   fitTransform(document.extents(), QRectF(QPointF(0, 0), QSizeF(size)), margin),
                   options);
    p.end();
    return image;
}

namespace {

struct Sheet
{
    QPageSize::PageSizeId id;
    double w, h; // portrait millimetres
};

} // namespace

bool writePdf(const Document &document, const QString &path, bool lineweights, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fail(QStringLiteral("输出 PDF 需要图形界面程序对象 (QGuiApplication)"));
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("PDF 路径为空"));

    // Sheet: the smallest ISO A size that holds the extents at full size
    // (a frame drawn at sheet size plots 1:1); larger drawings shrink onto A0,
    // small ones (under half an A4) are enlarged to fill an A4.
    const Extents ext = document.extents();
    const double ew = ext.isEmpty() ? 0.0 : ext.width();
    const double eh = ext.isEmpty() ? 0.0 : ext.height();
    const bool landscape = ew >= eh;
    static const Sheet sheets[] = {{QPageSize::A4, 210, 297},
                                   {QPageSize::A3, 297, 420},
                                   {QPageSize::A2, 420, 594},
                                   {QPageSize::A1, 594, 841},
                                   {QPageSize::A0, 841, 1189}};
    const Sheet *sheet = &sheets[4];
    for (const Sheet &s : sheets) {
        const double pw = landscape ? s.h : s.w, ph = landscape ? s.w : s.h;
        if (ew <= pw * 1.002 && eh <= ph * 1.002) {
            sheet = &s;
            break;
        }
    }
    const double pw = landscape ? sheet->h : sheet->w, ph = landscape ? sheet->w : sheet->h;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("无法写入 PDF 文件 %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter pdf(&file);
        constexpr int dpi = 600;
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(sheet->id));
        pdf.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setCreator(QStringLiteral("Kolmira"));
        pdf.setTitle(document.name());
        QPainter p;
        if (!p.begin(&pdf)) {
            file.cancelWriting();
            return fail(QStringLiteral("无法开始写 PDF: %1").arg(path));
        }
        const double pxPerMm = dpi / 25.4;
        const QRectF page(0, 0, pw * pxPerMm, ph * pxPerMm);
        double k; // device pixels per drawing unit
        if (ew <= 0.0 && eh <= 0.0)
            k = pxPerMm;
        else if (ew > pw * 1.002 || eh > ph * 1.002)
            k = std::min(ew > 0 ? page.width() / ew : 1e300, eh > 0 ? page.height() / eh : 1e300);
        else if (sheet->id == QPageSize::A4 && ew < pw / 2 && eh < ph / 2)
            k = std::min(ew > 0 ? (page.width() - 20 * pxPerMm) / ew : 1e300,
                         eh > 0 ? (page.height() - 20 * pxPerMm) / eh : 1e300);
        else
            k = pxPerMm; // 1:1, drawing units are sheet millimetres
        if (!std::isfinite(k) || !(k > 0.0))
            k = pxPerMm;
        QTransform t;
        t.translate(page.center().x(), page.center().y());
        t.scale(k, -k);
        const Point3 c = ext.isEmpty() ? Point3{} : ext.center();
        t.translate(-c.x, -c.y);
        RenderOptions o;
        o.monochrome = true;
        o.lineweights = lineweights;
        o.pixelsPerMillimetre = pxPerMm;
        o.plotting = true;
        renderDocument(p, document, t, o);
        if (!p.end()) {
            file.cancelWriting();
            return fail(QStringLiteral("写 PDF 出错: %1").arg(path));
        }
    }
    if (!file.commit())
        return fail(QStringLiteral("保存 PDF 文件失败 %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace kolmira::cad
