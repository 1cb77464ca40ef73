// SPDX-License-Identifier: GPL-3.0-or-later
#include "entity.h"

#include "block.h"
#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"
#include "tables.h"
#include "textmetrics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kolmira::cad {

namespace detail {

void checkFinite(double v, const char *what)
{
    if (!std::isfinite(v))
        throw CadError(QStringLiteral("%1不是有效数值: %2").arg(QString::fromUtf8(what)).arg(v));
}

void checkPositive(double v, const char *what)
{
    if (!std::isfinite(v) || !(v > 0.0))
        throw CadError(QStringLiteral("%1必须是正数: %2").arg(QString::fromUtf8(what)).arg(v));
}

void checkPoint(const Point3 &p, const char *what)
{
    if (!p.isFinite())
        throw CadError(QStringLiteral("%1坐标不是有效数值: (%2, %3, %4)")
                           .arg(QString::fromUtf8(what))
                           .arg(p.x)
                           .arg(p.y)
                           .arg(p.z));
}

void addArcExtents(Extents &ext, Point3 center, double radius, double start, double sweep)
{
    auto at = [&](double a) {
        return Point3{center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z};
    };
    ext.add(at(start));
    ext.add(at(start + sweep));
    const double s = normalizeAngle(start);
    for (int q = 0; q < 8; ++q) {
        const double a = q * std::numbers::pi / 2.0;
        if (a >= s && a <= s + sweep)
            ext.add(at(a));
    }
}

BulgeArc bulgeArc(Point3 from, Point3 to, double bulge)
{
    BulgeArc arc;
    const double chord = distance2(from, to);
    if (!(chord > 0.0) || bulge == 0.0 || !std::isfinite(bulge))
        return arc;
    const Point3 mid = (from + to) * 0.5;
    const Point3 left = perp2(unit2(to - from));
    const double offset = chord * 0.5 * (1.0 - bulge * bulge) / (2.0 * bulge);
    arc.center = mid + left * offset;
    arc.radius = distance2(arc.center, from);
    const double theta = 4.0 * std::atan(bulge);
    if (theta > 0) {
        arc.start = std::atan2(from.y - arc.center.y, from.x - arc.center.x);
        arc.sweep = theta;
    } else {
        arc.start = std::atan2(to.y - arc.center.y, to.x - arc.center.x);
        arc.sweep = -theta;
    }
    arc.valid = std::isfinite(arc.radius) && arc.radius > 0.0;
    return arc;
}

QStringList wrapText(const QString &text, double height, double width, double widthFactor)
{
    QStringList out;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        if (!(width > 0.0) || textmetrics::lineWidth(para, height, widthFactor) <= width) {
            out.append(para);
            continue;
        }
        // Greedy wrap: break at the last space, or between any two characters
        // (CJK text has no spaces).
        QString line;
        double lineW = 0.0;
        const double em = textmetrics::emSize(height) * widthFactor;
        for (QChar c : para) {
            const double w = textmetrics::advance(c.unicode()) * em;
            if (!line.isEmpty() && lineW + w > width) {
                const qsizetype space = line.lastIndexOf(QLatin1Char(' '));
                if (space > 0 && c != QLatin1Char(' ')) {
                    out.append(line.left(space));
                    line = line.mid(space + 1);
                } else {
                    out.append(line);
                    line.clear();
                }
                lineW = textmetrics::lineWidth(line, height, widthFactor);
                if (c == QLatin1Char(' ') && line.isEmpty())
                    continue;
            }
            line.append(c);
            lineW += w;
        }
        out.append(line);
    }
    return out;
}

std::vector<TextLine> layoutBlockText(const QString &text, Point3 insertion, double height,
                                      double angle, int attachment, double width,
                                      double widthFactor)
{
    return placeBlockText(measureBlockText(text, height, width, widthFactor), insertion, height,
                          angle, attachment);
}

MeasuredText measureBlockText(const QString &text, double height, double width, double widthFactor)
{
    const QStringList lines = wrapText(text, height, width, widthFactor);
    MeasuredText out;
    out.lines.reserve(size_t(lines.size()));
    double maxW = 0.0;
    for (const QString &l : lines) {
        TextLine tl;
        tl.text = l;
        tl.width = textmetrics::lineWidth(l, height, widthFactor);
        maxW = std::max(maxW, tl.width);
        out.lines.push_back(tl);
    }
    out.boxWidth = width > 0.0 ? std::max(width, 0.0) : maxW;
    return out;
}

std::vector<TextLine> placeBlockText(MeasuredText text, Point3 insertion, double height,
                                     double angle, int attachment)
{
    std::vector<TextLine> out = std::move(text.lines);
    const double boxW = text.boxWidth;
    const int att = std::clamp(attachment, 1, 9);
    const int col = (att - 1) % 3;
    const int row = (att - 1) / 3;
    const double pitch = textmetrics::lineSpacing * height;
    const double totalH = height + pitch * double(out.size() - 1);
    double top = 0.0;
    if (row == 1)
        top = totalH / 2.0;
    else if (row == 2)
        top = totalH;
    const double x0 = col == 0 ? 0.0 : (col == 1 ? -boxW / 2.0 : -boxW);
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (size_t i = 0; i < out.size(); ++i) {
        double lx = x0;
        if (col == 1)
            lx = x0 + (boxW - out[i].width) / 2.0;
        else if (col == 2)
            lx = x0 + boxW - out[i].width;
        const double ly = top - height - pitch * double(i);
        out[i].baselineStart = {insertion.x + lx * ca - ly * sa, insertion.y + lx * sa + ly * ca,
                                insertion.z};
    }
    return out;
}

void addTextLinesExtents(Extents &ext, const std::vector<TextLine> &lines, double height,
                         double angle)
{
    const double em = textmetrics::emSize(height);
    const double up = textmetrics::ascentRatio * em;
    const double down = textmetrics::descentRatio * em;
    const Point3 u{std::cos(angle), std::sin(angle), 0.0};
    const Point3 n = perp2(u);
    for (const TextLine &l : lines) {
        const Point3 p = l.baselineStart;
        ext.add(p - n * down);
        ext.add(p + n * up);
        ext.add(p + u * l.width - n * down);
        ext.add(p + u * l.width + n * up);
    }
}

std::vector<TextLine> layoutText(const TextEntity &text)
{
    if (const MText *mt = text.as<MText>())
        return layoutBlockText(mt->textString(), mt->insertionPoint(), mt->height(), mt->rotation(),
                               mt->attachmentPoint(), mt->width(),
                               mt->styleRecord() ? mt->styleRecord()->widthFactor() : 1.0);
    const Text *t = text.as<Text>();
    TextLine line;
    line.text = t->textString();
    line.width = textmetrics::lineWidth(line.text, t->height(), t->widthFactor());
    Point3 origin = t->insertionPoint();
    if (t->horizontalAlignment() != Text::HAlign::Left
        || t->verticalAlignment() != Text::VAlign::Baseline) {
        const Point3 a = t->alignmentPoint();
        double dx = 0.0, dy = 0.0;
        switch (t->horizontalAlignment()) {
        case Text::HAlign::Center:
        case Text::HAlign::Middle:
            dx = -line.width / 2.0;
            break;
        case Text::HAlign::Right:
            dx = -line.width;
            break;
        default:
            break;
        }
        if (t->horizontalAlignment() == Text::HAlign::Middle) {
            dy = -t->height() / 2.0;
        } else {
            switch (t->verticalAlignment()) {
            case Text::VAlign::Bottom:
                dy = textmetrics::descentRatio * textmetrics::emSize(t->height());
                break;
            case Text::VAlign::Middle:
                dy = -t->height() / 2.0;
                break;
            case Text::VAlign::Top:
                dy = -t->height();
                break;
            default:
                break;
            }
        }
        if (t->horizontalAlignment() == Text::HAlign::Aligned
            || t->horizontalAlignment() == Text::HAlign::Fit)
            dx = 0.0;
        const double ca = std::cos(t->rotation()), sa = std::sin(t->rotation());
        origin = {a.x + dx * ca - dy * sa, a.y + dx * sa + dy * ca, a.z};
    }
    line.baselineStart = origin;
    return {line};
}

} // namespace detail

using namespace detail;

namespace {

// Scale factors of a linear map along and across a direction (for texts).
struct TextScale
{
    double angle;
    double along;
    double across;
};

TextScale textScale(const Matrix2D &m, double rotation)
{
    const Point3 x = m.mapVector({std::cos(rotation), std::sin(rotation), 0.0});
    const double along = length2(x);
    const double det = std::abs(m.determinant());
    TextScale s;
    s.angle = std::atan2(x.y, x.x);
    s.along = along;
    s.across = along > 0.0 ? det / along : 0.0;
    return s;
}

// An ellipse from point(t) = c + cos t·u + sin t·v over [t0, t1].
std::unique_ptr<Ellipse> ellipseFromAxes(Point3 c, Point3 u, Point3 v, double t0, double t1,
                                         bool full)
{
    // |point(t) − c|² peaks at t = ts: the end of the major axis.
    const double uu = dot2(u, u), vv = dot2(v, v), uv = dot2(u, v);
    const double shift = 0.5 * std::atan2(2.0 * uv, uu - vv);
    const Point3 major = u * std::cos(shift) + v * std::sin(shift);
    const Point3 minor = u * (-std::sin(shift)) + v * std::cos(shift);
    const double a = length2(major);
    const double b = length2(minor);
    if (!(a > 0.0) || !std::isfinite(a))
        throw CadError(QStringLiteral("变换后的椭圆退化"));
    const double ratio = std::clamp(b / a, 1e-9, 1.0);
    auto e = std::make_unique<Ellipse>(c, major, ratio);
    if (full)
        return e;
    double s0 = t0 - shift, s1 = t1 - shift;
    if (cross2(major, minor) < 0.0) { // orientation reversed
        const double n0 = -s1, n1 = -s0;
        s0 = n0;
        s1 = n1;
    }
    e->setParameters(s0, s1);
    return e;
}

} // namespace

// ---------------------------------------------------------------- Entity

Entity::~Entity() = default;

QString Entity::entityName() const
{
    return entityName(m_type);
}

QString Entity::entityName(EntityType type)
{
    switch (type) {
    case EntityType::Line:
        return QStringLiteral("AcDbLine");
    case EntityType::Polyline:
        return QStringLiteral("AcDbPolyline");
    case EntityType::Arc:
        return QStringLiteral("AcDbArc");
    case EntityType::Circle:
        return QStringLiteral("AcDbCircle");
    case EntityType::Ellipse:
        return QStringLiteral("AcDbEllipse");
    case EntityType::Text:
        return QStringLiteral("AcDbText");
    case EntityType::MText:
        return QStringLiteral("AcDbMText");
    case EntityType::AlignedDimension:
        return QStringLiteral("AcDbAlignedDimension");
    case EntityType::RotatedDimension:
        return QStringLiteral("AcDbRotatedDimension");
    case EntityType::MLeader:
        return QStringLiteral("AcDbMLeader");
    case EntityType::BlockReference:
        return QStringLiteral("AcDbBlockReference");
    }
    return QStringLiteral("AcDbEntity");
}

Document *Entity::document() const
{
    return m_owner ? m_owner->document() : nullptr;
}

QString Entity::layer() const
{
    return m_layer ? m_layer->name() : QStringLiteral("0");
}

void Entity::checkWritable() const
{
    if (m_erased)
        throw CadError(QStringLiteral("对象已删除: %1 (ID %2)").arg(entityName()).arg(m_id));
    // Every change of an entity comes through here first.
    if (m_owner)
        m_owner->m_document->touch();
}

void Entity::setLayer(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_layer = &doc->layers().item(name);
}

void Entity::setColor(int aciColor)
{
    checkWritable();
    if (aciColor < 0 || aciColor > 256)
        throw CadError(QStringLiteral("颜色号无效: %1").arg(aciColor));
    m_color = std::int16_t(aciColor);
}

QString Entity::linetype() const
{
    return m_linetype ? m_linetype->name() : QStringLiteral("ByLayer");
}

void Entity::setLinetype(const QString &name)
{
    checkWritable();
    if (name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
        m_linetype = nullptr;
        return;
    }
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_linetype = &doc->linetypes().item(name);
}

void Entity::setLineweight(int value)
{
    checkWritable();
    if (!lineweight::isValid(value))
        throw CadError(QStringLiteral("线宽无效: %1").arg(value));
    m_lineweight = std::int16_t(value);
}

int Entity::effectiveColor() const
{
    if (m_color == aci::ByLayer)
        return m_layer ? m_layer->color() : aci::White;
    if (m_color == aci::ByBlock)
        return aci::White;
    return m_color;
}

const Linetype *Entity::effectiveLinetype() const
{
    const Linetype *lt = m_linetype;
    if (!lt || lt->name().compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
        lt = m_layer ? m_layer->linetype() : nullptr;
    return lt;
}

int Entity::effectiveLineweight() const
{
    int lw = m_lineweight;
    if (lw == lineweight::ByLayer)
        lw = m_layer ? m_layer->lineweight() : lineweight::Default;
    if (lw < 0)
        lw = 25;
    return lw;
}

void Entity::copyPropertiesFrom(const Entity &other)
{
    m_layer = other.m_layer;
    m_linetype = other.m_linetype;
    m_color = other.m_color;
    m_lineweight = other.m_lineweight;
}

void Entity::scaleEntity(const Point3 &base, double factor)
{
    checkWritable();
    checkPoint(base, "比例基点");
    if (!std::isfinite(factor) || !(factor > 0.0))
        throw CadError(QStringLiteral("比例因子必须是正数: %1").arg(factor));
    applySimilarity(Matrix2D::scalingAbout(base, factor));
}

void Entity::move(const Point3 &from, const Point3 &to)
{
    checkWritable();
    checkPoint(from, "移动基点");
    checkPoint(to, "移动目标点");
    applySimilarity(Matrix2D::translation(to - from));
}

void Entity::rotate(const Point3 &base, double radians)
{
    checkWritable();
    checkPoint(base, "旋转基点");
    checkFinite(radians, "旋转角");
    applySimilarity(Matrix2D::translation(base) * Matrix2D::rotation(radians)
                    * Matrix2D::translation(Point3{} - base));
}

void Entity::transformBy(const Matrix2D &m)
{
    checkWritable();
    if (!m.isFinite() || !m.isSimilarity())
        throw CadError(
            QStringLiteral("%1 只能做相似变换（平移、旋转、等比缩放、镜像）").arg(entityName()));
    applySimilarity(m);
}

void Entity::erase()
{
    if (m_erased)
        return;
    if (m_owner)
        m_owner->detach(this);
    else
        m_erased = true;
}

QString Entity::textString() const
{
    throw CadError(QStringLiteral("%1 没有文字内容 (TextString)").arg(entityName()));
}

void Entity::setTextString(const QString &)
{
    throw CadError(QStringLiteral("%1 没有文字内容 (TextString)").arg(entityName()));
}

// ---------------------------------------------------------------- Line

void Line::setStartPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "直线起点");
    m_start = p;
}
void Line::setEndPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "直线终点");
    m_end = p;
}

Extents Line::extents() const
{
    return Extents(m_start, m_end);
}

std::unique_ptr<Entity> Line::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<Line>(m.map(m_start), m.map(m_end));
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Line::applySimilarity(const Matrix2D &m)
{
    m_start = m.map(m_start);
    m_end = m.map(m_end);
}

// ---------------------------------------------------------------- Polyline

Point3 Polyline::vertex(int index) const
{
    if (index < 0 || index >= vertexCount())
        throw CadError(QStringLiteral("多段线顶点号超出范围: %1").arg(index));
    const auto &v = m_vertices[size_t(index)];
    return {v.x, v.y, m_elevation};
}

void Polyline::setVertices(std::vector<PolylineVertex> vertices)
{
    checkWritable();
    for (const auto &v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge))
            throw CadError(QStringLiteral("多段线顶点不是有效数值"));
    m_vertices = std::move(vertices);
}

QList<double> Polyline::coordinates() const
{
    QList<double> out;
    out.reserve(qsizetype(m_vertices.size() * 3));
    for (const auto &v : m_vertices)
        out << v.x << v.y << m_elevation;
    return out;
}

void Polyline::setElevation(double z)
{
    checkWritable();
    checkFinite(z, "标高");
    m_elevation = z;
}
void Polyline::setClosed(bool closed)
{
    checkWritable();
    m_closed = closed;
}

void Polyline::setConstantWidth(double width)
{
    checkWritable();
    if (!std::isfinite(width) || width < 0.0)
        throw CadError(QStringLiteral("多段线宽度无效: %1").arg(width));
    m_width = width;
}

Extents Polyline::extents() const
{
    Extents ext;
    const size_t n = m_vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const auto &v = m_vertices[i];
        const Point3 p{v.x, v.y, m_elevation};
        ext.add(p);
        if (v.bulge != 0.0 && (i + 1 < n || m_closed)) {
            const auto &w = m_vertices[(i + 1) % n];
            const BulgeArc arc = bulgeArc(p, {w.x, w.y, m_elevation}, v.bulge);
            if (arc.valid)
                addArcExtents(ext, arc.center, arc.radius, arc.start, arc.sweep);
        }
    }
    if (m_width > 0.0 && !ext.isEmpty()) {
        ext.addCircle(ext.min(), m_width / 2.0);
        ext.addCircle(ext.max(), m_width / 2.0);
    }
    return ext;
}

std::unique_ptr<Entity> Polyline::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<Polyline>();
    copy->copyPropertiesFrom(*this);
    const bool flip = m.determinant() < 0.0;
    copy->m_vertices.reserve(m_vertices.size());
    for (const auto &v : m_vertices) {
        const Point3 p = m.map({v.x, v.y, m_elevation});
        copy->m_vertices.push_back({p.x, p.y, flip ? -v.bulge : v.bulge});
    }
    copy->m_elevation = m.zScale * m_elevation + m.tz;
    copy->m_closed = m_closed;
    copy->m_width = m_width * m.uniformScale();
    return copy;
}

void Polyline::applySimilarity(const Matrix2D &m)
{
    const bool flip = m.determinant() < 0.0;
    for (auto &v : m_vertices) {
        const Point3 p = m.map({v.x, v.y, m_elevation});
        v.x = p.x;
        v.y = p.y;
        if (flip)
            v.bulge = -v.bulge;
    }
    m_elevation = m.zScale * m_elevation + m.tz;
    m_width *= m.uniformScale();
}

// ---------------------------------------------------------------- Circle

void Circle::setCenter(Point3 p)
{
    checkWritable();
    checkPoint(p, "圆心");
    m_center = p;
}
void Circle::setRadius(double r)
{
    checkWritable();
    checkPositive(r, "半径");
    m_radius = r;
}

Extents Circle::extents() const
{
    Extents ext;
    ext.addCircle(m_center, m_radius);
    return ext;
}

std::unique_ptr<Entity> Circle::transformedCopy(const Matrix2D &m) const
{
    std::unique_ptr<Entity> copy;
    if (m.isSimilarity()) {
        copy = std::make_unique<Circle>(m.map(m_center), m_radius * m.uniformScale());
    } else {
        copy = ellipseFromAxes(m.map(m_center), m.mapVector({m_radius, 0, 0}),
                               m.mapVector({0, m_radius, 0}), 0.0, twoPi, true);
    }
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Circle::applySimilarity(const Matrix2D &m)
{
    m_center = m.map(m_center);
    m_radius *= m.uniformScale();
}

// ---------------------------------------------------------------- Arc

Arc::Arc(Point3 center, double radius, double startAngle, double endAngle)
    : Entity(EntityType::Arc)
    , m_center(center)
    , m_radius(radius)
    , m_start(normalizeAngle(startAngle))
    , m_end(normalizeAngle(endAngle))
{}

void Arc::setCenter(Point3 p)
{
    checkWritable();
    checkPoint(p, "圆弧圆心");
    m_center = p;
}
void Arc::setRadius(double r)
{
    checkWritable();
    checkPositive(r, "圆弧半径");
    m_radius = r;
}
void Arc::setStartAngle(double a)
{
    checkWritable();
    checkFinite(a, "起始角");
    m_start = normalizeAngle(a);
}
void Arc::setEndAngle(double a)
{
    checkWritable();
    checkFinite(a, "终止角");
    m_end = normalizeAngle(a);
}

double Arc::totalAngle() const
{
    double d = m_end - m_start;
    if (d <= 0.0)
        d += twoPi;
    return d;
}

Point3 Arc::startPoint() const
{
    return {m_center.x + m_radius * std::cos(m_start), m_center.y + m_radius * std::sin(m_start),
            m_center.z};
}

Point3 Arc::endPoint() const
{
    return {m_center.x + m_radius * std::cos(m_end), m_center.y + m_radius * std::sin(m_end),
            m_center.z};
}

Extents Arc::extents() const
{
    Extents ext;
    addArcExtents(ext, m_center, m_radius, m_start, totalAngle());
    return ext;
}

std::unique_ptr<Entity> Arc::transformedCopy(const Matrix2D &m) const
{
    std::unique_ptr<Entity> copy;
    if (m.isSimilarity()) {
        auto arc = std::make_unique<Arc>(m_center, m_radius, m_start, m_end);
        arc->applySimilarity(m);
        copy = std::move(arc);
    } else {
        copy = ellipseFromAxes(m.map(m_center), m.mapVector({m_radius, 0, 0}),
                               m.mapVector({0, m_radius, 0}), m_start, m_start + totalAngle(),
                               false);
    }
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Arc::applySimilarity(const Matrix2D &m)
{
    const Point3 ds = m.mapVector({std::cos(m_start), std::sin(m_start), 0});
    const Point3 de = m.mapVector({std::cos(m_end), std::sin(m_end), 0});
    m_center = m.map(m_center);
    m_radius *= m.uniformScale();
    if (m.determinant() >= 0.0) {
        m_start = normalizeAngle(std::atan2(ds.y, ds.x));
        m_end = normalizeAngle(std::atan2(de.y, de.x));
    } else { // a mirror reverses the sense
        m_start = normalizeAngle(std::atan2(de.y, de.x));
        m_end = normalizeAngle(std::atan2(ds.y, ds.x));
    }
}

// ---------------------------------------------------------------- Ellipse

Ellipse::Ellipse(Point3 center, Point3 majorAxis, double ratio)
    : Entity(EntityType::Ellipse)
    , m_center(center)
    , m_major(majorAxis)
    , m_ratio(ratio)
{}

void Ellipse::setCenter(Point3 p)
{
    checkWritable();
    checkPoint(p, "椭圆中心");
    m_center = p;
}

namespace {

double angleToParameter(double angle, double ratio)
{
    const double a = normalizeAngle(angle);
    return normalizeAngle(std::atan2(std::sin(a) / ratio, std::cos(a)));
}

double parameterToAngle(double t, double ratio)
{
    return normalizeAngle(std::atan2(ratio * std::sin(t), std::cos(t)));
}

// The counter-clockwise distance from a to b in (0, 2π]; equal angles make a full turn.
double ccwSpan(double a, double b)
{
    double d = normalizeAngle(b) - normalizeAngle(a);
    if (d < 0.0)
        d += twoPi;
    if (d <= 1e-12 || d >= twoPi - 1e-12)
        d = twoPi;
    return d;
}

} // namespace

double Ellipse::startAngle() const
{
    return parameterToAngle(m_startParam, m_ratio);
}

double Ellipse::endAngle() const
{
    const double s = startAngle();
    double e = parameterToAngle(m_endParam, m_ratio);
    if (e <= s + 1e-12)
        e += twoPi;
    return e >= twoPi + 1e-12 ? e - twoPi : e;
}

void Ellipse::setStartAngle(double radians)
{
    checkWritable();
    checkFinite(radians, "椭圆起始角");
    const double endAbs = m_endParam;
    const double s = angleToParameter(radians, m_ratio);
    m_startParam = s;
    m_endParam = s + ccwSpan(s, endAbs);
}

void Ellipse::setEndAngle(double radians)
{
    checkWritable();
    checkFinite(radians, "椭圆终止角");
    const double e = angleToParameter(radians, m_ratio);
    m_endParam = m_startParam + ccwSpan(m_startParam, e);
}

void Ellipse::setParameters(double start, double end)
{
    checkWritable();
    checkFinite(start, "椭圆起始参数");
    checkFinite(end, "椭圆终止参数");
    m_startParam = normalizeAngle(start);
    m_endParam = m_startParam + ccwSpan(m_startParam, end);
}

bool Ellipse::isFull() const
{
    return m_endParam - m_startParam >= twoPi - 1e-12;
}

Point3 Ellipse::pointAt(double t) const
{
    const Point3 minor = perp2(m_major) * m_ratio;
    return m_center + m_major * std::cos(t) + minor * std::sin(t);
}

Extents Ellipse::extents() const
{
    Extents ext;
    const Point3 minor = perp2(m_major) * m_ratio;
    if (isFull()) {
        const double hx = std::hypot(m_major.x, minor.x);
        const double hy = std::hypot(m_major.y, minor.y);
        ext.add({m_center.x - hx, m_center.y - hy, m_center.z});
        ext.add({m_center.x + hx, m_center.y + hy, m_center.z});
        return ext;
    }
    ext.add(pointAt(m_startParam));
    ext.add(pointAt(m_endParam));
    const double tx = std::atan2(minor.x, m_major.x);
    const double ty = std::atan2(minor.y, m_major.y);
    for (double base : {tx, tx + std::numbers::pi, ty, ty + std::numbers::pi}) {
        double t = normalizeAngle(base);
        if (t < m_startParam)
            t += twoPi;
        if (t <= m_endParam)
            ext.add(pointAt(t));
    }
    return ext;
}

std::unique_ptr<Entity> Ellipse::transformedCopy(const Matrix2D &m) const
{
    const Point3 minor = perp2(m_major) * m_ratio;
    auto copy = ellipseFromAxes(m.map(m_center), m.mapVector(m_major), m.mapVector(minor),
                                m_startParam, m_endParam, isFull());
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Ellipse::applySimilarity(const Matrix2D &m)
{
    auto copy = ellipseFromAxes(m.map(m_center), m.mapVector(m_major),
                                m.mapVector(perp2(m_major) * m_ratio), m_startParam, m_endParam,
                                isFull());
    m_center = copy->m_center;
    m_major = copy->m_major;
    m_ratio = copy->m_ratio;
    m_startParam = copy->m_startParam;
    m_endParam = copy->m_endParam;
}

// ---------------------------------------------------------------- texts

void TextEntity::setTextString(const QString &text)
{
    checkWritable();
    m_text = text;
}

void TextEntity::setInsertionPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "文字插入点");
    m_insertion = p;
}
void TextEntity::setHeight(double h)
{
    checkWritable();
    checkPositive(h, "文字高度");
    m_height = h;
}
void TextEntity::setRotation(double r)
{
    checkWritable();
    checkFinite(r, "文字旋转角");
    m_rotation = normalizeAngle(r);
}

QString TextEntity::styleName() const
{
    return m_style ? m_style->name() : QStringLiteral("Standard");
}

void TextEntity::setStyleName(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_style = &doc->textStyles().item(name);
}

void Text::setAlignment(HAlign h, VAlign v)
{
    checkWritable();
    const bool wasDefault = m_halign == HAlign::Left && m_valign == VAlign::Baseline;
    m_halign = h;
    m_valign = v;
    if (wasDefault)
        m_align = m_insertion;
}

void Text::setAlignmentPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "文字对齐点");
    m_align = p;
}
void Text::setWidthFactor(double f)
{
    checkWritable();
    checkPositive(f, "宽度因子");
    m_widthFactor = f;
}

Extents Text::extents() const
{
    Extents ext;
    addTextLinesExtents(ext, layoutText(*this), m_height, m_rotation);
    return ext;
}

std::unique_ptr<Entity> Text::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<Text>(m_insertion, m_text);
    copy->copyPropertiesFrom(*this);
    copy->m_style = m_style;
    copy->m_height = m_height;
    copy->m_rotation = m_rotation;
    copy->m_align = m_align;
    copy->m_widthFactor = m_widthFactor;
    copy->m_halign = m_halign;
    copy->m_valign = m_valign;
    copy->applySimilarity(m); // the general case differs only in the width factor
    const TextScale s = textScale(m, m_rotation);
    if (s.across > 0.0)
        copy->m_widthFactor = m_widthFactor * s.along / s.across;
    return copy;
}

void Text::applySimilarity(const Matrix2D &m)
{
    const TextScale s = textScale(m, m_rotation);
    m_insertion = m.map(m_insertion);
    m_align = m.map(m_align);
    if (s.across > 0.0)
        m_height *= s.across;
    m_rotation = normalizeAngle(s.angle);
}

void MText::setWidth(double w)
{
    checkWritable();
    if (!std::isfinite(w) || w < 0.0)
        throw CadError(QStringLiteral("多行文字宽度无效: %1").arg(w));
    m_width = w;
}

void MText::setAttachmentPoint(int value)
{
    checkWritable();
    if (value < 1 || value > 9)
        throw CadError(QStringLiteral("多行文字对齐方式无效: %1").arg(value));
    m_attachment = value;
}

Extents MText::extents() const
{
    Extents ext;
    addTextLinesExtents(ext, layoutText(*this), m_height, m_rotation);
    return ext;
}

std::unique_ptr<Entity> MText::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<MText>(m_insertion, m_width, m_text);
    copy->copyPropertiesFrom(*this);
    copy->m_style = m_style;
    copy->m_height = m_height;
    copy->m_rotation = m_rotation;
    copy->m_attachment = m_attachment;
    const TextScale s = textScale(m, m_rotation);
    copy->m_insertion = m.map(m_insertion);
    if (s.across > 0.0)
        copy->m_height = m_height * s.across;
    copy->m_width = m_width * s.along;
    copy->m_rotation = normalizeAngle(s.angle);
    return copy;
}

void MText::applySimilarity(const Matrix2D &m)
{
    const TextScale s = textScale(m, m_rotation);
    m_insertion = m.map(m_insertion);
    if (s.across > 0.0)
        m_height *= s.across;
    m_width *= s.along;
    m_rotation = normalizeAngle(s.angle);
}

// ---------------------------------------------------------------- dimensions

void Dimension::setExtLine1Point(Point3 p)
{
    checkWritable();
    checkPoint(p, "尺寸界线起点");
    m_p1 = p;
}
void Dimension::setExtLine2Point(Point3 p)
{
    checkWritable();
    checkPoint(p, "尺寸界线起点");
    m_p2 = p;
}
void Dimension::setDimLinePoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "尺寸线位置");
    m_line = p;
}

QString Dimension::styleName() const
{
    return m_style ? m_style->name() : QStringLiteral("Standard");
}

void Dimension::setStyleName(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_style = &doc->dimStyles().item(name);
}

QString Dimension::measurementText() const
{
    const QString value = m_style ? m_style->formatMeasurement(measurement())
                                  : QString::number(measurement(), 'f', 2);
    if (m_textOverride.isEmpty())
        return value;
    QString text = m_textOverride;
    text.replace(QLatin1String("<>"), value);
    return text;
}

double Dimension::textHeight() const
{
    if (m_textHeight > 0.0)
        return m_textHeight;
    return m_style ? m_style->textHeight() : 2.5;
}

void Dimension::setTextHeight(double h)
{
    checkWritable();
    checkPositive(h, "标注文字高度");
    m_textHeight = h;
}

void Dimension::setTextOverride(const QString &text)
{
    checkWritable();
    m_textOverride = text;
}

void Dimension::setTextPosition(Point3 middle)
{
    checkWritable();
    checkPoint(middle, "标注文字位置");
    m_textPosition = middle;
}

void Dimension::resetTextPosition()
{
    checkWritable();
    m_textPosition.reset();
}

double Dimension::textWidth() const
{
    const double s = m_style ? m_style->overallScale() : 1.0;
    double width = 0.0;
    for (const QString &line : measurementText().split(QLatin1Char('\n')))
        width = std::max(width, textmetrics::lineWidth(line, textHeight() * s));
    return width;
}

bool Dimension::textFits() const
{
    const DimensionGeometry g = geometry();
    const double s = m_style ? m_style->overallScale() : 1.0;
    const double gap = (m_style ? m_style->textGap() : 0.625) * s;
    return textWidth() + 2.0 * gap <= distance2(g.foot1, g.foot2);
}

void Dimension::copyDimensionFrom(const Dimension &other)
{
    copyPropertiesFrom(other);
    m_style = other.m_style;
    m_textHeight = other.m_textHeight;
    m_textOverride = other.m_textOverride;
    m_textPosition = other.m_textPosition;
}

void Dimension::mapPoints(const Matrix2D &m)
{
    m_p1 = m.map(m_p1);
    m_p2 = m.map(m_p2);
    m_line = m.map(m_line);
    if (m_textPosition)
        m_textPosition = m.map(*m_textPosition);
}

DimensionGeometry Dimension::geometry() const
{
    DimensionGeometry g;
    const Point3 u = measurementDirection();
    const Point3 n = perp2(u);
    g.direction = u;
    g.normal = n;
    g.foot1 = m_p1 + n * dot2(m_line - m_p1, n);
    g.foot2 = m_p2 + n * dot2(m_line - m_p2, n);
    g.foot1.z = m_p1.z;
    g.foot2.z = m_p2.z;

    const double s = m_style ? m_style->overallScale() : 1.0;
    const double exo = (m_style ? m_style->extensionOffset() : 0.625) * s;
    const double exe = (m_style ? m_style->extensionBeyond() : 1.25) * s;
    const double asz = (m_style ? m_style->arrowSize() : 2.5) * s;
    const double gap = (m_style ? m_style->textGap() : 0.625) * s;
    g.textHeight = textHeight() * s;

    auto extension = [&](Point3 origin, Point3 foot, bool &has, Point3 &a, Point3 &b) {
        const Point3 d = foot - origin;
        const double len = length2(d);
        has = len > 1e-9 * std::max(1.0, length2(origin));
        const Point3 dir = has ? unit2(d) : n;
        a = origin + dir * exo;
        b = foot + dir * exe;
        if (has && len < exo) // the origin lies within the offset: start at the line
            a = foot;
    };
    extension(m_p1, g.foot1, g.hasExtension1, g.ext1Start, g.ext1End);
    extension(m_p2, g.foot2, g.hasExtension2, g.ext2Start, g.ext2End);

    const Point3 along = distance2(g.foot1, g.foot2) > 0.0 ? unit2(g.foot2 - g.foot1) : u;
    const Point3 side = perp2(along) * (asz / 6.0);
    g.arrow1[0] = g.foot1;
    g.arrow1[1] = g.foot1 + along * asz + side;
    g.arrow1[2] = g.foot1 + along * asz - side;
    g.arrow2[0] = g.foot2;
    g.arrow2[1] = g.foot2 - along * asz + side;
    g.arrow2[2] = g.foot2 - along * asz - side;

    // Text reads left to right, or bottom up.
    double angle = normalizeAngle(std::atan2(u.y, u.x));
    if (angle > std::numbers::pi / 2.0 + 1e-9 && angle <= 3.0 * std::numbers::pi / 2.0 + 1e-9)
        angle = normalizeAngle(angle - std::numbers::pi);
    g.textAngle = angle;
    const Point3 up{-std::sin(angle), std::cos(angle), 0.0};
    const Point3 mid = (g.foot1 + g.foot2) * 0.5;
    const bool above = m_style ? m_style->textAbove() : true;
    g.textMiddle = above ? mid + up * (gap + g.textHeight / 2.0) : mid;
    if (m_textPosition) {
        g.textMiddle = *m_textPosition;
        g.textMiddle.z = mid.z;
        // A text moved off its row beside the line is tied to the line's
        // middle by a leader that ends at the text's near edge.
        const Point3 across = perp2(along);
        const double off = dot2(g.textMiddle - mid, across);
        const double row = above ? gap + g.textHeight / 2.0 : 0.0;
        if (std::abs(off) > row + g.textHeight / 2.0) {
            const double away = off > 0 ? 1.0 : -1.0;
            g.hasTextLeader = true;
            g.textLeader[0] = mid;
            g.textLeader[1] = g.textMiddle - across * (away * (g.textHeight / 2.0 + gap / 2.0));
        }
    }
    g.text = measurementText();
    return g;
}

Extents Dimension::extents() const
{
    const DimensionGeometry g = geometry();
    Extents ext;
    ext.add(g.foot1);
    ext.add(g.foot2);
    if (g.hasExtension1) {
        ext.add(g.ext1Start);
        ext.add(g.ext1End);
    }
    if (g.hasExtension2) {
        ext.add(g.ext2Start);
        ext.add(g.ext2End);
    }
    for (const Point3 &p : g.arrow1)
        ext.add(p);
    for (const Point3 &p : g.arrow2)
        ext.add(p);
    if (g.hasTextLeader) {
        ext.add(g.textLeader[0]);
        ext.add(g.textLeader[1]);
    }
    addTextLinesExtents(ext, layoutBlockText(g.text, g.textMiddle, g.textHeight, g.textAngle, 5),
                        g.textHeight, g.textAngle);
    return ext;
}

Point3 AlignedDimension::measurementDirection() const
{
    return unit2(m_p2 - m_p1);
}

std::unique_ptr<Entity> AlignedDimension::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<AlignedDimension>(m_p1, m_p2, m_line);
    copy->copyDimensionFrom(*this);
    copy->mapPoints(m);
    return copy;
}

void AlignedDimension::applySimilarity(const Matrix2D &m)
{
    mapPoints(m);
}

void RotatedDimension::setRotation(double radians)
{
    checkWritable();
    checkFinite(radians, "标注旋转角");
    m_rotation = radians;
}

double RotatedDimension::measurement() const
{
    return std::abs(dot2(m_p2 - m_p1, measurementDirection()));
}

Point3 RotatedDimension::measurementDirection() const
{
    return {std::cos(m_rotation), std::sin(m_rotation), 0.0};
}

std::unique_ptr<Entity> RotatedDimension::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<RotatedDimension>(m_p1, m_p2, m_line, m_rotation);
    copy->copyDimensionFrom(*this);
    copy->applySimilarity(m);
    return copy;
}

void RotatedDimension::applySimilarity(const Matrix2D &m)
{
    const Point3 d = m.mapVector(measurementDirection());
    mapPoints(m);
    if (length2(d) > 0.0)
        m_rotation = std::atan2(d.y, d.x);
}

// ---------------------------------------------------------------- MLeader

void MLeader::setTextString(const QString &text)
{
    checkWritable();
    m_text = text;
}

void MLeader::setVertices(std::vector<Point3> vertices)
{
    checkWritable();
    if (vertices.size() < 2)
        throw CadError(QStringLiteral("引线需要至少两个点，实际 %1 个").arg(vertices.size()));
    for (const Point3 &p : vertices)
        checkPoint(p, "引线点");
    m_vertices = std::move(vertices);
}

void MLeader::setTextHeight(double h)
{
    checkWritable();
    checkPositive(h, "引线文字高度");
    m_textHeight = h;
}

void MLeader::setArrowSize(double size)
{
    checkWritable();
    if (!std::isfinite(size) || size < 0.0)
        throw CadError(QStringLiteral("引线箭头大小无效: %1").arg(size));
    m_arrowSize = size;
}

void MLeader::setDoglegLength(double length)
{
    checkWritable();
    if (!std::isfinite(length) || length < 0.0)
        throw CadError(QStringLiteral("引线基线长度无效: %1").arg(length));
    m_dogleg = length;
}

void MLeader::setLandingGap(double gap)
{
    checkWritable();
    if (!std::isfinite(gap) || gap < 0.0)
        throw CadError(QStringLiteral("引线基线间隙无效: %1").arg(gap));
    m_gap = gap;
}

void MLeader::setTextStyleName(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_textStyle = &doc->textStyles().item(name);
}

double MLeader::landingDirection() const
{
    if (m_vertices.size() < 2)
        return 1.0;
    const double dx = m_vertices.back().x - m_vertices[m_vertices.size() - 2].x;
    return dx < 0.0 ? -1.0 : 1.0;
}

Point3 MLeader::doglegEnd() const
{
    return landingPoint() + Point3{landingDirection() * m_dogleg, 0.0, 0.0};
}

Point3 MLeader::textAttachPoint() const
{
    return doglegEnd() + Point3{landingDirection() * m_gap, 0.0, 0.0};
}

Extents MLeader::extents() const
{
    Extents ext;
    for (const Point3 &p : m_vertices)
        ext.add(p);
    ext.add(doglegEnd());
    if (!m_text.isEmpty()) {
        const auto lines = layoutBlockText(m_text, textAttachPoint(), m_textHeight, 0.0,
                                           textOnRight() ? 4 : 6);
        addTextLinesExtents(ext, lines, m_textHeight, 0.0);
    }
    return ext;
}

std::unique_ptr<Entity> MLeader::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<MLeader>(m_vertices);
    copy->copyPropertiesFrom(*this);
    copy->m_text = m_text;
    copy->m_textHeight = m_textHeight;
    copy->m_arrowSize = m_arrowSize;
    copy->m_dogleg = m_dogleg;
    copy->m_gap = m_gap;
    copy->m_textStyle = m_textStyle;
    copy->applySimilarity(m);
    return copy;
}

void MLeader::applySimilarity(const Matrix2D &m)
{
    for (Point3 &p : m_vertices)
        p = m.map(p);
    const double s = m.uniformScale();
    if (s > 0.0) {
        m_textHeight *= s;
        m_arrowSize *= s;
        m_dogleg *= s;
        m_gap *= s;
    }
}

// ---------------------------------------------------------------- BlockReference

QString BlockReference::name() const
{
    return m_block ? m_block->name() : QString();
}

void BlockReference::setInsertionPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "插入点");
    m_insertion = p;
}

void BlockReference::setScales(double xs, double ys, double zs)
{
    checkWritable();
    for (double s : {xs, ys, zs})
        if (!std::isfinite(s) || s == 0.0)
            throw CadError(QStringLiteral("块参照的比例无效: %1").arg(s));
    m_xs = xs;
    m_ys = ys;
    m_zs = zs;
}

void BlockReference::setRotation(double radians)
{
    checkWritable();
    checkFinite(radians, "块参照旋转角");
    m_rotation = normalizeAngle(radians);
}

Matrix2D BlockReference::blockTransform() const
{
    const Point3 origin = m_block ? m_block->origin() : Point3{};
    return Matrix2D::translation(m_insertion) * Matrix2D::rotation(m_rotation)
           * Matrix2D::scaling(m_xs, m_ys, m_zs) * Matrix2D::translation(Point3{} - origin);
}

QList<Entity *> BlockReference::explode()
{
    checkWritable();
    QList<Entity *> made;
    if (!m_block || !ownerBlock())
        return made;
    const Matrix2D m = blockTransform();
    for (Entity *part : m_block->entities())
        made.append(ownerBlock()->append(part->transformedCopy(m)));
    return made;
}

namespace {
// Within one extents computation every block's own box is worked out once,
// however often it is referenced (a file may nest shared blocks deeply).
thread_local std::unordered_map<const Block *, Extents> *blockBoxes = nullptr;
thread_local int referenceDepth = 0;
} // namespace

BlockExtentsScope::BlockExtentsScope()
    : m_outermost(blockBoxes == nullptr)
{
    if (m_outermost)
        blockBoxes = &m_boxes;
}

BlockExtentsScope::~BlockExtentsScope()
{
    if (m_outermost)
        blockBoxes = nullptr;
}

Extents BlockReference::extents() const
{
    Extents ext;
    if (!m_block || referenceDepth > 256) // deeper than any drawing: a damaged file
        return ext;
    std::unordered_map<const Block *, Extents> local;
    const bool outermost = blockBoxes == nullptr;
    if (outermost)
        blockBoxes = &local;
    Extents inner;
    if (auto it = blockBoxes->find(m_block); it != blockBoxes->end()) {
        inner = it->second;
    } else {
        ++referenceDepth;
        try {
            inner = m_block->extents();
        } catch (...) {
            --referenceDepth;
            if (outermost)
                blockBoxes = nullptr;
            throw;
        }
        --referenceDepth;
        blockBoxes->emplace(m_block, inner);
    }
    if (outermost)
        blockBoxes = nullptr;
    if (inner.isEmpty())
        return ext;
    const Matrix2D m = blockTransform();
    const Point3 lo = inner.min(), hi = inner.max();
    ext.add(m.map(lo));
    ext.add(m.map(hi));
    ext.add(m.map({lo.x, hi.y, lo.z}));
    ext.add(m.map({hi.x, lo.y, hi.z}));
    return ext;
}

std::unique_ptr<Entity> BlockReference::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<BlockReference>(m_block, m_insertion, m_xs, m_ys, m_zs, m_rotation);
    copy->copyPropertiesFrom(*this);
    copy->applySimilarity(m); // composed below for the general case as well
    return copy;
}

void BlockReference::applySimilarity(const Matrix2D &m)
{
    // Compose the linear parts and read rotation and scales back.
    const Matrix2D lin = Matrix2D{m.a, m.b, m.c, m.d, 0, 0, m.zScale, 0}
                         * Matrix2D::rotation(m_rotation) * Matrix2D::scaling(m_xs, m_ys, m_zs);
    const double xs = std::hypot(lin.a, lin.b);
    if (!(xs > 0.0))
        return;
    m_insertion = m.map(m_insertion);
    m_rotation = normalizeAngle(std::atan2(lin.b, lin.a));
    m_xs = xs;
    m_ys = lin.determinant() / xs;
    m_zs = lin.zScale;
}

} // namespace kolmira::cad
