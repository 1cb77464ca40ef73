// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing as plain text rows, one per entity, so that a test holds what a
// routine drew against a table and a failure names every row that differs:
//
//     DRAW_COMPARE(drawn(*doc, before), (QStringList{
//         u"line 设备轮廓线 -600,0 -> -600,-10000"_s,
//         u"circle 设备轮廓线 c 0,-500 r 225"_s,
//     }));
//
// Coordinates to four places without trailing zeros, angles as multiples
// of π, layers by name; the row of each kind shows what a drawing routine
// decides (not every property the engine keeps).
#pragma once

#include "cad/cad.h"

#include <QString>
#include <QStringList>

#include <QTest>

namespace kolmira::test {

// A number to four places, without trailing zeros; −0 reads as 0.
QString num(double v);
// "x,y", with ",z" when z is not 0.
QString pt(const cad::Point3 &p);
// An angle as a multiple of π.
QString ang(double radians);
// Start and end of a counter-clockwise sweep, the end in (0, 2π].
QString sweep(double start, double total);

// The row of one entity.
QString describe(const cad::Entity &e);

// Every entity of model space from index `from` on, in drawing order.
QStringList drawn(const cad::Document &doc, int from = 0);

// Rows that differ, for a readable failure message.
QString diff(const QStringList &actual, const QStringList &expected);

} // namespace kolmira::test

// Compares the drawn rows with the expected table and names every row that differs.
#define DRAW_COMPARE(actual, expected) \
    do { \
        const QStringList drawnRows_ = (actual); \
        const QStringList expectedRows_ = (expected); \
        if (drawnRows_ != expectedRows_) \
            QFAIL(qPrintable(QStringLiteral("%1 drawn, %2 expected:") \
                                 .arg(drawnRows_.size()) \
                                 .arg(expectedRows_.size()) \
                             + kolmira::test::diff(drawnRows_, expectedRows_))); \
    } while (false)
