// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the entity, renderer and DXF code (not public API).
#pragma once

#include "entity.h"

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace kolmira::cad {

// While one exists in a thread, every block's own box is worked out once
// for all the references to it (nested scopes share the outermost one).
class BlockExtentsScope
{
public:
    BlockExtentsScope();
    ~BlockExtentsScope();
    BlockExtentsScope(const BlockExtentsScope &) = delete;
    BlockExtentsScope &operator=(const BlockExtentsScope &) = delete;

private:
    std::unordered_map<const Block *, Extents> m_boxes;
    bool m_outermost;
};

} // namespace kolmira::cad

namespace kolmira::cad::detail {

void checkPoint(const Point3 &p, const char *what);
void checkFinite(double v, const char *what);
void checkPositive(double v, const char *what);

// Adds the box of a counter-clockwise arc (sweep in (0, 2π]).
void addArcExtents(Extents &ext, Point3 center, double radius, double start, double sweep);
// The arc of a polyline segment with a bulge: centre, radius, start angle and
// the counter-clockwise sweep (> 0) from the start point's angle.
struct BulgeArc
{
    Point3 center;
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;
    bool valid = false;
};
BulgeArc bulgeArc(Point3 from, Point3 to, double bulge);

// One laid-out line of a text: where its baseline starts (world), its width.
struct TextLine
{
    QString text;
    Point3 baselineStart;
    double width = 0.0;
};
// Lines of an MTEXT wrapped to width (0 = no wrapping).
QStringList wrapText(const QString &text, double height, double width, double widthFactor);
std::vector<TextLine> layoutText(const TextEntity &text);
// A text box of the given lines, centred or attached like MTEXT, for dimension
// and leader texts: attachment 1..9, insertion point, direction angle.
std::vector<TextLine> layoutBlockText(const QString &text, Point3 insertion, double height,
                                      double angle, int attachment, double width = 0.0,
                                      double widthFactor = 1.0);
void addTextLinesExtents(Extents &ext, const std::vector<TextLine> &lines, double height,
                         double angle);
// The same in two halves, for a text tried at many places: its lines wrapped
// and measured once, then set at an insertion point (layoutBlockText is the
// one followed by the other).
struct MeasuredText
{
    std::vector<TextLine> lines; // baselines not yet set
    double boxWidth = 0.0;
};
MeasuredText measureBlockText(const QString &text, double height, double width = 0.0,
                              double widthFactor = 1.0);
std::vector<TextLine> placeBlockText(MeasuredText text, Point3 insertion, double height,
                                     double angle, int attachment);
// The extents of the lines so placed (addTextLinesExtents of placeBlockText),
// without copying them: for a search that measures one text at many places.
Extents blockTextExtents(const MeasuredText &text, Point3 insertion, double height, double angle,
                         int attachment);

} // namespace kolmira::cad::detail
