// SPDX-License-Identifier: GPL-3.0-or-later
// One QPainter renderer for every picture of a drawing: PDF sheets, PNG
// images and the viewer widget. Draws linetypes, lineweights, texts in the
// CJK font, dimensions with arrows and measured text, and leaders.
// Needs a QGuiApplication (fonts); safe in worker threads.
#pragma once

#include "geometry.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTransform>

class QPainter;

namespace kolmira::cad {

class Document;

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
};

// The RGB of an AutoCAD Color Index on a background (7 is black on light
// backgrounds, white on dark ones).
QColor aciColor(int aci, const QColor &background = Qt::white);

// The font family that draws texts (a CJK-capable family found on the system).
QString cadFontFamily();

// Draws model space through modelToDevice (y up in the model, y down on the device).
void renderDocument(QPainter &painter, const Document &document, const QTransform &modelToDevice,
                    const RenderOptions &options);

// A transform that fits extents centred into a device rectangle with a margin (in device units).
QTransform fitTransform(const Extents &extents, const QRectF &deviceRect, double margin);

// A picture of the whole drawing, fitted into size.
QImage renderImage(const Document &document, QSize size, const RenderOptions &options = {});

// A PDF sheet (ISO A size chosen to hold the extents at a round scale),
// monochrome, lineweights on, extents centred; written through QSaveFile.
// Returns false with error set when the file could not be written.
bool writePdf(const Document &document, const QString &path, bool lineweights, QString *error);

} // namespace kolmira::cad
