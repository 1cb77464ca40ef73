// SPDX-License-Identifier: GPL-3.0-or-later
// DXF files made byte by byte that once made the reader's time grow with the
// square of what they hold: many table records, many blocks, a deep chain of
// block references; and a file of plain lines of about the same size to
// measure them against. Used by the reader's tests and by bench/cad.
#pragma once

#include <QByteArray>

namespace kolmira::test::hostiledxf {

inline void appendTag(QByteArray &out, int code, const QByteArray &value)
{
    out += QByteArray::number(code).rightJustified(3, ' ');
    out += '\n';
    out += value;
    out += '\n';
}

inline void appendLine(QByteArray &out, double x1, double y1, double x2, double y2)
{
    appendTag(out, 0, "LINE");
    appendTag(out, 8, "0");
    appendTag(out, 10, QByteArray::number(x1));
    appendTag(out, 20, QByteArray::number(y1));
    appendTag(out, 30, "0");
    appendTag(out, 11, QByteArray::number(x2));
    appendTag(out, 21, QByteArray::number(y2));
    appendTag(out, 31, "0");
}

inline void appendInsert(QByteArray &out, const QByteArray &block, double x, double y)
{
    appendTag(out, 0, "INSERT");
    appendTag(out, 8, "0");
    appendTag(out, 2, block);
    appendTag(out, 10, QByteArray::number(x));
    appendTag(out, 20, QByteArray::number(y));
    appendTag(out, 30, "0");
}

inline void beginSection(QByteArray &out, const char *name)
{
    appendTag(out, 0, "SECTION");
    appendTag(out, 2, name);
}

inline void endSection(QByteArray &out)
{
    appendTag(out, 0, "ENDSEC");
}

inline void beginBlock(QByteArray &out, const QByteArray &name)
{
    appendTag(out, 0, "BLOCK");
    appendTag(out, 8, "0");
    appendTag(out, 2, name);
    appendTag(out, 70, "0");
    appendTag(out, 10, "0");
    appendTag(out, 20, "0");
    appendTag(out, 30, "0");
}

inline void endBlock(QByteArray &out)
{
    appendTag(out, 0, "ENDBLK");
    appendTag(out, 8, "0");
}

inline QByteArray blockName(int i)
{
    return "Part" + QByteArray::number(i);
}

// count layers (names differing in their digits and in case), one line on each.
inline QByteArray manyLayers(int count)
{
    QByteArray out;
    beginSection(out, "TABLES");
    appendTag(out, 0, "TABLE");
    appendTag(out, 2, "LAYER");
    appendTag(out, 70, QByteArray::number(count));
    for (int i = 0; i < count; ++i) {
        appendTag(out, 0, "LAYER");
        appendTag(out, 5, QByteArray::number(0x100 + i, 16).toUpper());
        appendTag(out, 100, "AcDbSymbolTableRecord");
        appendTag(out, 100, "AcDbLayerTableRecord");
        appendTag(out, 2, (i % 2 ? "Layer-" : "LAYER-") + QByteArray::number(i));
        appendTag(out, 70, "0");
        appendTag(out, 62, QByteArray::number(1 + i % 255));
        appendTag(out, 6, "Continuous");
        appendTag(out, 370, "-3");
    }
    appendTag(out, 0, "ENDTAB");
    endSection(out);
    beginSection(out, "ENTITIES");
    for (int i = 0; i < count; i += 97)
        appendLine(out, i, 0, i, 10);
    endSection(out);
    appendTag(out, 0, "EOF");
    return out;
}

// count blocks, block i holding what blockBody(out, i) writes; then model
// space, holding what modelSpace(out) writes.
template<class BlockBody, class ModelSpace>
QByteArray blocksFile(int count, BlockBody blockBody, ModelSpace modelSpace)
{
    QByteArray out;
    beginSection(out, "BLOCKS");
    for (int i = 0; i < count; ++i) {
        beginBlock(out, blockName(i));
        blockBody(out, i);
        endBlock(out);
    }
    endSection(out);
    beginSection(out, "ENTITIES");
    modelSpace(out);
    endSection(out);
    appendTag(out, 0, "EOF");
    return out;
}

// count blocks of one line each, all inserted once in model space.
inline QByteArray manyBlocks(int count)
{
    return blocksFile(
        count, [](QByteArray &out, int i) { appendLine(out, 0, 0, 1 + i % 7, 1); },
        [count](QByteArray &out) {
            for (int i = 0; i < count; ++i)
                appendInsert(out, blockName(i), i % 200 * 10.0, i / 200 * 10.0);
        });
}

// A chain of depth blocks, each inserting the one before it; the first holds
// a line and model space inserts the last. depth references nest depth deep.
inline QByteArray referenceChain(int depth)
{
    return blocksFile(
        depth,
        [](QByteArray &out, int i) {
            if (i == 0)
                appendLine(out, 0, 0, 1, 1);
            else
                appendInsert(out, blockName(i - 1), 0, 0);
        },
        [depth](QByteArray &out) {
            if (depth > 0)
                appendInsert(out, blockName(depth - 1), 0, 0);
        });
}

// Plain lines in model space, at least bytes long.
inline QByteArray plainLines(qsizetype bytes)
{
    QByteArray out;
    beginSection(out, "ENTITIES");
    for (int i = 0; out.size() < bytes; ++i)
        appendLine(out, i % 1000, i / 1000, i % 1000 + 5, i / 1000 + 5);
    endSection(out);
    appendTag(out, 0, "EOF");
    return out;
}

} // namespace kolmira::test::hostiledxf
