// SPDX-License-Identifier: GPL-3.0-or-later
// The frame and title block of the tray layout: the template's block of the
// sheet ("TBC1" … "TBC4" for "A1" … "A4"), drawn at sheet size, inserted at
// scale 1 into the drawing already reduced to the sheet, exploded into
// model space, and its two fields filled: "factor" with the scale, "XX"
// with the drawing number. The frames are made by the template generator
// (tools/make_templates); their names and fields are in framefields.h.
#pragma once

#include "cad/block.h"
#include "cad/document.h"

#include <QString>

#include <optional>

namespace kolmira::tray {

// The frame block of a sheet: "TBC" + the sheet's digit; nothing for a sheet
// name other than "A1" … "A4".
std::optional<QString> frameBlockName(const QString &sheetsize);

// Where the frame's base point goes: 100 mm of the full-size tray left of
// its centre, (−100/SCfactor, 0, 0), the same on every sheet.
cad::Point3 frameInsertionPoint(int SCfactor);

// Gives every text and multi-line text of the document's model space that
// contains find_text (letter case counts) the whole text replace_text;
// answers how many. An error is not swallowed: it ends the drawing.
int tb_replace_text_in_cad(cad::Document &doc, const QString &find_text,
                           const QString &replace_text);

// Inserts, explodes and deletes the sheet's frame, then fills "factor" with
// "1:" + SCfactor and "XX" with "26". Throws DrawingError for an unknown
// sheet, a frame whose reference cannot be found after the insertion, or a
// frame that brings no text to fill for a field; cad::CadError when the
// template lacks the block.
void tb_set_tukuang_rep(cad::Document &doc, cad::Block &model_space, const QString &sheetsize,
                        int SCfactor);

} // namespace kolmira::tray
