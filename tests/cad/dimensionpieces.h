// SPDX-License-Identifier: GPL-3.0-or-later
// A small drawing whose dimension texts are written apart (a text and a
// leader of their own, each naming its dimension), changed the ways another
// CAD program changes it; shared by the engine's reading of it and the
// independent reader's reading of the engine's re-save.
//
// The drawing, as the engine writes it: in model space "∅450" (its
// override "∅<>", moved off its 4.5 mm span and tied to it by a leader:
// written apart as text and line), "3000" (fits its 30 mm span, not written
// apart), a circle and a reference of block B; in B "R200" (longer than
// its 2 mm span: written apart as a text alone).
#pragma once

#include "cad/cad.h"
#include "cad/dxf.h"
#include "cad/dxfcommon.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>

namespace kolmira::cad::test {

using namespace Qt::StringLiterals;

// A DXF file as its tags, for changing it as another program would.
class DxfTags
{
public:
    explicit DxfTags(const QByteArray &file)
    {
        const QList<QByteArray> lines = file.split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            m_tags.append({lines[i].trimmed().toInt(), lines[i + 1]});
    }
    QByteArray bytes() const
    {
        QByteArray out;
        for (const auto &[code, value] : m_tags)
            out += QByteArray::number(code).rightJustified(3, ' ') + '\n' + value + '\n';
        return out;
    }

    // The groups (a code-0 tag up to the next) as [begin, end) of the tags.
    using Group = std::pair<qsizetype, qsizetype>;
    Group groupAt(qsizetype begin) const
    {
        qsizetype end = begin + 1;
        while (end < m_tags.size() && m_tags[end].first != 0)
            ++end;
        return {begin, end};
    }
    // The first group of type whose tags hold code with value.
    std::optional<Group> find(const QByteArray &type, int code, const QByteArray &value) const
    {
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            if (m_tags[i].first != 0 || m_tags[i].second != type)
                continue;
            const Group g = groupAt(i);
            for (qsizetype j = g.first; j < g.second; ++j)
                if (m_tags[j].first == code && m_tags[j].second == value)
                    return g;
        }
        return std::nullopt;
    }
    // The value of the first tag of code in the group.
    QByteArray value(Group g, int code) const
    {
        for (qsizetype j = g.first; j < g.second; ++j)
            if (m_tags[j].first == code)
                return m_tags[j].second;
        return {};
    }
    void setValue(Group g, int code, const QByteArray &value)
    {
        for (qsizetype j = g.first; j < g.second; ++j)
            if (m_tags[j].first == code) {
                m_tags[j].second = value;
                return;
            }
    }
    // The handle of the dimension whose data holds its text `data`, and
    // the handle of its piece of type.
    QByteArray dimension(const QByteArray &data) const
    {
        return value(*find("DIMENSION", 1000, data), 5);
    }
    QByteArray piece(const QByteArray &type, const QByteArray &dimensionHandle) const
    {
        return value(*find(type, 1005, dimensionHandle), 5);
    }
    Group group(const QByteArray &type, const QByteArray &handle) const
    {
        return *find(type, 5, handle);
    }
    // A copy of a group with a handle of its own and changes, after the group.
    Group copyAfter(Group g, const QByteArray &handle)
    {
        const QList<std::pair<int, QByteArray>> copy = m_tags.mid(g.first, g.second - g.first);
        m_tags.insert(g.second, copy.size(), {});
        for (qsizetype i = 0; i < copy.size(); ++i)
            m_tags[g.second + i] = copy[i];
        const Group made{g.second, g.second + copy.size()};
        setValue(made, 5, handle);
        return made;
    }
    void remove(qsizetype begin, qsizetype end) { m_tags.remove(begin, end - begin); }
    // Tags at the end of the group.
    void append(Group g, const QList<std::pair<int, QByteArray>> &tags)
    {
        for (qsizetype i = 0; i < tags.size(); ++i)
            m_tags.insert(g.second + i, tags[i]);
    }
    // From the group's first tag of code with value to its end.
    void cutFrom(Group g, int code, const QByteArray &value)
    {
        for (qsizetype j = g.first; j < g.second; ++j)
            if (m_tags[j].first == code && m_tags[j].second == value) {
                remove(j, g.second);
                return;
            }
    }

    // Every object's handle given anew, as a program that saves the drawing
    // as its own hands them out: the n-th handle of the file becomes
    // base + count - n, and every reference to one (owners, reactors, a
    // leader's text, a style's) follows it; the XDATA's handles (1005)
    // follow only when told.
    void renumber(quint64 base, bool xdataToo = false)
    {
        QHash<QByteArray, QByteArray> map;
        QList<QByteArray> own;
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            const auto &[code, value] = m_tags[i];
            if ((code == 5 || code == 105) && !isSeed(i) && !map.contains(value)) {
                map.insert(value, {});
                own << value;
            }
        }
        const auto hex = [](quint64 h) { return QByteArray::number(h, 16).toUpper(); };
        for (qsizetype n = 0; n < own.size(); ++n)
            map[own[n]] = hex(base + quint64(own.size() - n));
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            auto &[code, value] = m_tags[i];
            if (isSeed(i))
                value = hex(base + quint64(own.size()) + 1);
            else if (isHandle(code) || (xdataToo && code == 1005))
                if (const auto it = map.constFind(value); it != map.cend())
                    value = *it;
        }
    }
    // The own handles of two groups exchanged, nothing that names them.
    void swapHandles(Group a, Group b)
    {
        const QByteArray first = value(a, 5);
        setValue(a, 5, value(b, 5));
        setValue(b, 5, first);
    }
    // Every handle in lower case; the XDATA's with blanks about them.
    void lowerCaseHandles()
    {
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            auto &[code, value] = m_tags[i];
            if (isHandle(code) && !isSeed(i))
                value = value.toLower();
            else if (code == 1005)
                value = "  " + value.toLower() + " ";
        }
    }
    // Every XDATA of every entity and record.
    void dropXdata()
    {
        m_tags.removeIf([](const std::pair<int, QByteArray> &t) { return t.first >= 1000; });
    }
    // Every group of type.
    void removeGroups(const QByteArray &type)
    {
        for (qsizetype i = m_tags.size() - 1; i >= 0; --i)
            if (m_tags[i].first == 0 && m_tags[i].second == type)
                remove(i, groupAt(i).second);
    }

private:
    // Group codes that hold a handle: the own ones and the references.
    static bool isHandle(int code)
    {
        return code == 5 || code == 105 || (code >= 320 && code <= 369)
               || (code >= 390 && code <= 399);
    }
    // The header's next free handle, under code 5 too.
    bool isSeed(qsizetype i) const
    {
        return i > 0 && m_tags[i - 1].first == 9 && m_tags[i - 1].second == "$HANDSEED";
    }

    QList<std::pair<int, QByteArray>> m_tags;
};

using DxfEdit = std::function<void(DxfTags &)>;

inline QByteArray written(const Document &doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf::write(doc, buffer);
    return buffer.data();
}

// The drawing, with "∅450"'s override text given.
inline void piecesModel(Document &doc, const QString &override)
{
    DimStyle &style = doc.dimStyles().add(QStringLiteral("jl1-100"), &doc.activeTextStyle());
    style.setLinearFactor(100);
    style.setTextHeight(3.5);
    style.setArrowSize(2.5);
    style.setDecimals(0);
    doc.setActiveDimStyle(style);
    Block &ms = doc.modelSpace();
    Dimension *apart = ms.addDimAligned({0, 0, 0}, {4.5, 0, 0}, {2.25, -10, 0});
    apart->setTextOverride(override);
    apart->setTextPosition({2.25, -25, 0});
    ms.addDimAligned({20, 0, 0}, {50, 0, 0}, {35, -10, 0});
    ms.addCircle({60, -20, 0}, 5);
    Block &b = doc.blocks().add(QStringLiteral("B"), &doc);
    b.addDimAligned({0, 0, 0}, {2, 0, 0}, {1, -5, 0})->setTextOverride(QStringLiteral("R<>"));
    ms.insertBlock({80, 0, 0}, QStringLiteral("B"), 1, 1, 1, 0);
}

inline QByteArray piecesDrawing(const QString &override = QStringLiteral("∅<>"))
{
    Document doc;
    piecesModel(doc, override);
    return written(doc);
}

// The same drawing for the saves of other programs, with more things they
// change: a second dimension whose text and leader are written apart, "650"
// 128 mm up the sheet; "200", whose text stands beyond the end of its line;
// and call-out "1", whose text stands 3.11 mm past its landing and whose
// arrow is 1.5 mm (neither what a default gives).
inline QByteArray savesDrawing(const QString &override = QStringLiteral("∅<>"))
{
    Document doc;
    piecesModel(doc, override);
    Block &ms = doc.modelSpace();
    ms.addDimAligned({0, 128, 0}, {6.5, 128, 0}, {3.25, 118, 0})->setTextPosition({3.25, 103, 0});
    // Its text in its row far beyond the line's end, on the line drawn on
    // under it: a leader that a longer text does without.
    ms.addDimAligned({100, 0, 0}, {102, 0, 0}, {101, -5, 0})->setTextPosition({120, -2.625, 0});
    MLeader *callout = ms.addMLeader({60, -40, 0}, {70, -30, 0});
    callout->setTextString(QStringLiteral("1"));
    callout->setTextHeight(3.5);
    callout->setArrowSize(1.5);
    callout->setLandingGap(3.11);
    return written(doc);
}

// A text of 301 characters, 903 bytes in UTF-8.
inline QString longOverride()
{
    return QStringLiteral("∅<> ") + QStringLiteral("长文字").repeated(99);
}

inline QString shortened(const QString &text)
{
    return text.size() > 24 ? text.left(8) + QStringLiteral("…(%1)").arg(text.size()) : text;
}

inline QString at(Point3 p)
{
    return QStringLiteral("(%1,%2)").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3);
}

// What the engine shows: every entity of model space, then of B, with the
// texts the dimensions show and where, and what the data kept with a text
// or line names.
inline QStringList engineView(const Document &doc)
{
    const auto describe = [&](const Entity &e) {
        QString s;
        if (const auto *d = e.as<Dimension>()) {
            const DimensionGeometry g = d->geometry();
            s = QStringLiteral("DIMENSION \"%1\" %2%3")
                    .arg(shortened(g.text), at(g.textMiddle),
                         g.hasTextLeader ? QStringLiteral(" leader") : QString());
        } else if (const auto *t = e.as<MText>()) {
            s = QStringLiteral("MTEXT \"%1\" %2")
                    .arg(shortened(t->textString()), at(t->insertionPoint()));
        } else if (const auto *m = e.as<MLeader>()) {
            // The line as drawn (the landing's end too), where the text
            // attaches and how large the arrow is.
            QStringList line;
            for (const Point3 &p : m->vertices())
                line << at(p);
            if (m->doglegLength() > 0.0)
                line << at(m->doglegEnd());
            s = QStringLiteral("MLEADER \"%1\" %2 text %3 arrow %4")
                    .arg(m->textString(), line.join(u'-'), at(m->textAttachPoint()))
                    .arg(m->arrowSize());
        } else if (const auto *r = e.as<BlockReference>()) {
            s = QStringLiteral("INSERT ") + r->name();
        } else {
            s = e.entityName().mid(4).toUpper(); // LINE, CIRCLE
        }
        if (const ExtendedData *data = doc.extendedData(e))
            for (const ExtendedDataItem &item : *data) {
                if (item.code == 1000)
                    s += QStringLiteral(" ") + item.value;
                else if (item.code != 1005)
                    s += QStringLiteral(" %1:%2").arg(item.code).arg(item.value);
                if (item.code != 1005)
                    continue;
                const Entity *to = item.target;
                s += QStringLiteral(" →");
                if (!to)
                    s += QStringLiteral(" none");
                else if (to == &e)
                    s += QStringLiteral(" itself");
                else if (const auto *d = to->as<Dimension>())
                    s += QStringLiteral(" \"%1\"").arg(shortened(d->measurementText()));
                else
                    s += QStringLiteral(" ") + to->entityName().mid(4).toUpper();
            }
        return s;
    };
    QStringList out;
    for (const Entity *e : doc.modelSpace().entities())
        out << describe(*e);
    for (const Block &b : doc.blocks())
        for (const Entity *e : b.entities())
            out << b.name() + QStringLiteral(": ") + describe(*e);
    return out;
}

// What the independent reader finds in a file, in the same words: each
// dimension's own text field and the text its data holds (and in how many
// strings), where its text was placed by hand, each text and line and what
// its data names, each leader's line and arrow size; a line for every XDATA
// string over 255 bytes, for every blank multi-line text and for every
// second one with the text and place of another in its space (the
// dimensions' pictures included).
inline const char *ezdxfViewScript()
{
    return R"PY(
import sys, ezdxf, ezdxf.math
doc = ezdxf.readfile(sys.argv[1])
def short(t):
    return t[:8] + '…(%d)' % len(t) if len(t) > 24 else t
def at(p):
    p = ezdxf.math.Vec3(p)
    return '(%.3f,%.3f)' % (p.x, p.y)
def own(e):
    return list(e.get_xdata('KOLMIRA')) if e.has_xdata('KOLMIRA') else []
def arrow(e):
    size = scale = None
    tags = list(e.get_xdata('ACAD')) if e.has_xdata('ACAD') else []
    for (c, v), (d, w) in zip(tags, tags[1:]):
        if c == 1070 and d == 1040 and v == 41:
            size = w
        elif c == 1070 and d == 1040 and v == 40:
            scale = w
    style = e.get_dim_style()
    return (style.dxf.dimasz if size is None else size) * (
        style.dxf.dimscale if scale is None else scale)
def describe(e):
    t = e.dxftype()
    data = own(e)
    for c, v in data:
        if c == 1000 and len(v.encode('utf-8')) > 255:
            print('XDATA string of %d bytes' % len(v.encode('utf-8')))
    if t == 'DIMENSION':
        s = 'DIMENSION text="%s"' % e.dxf.text
        strings = [v for c, v in data if c == 1000]
        if strings and strings[0] == 'DIMTEXT':
            s += ' data="%s" in %d' % (short(''.join(strings[1:])), len(strings) - 1)
        if e.dxf.dimtype & 128:
            s += ' ' + at(e.dxf.text_midpoint)
        return s
    if t == 'MTEXT':
        s = 'MTEXT "%s" %s' % (short(e.text), at(e.dxf.insert))
    elif t == 'LEADER':
        s = 'LEADER %s arrow %g' % ('-'.join(at(v) for v in e.vertices), arrow(e))
    elif t == 'INSERT':
        s = 'INSERT ' + e.dxf.name
    else:
        s = t
    for c, v in data:
        if c == 1000:
            s += ' ' + v
        elif c != 1005:
            s += ' %d:%s' % (c, ('%g' % v) if isinstance(v, float) else v)
        if c != 1005:
            continue
        to = doc.entitydb.get(v.upper())
        if v == '0' or to is None:
            s += ' → none'
        elif to is e:
            s += ' → itself'
        elif to.dxftype() == 'DIMENSION':
            strings = [w for c, w in own(to) if c == 1000]
            s += ' → "%s"' % short(''.join(strings[1:]) if strings else to.dxf.text)
        else:
            s += ' → ' + to.dxftype()
    return s
for e in doc.modelspace():
    print(describe(e))
for b in doc.blocks:
    if not b.name.startswith('*'):
        for e in b:
            print(b.name + ': ' + describe(e))
for b in doc.blocks:
    name = '' if b.name == '*Model_Space' else b.name + ': '
    seen = set()
    for e in b.query('MTEXT'):
        text, p = e.text, e.dxf.insert
        if not text.replace('\\P', '').strip():
            print('%sblank MTEXT %s' % (name, at(p)))
        key = (text, round(p.x, 6), round(p.y, 6))
        if key in seen:
            print('%stwin MTEXT "%s" %s' % (name, short(text), at(p)))
        seen.add(key)
)PY";
}

// The rows: how the drawing was changed; what the engine then shows; what
// the independent reader finds in the engine's re-save.
inline void addPieceRows()
{
    QTest::addColumn<QString>("override"); // of "∅450" in the drawing as made
    QTest::addColumn<DxfEdit>("edit");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("saved");

    const QString apart = QStringLiteral("∅<>");
    const QByteArray data = apart.toUtf8();
    const QString dimension = QStringLiteral("DIMENSION \"∅450\" (2.250,-25.000) leader");
    const QString fits = QStringLiteral("DIMENSION \"3000\" (35.000,-7.625)");
    const QString inBlock = QStringLiteral("B: DIMENSION \"R200\" (1.000,-2.625)");
    const QStringList others{fits, QStringLiteral("CIRCLE"), QStringLiteral("INSERT B"), inBlock};
    const QString savedDimension = QStringLiteral("DIMENSION text=\" \" data=\"∅<>\" in 1 "
                                                  "(2.250,-25.000)");
    const QString savedText = QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \"∅<>\"");
    const QString savedLine = QStringLiteral("LINE DIMTEXT → \"∅<>\"");
    const QStringList savedOthers{QStringLiteral("DIMENSION text=\"\""), QStringLiteral("CIRCLE"),
                                  QStringLiteral("INSERT B"),
                                  QStringLiteral("B: DIMENSION text=\" \" data=\"R<>\" in 1"),
                                  QStringLiteral(
                                      "B: MTEXT \"R200\" (1.000,-2.625) DIMTEXT → \"R<>\"")};
    // The engine's own pieces, and their dimensions.
    const auto pieces = [=](const QStringList &more = {}) {
        return QStringList{savedDimension, savedText, savedLine} + more + savedOthers;
    };

    QTest::newRow("untouched") << apart << DxfEdit([](DxfTags &) {})
                               << QStringList{dimension} + others << pieces();
    // A text with the mark of a piece that names a handle nothing has.
    QTest::newRow("orphan") << apart << DxfEdit([=](DxfTags &f) {
        const auto text = f.group("MTEXT", f.piece("MTEXT", f.dimension(data)));
        const auto orphan = f.copyAfter(text, "ABC1");
        f.setValue(orphan, 1, "ORPHAN-NOTE");
        f.setValue(orphan, 1005, "ABCDEF");
    }) << QStringList{dimension, u"MTEXT \"ORPHAN-NOTE\" (2.250,-25.000) DIMTEXT → none"_s} + others
                            << pieces({u"MTEXT \"ORPHAN-NOTE\" (2.250,-25.000) DIMTEXT → none"_s});
    // Its dimension's text names a handle nothing has, or something that is
    // no dimension, or itself, or a dimension it does not fit (in block B):
    // it stands where its dimension puts its text, and is its text.
    QTest::newRow("wrong handle") << apart << DxfEdit([=](DxfTags &f) {
        f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1005, "ABCDEF");
    }) << QStringList{dimension} + others
                                  << pieces();
    QTest::newRow("non-dimension") << apart << DxfEdit([=](DxfTags &f) {
        const QByteArray circle = f.value(*f.find("CIRCLE", 100, "AcDbCircle"), 5);
        f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1005, circle);
    }) << QStringList{dimension} + others
                                   << pieces();
    QTest::newRow("self") << apart << DxfEdit([=](DxfTags &f) {
        const QByteArray text = f.piece("MTEXT", f.dimension(data));
        f.setValue(f.group("MTEXT", text), 1005, text);
    }) << QStringList{dimension} + others
                          << pieces();
    QTest::newRow("another block's dimension") << apart << DxfEdit([=](DxfTags &f) {
        f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1005, f.dimension("R<>"));
    }) << QStringList{dimension} + others << pieces();
    // A second text naming "∅450", after its own.
    QTest::newRow("two claims")
        << apart << DxfEdit([=](DxfTags &f) {
               const QByteArray dim = f.dimension(data);
               const auto second = f.copyAfter(f.group("MTEXT", f.piece("MTEXT", dim)), "ABC1");
               f.setValue(second, 1, "SECOND");
               f.setValue(second, 20, "-40");
           })
        << QStringList{dimension,
                       QStringLiteral("MTEXT \"SECOND\" (2.250,-40.000) DIMTEXT → \"∅450\"")}
               + others
        << pieces({QStringLiteral("MTEXT \"SECOND\" (2.250,-40.000) DIMTEXT → \"∅<>\"")});
    // Deleted in the other program: its text and leader stay as they are.
    QTest::newRow("dimension deleted")
        << apart << DxfEdit([=](DxfTags &f) {
               const auto dim = f.group("DIMENSION", f.dimension(data));
               f.remove(dim.first, dim.second);
           })
        << QStringList{QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → none"),
                       QStringLiteral("LINE DIMTEXT → none")}
               + others
        << QStringList{QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT "
                                      "→ none"),
                       QStringLiteral("LINE DIMTEXT → none")}
               + savedOthers;
    // Values the engine could not write again soundly are left out of the
    // data it keeps: an unbalanced brace, a number that is none or too large
    // for its code, a layer the drawing lacks, a handle that is no number.
    QTest::newRow("data with values of no use")
        << apart << DxfEdit([=](DxfTags &f) {
               const auto text = f.group("MTEXT", f.piece("MTEXT", f.dimension(data)));
               const auto orphan = f.copyAfter(text, "ABC1");
               f.setValue(orphan, 1, "ORPHAN-NOTE");
               f.setValue(orphan, 1005, "XYZ");
               f.append(orphan, {{1002, "{"},
                                 {1040, "abc"},
                                 {1040, "2.5"},
                                 {1070, "70000"},
                                 {1070, "7"},
                                 {1003, "NOLAYER"},
                                 {1003, "0"}});
           })
        << QStringList{dimension,
                       u"MTEXT \"ORPHAN-NOTE\" (2.250,-25.000) DIMTEXT → none 1040:2.5 1070:7 "
                       u"1003:0"_s}
               + others
        << pieces({u"MTEXT \"ORPHAN-NOTE\" (2.250,-25.000) DIMTEXT → none 1040:2.5 1070:7 "
                   u"1003:0"_s});
    // A file with one handle for two dimensions at one place: the handle
    // names neither, the first takes the pieces standing at its text's place,
    // the second has none left and shows no text of its own (none is
    // written twice).
    QTest::newRow("two dimensions of one handle")
        << apart << DxfEdit([=](DxfTags &f) {
               const auto dim = f.group("DIMENSION", f.dimension(data));
               f.copyAfter(dim, f.value(dim, 5));
           })
        << QStringList{dimension, u"DIMENSION \" \" (2.250,-25.000)"_s} + others
        << QStringList{savedDimension, savedText, savedLine,
                       u"DIMENSION text=\" \" (2.250,-25.000)"_s}
               + savedOthers;
    QTest::newRow("piece edited") << apart << DxfEdit([=](DxfTags &f) {
        f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1, "EDITED-1");
    }) << QStringList{QStringLiteral("DIMENSION \"EDITED-1\" (2.250,-25.000) leader")} + others
                                  << QStringList{QStringLiteral("DIMENSION text=\" \" "
                                                                "data=\"EDITED-1\" in 1 "
                                                                "(2.250,-25.000)"),
                                                 QStringLiteral("MTEXT \"EDITED-1\" (2.250,-25.000) "
                                                                "DIMTEXT → \"EDITED-1\""),
                                                 QStringLiteral("LINE DIMTEXT → \"EDITED-1\"")}
                                         + savedOthers;
    // Moved in the other program, without its leader: the leader follows.
    QTest::newRow("piece moved") << apart << DxfEdit([=](DxfTags &f) {
        const auto text = f.group("MTEXT", f.piece("MTEXT", f.dimension(data)));
        f.setValue(text, 10, "8.25");
        f.setValue(text, 20, "-28");
    }) << QStringList{QStringLiteral("DIMENSION \"∅450\" (8.250,-28.000) leader")} + others
                                 << QStringList{QStringLiteral("DIMENSION text=\" \" "
                                                               "data=\"∅<>\" in 1 (8.250,-28.000)"),
                                                QStringLiteral("MTEXT \"∅450\" (8.250,-28.000) "
                                                               "DIMTEXT → \"∅<>\""),
                                                savedLine}
                                        + savedOthers;
    // The dimension lost the engine's data: it shows its own blank text (a
    // blank has no leader, and is never written apart), its text and leader
    // are the texts and lines they are.
    QTest::newRow("dimension's data stripped")
        << apart << DxfEdit([=](DxfTags &f) {
               f.cutFrom(f.group("DIMENSION", f.dimension(data)), 1001, "KOLMIRA");
           })
        << QStringList{QStringLiteral("DIMENSION \" \" (2.250,-25.000)"),
                       QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \" \""),
                       QStringLiteral("LINE DIMTEXT → \" \"")}
               + others
        << QStringList{QStringLiteral("DIMENSION text=\" \" (2.250,-25.000)"),
                       QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \" \""),
                       QStringLiteral("LINE DIMTEXT → \" \"")}
               + savedOthers;
    // Its data lost the text alone: the text its piece shows is the
    // dimension's.
    QTest::newRow("dimension's text lost")
        << apart << DxfEdit([=](DxfTags &f) {
               const auto dim = f.group("DIMENSION", f.dimension(data));
               f.cutFrom(dim, 1000, data);
           })
        << QStringList{dimension} + others
        << QStringList{QStringLiteral("DIMENSION text=\" \" "
                                      "data=\"∅450\" in 1 (2.250,-25.000)"),
                       QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) "
                                      "DIMTEXT → \"∅450\""),
                       QStringLiteral("LINE DIMTEXT → "
                                      "\"∅450\"")}
               + savedOthers;
    const QString longText = shortened(longOverride());
    const QString longShown = shortened(
        longOverride().replace(QStringLiteral("<>"), QStringLiteral("450")));
    QTest::newRow("301-character text")
        << longOverride() << DxfEdit([](DxfTags &) {})
        << QStringList{QStringLiteral("DIMENSION \"%1\" (2.250,-25.000) leader").arg(longShown)}
               + others
        << QStringList{QStringLiteral("DIMENSION text=\" \" data=\"%1\" in 4 (2.250,-25.000)")
                           .arg(longText),
                       QStringLiteral("MTEXT \"%1\" (2.250,-25.000) DIMTEXT → \"%2\"")
                           .arg(longShown, longText),
                       QStringLiteral("LINE DIMTEXT → \"%1\"").arg(longText)}
               + savedOthers;
}

// A text of ten million characters.
inline QString hugeOverride()
{
    return QStringLiteral("∅<> ") + QStringLiteral("0123456789").repeated(999'999)
           + QStringLiteral("abcdef");
}

// The rows of the saves other programs make of the drawing (savesDrawing):
// how it was changed; what the engine then shows; what the independent
// reader finds in the engine's re-save; whether that re-save is the
// drawing as made, byte for byte.
inline void addSaveRows()
{
    QTest::addColumn<QString>("override"); // of "∅450" in the drawing as made
    QTest::addColumn<DxfEdit>("edit");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<bool>("asMade");

    const QString apart = QStringLiteral("∅<>");
    const QString fits = QStringLiteral("DIMENSION \"3000\" (35.000,-7.625)");
    const QStringList between{fits, QStringLiteral("CIRCLE"), QStringLiteral("INSERT B")};
    const QString up = QStringLiteral("DIMENSION \"650\" (3.250,103.000) leader");
    const QString beyond = QStringLiteral("DIMENSION \"200\" (120.000,-2.625) leader");
    const QString line = QStringLiteral("(60.000,-40.000)-(70.000,-30.000)-(78.000,-30.000)");
    const QString callout = QStringLiteral("MLEADER \"1\" %1 text (81.110,-30.000) arrow 1.5")
                                .arg(line);
    const QString inBlock = QStringLiteral("B: DIMENSION \"R200\" (1.000,-2.625)");
    // As made, but for "∅450" (and "200").
    const auto shownWith = [=](const QStringList &first, const QStringList &last = {}) {
        return first + between + QStringList{up} + (last.isEmpty() ? QStringList{beyond} : last)
               + QStringList{callout, inBlock};
    };
    const QStringList shownAsMade = shownWith(
        {QStringLiteral("DIMENSION \"∅450\" (2.250,-25.000) leader")});

    const QStringList savedBetween{QStringLiteral("DIMENSION text=\"\""), QStringLiteral("CIRCLE"),
                                   QStringLiteral("INSERT B")};
    const QStringList savedUp{QStringLiteral("DIMENSION text=\" \" data=\"\" in 1 (3.250,103.000)"),
                              QStringLiteral("MTEXT \"650\" (3.250,103.000) DIMTEXT → \"\""),
                              QStringLiteral("LINE DIMTEXT → \"\"")};
    const QStringList savedBeyond{QStringLiteral(
                                      "DIMENSION text=\" \" data=\"\" in 1 (120.000,-2.625)"),
                                  QStringLiteral("MTEXT \"200\" (120.000,-2.625) DIMTEXT → \"\""),
                                  QStringLiteral("LINE DIMTEXT → \"\"")};
    const QStringList savedCallout{QStringLiteral("LEADER %1 arrow 1.5 MLEADER 1040:8 1040:3.11")
                                       .arg(line),
                                   QStringLiteral("MTEXT \"1\" (81.110,-30.000)")};
    const QStringList savedBlock{QStringLiteral("B: DIMENSION text=\" \" data=\"R<>\" in 1"),
                                 QStringLiteral(
                                     "B: MTEXT \"R200\" (1.000,-2.625) DIMTEXT → \"R<>\"")};
    const auto savedWith = [=](const QStringList &first, const QStringList &last = {}) {
        return first + savedBetween + savedUp + (last.isEmpty() ? savedBeyond : last) + savedCallout
               + savedBlock;
    };
    // "∅450" with its text written apart as data, as text and as leader.
    const auto savedApart = [](const QString &data, const QString &shown) {
        return QStringList{QStringLiteral("DIMENSION text=\" \" data=\"%1\" in %2 (2.250,-25.000)")
                               .arg(shortened(data))
                               .arg(dxf::xdataStrings(data).size()),
                           QStringLiteral("MTEXT \"%1\" (2.250,-25.000) DIMTEXT → \"%2\"")
                               .arg(shortened(shown), shortened(data)),
                           QStringLiteral("LINE DIMTEXT → \"%1\"").arg(shortened(data))};
    };
    const QStringList savedAsMade = savedWith(savedApart(apart, QStringLiteral("∅450")));

    const QByteArray data = apart.toUtf8();
    // The text and leader of "∅450" deleted, its dimension left: the
    // dimension shows no text (as the other program showed it), and its
    // re-save writes none.
    QTest::newRow("piece deleted")
        << apart << DxfEdit([=](DxfTags &f) {
               const QByteArray dim = f.dimension(data);
               for (const QByteArray type : {"MTEXT", "LINE"}) {
                   const auto piece = f.group(type, f.piece(type, dim));
                   f.remove(piece.first, piece.second);
               }
           })
        << shownWith({QStringLiteral("DIMENSION \" \" (2.250,-25.000)")})
        << savedWith({QStringLiteral("DIMENSION text=\" \" (2.250,-25.000)")}) << false;
    // A save that hands every handle out again (in reverse) and leaves the
    // pieces' handles as they were: each then names another object, or
    // none. Each piece stands where its dimension puts it.
    QTest::newRow("handles renumbered without the 1005")
        << apart << DxfEdit([](DxfTags &f) { f.renumber(0); }) << shownAsMade << savedAsMade
        << true;
    QTest::newRow("one piece edited after renumbering")
        << apart << DxfEdit([](DxfTags &f) {
               f.renumber(0);
               f.setValue(*f.find("MTEXT", 1, "∅450"), 1, "∅500");
           })
        << shownWith({QStringLiteral("DIMENSION \"∅500\" (2.250,-25.000) leader")})
        << savedWith(savedApart(QStringLiteral("∅500"), QStringLiteral("∅500"))) << false;
    // "200" edited to a text so long that the dimension draws it with no
    // leader: the text is the dimension's, the leader the line it was.
    const QString longer = QStringLiteral("200 EDITED LONGER");
    QTest::newRow("a text edited too long for its leader")
        << apart
        << DxfEdit([=](DxfTags &f) { f.setValue(*f.find("MTEXT", 1, "200"), 1, longer.toUtf8()); })
        << shownWith({QStringLiteral("DIMENSION \"∅450\" (2.250,-25.000) leader")},
                     {QStringLiteral("DIMENSION \"%1\" (120.000,-2.625)").arg(longer),
                      QStringLiteral("LINE DIMTEXT → \"%1\"").arg(longer)})
        << savedWith(savedApart(apart, QStringLiteral("∅450")),
                     {QStringLiteral("DIMENSION text=\" \" data=\"%1\" in 1 (120.000,-2.625)")
                          .arg(longer),
                      QStringLiteral("MTEXT \"%1\" (120.000,-2.625) DIMTEXT → \"%1\"").arg(longer),
                      QStringLiteral("LINE DIMTEXT → \"%1\"").arg(longer)})
        << false;
    // The two dimensions in model space whose texts are written apart
    // exchange their handles: the pieces of each name the other.
    QTest::newRow("handles handed out again in another order") << apart << DxfEdit([=](DxfTags &f) {
        f.swapHandles(f.group("DIMENSION", f.dimension(data)), *f.find("DIMENSION", 21, "103"));
    }) << shownAsMade << savedAsMade << true;
    // Every handle in lower case, the pieces' with blanks about them; a
    // second text naming "∅450" (it stands elsewhere: a text of its own)
    // still names it.
    QTest::newRow("lower-case handle")
        << apart << DxfEdit([=](DxfTags &f) {
               f.renumber(0xABC00, true);
               const auto text = f.group("MTEXT", f.piece("MTEXT", f.dimension(data)));
               const auto second = f.copyAfter(text, "ABCFF0");
               f.setValue(second, 1, "SECOND");
               f.setValue(second, 20, "-40");
               f.lowerCaseHandles();
           })
        << shownWith({QStringLiteral("DIMENSION \"∅450\" (2.250,-25.000) leader"),
                      QStringLiteral("MTEXT \"SECOND\" (2.250,-40.000) DIMTEXT → \"∅450\"")})
        << savedWith(
               savedApart(apart, QStringLiteral("∅450"))
               + QStringList{QStringLiteral("MTEXT \"SECOND\" (2.250,-40.000) DIMTEXT → \"∅<>\"")})
        << false;
    // A file an earlier re-save left with every piece of "∅450" twice, the
    // second naming nothing: the twins go, the re-save is the drawing as
    // made.
    QTest::newRow("pieces doubled by an earlier re-save") << apart << DxfEdit([=](DxfTags &f) {
        const QByteArray dim = f.dimension(data);
        for (const QByteArray type : {"MTEXT", "LINE"}) {
            const auto twin = f.copyAfter(f.group(type, f.piece(type, dim)),
                                          type == "MTEXT" ? "ABC1" : "ABC2");
            f.setValue(twin, 1005, "0");
        }
    }) << shownAsMade << savedAsMade << true;
    // No entity keeps the engine's data: each dimension shows the blank of
    // its own text field, each piece is the text or line it is, the
    // call-out keeps its line, its text's place and the arrow its style
    // gives.
    const QString plainCallout = QStringLiteral("MLEADER \"1\" %1 text (81.110,-30.000) arrow 2.5")
                                     .arg(line);
    const QStringList shownPlain = QStringList{QStringLiteral("DIMENSION \" \" (2.250,-25.000)"),
                                               QStringLiteral("MTEXT \"∅450\" (2.250,-25.000)"),
                                               QStringLiteral("LINE")}
                                   + between
                                   + QStringList{QStringLiteral("DIMENSION \" \" (3.250,103.000)"),
                                                 QStringLiteral("MTEXT \"650\" (3.250,103.000)"),
                                                 QStringLiteral("LINE"),
                                                 QStringLiteral("DIMENSION \" \" (120.000,-2.625)"),
                                                 QStringLiteral("MTEXT \"200\" (120.000,-2.625)"),
                                                 QStringLiteral("LINE"),
                                                 plainCallout,
                                                 QStringLiteral("B: DIMENSION \" \" (1.000,-2.625)"),
                                                 QStringLiteral("B: MTEXT \"R200\" (1.000,-2.625)")};
    const QStringList savedPlain
        = QStringList{QStringLiteral("DIMENSION text=\" \" (2.250,-25.000)"),
                      QStringLiteral("MTEXT \"∅450\" (2.250,-25.000)"), QStringLiteral("LINE")}
          + savedBetween
          + QStringList{QStringLiteral("DIMENSION text=\" \" (3.250,103.000)"),
                        QStringLiteral("MTEXT \"650\" (3.250,103.000)"),
                        QStringLiteral("LINE"),
                        QStringLiteral("DIMENSION text=\" \" (120.000,-2.625)"),
                        QStringLiteral("MTEXT \"200\" (120.000,-2.625)"),
                        QStringLiteral("LINE"),
                        QStringLiteral("LEADER %1 arrow 2.5 MLEADER 1040:0 1040:3.11").arg(line),
                        QStringLiteral("MTEXT \"1\" (81.110,-30.000)"),
                        QStringLiteral("B: DIMENSION text=\" \""),
                        QStringLiteral("B: MTEXT \"R200\" (1.000,-2.625)")};
    QTest::newRow("XDATA dropped everywhere")
        << apart << DxfEdit([](DxfTags &f) { f.dropXdata(); }) << shownPlain << savedPlain << false;
    // Model space copied into a new drawing: every handle new, no XDATA,
    // none of the engine's multileader styles.
    QTest::newRow("a copy into a new drawing") << apart << DxfEdit([](DxfTags &f) {
        f.renumber(0x100);
        f.dropXdata();
        f.removeGroups("XRECORD");
    }) << shownPlain << savedPlain << false;
    const QString huge = hugeOverride();
    const QString hugeShown = QString(huge).replace(QStringLiteral("<>"), QStringLiteral("450"));
    QTest::newRow("a 10 M-character text in chunks")
        << huge << DxfEdit([](DxfTags &) {})
        << shownWith(
               {QStringLiteral("DIMENSION \"%1\" (2.250,-25.000) leader").arg(shortened(hugeShown))})
        << savedWith(savedApart(huge, hugeShown)) << true;
}

} // namespace kolmira::cad::test

Q_DECLARE_METATYPE(kolmira::cad::test::DxfEdit)
