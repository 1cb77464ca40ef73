// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the pieces the writer put apart from their dimensions (a text and
// a leader of their own, each naming its dimension by handle) join which
// dimension, once the reader has read the whole file. Other programs keep
// the pieces where the writer put them but not always the handles they
// name: a save renumbers handles without translating the pieces', or hands
// them out again in another order, so that a piece names another object or
// another dimension. So a piece joins a dimension only where it fits it: it
// stands where the dimension's own data puts its text (or leader), or it
// carries the dimension's text. The handle only says which dimension to try
// first.
//
// The rules, each over what the rules before it left free:
//   1. a text joins the dimension it names where it stands at its text's
//      place;
//   2. a dimension without a text takes the nearest text at its text's place;
//   3. a text joins the dimension it names where it carries its text (the
//      user moved it);
//   4. a dimension without a text takes the nearest text carrying its text;
//   5. a leader joins the dimension it names, when that has its text, where
//      it runs where the dimension's leader runs;
//   6. a dimension with its text but no leader takes the nearest leader
//      running where its own runs.
// A dimension left without a text lost it in another program: the user
// deleted it. (A leader that joined stays a line of its own where the text
// that joined makes its dimension draw none: the reader's part.) A piece that joins nothing stands for itself, but a copy of a
// joined piece exactly on top of it (text and place, or both ends) is a twin
// that an earlier re-save left, and goes.
#pragma once

#include <QList>
#include <QtGlobal>

namespace kolmira::cad {

class Block;
class Dimension;
class Entity;

namespace dxf {

// A dimension whose data says its text was written apart.
struct ApartDimension
{
    Dimension *dimension = nullptr; // matching only reads it
    const Block *space = nullptr;
    qsizetype order = 0; // of the entity in the file
    quint64 handle = 0;  // its own; 0 when it has none
};

// A text (MText) or leader (Line) with the mark of a piece written apart.
struct DimensionPiece
{
    const Entity *entity = nullptr;
    const Block *space = nullptr;
    qsizetype order = 0;
    quint64 names = 0; // the handle it names; 0: none
};

struct PieceMatch
{
    QList<qsizetype> text;   // per dimension: the index of its text piece, -1 none
    QList<qsizetype> leader; // per dimension: the index of its leader piece, -1 none
    QList<bool> twin;        // per piece: a twin of a joined piece
};

// The dimensions' geometry is taken as it stands now: call this before any
// piece changes a dimension. The cost grows with the number of dimensions
// and pieces, not with their product.
PieceMatch matchDimensionPieces(const QList<ApartDimension> &dimensions,
                                const QList<DimensionPiece> &pieces);

} // namespace dxf
} // namespace kolmira::cad
