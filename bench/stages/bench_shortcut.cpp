// SPDX-License-Identifier: GPL-3.0-or-later
// Times the shortcut calculation and the quiet recompute of the page.
//
//   bench_shortcut [runs]
//
// The calculation is cal_jll with create_cal_text on the worked example
// (xf 0.5, xd 0.95, xw 0.05, q 1, R/Rmin 2, alpha 2.5), also with a feed
// line of q 1.5 (the quadratic). The recompute is one update_jll_cood on a
// built page: silent check, calculation, the X and Y fields, the design point
// and the chart's redraws, with R/Rmin alternating so that the point moves
// every time. Each case reports the median and the fastest run.
#include "stages/check/jllsolution.h"
#include "stages/page/jllplotwidget.h"
#include "stages/page/shortcutpage.h"

#include "UI/shortcut_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kolmira::stages;

namespace {

struct Figures
{
    double median = 0, fastest = 0;
};

Figures figures(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return {runs[runs.size() / 2], runs.front()};
}

// Microseconds per calculation, timed over batches of many.
Figures timeCalculation(double q, int runs)
{
    constexpr int batch = 2000;
    std::vector<double> perCall;
    JllSololution s;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < batch; ++i) {
            s.sec_init(0.5, 0.95, 0.05, q, 2 + (i & 1) * 0.5, 2.5, -1, false);
            if (!s.cal_jll().ok)
                std::fprintf(stderr, "refused\n");
            s.create_cal_text();
        }
        perCall.push_back(static_cast<double>(clock.nsecsElapsed()) / batch / 1000.0);
    }
    return figures(perCall);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const Figures liquid = timeCalculation(1, runs);
    const Figures quadratic = timeCalculation(1.5, runs);
    std::printf("calculation (cal_jll + create_cal_text), q = 1:   median %.2f us, fastest %.2f us\n",
                liquid.median, liquid.fastest);
    std::printf("calculation (cal_jll + create_cal_text), q = 1.5: median %.2f us, fastest %.2f us\n",
                quadratic.median, quadratic.fastest);

    IntegratedMainWindow page;
    page.hooks.quit = [] {};
    page.central_widget->resize(1050, 500);
    page.central_widget->show();
    QApplication::processEvents();
    page.ui->idc_lineEdit_XF_LK->setText(QStringLiteral("0.5"));
    page.ui->idc_lineEdit_XD_LK->setText(QStringLiteral("0.95"));
    page.ui->idc_lineEdit_XW_LK->setText(QStringLiteral("0.05"));
    page.ui->idc_lineEdit_q->setText(QStringLiteral("1"));
    page.ui->idc_lineEdit_alpha->setText(QStringLiteral("2.5"));
    std::vector<double> recompute;
    for (int r = 0; r < runs; ++r) {
        page.ui->idc_lineEdit_rvsrmin->setText(r % 2 ? QStringLiteral("1.5") : QStringLiteral("2"));
        page.debounce_timer->stop();
        QElapsedTimer clock;
        clock.start();
        page.update_jll_cood();
        recompute.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    const Figures quiet = figures(recompute);
    std::printf("quiet recompute (check, calculation, fields, design point, redraws): "
                "median %.2f ms, fastest %.2f ms\n",
                quiet.median, quiet.fastest);
    return 0;
}
