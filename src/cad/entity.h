// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing entities. Every entity belongs to one block (model space or a block
// definition) of one document and is made by that block's add…() calls; the
// document owns it. An entity pointer stays valid until its document is
// destroyed: erase() only marks the entity erased and takes it out of its
// block (further changes to it throw CadError).
#pragma once

#include "geometry.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kolmira::cad {

class Block;
class Document;
class Layer;
class Linetype;
class TextStyle;
class DimStyle;
class MLeaderStyle;

enum class EntityType : std::uint8_t {
    Line,
    Polyline,
    Arc,
    Circle,
    Ellipse,
    Text,
    MText,
    AlignedDimension,
    RotatedDimension,
    MLeader,
    BlockReference,
};

class Entity
{
public:
    Entity(const Entity &) = delete;
    Entity &operator=(const Entity &) = delete;
    virtual ~Entity();

    EntityType type() const { return m_type; }
    // The automation class name: "AcDbLine", "AcDbPolyline", "AcDbArc",
    // "AcDbCircle", "AcDbEllipse", "AcDbText", "AcDbMText",
    // "AcDbAlignedDimension", "AcDbRotatedDimension", "AcDbMLeader",
    // "AcDbBlockReference".
    QString entityName() const;
    static QString entityName(EntityType type);

    // Unique within the process run, never 0; not the DXF handle.
    qint64 objectId() const { return m_id; }
    Block *ownerBlock() const { return m_owner; }
    Document *document() const;
    bool isErased() const { return m_erased; }

    QString layer() const;
    Layer *layerRecord() const { return m_layer; }
    // Throws CadError when the drawing has no layer of that name.
    void setLayer(const QString &name);
    int color() const { return m_color; }                   // ACI; 256 ByLayer, 0 ByBlock
    void setColor(int aci);                                 // 0..256, else CadError
    QString linetype() const;                               // "ByLayer" when not set
    Linetype *linetypeRecord() const { return m_linetype; } // nullptr = ByLayer
    void setLinetype(const QString &name);
    int lineweight() const { return m_lineweight; }
    void setLineweight(int value);

    // The colour, linetype and lineweight that apply, ByLayer resolved.
    int effectiveColor() const;
    const Linetype *effectiveLinetype() const;
    int effectiveLineweight() const;

    // Scales about base by factor (> 0). Dimensions scale their geometry only:
    // text and arrow sizes stay those of the style (sheet sizes), and the
    // style's linear factor keeps the shown value at full size.
    void scaleEntity(const Point3 &base, double factor);
    void move(const Point3 &from, const Point3 &to);
    void rotate(const Point3 &base, double radians);
    // Any rotation, uniform scale, mirror or shift (a similarity transform).
    void transformBy(const Matrix2D &m);

    // Takes the entity out of its block. Erasing twice is harmless.
    void erase();
    void deleteEntity() { erase(); }

    // The bounding box in drawing units (texts measured by font metrics).
    virtual Extents extents() const = 0;

    // Late-bound conveniences for code that tests entityName() first.
    // Text and MText hold a text; other entities throw CadError.
    virtual QString textString() const;
    virtual void setTextString(const QString &text);

    // A copy (not in any block) mapped by any affine transform; a circle or
    // arc under non-uniform scaling comes back as an ellipse.
    virtual std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const = 0;

    template<class T>
    T *as()
    {
        return T::matches(m_type) ? static_cast<T *>(this) : nullptr;
    }
    template<class T>
    const T *as() const
    {
        return T::matches(m_type) ? static_cast<const T *>(this) : nullptr;
    }

    // Copies the common properties (layer, colour, linetype, lineweight).
    void copyPropertiesFrom(const Entity &other);

protected:
    explicit Entity(EntityType type)
        : m_type(type)
    {}
    void checkWritable() const;
    // Only similarity transforms reach here.
    virtual void applySimilarity(const Matrix2D &m) = 0;

private:
    friend class Block;
    friend class Document;

    Block *m_owner = nullptr;
    qint64 m_id = 0;
    Layer *m_layer = nullptr;
    Linetype *m_linetype = nullptr;
    std::uint32_t m_slot = 0;
    std::int16_t m_color = 256;
    std::int16_t m_lineweight = -1;
    EntityType m_type;
    bool m_erased = false;
};

class Line final : public Entity
{
public:
    Line(Point3 start, Point3 end)
        : Entity(EntityType::Line)
        , m_start(start)
        , m_end(end)
    {}
    static bool matches(EntityType t) { return t == EntityType::Line; }

    Point3 startPoint() const { return m_start; }
    Point3 endPoint() const { return m_end; }
    void setStartPoint(Point3 p);
    void setEndPoint(Point3 p);
    double length() const { return distance2(m_start, m_end); }

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    Point3 m_start, m_end;
};

struct PolylineVertex
{
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0; // of the segment from this vertex to the next
};

// A lightweight 2-D polyline ("AcDbPolyline"): vertices at one elevation.
class Polyline final : public Entity
{
public:
    Polyline()
        : Entity(EntityType::Polyline)
    {}
    static bool matches(EntityType t) { return t == EntityType::Polyline; }

    int vertexCount() const { return int(m_vertices.size()); }
    const std::vector<PolylineVertex> &vertices() const { return m_vertices; }
    Point3 vertex(int index) const; // CadError when out of range
    void setVertices(std::vector<PolylineVertex> vertices);
    // The flat x, y, z list, as AddPolyline takes it.
    QList<double> coordinates() const;
    double elevation() const { return m_elevation; }
    void setElevation(double z);
    bool isClosed() const { return m_closed; }
    void setClosed(bool closed);
    double constantWidth() const { return m_width; }
    void setConstantWidth(double width);

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    std::vector<PolylineVertex> m_vertices;
    double m_elevation = 0.0;
    double m_width = 0.0;
    bool m_closed = false;
};

class Circle final : public Entity
{
public:
    Circle(Point3 center, double radius)
        : Entity(EntityType::Circle)
        , m_center(center)
        , m_radius(radius)
    {}
    static bool matches(EntityType t) { return t == EntityType::Circle; }

    Point3 center() const { return m_center; }
    void setCenter(Point3 p);
    double radius() const { return m_radius; }
    void setRadius(double r); // > 0

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    Point3 m_center;
    double m_radius;
};

// A circular arc, counter-clockwise from startAngle to endAngle (radians);
// a start above the end wraps through 0.
class Arc final : public Entity
{
public:
    Arc(Point3 center, double radius, double startAngle, double endAngle);
    static bool matches(EntityType t) { return t == EntityType::Arc; }

    Point3 center() const { return m_center; }
    void setCenter(Point3 p);
    double radius() const { return m_radius; }
    void setRadius(double r);
    double startAngle() const { return m_start; } // [0, 2π)
    double endAngle() const { return m_end; }     // [0, 2π)
    void setStartAngle(double radians);
    void setEndAngle(double radians);
    // The counter-clockwise sweep, in (0, 2π].
    double totalAngle() const;
    Point3 startPoint() const;
    Point3 endPoint() const;

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    Point3 m_center;
    double m_radius;
    double m_start;
    double m_end;
};

// An ellipse or elliptical arc. majorAxis is the vector from the centre to
// the end of the major axis; ratio = minor / major in (0, 1]. startAngle and
// endAngle are angles from the major axis, counter-clockwise, as set by the
// automation model (0 and 2π: the full ellipse; an end of 2π never makes an
// empty arc). The DXF parameters are derived from them.
class Ellipse final : public Entity
{
public:
    Ellipse(Point3 center, Point3 majorAxis, double ratio);
    static bool matches(EntityType t) { return t == EntityType::Ellipse; }

    Point3 center() const { return m_center; }
    void setCenter(Point3 p);
    Point3 majorAxis() const { return m_major; }
    double radiusRatio() const { return m_ratio; }
    double majorRadius() const { return length2(m_major); }
    double minorRadius() const { return length2(m_major) * m_ratio; }

    double startAngle() const;
    double endAngle() const;
    void setStartAngle(double radians);
    void setEndAngle(double radians);
    // Parameters t of point(t) = C + cos t·M + sin t·ratio·(Z×M), in radians;
    // the arc runs counter-clockwise from startParameter to endParameter,
    // with endParameter in (startParameter, startParameter + 2π].
    double startParameter() const { return m_startParam; }
    double endParameter() const { return m_endParam; }
    void setParameters(double start, double end);
    bool isFull() const;
    Point3 pointAt(double parameter) const;

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    Point3 m_center;
    Point3 m_major;
    double m_ratio;
    double m_startParam = 0.0;
    double m_endParam = twoPi;
};

// Common part of single-line and multi-line texts.
class TextEntity : public Entity
{
public:
    static bool matches(EntityType t) { return t == EntityType::Text || t == EntityType::MText; }

    QString textString() const override { return m_text; }
    void setTextString(const QString &text) override;
    Point3 insertionPoint() const { return m_insertion; }
    void setInsertionPoint(Point3 p);
    double height() const { return m_height; }
    void setHeight(double h);                      // > 0
    double rotation() const { return m_rotation; } // radians
    void setRotation(double radians);
    TextStyle *styleRecord() const { return m_style; }
    QString styleName() const;
    void setStyleName(const QString &name);

protected:
    friend class Block;
    TextEntity(EntityType t, Point3 insertion, QString text)
        : Entity(t)
        , m_text(std::move(text))
        , m_insertion(insertion)
    {}
    QString m_text;
    Point3 m_insertion;
    double m_height = 2.5;
    double m_rotation = 0.0;
    TextStyle *m_style = nullptr;
};

// A single-line text ("AcDbText"). The text holds no formatting codes.
class Text final : public TextEntity
{
public:
    enum class HAlign : std::uint8_t {
        Left = 0,
        Center = 1,
        Right = 2,
        Aligned = 3,
        Middle = 4,
        Fit = 5
    };
    enum class VAlign : std::uint8_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

    Text(Point3 insertion, QString text)
        : TextEntity(EntityType::Text, insertion, std::move(text))
    {}
    static bool matches(EntityType t) { return t == EntityType::Text; }

    HAlign horizontalAlignment() const { return m_halign; }
    VAlign verticalAlignment() const { return m_valign; }
    // With an alignment other than left/baseline, the text is placed by the
    // alignment point; insertionPoint() is then the left baseline point.
    void setAlignment(HAlign h, VAlign v);
    Point3 alignmentPoint() const { return m_align; }
    void setAlignmentPoint(Point3 p);
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double f);

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    Point3 m_align;
    double m_widthFactor = 1.0;
    HAlign m_halign = HAlign::Left;
    VAlign m_valign = VAlign::Baseline;
};

// A multi-line text ("AcDbMText"). textString() is the plain text: lines are
// separated by '\n'; backslashes and braces are ordinary characters (the DXF
// writer escapes them).
class MText final : public TextEntity
{
public:
    MText(Point3 insertion, double width, QString text)
        : TextEntity(EntityType::MText, insertion, std::move(text))
        , m_width(width)
    {}
    static bool matches(EntityType t) { return t == EntityType::MText; }

    double width() const { return m_width; } // 0 = no wrapping
    void setWidth(double w);
    // 1 top left … 9 bottom right, as in DXF.
    int attachmentPoint() const { return m_attachment; }
    void setAttachmentPoint(int value);
    // A file gives the text a direction (DXF code 11) rather than an angle,
    // and an angle and its cosine and sine do not convert back and forth to
    // the last digit: the direction read is kept, and answered while the
    // rotation is still the one it gave, so that a save writes it as read.
    void setRotationFromDirection(Point3 direction);
    std::optional<Point3> readDirection() const;

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    double m_width;
    int m_attachment = 1;
    std::optional<Point3> m_readDirection;
};

// The worked-out picture of a linear dimension, in drawing units.
struct DimensionGeometry
{
    Point3 direction;    // unit vector of the measurement
    Point3 normal;       // direction turned +90°: the text side
    Point3 foot1, foot2; // the dimension line's ends (foot2 = DXF code 10)
    bool hasExtension1 = true, hasExtension2 = true;
    Point3 ext1Start, ext1End, ext2Start, ext2End;
    Point3 arrow1[3]; // tip, base corner, base corner (at foot1, pointing outwards)
    Point3 arrow2[3];
    Point3 textMiddle; // DXF code 11
    // A text placed away from the dimension line is tied to the line's
    // middle by a short leader.
    bool hasTextLeader = false;
    Point3 textLeader[2];
    double textHeight = 0.0;
    double textAngle = 0.0; // radians; reads left to right or bottom up
    QString text;

    // Each straight line drawn, as f(from, to): the dimension line, the
    // extension lines it has, then, withTextLeader, the text's leader where
    // it has one.
    template<typename F>
    void forEachLine(F &&f, bool withTextLeader = false) const
    {
        f(foot1, foot2);
        if (hasExtension1)
            f(ext1Start, ext1End);
        if (hasExtension2)
            f(ext2Start, ext2End);
        if (withTextLeader && hasTextLeader)
            f(textLeader[0], textLeader[1]);
    }
};

class Dimension : public Entity
{
public:
    static bool matches(EntityType t)
    {
        return t == EntityType::AlignedDimension || t == EntityType::RotatedDimension;
    }

    Point3 extLine1Point() const { return m_p1; }
    Point3 extLine2Point() const { return m_p2; }
    void setExtLine1Point(Point3 p);
    void setExtLine2Point(Point3 p);
    // A point of the dimension line (the location given when it was made).
    Point3 dimLinePoint() const { return m_line; }
    void setDimLinePoint(Point3 p);

    DimStyle *styleRecord() const { return m_style; }
    QString styleName() const;
    void setStyleName(const QString &name); // CadError when missing

    // The measured length in drawing units (before the linear factor).
    virtual double measurement() const = 0;
    // The text the dimension shows: the override, or the measurement × the
    // style's linear factor in the style's format.
    QString measurementText() const;
    // Per-entity text height; 0 or unset means the style's.
    double textHeight() const;
    bool hasTextHeightOverride() const { return m_textHeight > 0.0; }
    void setTextHeight(double h); // > 0
    void resetTextHeight();       // back to the style's
    // "" = the measured value; "<>" inside the text stands for it.
    QString textOverride() const { return m_textOverride; }
    void setTextOverride(const QString &text);

    // The middle of the text where it was placed by hand (DXF: code 11 with
    // the user-location flag); none: centred above the dimension line. A text
    // away from its line gets a leader to the line's middle.
    std::optional<Point3> textPosition() const { return m_textPosition; }
    void setTextPosition(Point3 middle);
    void resetTextPosition();
    // Whether the text, in its default place, fits between the extension
    // lines with an arrow on each side.
    bool textFits() const;
    // The text's size on the drawing: along its base line and across it.
    double textWidth() const;

    virtual Point3 measurementDirection() const = 0;
    DimensionGeometry geometry() const;
    // The geometry with the text moved to position, from the geometry of
    // this dimension (its text anywhere): what geometry() gives once the text
    // is set there, for a search that tries many places. textWidth: the
    // text's width at its height (detail::measureBlockText), where the caller
    // has measured it once; measured here where it is needed otherwise.
    void placeText(DimensionGeometry &g, Point3 position,
                   std::optional<double> textWidth = std::nullopt) const;
    Extents extents() const override;

protected:
    friend class Block;
    Dimension(EntityType t, Point3 p1, Point3 p2, Point3 line)
        : Entity(t)
        , m_p1(p1)
        , m_p2(p2)
        , m_line(line)
    {}
    void copyDimensionFrom(const Dimension &other);
    void mapPoints(const Matrix2D &m);
    Point3 m_p1, m_p2, m_line;
    DimStyle *m_style = nullptr;
    double m_textHeight = 0.0;
    QString m_textOverride;
    std::optional<Point3> m_textPosition;
};

// Measures |p2 − p1| along the line through both points.
class AlignedDimension final : public Dimension
{
public:
    AlignedDimension(Point3 p1, Point3 p2, Point3 textPosition)
        : Dimension(EntityType::AlignedDimension, p1, p2, textPosition)
    {}
    static bool matches(EntityType t) { return t == EntityType::AlignedDimension; }

    double measurement() const override { return distance2(m_p1, m_p2); }
    Point3 measurementDirection() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;
};

// Measures the distance of p1 and p2 along the direction `rotation` (radians).
class RotatedDimension final : public Dimension
{
public:
    RotatedDimension(Point3 p1, Point3 p2, Point3 dimLineLocation, double rotation);
    static bool matches(EntityType t) { return t == EntityType::RotatedDimension; }

    double rotation() const { return m_rotation; }
    void setRotation(double radians);
    double measurement() const override;
    Point3 measurementDirection() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    void takeRotation(double radians);
    double m_rotation;
    Point3 m_direction; // of the measurement
};

// A leader call-out: an arrow at the first vertex, a path to the landing
// point (the last vertex), a short landing and a text beside it.
class MLeader final : public Entity
{
public:
    explicit MLeader(std::vector<Point3> vertices)
        : Entity(EntityType::MLeader)
        , m_vertices(std::move(vertices))
    {}
    static bool matches(EntityType t) { return t == EntityType::MLeader; }

    const std::vector<Point3> &vertices() const { return m_vertices; }
    Point3 arrowPoint() const { return m_vertices.front(); }
    Point3 landingPoint() const { return m_vertices.back(); }
    // At least two finite points, the arrow first; CadError otherwise.
    void setVertices(std::vector<Point3> vertices);
    QString textString() const override { return m_text; }
    void setTextString(const QString &text) override;
    double textHeight() const { return m_textHeight; }
    void setTextHeight(double h);
    double arrowSize() const { return m_arrowSize; }
    void setArrowSize(double size);
    double doglegLength() const { return m_dogleg; }
    void setDoglegLength(double length);
    double landingGap() const { return m_gap; }
    void setLandingGap(double gap);
    TextStyle *textStyleRecord() const { return m_textStyle; }
    void setTextStyleName(const QString &name);
    // +1 when the landing and text go to the right of the landing point.
    double landingDirection() const;
    Point3 doglegEnd() const;
    // Where the text's middle-left (or middle-right) attaches.
    Point3 textAttachPoint() const;
    bool textOnRight() const { return landingDirection() > 0; }
    // The text's box as drawn; with onRight given, as it would be drawn with
    // the landing turned that way from the landing point (a leader moved as
    // a whole moves its text's box with it).
    Extents textExtents() const { return textExtents(textOnRight()); }
    Extents textExtents(bool onRight) const;

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    friend class Block;
    std::vector<Point3> m_vertices;
    QString m_text;
    double m_textHeight = 4.0;
    double m_arrowSize = 4.0;
    double m_dogleg = 8.0;
    double m_gap = 2.0;
    TextStyle *m_textStyle = nullptr;
};

class BlockReference final : public Entity
{
public:
    BlockReference(Block *block, Point3 insertion, double xs, double ys, double zs, double rotation)
        : Entity(EntityType::BlockReference)
        , m_block(block)
        , m_insertion(insertion)
        , m_xs(xs)
        , m_ys(ys)
        , m_zs(zs)
        , m_rotation(rotation)
    {}
    static bool matches(EntityType t) { return t == EntityType::BlockReference; }

    // The block's name as defined (its own spelling).
    QString name() const;
    Block *block() const { return m_block; }
    Point3 insertionPoint() const { return m_insertion; }
    void setInsertionPoint(Point3 p);
    double xScale() const { return m_xs; }
    double yScale() const { return m_ys; }
    double zScale() const { return m_zs; }
    double rotation() const { return m_rotation; } // radians
    void setScales(double xs, double ys, double zs);
    void setRotation(double radians);
    // Block coordinates → the coordinates of the block that holds this reference.
    Matrix2D blockTransform() const;

    // One level: copies of the block's entities land in the block that holds
    // this reference, transformed by it (text heights scaled, nested
    // references surfacing as references). The reference itself stays.
    QList<Entity *> explode();

    Extents extents() const override;
    std::unique_ptr<Entity> transformedCopy(const Matrix2D &m) const override;

protected:
    void applySimilarity(const Matrix2D &m) override;

private:
    Block *m_block;
    Point3 m_insertion;
    double m_xs, m_ys, m_zs;
    double m_rotation;
};

} // namespace kolmira::cad
