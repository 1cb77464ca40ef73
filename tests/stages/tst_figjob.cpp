// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical construction's drawing job on the CAD engine, without the
// page: the primitives, the staircase's vertices, the saved drawing read
// back, the PDF beside it, the job's signals, and the ways a drawing or its
// PDF fails; in a class of their own, the drawing read by ezdxf and the PDF
// by poppler.
#include "figtestsupport.h"

#include "stages/check/figcolormanager.h"
#include "stages/drawing/figconstruction.h"
#include "stages/drawing/figprimitives.h"

#include "common/log.h"

#include "support/census.h"
#include "support/dimensionheights.h"
#include "support/ezdxf.h"
#include "support/filebytes.h"
#include "support/readercases.h"
#include "support/resave.h"
#include "support/scratchfolder.h"

#include "cad/cad.h"

#include <QtTest>

using namespace kolmira::stages;
using namespace kolmira::test;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

// staircase_data() declares columns of this type and staircase() fetches them back by it, so the
// meta-type system has to know it.
Q_DECLARE_METATYPE(kolmira::stages::EquilData)

namespace {

// The direction counts: a line drawn from b to a does not match. The tests use this to check which
// end a line starts from.
bool sameLine(const cad::Line *line, FigPoint a, FigPoint b)
{
    return line->startPoint() == cad::Point3{a.x, a.y, 0}
           && line->endPoint() == cad::Point3{b.x, b.y, 0};
}

} // namespace

// The first tests call the drawing functions directly on documents in memory or on plain values.
// The later ones run the whole job through figtest::runJob(), which reports the signals in order
// with the saved path, the PDF and the reasons for a failure; the files are then read back.
// starter() goes through start_figcadthread() instead and sees what the page would see.
class TestFigJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void primitives();
    void zoomFallback();
    void staircase_data();
    void staircase();
    void pdfPath_data();
    void pdfPath();

    void savedDrawing();
    void pdfBeside();
    void failures_data();
    void failures();
    void pdfFailureKeepsDrawing();
    void starter();
};

void TestFigJob::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    // Without the template most later tests would fail with misleading reasons, so its absence is
    // told here with its path.
    QVERIFY2(QFile::exists(runTemplate(u"fig.dxf"_s)), qPrintable(runTemplate(u"fig.dxf"_s)));
}

void TestFigJob::primitives()
{
    const EquilData points{{0, 0}, {0.5, 0.7}, {1, 1}};
    QCOMPARE(fig_to_points_variant(points),
             (QList<cad::Point3>{{0, 0, 0}, {0.5, 0.7, 0}, {1, 1, 0}}));
    // The second argument becomes the z of every point; left out, it is 0.
    QCOMPARE(fig_to_points_variant(points, 2).at(1), (cad::Point3{0.5, 0.7, 2}));
    QVERIFY(fig_to_points_variant({}).isEmpty());

    cad::Document doc;
    cad::Line *coloured = fig_draw_line(doc, {0.2, 0.3}, {0.8, 0.9}, 4);
    QVERIFY(sameLine(coloured, {0.2, 0.3}, {0.8, 0.9}));
    QCOMPARE(coloured->color(), 4);
    // The colour of an untouched line is the yardstick for "not set". The temporary document lives
    // until the end of this statement, long enough for the colour to be copied out.
    const int asMade = cad::Document().modelSpace().addLine({0, 0, 0}, {1, 1, 0})->color();
    // Colour 0 and no colour mean the same: the entity keeps the colour it was made with.
    QCOMPARE(fig_draw_line(doc, {0, 0}, {1, 1}, 0)->color(), asMade);
    QCOMPARE(fig_draw_line(doc, {0, 0}, {1, 1})->color(), asMade);
    cad::Polyline *curve = fig_draw_polyline(doc, points);
    // The coordinates come as one flat list of x, y, z for each vertex, so three points give nine
    // numbers.
    QCOMPARE(curve->coordinates(), (QList<double>{0, 0, 0, 0.5, 0.7, 0, 1, 1, 0}));
    QCOMPARE(curve->color(), asMade);
    // A single point makes no polyline, and the engine's error comes through to the caller.
    QVERIFY_THROWS_EXCEPTION(cad::CadError, fig_draw_polyline(doc, {{0.5, 0.5}}));

    // Scaling by 2 doubles every entity about the base point.
    cad_scaling(doc.modelSpace(), 2, {0, 0, 0});
    QVERIFY(sameLine(coloured, {0.4, 0.6}, {1.6, 1.8}));
    QCOMPARE(curve->vertex(2), (cad::Point3{2, 2, 0}));
}

// With nothing the application can zoom, the document zooms itself.
void TestFigJob::zoomFallback()
{
    // The document is made on its own and not opened through the application, so the application
    // has none to zoom.
    cad::Application acad;
    cad::Document doc;
    fig_draw_line(doc, {0, 0}, {1, 1});
    zoom_extents(acad, doc);
    QCOMPARE(doc.view().center, (cad::Point3{0.5, 0.5, 0}));
    QVERIFY(doc.view().height < 2);
}

void TestFigJob::staircase_data()
{
    QTest::addColumn<EquilData>("steps");
    QTest::addColumn<double>("xd");
    QTest::addColumn<EquilData>("vertices");

    QTest::newRow("one step") << EquilData{{0.6, 0.9}} << 0.9
                              << EquilData{{0.9, 0.9}, {0.6, 0.9}, {0.6, 0.6}};
    // n steps give 2n + 1 vertices, here 7. From (xd, xd) the path runs across to a step's x, then
    // down to the next step's y: (0.9, 0.9), (0.80, 0.9), (0.80, 0.82). After the last step it
    // drops to the diagonal at (0.35, 0.35).
    QTest::newRow("three steps") << EquilData{{0.80, 0.90}, {0.62, 0.82}, {0.35, 0.60}} << 0.9
                                 << EquilData{{0.9, 0.9},   {0.80, 0.9},  {0.80, 0.82},
                                              {0.62, 0.82}, {0.62, 0.60}, {0.35, 0.60},
                                              {0.35, 0.35}};
    // The first horizontal runs at xd whatever the first step's y.
    QTest::newRow("first y not xd")
        << EquilData{{0.7, 0.85}, {0.5, 0.75}} << 0.9
        << EquilData{{0.9, 0.9}, {0.7, 0.9}, {0.7, 0.75}, {0.5, 0.75}, {0.5, 0.5}};
    // With no step only the starting point is left, so there is no line to draw.
    QTest::newRow("no step") << EquilData{} << 0.9 << EquilData{{0.9, 0.9}};
}

void TestFigJob::staircase()
{
    QFETCH(EquilData, steps);
    QFETCH(double, xd);
    QFETCH(EquilData, vertices);
    QCOMPARE(jieti_points(steps, xd), vertices);
}

void TestFigJob::pdfPath_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("pdf");

    QTest::newRow("dxf") << u"/a/图解理论板数.dxf"_s << u"/a/图解理论板数.pdf"_s;
    QTest::newRow("capitals") << u"/a/b.DXF"_s << u"/a/b.pdf"_s;
    QTest::newRow("no suffix") << u"/a/b"_s << u"/a/b.pdf"_s;
    QTest::newRow("only the last suffix") << u"/a/b.tar.dxf"_s << u"/a/b.tar.pdf"_s;
    // The dot belongs to the folder, so the suffix is added and the folder's name stays as it is.
    QTest::newRow("a dotted folder") << u"/a.dxf/b"_s << u"/a.dxf/b.pdf"_s;
    // A leading dot starts the name and not a suffix, so ".dxf" is kept whole.
    QTest::newRow("a name that starts with a dot") << u"/a/.dxf"_s << u"/a/.dxf.pdf"_s;
    QTest::newRow("backslashes") << u"C:\\x.dxf\\b.Dxf"_s << u"C:\\x.dxf\\b.pdf"_s;
}

void TestFigJob::pdfPath()
{
    QFETCH(QString, drawing);
    QFETCH(QString, pdf);
    QCOMPARE(figPdfPath(drawing), pdf);
}

// The template's entities, one polyline through the curve's points, the two
// operating lines to the crossing, 2n staircase lines; all on "作图".
void TestFigJob::savedDrawing()
{
    const ScratchRunFolder folder;
    // Hash and census are taken before the job runs: the hash shows later that the template was
    // only read, and the census is the base that the new entities are counted against.
    const QByteArray templateBefore = fileHash(figTemplatePath());
    const DrawingCensus templ = census(figTemplatePath());
    const FigDrawing drawing = figtest::drawingOf(figtest::examplePars());
    // Everything below is counted from these 11 steps: 22 staircase lines, 2 operating lines and 1
    // curve make 25 entities.
    QCOMPARE(drawing.theoretical_steps.size(), 11);
    const QString out = folder.path(u"图解理论板数.dxf"_s);

    const figtest::JobRun run = figtest::runJob(drawing, out, false);
    QCOMPARE(run.signalNames, (QStringList{u"fig_start"_s, u"fig_successed"_s}));
    QCOMPARE(run.savedPath, out);
    QVERIFY(run.failureReason.isEmpty());
    QVERIFY(!QFile::exists(folder.path(u"图解理论板数.pdf"_s)));
    QCOMPARE(fileHash(figTemplatePath()), templateBefore);

    const DrawingCensus saved = census(out);
    const QStringList heights = dimensionHeightFindings(saved.doc->modelSpace());
    QVERIFY2(heights.isEmpty(), qPrintable(heights.join(u'\n')));
    const int n = int(drawing.theoretical_steps.size());
    // A polyline can come back under any of three class names, so the three are added up on both
    // sides before one more is expected.
    QCOMPARE(saved.count(u"AcDbPolyline"_s) + saved.count(u"AcDb2dPolyline"_s)
                 + saved.count(u"AcDb3dPolyline"_s),
             1 + templ.count(u"AcDbPolyline"_s) + templ.count(u"AcDb2dPolyline"_s)
                 + templ.count(u"AcDb3dPolyline"_s));
    QCOMPARE(saved.count(u"AcDbLine"_s), templ.count(u"AcDbLine"_s) + 2 + 2 * n);
    // This is the total on the layer, not an increase, so the template itself must have nothing
    // there.
    QCOMPARE(saved.byLayer.value(u"作图"_s), 3 + 2 * n);
    QCOMPARE(saved.texts, templ.texts);

    QList<const cad::Line *> byColor[5];
    const cad::Polyline *curve = nullptr;
    for (cad::Entity *e : saved.doc->modelSpace().entities()) {
        if (e->layer() != u"作图")
            continue;
        // The colour is the index into five lists, and the clamp keeps a stray colour inside them.
        // A line of colour 5 or more would land in the last list and break its count of one.
        if (const auto *line = e->as<cad::Line>())
            byColor[std::clamp(line->color(), 0, 4)].append(line);
        else if (const auto *p = e->as<cad::Polyline>())
            curve = p;
    }
    QVERIFY(curve);
    QCOMPARE(curve->vertexCount(), int(drawing.equil_data.size()));
    for (int i = 0; i < curve->vertexCount(); ++i)
        QCOMPARE(curve->vertex(i),
                 (cad::Point3{drawing.equil_data[i].x, drawing.equil_data[i].y, 0}));
    QCOMPARE(byColor[4].size(), 1);
    // Both operating lines start on the diagonal and end at the crossing.
    QVERIFY(sameLine(byColor[4][0], {drawing.xw, drawing.xw}, {drawing.xe, drawing.ye}));
    QCOMPARE(byColor[3].size(), 1);
    QVERIFY(sameLine(byColor[3][0], {drawing.xd, drawing.xd}, {drawing.xe, drawing.ye}));
    QCOMPARE(byColor[2].size(), 2 * n);
    const EquilData vertices = jieti_points(drawing.theoretical_steps, drawing.xd);
    // The lines come back in the order they were drawn, so line k joins vertices k and k + 1. With
    // 2n + 1 vertices the last index, 2n, is still in range.
    for (int k = 0; k < 2 * n; ++k)
        QVERIFY(sameLine(byColor[2][k], vertices[k], vertices[k + 1]));
    // The view shows the whole construction.
    QVERIFY(saved.doc->view().height > 1.0 && saved.doc->view().height < 2.0);
    // Opened in the engine's viewer and saved again, the same file.
    const QString resaved = kolmira::test::resaveDifference(out);
    QVERIFY2(resaved.isEmpty(), qPrintable(resaved));
}

// The PDF beside the drawing: one A4 page with the construction on it,
// drawn by the renderer in the job's thread.
void TestFigJob::pdfBeside()
{
    const ScratchRunFolder folder;
    // The suffix in capitals must still be replaced, so the PDF is expected as ".pdf" and not as
    // ".DXF.pdf".
    const QString out = folder.path(u"图解理论板数.DXF"_s);
    const figtest::JobRun run = figtest::runJob(figtest::drawingOf(figtest::examplePars()), out,
                                                true);
    QCOMPARE(run.signalNames, (QStringList{u"fig_start"_s, u"pdf_start"_s, u"fig_successed"_s}));
    const QString pdf = folder.path(u"图解理论板数.pdf"_s);
    QCOMPARE(run.pdfFile, pdf);
    QVERIFY(run.pdfFailure.isEmpty());
    QVERIFY(QFile::exists(out));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, so an empty file or one in another format fails
    // here.
    QVERIFY(f.read(5) == "%PDF-");
}

void TestFigJob::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonPart");

    QTest::newRow("template missing") << u"no template"_s << u"模板文件不存在: "_s;
    QTest::newRow("template corrupt") << u"corrupt template"_s << u"打开CAD文档失败: "_s;
    // In this row and the next the reason is only required to name the file that could not be
    // written.
    QTest::newRow("folder missing") << u"no folder"_s << u"图解理论板数.dxf"_s;
    QTest::newRow("path is a folder") << u"folder"_s << u"图解理论板数.dxf"_s;
    QTest::newRow("over the template") << u"template"_s << u"保存位置不能是绘图模板文件"_s;
    QTest::newRow("no path") << u"empty"_s << u"没有选择保存位置"_s;
}

// Each failure: fig_failed with the reason, nothing written, an older file
// (and the template) intact, no PDF even when one was asked for.
void TestFigJob::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, reasonPart);
    const ScratchRunFolder folder;
    QString out = folder.path(u"图解理论板数.dxf"_s);
    // An older file stands at the usual place before every row, so that a failed job can be seen
    // to leave it alone.
    QVERIFY(writeFile(out, "older drawing"));
    if (kind == u"no template")
        QVERIFY(QFile::remove(figTemplatePath()));
    else if (kind == u"corrupt template")
        QVERIFY(writeFile(figTemplatePath(), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx"));
    else if (kind == u"no folder")
        out = folder.path(u"gone/图解理论板数.dxf"_s);
    else if (kind == u"folder")
        QVERIFY(QFile::remove(out) && QDir().mkdir(out));
    else if (kind == u"template")
        out = figTemplatePath();
    else if (kind == u"empty")
        out.clear();
    // The hash is taken after the template has been removed or spoiled, so it stands for the state
    // in which the job finds it.
    const QByteArray templateBefore = fileHash(figTemplatePath());
    kolmira::log::resetForTests();
    // The log goes into this row's own folder, so the records read back belong to this job and not
    // to an earlier row.
    kolmira::log::setup_logging(folder.path(u"Log"_s));

    const figtest::JobRun run = figtest::runJob(figtest::drawingOf(figtest::examplePars()), out,
                                                true);
    // The job was asked for a PDF, yet pdf_start is missing: a failed drawing ends the job before
    // that stage.
    QCOMPARE(run.signalNames, (QStringList{u"fig_start"_s, u"fig_failed"_s}));
    QVERIFY2(run.failureReason.contains(reasonPart), qPrintable(run.failureReason));
    // Every failure is in the log, under the tool's channel.
    kolmira::log::resetForTests();
    QFile log(folder.path(u"Log/dcmain.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString records = QString::fromUtf8(log.readAll());
    QVERIFY2(records.contains(u" - moudule_fig - ERROR - "_s) && records.contains(run.failureReason),
             qPrintable(records));
    QVERIFY(run.savedPath.isEmpty());
    QCOMPARE(fileHash(figTemplatePath()), templateBefore);
    const QString older = folder.path(u"图解理论板数.dxf"_s);
    // In the folder row the older file was removed by the test itself and there is nothing to
    // read.
    if (kind != u"folder") {
        QFile f(older);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("older drawing"));
    }
    QVERIFY(!QFile::exists(folder.path(u"图解理论板数.pdf"_s)));
    // A missing target folder is reported and not created.
    QVERIFY(!QFile::exists(folder.path(u"gone"_s)));
}

// A PDF that cannot be written is told; the drawing stays and the job succeeds.
void TestFigJob::pdfFailureKeepsDrawing()
{
    const ScratchRunFolder folder;
    const QString out = folder.path(u"图解理论板数.dxf"_s);
    // A folder with the PDF's name stands in the way, so the drawing can be saved but the PDF
    // cannot be written.
    QVERIFY(QDir().mkdir(folder.path(u"图解理论板数.pdf"_s)));
    const figtest::JobRun run = figtest::runJob(figtest::drawingOf(figtest::examplePars()), out,
                                                true);
    // The job still ends with fig_successed; the trouble with the PDF travels only in pdfFailure.
    QCOMPARE(run.signalNames, (QStringList{u"fig_start"_s, u"pdf_start"_s, u"fig_successed"_s}));
    QVERIFY(!run.pdfFailure.isEmpty());
    QVERIFY(run.pdfFile.isEmpty());
    QVERIFY(census(out).count(u"AcDbLine"_s) > 0);

    // A drawing saved under a ".pdf" name gets no PDF over itself.
    const QString named = folder.path(u"图.pdf"_s);
    const figtest::JobRun same = figtest::runJob(figtest::drawingOf(figtest::examplePars()), named,
                                                 true);
    QVERIFY(same.signalNames.endsWith(u"fig_successed"_s));
    QVERIFY(!same.pdfFailure.isEmpty());
    QVERIFY(census(named).count(u"AcDbLine"_s) > 0);
}

// The starter connects the five signals to the page's answers, which get
// the job's reasons, and keeps the job in the one holder.
void TestFigJob::starter()
{
    const ScratchRunFolder folder;
    kolmira::JobHolder holder;
    QObject page;
    QStringList answers;
    QEventLoop loop;
    // Success and failure each end the loop, since exactly one of them closes a job. The success
    // answer also carries the PDF's failure, an empty text when there was none.
    FigJobSlots receiver;
    receiver.on_fig_start = [&] { answers << u"start"_s; };
    receiver.on_pdf_start = [&] { answers << u"pdf"_s; };
    receiver.on_pdf_timeout = [&] { answers << u"timeout"_s; };
    receiver.on_figcad_success = [&](const QString &pdfFailure) {
        answers << u"success:"_s + pdfFailure;
        loop.quit();
    };
    receiver.on_figcad_failed = [&](const QString &reason) {
        answers << u"failed:"_s + reason;
        loop.quit();
    };
    // If no closing answer arrives, this ends the loop after 50 seconds, and the comparison of the
    // answers fails instead of the test hanging.
    QTimer::singleShot(50000, &loop, &QEventLoop::quit);
    QVERIFY(start_figcadthread(holder, &page, figtest::drawingOf(figtest::examplePars()),
                               folder.path(u"a.dxf"_s), true, receiver));
    loop.exec();
    QCOMPARE(answers, (QStringList{u"start"_s, u"pdf"_s, u"success:"_s}));
    // The first job must have left the holder before the second is started in it.
    QVERIFY(holder.wait(10000));

    answers.clear();
    // The same receiver now gets the other outcome. The reason has to reach the page whole, with
    // the template's path.
    QVERIFY(QFile::remove(figTemplatePath()));
    QVERIFY(start_figcadthread(holder, &page, figtest::drawingOf(figtest::examplePars()),
                               folder.path(u"b.dxf"_s), false, receiver));
    loop.exec();
    QCOMPARE(answers, (QStringList{u"start"_s, u"failed:模板文件不存在: "_s + figTemplatePath()}));
    QVERIFY(holder.wait(10000));
}

// The saved drawing as ezdxf reads it, the PDF beside it as poppler does.
class TestFigJobReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kolmira::log::setConsoleEnabled(false); }
    void savedDrawingReadByEzdxf();
    void pdfBesideReadByPoppler();
};

// The audit finds nothing; every dimension text at its style's height.
void TestFigJobReaders::savedDrawingReadByEzdxf()
{
    if (!ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
    const ScratchRunFolder folder;
    const QString out = folder.path(u"图解理论板数.dxf"_s);
    const figtest::JobRun run = figtest::runJob(figtest::drawingOf(figtest::examplePars()), out,
                                                false);
    QCOMPARE(run.savedPath, out);
    const QString problems = auditProblems(out);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QString error;
    const QString styled = ezdxfDimensionHeightProblems(out, smallestSheetText, &error);
    // A null text means that the reader could not do its work and says why in error; an empty one
    // means that it found nothing. The null test has to come first, because a null QString is
    // empty too.
    QVERIFY2(!styled.isNull(), qPrintable(error));
    QVERIFY2(styled.isEmpty(), qPrintable(styled));
}

// One A4 page with the construction on it.
void TestFigJobReaders::pdfBesideReadByPoppler()
{
    const ScratchRunFolder folder;
    const QString out = folder.path(u"图解理论板数.DXF"_s);
    const figtest::JobRun run = figtest::runJob(figtest::drawingOf(figtest::examplePars()), out,
                                                true);
    const QString pdf = folder.path(u"图解理论板数.pdf"_s);
    // The path is compared before any skip, so the job is tested even where poppler is missing.
    QCOMPARE(run.pdfFile, pdf);
    const QMap<QString, QString> info = figtest::pdfInfo(pdf);
    // No information at all is taken as a missing tool and not as a broken PDF.
    if (info.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(info.value(u"Pages"_s), u"1"_s);
    QVERIFY2(info.value(u"Page size"_s).contains(u"(A4)"_s), qPrintable(info.value(u"Page size"_s)));
    const QImage page = figtest::pdfPage(pdf, folder.path(u"page.png"_s));
    QVERIFY(!page.isNull());
    // More inked pixels than two full rows of the page are asked for, which a blank page or a few
    // stray marks do not reach.
    QVERIFY(figtest::inkedPixels(page) > page.width() * 2);
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestFigJob, TestFigJobReaders)
#include "tst_figjob.moc"
