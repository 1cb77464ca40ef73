// SPDX-License-Identifier: GPL-3.0-or-later
// The cells holding a value, counted in a sheet's raw XML while it inflates.
//
// Parsing two million cells costs seconds; finding the start tags of their
// values costs a scan for '<'. So a sheet with too many cells is refused
// before any of it is parsed. Counted are the start tags <v> (a cell's value)
// and <is> (its inline text), with any namespace prefix, an empty <v/> left
// out: at most one a cell, so the count never falls short of the cells
// the reader keeps (error values and formulas count too: they are cells the
// sheet holds).
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kolmira::ooxml {

class ValueCounter
{
public:
    // The next piece of the part; a tag may begin in one piece and end in
    // the next.
    void feed(QByteArrayView piece);
    quint64 count() const { return m_count; }

private:
    QByteArray m_carry; // the start of a tag cut off by the end of a piece
    quint64 m_count = 0;
};

} // namespace kolmira::ooxml
