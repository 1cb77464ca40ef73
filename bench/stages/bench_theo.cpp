// SPDX-License-Identifier: GPL-3.0-or-later
// Times the plate-by-plate calculator.
//
//   bench_theo [runs]
//
// For the worked example (3 plates), a 986-plate column and a column that
// needs more than 1000 plates (refused): the data check, the stepping with
// its calculation text, and a click of "计算" on the page (check, stepping and
// the board's text). For a 99-plate column: the stepping, the staircase
// picture rendered and trimmed (and its conversion to grey both ways), written as PNG at Qt's default level and at
// the level the program uses, read back, and the whole of "画阶梯图" short of
// the viewer. Each figure is the median and the fastest of the runs, in
// milliseconds.
#include "stages/check/calsolution.h"
#include "stages/check/theocheck.h"
#include "stages/drawing/chinesefont.h"
#include "stages/drawing/theostaircase.h"
#include "stages/job/calstaircase.h"
#include "stages/page/caltnmainwindow.h"

#include "UI/theo_stage_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char *name;
    QStringList fields; // xf, xd, xw, alpha, rectifying k and b, stripping k and b
};

TheoInputTexts texts(const QStringList &f)
{
    return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
}

CalSolution solution(const QStringList &f)
{
    const TheoInputs v = *readInputs(texts(f));
    return CalSolution(v.xf, v.xd, v.xw, v.alpha, v.distill_k, v.distill_b, v.strip_k, v.strip_b);
}

void report(const char *what, int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %9.3f ms   fastest %9.3f ms\n", what, ms[ms.size() / 2], ms.front());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    const std::vector<Case> cases{
        {"worked example (3 plates)",
         {u"0.5"_s, u"0.9"_s, u"0.1"_s, u"6"_s, u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}},
        {"986 plates",
         {u"0.5"_s, u"0.95"_s, u"0.05"_s, u"1.006"_s, u"0.9999"_s, u"0.000095"_s, u"1.0001"_s,
          u"-0.000005"_s}},
        {"refused beyond 1000 plates",
         {u"0.5"_s, u"0.95"_s, u"0.05"_s, u"1.005"_s, u"0.9999"_s, u"0.000095"_s, u"1.0001"_s,
          u"-0.000005"_s}},
    };

    caltnMainWindow page;
    for (const Case &c : cases) {
        std::printf("%s\n", c.name);
        CalSolution probe = solution(c.fields);
        const auto plates = probe.cal();
        std::printf("  result: %s\n", plates ? qPrintable(QString::number(*plates) + u" plates"_s)
                                             : qPrintable(probe.failure()));
        const TheoInputTexts t = texts(c.fields);
        report("  data check", runs, [&] { (void) checkInputs(t); });
        report("  stepping with its text", runs, [&] {
            CalSolution s = solution(c.fields);
            (void) s.cal();
        });
        Ui::theo_stage_ui &ui = page.ui();
        const QList<QLineEdit *> fields{ui.lineEdit_XF_LK,       ui.lineEdit_XD_LK,
                                        ui.lineEdit_XW_LK,       ui.lineEdit_alpha,
                                        ui.lineEdit_distill_k,   ui.lineEdit_distill_b,
                                        ui.lineEdit_stripping_k, ui.lineEdit_stripping_b};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(c.fields[i]);
        report("  calculate click (check, stepping, board)", runs, [&] { page.on_cal_start(); });
    }

    std::printf("staircase picture, 99 plates\n");
    const QStringList columnFields{u"0.5"_s,    u"0.95"_s,   u"0.05"_s,   u"1.2"_s,
                                   u"0.9022"_s, u"0.0929"_s, u"1.0978"_s, u"-0.0049"_s};
    CalSolution column = solution(columnFields);
    std::printf("  result: %d plates\n", column.cal().value_or(-1));
    report("  stepping with its text", runs, [&] {
        CalSolution s = solution(columnFields);
        (void) s.cal();
    });
    setup_chinese_font();
    const QStringList families = chartFontFamilies();
    QImage picture;
    report("  render and trim (3000 x 2400, grey)", runs,
           [&] { picture = drawStaircase(column, families); });
    std::printf("  picture: %d x %d\n", picture.width(), picture.height());
    const QImage colour = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    report("  grey by Qt's conversion of every pixel", runs,
           [&] { (void) colour.convertToFormat(QImage::Format_Grayscale8); });
    report("  grey by Qt's conversion of each colour", runs, [&] { (void) greyPicture(colour); });
    QTemporaryDir dir;
    const QString path = dir.filePath(u"阶梯图.png"_s);
    report("  write PNG at Qt's default level", runs,
           [&] { (void) savePicture(picture, path, -1); });
    std::printf("  file at Qt's default level: %lld bytes\n", QFileInfo(path).size());
    report("  write PNG at the level used", runs, [&] { (void) savePicture(picture, path); });
    std::printf("  file at compression %d: %lld bytes, %s pixel for pixel\n", pngCompression,
                QFileInfo(path).size(),
                QImage(path).convertToFormat(QImage::Format_Grayscale8) == picture
                    ? "the same"
                    : "NOT the same");
    report("  read back", runs, [&] { (void) QImageReader(path).read(); });
    // What the button does before it hands the file to the viewer.
    report("  画阶梯图: render, trim, write, read back", runs, [&] {
        (void) savePicture(drawStaircase(column, families), path);
        (void) QImageReader(path).read();
    });
    return 0;
}
