// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetframe.h"

#include "condition/job/titlefields.h"

#include "cad/textmetrics.h"

#include <cmath>
#include <utility>

namespace kolmira::templates {

using cad::Point3;

SheetSize sheetSize(int a, bool portrait)
{
    // ISO 216: A0 is 841 × 1189; each next size halves the long side.
    double longSide = 1189.0;
    double shortSide = 841.0;
    for (int i = 0; i < a; ++i) {
        const double half = std::floor(longSide / 2.0);
        longSide = shortSide;
        shortSide = half;
    }
    const double margin = a <= 2 ? 10.0 : 5.0;
    const QString name = QStringLiteral("A%1").arg(a);
    return portrait ? SheetSize{name, shortSide, longSide, 25.0, margin}
                    : SheetSize{name, longSide, shortSide, 25.0, margin};
}

Sketch::Sketch(cad::Block &block, Point3 offset, QString lineLayer, QString textLayer)
    : m_block(block)
    , m_offset(offset)
    , m_lineLayer(std::move(lineLayer))
    , m_textLayer(std::move(textLayer))
{}

cad::Line *Sketch::line(double x1, double y1, double x2, double y2, int lineweight)
{
    cad::Line *l = m_block.addLine(at(x1, y1), at(x2, y2));
    l->setLayer(m_lineLayer);
    l->setLineweight(lineweight);
    return l;
}

void Sketch::rect(double x1, double y1, double x2, double y2, int lineweight)
{
    line(x1, y1, x2, y1, lineweight);
    line(x2, y1, x2, y2, lineweight);
    line(x2, y2, x1, y2, lineweight);
    line(x1, y2, x1, y1, lineweight);
}

cad::Circle *Sketch::circle(double x, double y, double r, int lineweight)
{
    cad::Circle *c = m_block.addCircle(at(x, y), r);
    c->setLayer(m_lineLayer);
    c->setLineweight(lineweight);
    return c;
}

cad::Text *Sketch::text(const QString &s, double x, double y, double height, Align align,
                        double widthFactor, double rotation)
{
    // The insertion point is the left end of the baseline; readers that place
    // aligned texts by it (rather than by the alignment point) still put the
    // text where it belongs.
    const double width = cad::textmetrics::lineWidth(s, height, widthFactor);
    const double along = align == Align::Centre ? -width / 2.0 : 0.0;
    const double across = -height / 2.0;
    const double c = std::cos(rotation);
    const double sn = std::sin(rotation);
    const Point3 anchor = at(x, y);
    const Point3 insertion{anchor.x + along * c - across * sn, anchor.y + along * sn + across * c,
                           0.0};

    cad::Text *t = m_block.addText(s, insertion, height);
    t->setWidthFactor(widthFactor);
    t->setRotation(rotation);
    t->setAlignment(align == Align::Centre ? cad::Text::HAlign::Center : cad::Text::HAlign::Left,
                    cad::Text::VAlign::Middle);
    t->setAlignmentPoint(anchor);
    t->setLayer(m_textLayer);
    return t;
}

cad::BlockReference *Sketch::insert(const QString &blockName, double x, double y)
{
    cad::BlockReference *ref = m_block.insertBlock(at(x, y), blockName, 1.0, 1.0, 1.0, 0.0);
    ref->setLayer(m_lineLayer);
    return ref;
}

double Table::width() const
{
    double w = 0.0;
    for (double c : widths)
        w += c;
    return w;
}

double Table::height() const
{
    double h = 0.0;
    for (const TableRow &row : rows)
        h += row.height;
    return h;
}

void drawTable(Sketch &sketch, double x, double y, const Table &table)
{
    const double w = table.width();
    double top = y + table.height();
    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &row = table.rows[r];
        const double bottom = top - row.height;
        if (r + 1 < table.rows.size())
            sketch.line(x, bottom, x + w, bottom, pen::Thin);
        const double middle = (top + bottom) / 2.0;
        const double h = row.textHeight > 0.0 ? row.textHeight : table.textHeight;
        if (row.cells.size() == 1) {
            if (!row.cells.front().isEmpty())
                sketch.text(row.cells.front(), x + w / 2.0, middle, h);
        } else {
            double left = x;
            for (int c = 0; c < table.widths.size(); ++c) {
                const double cw = table.widths[c];
                if (c > 0)
                    sketch.line(left, bottom, left, top, pen::Thin);
                if (c < row.cells.size() && !row.cells[c].isEmpty())
                    sketch.text(row.cells[c], left + cw / 2.0, middle, h);
                left += cw;
            }
        }
        top = bottom;
    }
    sketch.rect(x, y, x + w, y + table.height(), pen::Thick);
}

void drawBorder(Sketch &sketch, const SheetSize &sheet, const QList<cad::Extents> &occupied)
{
    const double W = sheet.width;
    const double H = sheet.height;
    const double left = sheet.binding;
    const double right = W - sheet.margin;
    const double bottom = sheet.margin;
    const double top = H - sheet.margin;
    sketch.rect(0.0, 0.0, W, H, pen::Trim);
    sketch.rect(left, bottom, right, top, pen::Border);

    // Centring marks: from the sheet's edge to 5 mm inside the border, at the
    // middle of each side.
    constexpr double inside = 5.0;
    const auto mark = [&](double x0, double y0, double xBorder, double yBorder, double xIn,
                          double yIn) {
        bool free = true;
        for (const cad::Extents &area : occupied)
            if (xIn >= area.min().x && xIn <= area.max().x && yIn >= area.min().y
                && yIn <= area.max().y)
                free = false;
        sketch.line(x0, y0, free ? xIn : xBorder, free ? yIn : yBorder, pen::Border);
    };
    mark(W / 2.0, 0.0, W / 2.0, bottom, W / 2.0, bottom + inside);
    mark(W / 2.0, H, W / 2.0, top, W / 2.0, top - inside);
    mark(0.0, H / 2.0, left, H / 2.0, left + inside, H / 2.0);
    mark(W, H / 2.0, right, H / 2.0, right - inside, H / 2.0);
}

cad::Extents drawTitleBlock(Sketch &sketch, const SheetSize &sheet, const QString &drawingName,
                            const QString &scaleField, const QString &numberField, double width,
                            bool compact)
{
    // Horizontal measures below are those of the standard 180 mm block.
    const double k = width / titleBlockWidth;
    const double x0 = sheet.width - sheet.margin - width;
    const double y0 = sheet.margin;
    const double x1 = x0 + width;
    const double y1 = y0 + (compact ? compactTitleBlockHeight : titleBlockHeight);

    // Signatures on the left, 65 wide: rows of 8, a header row above them.
    constexpr double row = 8.0;
    const int rows = compact ? 4 : 5;
    const double labelRight = x0 + 15.0 * k;
    const double nameRight = x0 + 45.0 * k;
    const double xs = x0 + 65.0 * k;
    for (int i = 1; i < rows; ++i)
        sketch.line(x0, y0 + i * row, xs, y0 + i * row, pen::Thin);
    sketch.line(labelRight, y0, labelRight, y1, pen::Thin);
    sketch.line(nameRight, y0, nameRight, y1, pen::Thin);
    const double labelMiddle = (x0 + labelRight) / 2.0;
    if (!compact) {
        sketch.text(QStringLiteral("签名"), (labelRight + nameRight) / 2.0, y1 - row / 2.0,
                    font::Small);
        sketch.text(QStringLiteral("日期"), (nameRight + xs) / 2.0, y1 - row / 2.0, font::Small);
    }
    const QString roles[] = {QStringLiteral("设计"), QStringLiteral("校核"), QStringLiteral("审核"),
                             QStringLiteral("批准")};
    const double firstRole = compact ? 0.5 : 1.5;
    for (int i = 0; i < 4; ++i)
        sketch.text(roles[i], labelMiddle, y1 - row * (i + firstRole), font::Small);

    // Right part: the maker's mark, the drawing's name, then the scale row.
    const double markHeight = compact ? 10.0 : 12.0;
    const double scaleRowHeight = compact ? 10.0 : 12.0;
    const double markBottom = y1 - markHeight;
    const double scaleTop = y0 + scaleRowHeight;
    sketch.line(xs, markBottom, x1, markBottom, pen::Thin);
    sketch.line(xs, scaleTop, x1, scaleTop, pen::Thin);
    sketch.insert(markBlockName(), (xs + x1) / 2.0, (markBottom + y1) / 2.0);
    sketch.text(drawingName, (xs + x1) / 2.0, (scaleTop + markBottom) / 2.0,
                compact ? font::Medium : font::Title);

    const double widths[] = {15.0, 20.0, 15.0, 35.0, 30.0};
    const QString cells[] = {QStringLiteral("比例"), scaleField, QStringLiteral("图号"),
                             numberField, QStringLiteral("第 1 张  共 1 张")};
    double left = xs;
    for (int c = 0; c < 5; ++c) {
        const double cw = widths[c] * k;
        if (c > 0)
            sketch.line(left, y0, left, scaleTop, pen::Thin);
        if (!cells[c].isEmpty())
            sketch.text(cells[c], left + cw / 2.0, y0 + scaleRowHeight / 2.0, font::Small);
        left += cw;
    }

    sketch.line(xs, y0, xs, y1, pen::Thick);
    sketch.rect(x0, y0, x1, y1, pen::Thick);
    return cad::Extents(Point3{x0, y0, 0.0}, Point3{x1, y1, 0.0});
}

QString markBlockName()
{
    return condition::titlefield::makerMarkBlock;
}

void defineMarkBlock(cad::Document &document, const QString &lineLayer, const QString &textLayer)
{
    cad::Block &mark = document.blocks().add(markBlockName(), &document);
    Sketch s(mark, {}, lineLayer, textLayer);
    // A round emblem with a column in it: shell, two trays, the outline of a head.
    constexpr double cx = -14.0;
    s.circle(cx, 0.0, 4.0, pen::Thin);
    s.rect(cx - 1.2, -2.8, cx + 1.2, 2.8, pen::Thin);
    s.line(cx - 1.2, 0.9, cx + 0.6, 0.9, pen::Thin);
    s.line(cx - 0.6, -0.9, cx + 1.2, -0.9, pen::Thin);
    s.text(QStringLiteral("Kolmira"), cx + 6.0, 0.0, font::Medium, Align::Left, 1.0);
}

} // namespace kolmira::templates
