// SPDX-License-Identifier: GPL-3.0-or-later
// Dimension texts written apart, as the engine reads them back after another
// CAD program changed the drawing: a piece joins the dimension its handle
// names only when that is a dimension of its own space carrying the engine's
// data, once; every other piece stays the text or line it is, its data kept;
// what the user changed in a joined piece wins. A re-save, read again, shows
// the same and saves the same bytes; the engine's own drawing is saved as
// it was.
#include "dimensionpieces.h"

#include "cad/dxfcommon.h"

#include <QBuffer>
#include <QtTest>

using namespace kolmira::cad;
using namespace kolmira::cad::test;
using namespace Qt::StringLiterals;

class TestDxfPieces : public QObject
{
    Q_OBJECT

private slots:
    void piecesRead_data();
    void piecesRead();
    void savesRead_data();
    void savesRead();
    void xdataStringsCut_data();
    void xdataStringsCut();
};

void TestDxfPieces::piecesRead_data()
{
    addPieceRows();
}

namespace {

// The drawing as made, changed by edit: what the engine shows of it; read
// again, its re-save shows the same and saves the same. The re-save itself.
QByteArray readChanged(const QByteArray &made, const DxfEdit &edit, const QStringList &shown)
{
    DxfTags tags(made);
    edit(tags);
    const auto doc = dxf::read(tags.bytes(), u"changed.dxf"_s);
    [&] {
        QCOMPARE(engineView(*doc), shown);
        QCOMPARE(doc->readWarnings(), QStringList());
    }();
    const QByteArray saved = written(*doc);
    if (QTest::currentTestFailed())
        return saved;
    const auto back = dxf::read(saved, u"resaved.dxf"_s);
    [&] {
        QCOMPARE(engineView(*back), shown);
        QCOMPARE(written(*back), saved);
    }();
    return saved;
}

} // namespace

void TestDxfPieces::piecesRead()
{
    QFETCH(QString, override);
    QFETCH(DxfEdit, edit);
    QFETCH(QStringList, shown);

    const QByteArray made = piecesDrawing(override);
    const QByteArray saved = readChanged(made, edit, shown);
    if (QTest::currentTestFailed())
        return;
    // The engine's own drawing, unchanged, is saved as it was.
    DxfTags tags(made);
    edit(tags);
    if (tags.bytes() == made)
        QCOMPARE(saved, made);
}

void TestDxfPieces::savesRead_data()
{
    addSaveRows();
}

// What another program's save of the drawing shows, read by the engine;
// where the save only renumbered what the engine wrote, the re-save is the
// drawing as made.
void TestDxfPieces::savesRead()
{
    QFETCH(QString, override);
    QFETCH(DxfEdit, edit);
    QFETCH(QStringList, shown);
    QFETCH(bool, asMade);

    const QByteArray made = savesDrawing(override);
    const QByteArray saved = readChanged(made, edit, shown);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(saved == made, asMade);
}

void TestDxfPieces::xdataStringsCut_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("sizes"); // of the strings, in bytes as written

    QTest::newRow("empty") << QString() << QList<int>{0};
    QTest::newRow("255 bytes: one") << QString(255, u'a') << QList<int>{255};
    QTest::newRow("256 bytes: two") << QString(256, u'a') << QList<int>{255, 1};
    // Three bytes a character: 85 to a string.
    QTest::newRow("Chinese") << u"长"_s.repeated(86) << QList<int>{255, 3};
    // An escape is never cut: a line break is "^J", a caret "^ ".
    QTest::newRow("escape at the cut") << QString(254, u'a') + u"\n^"_s << QList<int>{254, 4};
    // A character outside the plane takes four bytes, whole.
    QTest::newRow("four bytes at the cut")
        << QString(253, u'a') + QString::fromUcs4(U"\U0001F600") << QList<int>{253, 4};
}

// Each string at most 255 bytes; decoded one by one and joined, the value.
void TestDxfPieces::xdataStringsCut()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, sizes);
    const QList<QByteArray> strings = dxf::xdataStrings(value);
    QList<int> got;
    QString joined;
    for (const QByteArray &s : strings) {
        got << int(s.size());
        joined += dxf::decodeString(s);
    }
    QCOMPARE(got, sizes);
    QCOMPARE(joined, value);
}

QTEST_MAIN(TestDxfPieces)
#include "tst_dxfpieces.moc"
