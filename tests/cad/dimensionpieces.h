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

#include <QBuffer>
#include <QByteArray>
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

private:
    QList<std::pair<int, QByteArray>> m_tags;
};

using DxfEdit = std::function<void(DxfTags &)>;

// The drawing, with "∅450"'s override text given.
inline QByteArray piecesDrawing(const QString &override = QStringLiteral("∅<>"))
{
    Document doc;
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
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf::write(doc, buffer);
    return buffer.data();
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
// its data names; a line for every XDATA string over 255 bytes.
inline const char *ezdxfViewScript()
{
    return R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def short(t):
    return t[:8] + '…(%d)' % len(t) if len(t) > 24 else t
def at(p):
    return '(%.3f,%.3f)' % (p.x, p.y)
def own(e):
    return list(e.get_xdata('KOLMIRA')) if e.has_xdata('KOLMIRA') else []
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
    // Its dimension's text names a handle nothing has: the dimension draws
    // its text, the text stands as it is.
    QTest::newRow("wrong handle") << apart << DxfEdit([=](DxfTags &f) {
        f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1005, "ABCDEF");
    }) << QStringList{dimension, QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → none")} + others
                                  << pieces({QStringLiteral(
                                         "MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → none")});
    QTest::newRow("non-dimension")
        << apart << DxfEdit([=](DxfTags &f) {
               const QByteArray circle = f.value(*f.find("CIRCLE", 100, "AcDbCircle"), 5);
               f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1005, circle);
           })
        << QStringList{dimension, QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → CIRCLE")}
               + others
        << pieces({QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → "
                                  "CIRCLE")});
    QTest::newRow("self") << apart << DxfEdit([=](DxfTags &f) {
        const QByteArray text = f.piece("MTEXT", f.dimension(data));
        f.setValue(f.group("MTEXT", text), 1005, text);
    })
                          << QStringList{dimension,
                                         QStringLiteral(
                                             "MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → itself")}
                                 + others
                          << pieces({QStringLiteral(
                                 "MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → itself")});
    // The text names the dimension in block B.
    QTest::newRow("another block's dimension")
        << apart << DxfEdit([=](DxfTags &f) {
               f.setValue(f.group("MTEXT", f.piece("MTEXT", f.dimension(data))), 1005,
                          f.dimension("R<>"));
           })
        << QStringList{dimension,
                       QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \"R200\"")}
               + others
        << pieces({QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) "
                                  "DIMTEXT → \"R<>\"")});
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
    // A file with one handle for two dimensions: no piece can tell which it
    // names.
    QTest::newRow("two dimensions of one handle")
        << apart << DxfEdit([=](DxfTags &f) {
               const auto dim = f.group("DIMENSION", f.dimension(data));
               f.copyAfter(dim, f.value(dim, 5));
           })
        << QStringList{dimension, dimension, u"MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \"∅450\""_s,
                       u"LINE DIMTEXT → \"∅450\""_s}
               + others
        << QStringList{savedDimension,
                       savedText,
                       savedLine,
                       savedDimension,
                       u"MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \"∅<>\""_s,
                       u"LINE DIMTEXT → \"∅<>\""_s,
                       savedText,
                       savedLine}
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
    // The dimension lost the engine's data: it shows its own blank text, its
    // text and leader are the texts and lines they are.
    QTest::newRow("dimension's data stripped")
        << apart << DxfEdit([=](DxfTags &f) {
               f.cutFrom(f.group("DIMENSION", f.dimension(data)), 1001, "KOLMIRA");
           })
        << QStringList{QStringLiteral("DIMENSION \" \" (2.250,-25.000) leader"),
                       QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) DIMTEXT → \" \""),
                       QStringLiteral("LINE DIMTEXT → \" \"")}
               + others
        << QStringList{QStringLiteral("DIMENSION text=\" \" "
                                      "data=\" \" in 1 (2.250,-25.000)"),
                       QStringLiteral("MTEXT \" \" (2.250,-25.000) "
                                      "DIMTEXT → \" \""),
                       QStringLiteral("LINE DIMTEXT → "
                                      "\" \""),
                       QStringLiteral("MTEXT \"∅450\" (2.250,-25.000) "
                                      "DIMTEXT → \" \""),
                       QStringLiteral("LINE DIMTEXT → "
                                      "\" \"")}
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
        QString(longOverride()).replace(QStringLiteral("<>"), QStringLiteral("450")));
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

} // namespace kolmira::cad::test

Q_DECLARE_METATYPE(kolmira::cad::test::DxfEdit)
