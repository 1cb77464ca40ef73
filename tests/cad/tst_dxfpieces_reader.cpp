// SPDX-License-Identifier: GPL-3.0-or-later
// Dimension texts written apart, changed the ways another CAD program changes
// them: what the engine's re-save holds, read by the independent reader.
// The re-save passes its audit; a piece that joined its dimension is written
// again as the dimension's, with the text and place the user gave it; every
// other piece is the text or line it was, its data (the mark and the handle
// of what it named, given anew) with it; no XDATA string is longer than 255
// bytes.
#include "dimensionpieces.h"

#include "cadtestutil.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kolmira::cad;
using namespace kolmira::cad::test;
using namespace Qt::StringLiterals;

class TestDxfPiecesReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resaveRead_data();
    void resaveRead();
    void savesResaved_data();
    void savesResaved();

private:
    void checkResave(const QByteArray &made, const DxfEdit &edit, const QStringList &saved);

    QTemporaryDir m_dir;
};

void TestDxfPiecesReader::initTestCase()
{
    if (!ezdxfAvailable())
        QSKIP("Debian's python3-ezdxf is not installed");
    QVERIFY(m_dir.isValid());
}

void TestDxfPiecesReader::resaveRead_data()
{
    addPieceRows();
}

void TestDxfPiecesReader::resaveRead()
{
    QFETCH(QString, override);
    QFETCH(DxfEdit, edit);
    QFETCH(QStringList, saved);
    checkResave(piecesDrawing(override), edit, saved);
}

void TestDxfPiecesReader::savesResaved_data()
{
    addSaveRows();
}

// The re-save of another program's save of the drawing: no text twice in
// one place, no blank text, the user's edit or deletion as the user left it.
void TestDxfPiecesReader::savesResaved()
{
    QFETCH(QString, override);
    QFETCH(DxfEdit, edit);
    QFETCH(QStringList, saved);
    checkResave(savesDrawing(override), edit, saved);
}

void TestDxfPiecesReader::checkResave(const QByteArray &made, const DxfEdit &edit,
                                      const QStringList &saved)
{
    DxfTags tags(made);
    edit(tags);
    const auto doc = dxf::read(tags.bytes(), u"changed.dxf"_s);
    const QString path = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".dxf"_s);
    dxf::save(*doc, path);
    QCOMPARE(auditProblems(path), QString());
    QString error;
    const QString read = runPython(QString::fromUtf8(ezdxfViewScript()), {path}, &error);
    QVERIFY2(!read.isNull(), qPrintable(error));
    QCOMPARE(read.split(u'\n', Qt::SkipEmptyParts), saved);
}

QTEST_MAIN(TestDxfPiecesReader)
#include "tst_dxfpieces_reader.moc"
