// SPDX-License-Identifier: GPL-3.0-or-later
// One QPainter renderer for every picture of a drawing: PDF sheets, PNG
// images and the viewer widget. Draws linetypes, lineweights, texts in the
// CJK font, dimensions with arrows and measured text, and leaders.
// Needs a QGuiApplication (fonts); safe in worker threads.
#pragma once

#include "geometry.h"

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QTransform>

#include <atomic>
#include <vector>

class QPainter;

namespace kolmira::cad {

class Document;
class Entity;

struct RenderOptions
{
    bool monochrome = false; // everything black (white colours too)
    bool lineweights = true; // widths in millimetres on the output
    QColor background = Qt::white;
    // Device pixels per millimetre of output, for lineweights and the
    // smallest visible dash (PDF: the writer's resolution / 25.4).
    double pixelsPerMillimetre = 96.0 / 25.4;
    // Plotting leaves out layers marked not to plot (Defpoints).
    bool plotting = false;
    // Width in device units of a line drawn without lineweights. Lineweights
    // never go below half of it, and dash patterns and texts that would be
    // only a few of it long are not drawn out. A printer at a fine
    // resolution sets a multiple, so that the thinnest lines keep their
    // width on paper.
    double hairline = 1.0;
    // The largest distance, in device units, between a curve and the chords
    // drawn for it.
    double flatness = 0.25;
    // Lines, curves and arrowheads on whole device units: PDF files write
    // such coordinates short.
    bool wholeDeviceUnits = false;
    // Lines and curves smaller than a device pixel are drawn as dots of the
    // same ink (views of big drawings: such an entity shows as a speck
    // either way). Off, every entity is drawn as its geometry.
    bool dotsBelowPixel = false;
    // Set from another thread to give up a picture no longer wanted.
    const std::atomic_bool *cancel = nullptr;
};

// The boxes of a drawing's model-space entities in one flat array, built
// once: a view of a big drawing culls against it without visiting the
// entities, and finds the ones smaller than a pixel. It holds for the
// document's revision it was built at; renderDocument does not use a stale
// one, and the document must outlive it.
class RenderIndex
{
public:
    struct Item
    {
        double x0, y0, x1, y1; // model-space box its picture can reach
        const Entity *entity;
    };

    explicit RenderIndex(const Document &document);

    bool isCurrentFor(const Document &document) const;
    const std::vector<Item> &items() const { return m_items; }
    // Of all the entities: the document's extents.
    const Extents &extents() const { return m_extents; }

private:
    const Document *m_document;
    quint64 m_revision;
    std::vector<Item> m_items;
    Extents m_extents;
};

// The RGB of an AutoCAD Color Index on a background (7 is black on light
// backgrounds, white on dark ones).
QColor aciColor(int aci, const QColor &background = Qt::white);

// The font family that draws texts (a CJK-capable family found on the system).
QString cadFontFamily();

// Draws model space through modelToDevice, an affine transform (y up in the
// model, y down on the device). With an index that is current, only the
// entities in view are visited.
void renderDocument(QPainter &painter, const Document &document, const QTransform &modelToDevice,
                    const RenderOptions &options, const RenderIndex *index = nullptr);

// A transform that fits extents centred into a device rectangle with a margin (in device units).
QTransform fitTransform(const Extents &extents, const QRectF &deviceRect, double margin);

// A picture of the whole drawing, fitted into size.
QImage renderImage(const Document &document, QSize size, const RenderOptions &options = {});

// The sheet a drawing is plotted on: the smallest ISO A size that holds the
// extents at full size (a frame drawn at sheet size plots 1:1); larger
// drawings shrink onto A0, small ones (under half an A4) are enlarged to
// fill an A4. The extents are centred.
struct PlotSheet
{
    QPageSize::PageSizeId size = QPageSize::A4;
    bool landscape = false;
    QSizeF millimetres;      // as oriented
    QTransform modelToSheet; // drawing units → sheet millimetres, y down
};
PlotSheet plotSheet(const Document &document);

// A PDF of the drawing on its plotSheet(), monochrome, lineweights on or
// off, written through QSaveFile (a failure leaves an existing file
// intact). CadError names the file when it could not be written.
void writePdf(const Document &document, const QString &path, bool lineweights);

} // namespace kolmira::cad
