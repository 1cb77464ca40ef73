// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing helpers for the sheet frames of the drawing templates: ISO A sheets
// with GB/T 14689 borders, ruled tables with centred texts and the title
// block. Everything is in sheet millimetres.
#pragma once

#include "cad/cad.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kolmira::templates {

// Lineweights of a frame, in hundredths of a millimetre (GB/T 17450: thick
// lines about twice the thin ones).
namespace pen {
constexpr int Trim = 18;   // the sheet's edge
constexpr int Thin = 25;   // rules inside tables
constexpr int Thick = 50;  // table and title block outlines
constexpr int Border = 70; // the border line
} // namespace pen

// Text heights of the frames (GB/T 14691 series).
namespace font {
constexpr double Small = 3.5;
constexpr double Medium = 5.0;
constexpr double Title = 7.0;
// The narrow lettering of Chinese drawings.
constexpr double WidthFactor = 0.7;
} // namespace font

struct SheetSize
{
    QString name;   // "A1" … "A4"
    double width;   // along x
    double height;  // along y
    double binding; // left margin for binding
    double margin;  // the other three margins
};

// An ISO A sheet with the GB/T 14689 margins for bound drawings: 25 mm on the
// binding edge, 10 mm (A0 to A2) or 5 mm (A3, A4) on the others.
SheetSize sheetSize(int a, bool portrait);

enum class Align { Left, Centre };

// Draws into one block, all coordinates shifted by an offset, lines on one
// layer and texts on another.
class Sketch
{
public:
    Sketch(cad::Block &block, cad::Point3 offset, QString lineLayer, QString textLayer);

    cad::Block &block() const { return m_block; }

    cad::Line *line(double x1, double y1, double x2, double y2, int lineweight);
    void rect(double x1, double y1, double x2, double y2, int lineweight);
    cad::Circle *circle(double x, double y, double r, int lineweight);
    // A single-line text whose middle (Centre) or middle-left (Left) lies at (x, y).
    cad::Text *text(const QString &s, double x, double y, double height,
                    Align align = Align::Centre, double widthFactor = font::WidthFactor,
                    double rotation = 0.0);
    cad::BlockReference *insert(const QString &blockName, double x, double y);

private:
    cad::Point3 at(double x, double y) const { return {x + m_offset.x, y + m_offset.y, 0.0}; }

    cad::Block &m_block;
    cad::Point3 m_offset;
    QString m_lineLayer;
    QString m_textLayer;
};

// A ruled table. A row with one cell spans the whole width (a caption).
struct TableRow
{
    QStringList cells;
    double height;
    double textHeight = 0.0; // 0: the table's
};

struct Table
{
    QList<double> widths;
    QList<TableRow> rows; // from the top down
    double textHeight = font::Small;

    double width() const;
    double height() const;
};

// Draws the table with its lower-left corner at (x, y): thick outline, thin
// rules, every text centred in its cell.
void drawTable(Sketch &sketch, double x, double y, const Table &table);

// The sheet's edge, the border and the four centring marks. A mark that
// would reach into an occupied area (the title block, the tables) stops at
// the border, as GB/T 14689 has it.
void drawBorder(Sketch &sketch, const SheetSize &sheet, const QList<cad::Extents> &occupied = {});

// Width and height of the title block; the compact one, for small sheets
// with little room above it, leaves out the signatures' header row.
constexpr double titleBlockWidth = 180.0;
constexpr double titleBlockHeight = 40.0;
constexpr double compactTitleBlockHeight = 32.0;

// The title block in the lower right corner inside the border: signatures
// (设计, 校核, 审核, 批准), the maker's mark (a reference to the block "kmr"),
// the drawing's name, and the fields 比例 and 图号. A narrower block keeps
// the proportions of the standard one. Answers the area it takes.
cad::Extents drawTitleBlock(Sketch &sketch, const SheetSize &sheet, const QString &drawingName,
                            const QString &scaleField, const QString &numberField,
                            double width = titleBlockWidth, bool compact = false);

// Defines the block "kmr": the maker's mark that fills the title block's
// name-of-organisation cell, drawn about its base point.
void defineMarkBlock(cad::Document &document, const QString &lineLayer, const QString &textLayer);

// The name of the maker's-mark block.
QString markBlockName();

} // namespace kolmira::templates
