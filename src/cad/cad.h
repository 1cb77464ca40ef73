// SPDX-License-Identifier: GPL-3.0-or-later
// Kolmira's CAD engine: the drawing model the drawing jobs work on, in the
// vocabulary of the automation model they were written for. Everything is
// in-process and synchronous: there are no waits and no outside program.
//
//   #include "cad/cad.h"
//   using namespace kolmira::cad;
//
//   Application acad;                                    // one per job thread
//   acad.setVisible(true);                               // harmless
//   Document &doc = acad.documents().open(templatePath); // DXF; CadError if missing/corrupt
//   Block &ms = doc.modelSpace();
//   doc.setActiveDimStyle(doc.dimStyles().item(u"jl1-50"_s)); // CadError names a missing style
//
//   Line *l = ms.addLine({0, 0, 0}, {100, 0, 0});
//   l->setLayer(u"中心线"_s);                            // CadError when the layer is missing
//   ms.addPolyline({0,0,0, 10,0,0, 10,10,0});            // flat x, y, z list
//   ms.addArc(center, r, startRad, endRad);              // CCW, radians; start > end wraps through 0
//   ms.addCircle(center, r);
//   Ellipse *e = ms.addEllipse(center, {a, 0, 0}, ratio);
//   e->setStartAngle(0); e->setEndAngle(std::numbers::pi);      // 2π: full, never empty
//   MText *t = ms.addMText(p, 0, u"M1"_s); t->setHeight(130); t->setLayer(u"文本"_s);
//   ms.addDimAligned(p1, p2, textPos);                   // active dim style
//   ms.addDimRotated(p1, p2, linePos, angleRad)->setTextHeight(3.5);
//   dim->setTextPosition(p);                             // kept in the DXF; a leader when off the line
//   arrangeDimensionTexts(chain);                        // texts that do not fit step out (dimensiontext.h)
//   MLeader *m = ms.addMLeader(arrow, landing); m->setTextString(u"1"_s); m->setTextHeight(130);
//   BlockReference *br = ms.insertBlock(p, u"c2"_s, 50, 50, 1, 0); // CadError names a missing block
//
//   for (Entity *ent : ms.entities()) {                  // a snapshot: explode/erase freely
//       if (ent->entityName() == u"AcDbBlockReference") {
//           auto *ref = ent->as<BlockReference>();
//           if (ref->name() == u"kmr") ref->explode();     // parts land in model space
//       } else if (ent->entityName() == u"AcDbText" || ent->entityName() == u"AcDbMText") {
//           if (ent->textString().contains(find)) ent->setTextString(repl);
//       }
//   }
//   for (Entity *ent : ms.entities())
//       if (ent->objectId() != 0) ent->scaleEntity({0, 0, 0}, 1.0 / 50);
//   ent->setColor(aci::Cyan); ent->erase();              // Delete
//   doc.regen();                                         // no-op
//   acad.zoomExtents();  doc.sendCommand(u"ZOOM\nE\n"_s);   // other commands throw
//   doc.activeLayout().setPlotType(1); doc.plot().plotToFile(pdfPath);  // PDF; CadError on failure
//   doc.saveAs(outputPath);                              // DXF via QSaveFile; CadError on failure
//   doc.close();  acad.quit();
//
// Types: Point3 {x, y, z}; Entity and its kinds Line, Polyline, Arc, Circle,
// Ellipse, Text, MText (both TextEntity), AlignedDimension, RotatedDimension
// (both Dimension), MLeader, BlockReference; entity->as<Kind>() casts
// (nullptr when not that kind). Entity pointers stay valid until the document
// is destroyed; erased entities are skipped by snapshots and refuse changes.
// objectId() is never 0. Angles are radians everywhere in the API.
//
// Scaling: scaleEntity() scales geometry, text heights, leader sizes and
// polyline widths; a dimension scales its points only (text height and arrow
// size stay the style's sheet sizes) and keeps showing measurement × the
// style's linear factor, so jl1-50 with factor 50 reads full-size mm on a
// drawing reduced by 1/50.
//
// Tables: doc.layers(), linetypes() (Continuous, DASHED, CENTER built in),
// textStyles() (Standard and the CJK style Document::cjkTextStyleName(), the
// default for new texts), dimStyles(), mleaderStyles(), blocks(): item(name)
// throws CadError naming the missing record, find(name) answers nullptr,
// add(name, …) creates (or returns) one. Enough to build templates in code:
//   Layer &l = doc.layers().add(u"虚线"_s, doc.linetypes().find(u"DASHED"_s));
//   l.setColor(aci::Yellow); l.setLineweight(25);
//   DimStyle &s = doc.dimStyles().add(u"jl1-50"_s, &doc.activeTextStyle());
//   s.setLinearFactor(50); s.setTextHeight(3.5); s.setArrowSize(2.5); s.setDecimals(0);
//   MLeaderStyle &m = doc.mleaderStyles().add(u"序号"_s, &doc.activeTextStyle());
//   m.setArrowSize(100); doc.setActiveMLeaderStyle(m);       // new call-outs take its sizes
//   Block &frame = doc.blocks().add(u"c2"_s, &doc);          // base point: setOrigin()
//   frame.addText(u"第四个"_s, {500, 20, 0}, 5);               // a field: the whole text
//   frame.insertBlock({404, 10, 0}, u"kmr"_s, 1, 1, 1, 0);
//   doc.setActiveLayer(u"0"_s); doc.saveAs(u"data/zelbo/c - COPY.dxf"_s);
// Fields that a job replaces after exploding a frame must be direct members
// of the frame block (texts inside a nested block surface only when that
// block is exploded in turn).
//
// Errors: every failure throws kolmira::cad::CadError (a std::runtime_error)
// whose message() names the missing thing; entities made before an error stay.
// Threads: a document belongs to one thread at a time (each job makes its own
// Application); nothing is shared between documents.
// Files: dxf::save / dxf::load (dxf.h; AC1027, audit-clean, Chinese intact);
// pictures: renderImage / writePdf / renderDocument, with a RenderIndex for
// views of big drawings (render.h; need a QGuiApplication);
// the viewer: DrawingWindow / DrawingView (drawingwindow.h, drawingview.h),
// which renders in a worker thread: a shown document must not change.
#pragma once

#include "application.h"
#include "block.h"
#include "caderror.h"
#include "dimensiontext.h"
#include "document.h"
#include "entity.h"
#include "geometry.h"
#include "tables.h"
