// SPDX-License-Identifier: GPL-3.0-or-later
// One form of the condition page, as a user types it, laid out and drawn:
//
//   bench_condition_form [widget=value ...] [--out FILE.dxf] [--runs N]
//   bench_condition_form --generated FIRST COUNT SHEET DIR
//
// The page starts as the program does, with the fields a user must type
// filled in as bench_condition_job's default form; every widget=value then
// sets that widget of the form by its object name, in the order given (a
// line edit's text, a spin box's value, a combo box's text or, as "#3", its
// index, a check box's "1" or "0", clicked), so that the page derives what it
// derives from each. Prints the data check's findings, the layout the check
// asks for (thread CPU and wall time, first and median of the runs) and,
// with --out, the drawing saved there and what its label placement took.
// With --generated, the generated columns FIRST to FIRST + COUNT - 1
// (tests/support/generatedcolumns.h) on SHEET are drawn into DIR as
// "<index>-<sheet>.dxf", a line each with what came of it.
#include "condition/check/checkrules.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"
#include "condition/page/conditionpage.h"
#include "condition/page/formreaders.h"
#include "condition/page/layoutcheck.h"

#include "common/error.h"
#include "common/log.h"

#include "support/cjkfonts.h"
#include "support/conditionform.h"
#include "support/generatedcolumns.h"
#include "support/threadclock.h"

#include "UI/main_draw_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kolmira::condition;
using namespace Qt::StringLiterals;

namespace {

// Sets one widget of the form; false when there is none of that name.
bool setField(QWidget &form, const QString &name, const QString &value)
{
    QWidget *w = form.findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value);
        edit->editingFinished();
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        spin->setValue(value.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (value.startsWith(u'#'))
            combo->setCurrentIndex(value.mid(1).toInt());
        else
            combo->setCurrentText(value);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // As the user clicks it: the page answers the click.
        if (button->isChecked() != (value == u"1"_s))
            button->click();
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kolmira::log::setConsoleEnabled(false);
    // The program's fonts, as the tests and the census measure the texts.
    kolmira::test::useProgramFonts();
    QStringList args = QCoreApplication::arguments().mid(1);
    QString out;
    int runs = 1;
    QStringList fields;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--out"_s && i + 1 < args.size())
            out = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == u"--runs"_s && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            fields << args[i];
    }

    QTemporaryDir work;
    QDir(work.path()).mkpath(u"zelbo"_s);
    const QString source = QStringLiteral(KOLMIRA_RUN_DIR) + u"/zelbo/c - COPY.dxf"_s;
    if (!QFile::copy(source, work.filePath(u"zelbo/c - COPY.dxf"_s))) {
        std::fprintf(stderr, "template missing: %s\n", qPrintable(source));
        return 1;
    }
    QDir::setCurrent(work.path());

    if (args.size() == 5 && args[0] == u"--generated"_s) {
        const int first = args[1].toInt(), count = args[2].toInt();
        const QString sheet = args[3];
        const QDir dir(QFileInfo(args[4]).absoluteFilePath());
        for (int i = first; i < first + count; ++i) {
            const auto column = kolmira::test::onSheet(kolmira::test::generatedColumn(i), sheet);
            const QString file = dir.filePath(u"%1-%2.dxf"_s.arg(i).arg(sheet));
            const double c0 = kolmira::test::threadCpuMs();
            const DrawOutcome drawn = drawConditionDiagram(column.params, conditionTemplatePath(),
                                                           file);
            std::printf("%d %s %.1f ms %s\n", i, qPrintable(sheet),
                        kolmira::test::threadCpuMs() - c0,
                        drawn.saved ? "saved" : qPrintable(drawn.reason));
        }
        return 0;
    }

    ConditionPage page;
    if (!page.isReady())
        return 1;
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    for (const QString &f : std::as_const(fields)) {
        const qsizetype eq = f.indexOf(u'=');
        if (eq <= 0 || !setField(*page.widget(), f.left(eq), f.mid(eq + 1))) {
            std::fprintf(stderr, "no such field: %s\n", qPrintable(f));
            return 2;
        }
    }
    // A form the data check refuses to read is not laid out: the page
    // reports its findings and stops there too.
    const ConditionFormValues values = readFormValues(ui);
    const auto printFindings = [&] {
        for (const QString &finding : evaluateCheck(values).findings)
            std::printf("  rule: %s\n", qPrintable(finding));
    };
    ConditionDiagramParams params;
    try {
        params = readConditionParams(ui);
    } catch (...) {
        const QString error = kolmira::current_error_text();
        printFindings();
        std::printf("form: not read: %s\n", qPrintable(error));
        return 2;
    }
    std::printf("form: D%g, %d trays HT %g/%g, NF %d, manholes %s, sheet %s%s, H %g\n", params.D,
                params.NP, params.HT1, params.HT2, params.N_FEED,
                qPrintable(params.N_RENKONG.join(u',')),
                params.sheet_size.isEmpty() ? "open" : qPrintable(params.sheet_size),
                params.checkBox_IF_noDZ_isChecked ? ", no davit" : "",
                columnHeights(params).H_TOTAL);
    printFindings();

    std::vector<double> cpu, wall;
    SheetLayout layout;
    for (int i = 0; i < runs; ++i) {
        ConditionDiagramParams other = params;
        other.HD += 1 + i; // never the form kept from the run before
        if (i > 0)
            layOutConditionDiagram(other, conditionTemplatePath());
        const double c0 = kolmira::test::threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        layout = layOutConditionDiagram(params, conditionTemplatePath());
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(kolmira::test::threadCpuMs() - c0);
    }
    const double firstCpu = cpu.front();
    std::sort(cpu.begin(), cpu.end());
    std::printf("layout: cpu first %.1f ms median %.1f ms, wall first %.1f ms; %s\n", firstCpu,
                cpu[cpu.size() / 2], wall.front(),
                layout.drawable()
                    ? qPrintable(u"drawn on %1 at 1:%2"_s.arg(layout.sheet).arg(layout.SCfactor))
                : !layout.sheetRefusal.isEmpty() ? qPrintable(layout.sheetRefusal)
                                                 : qPrintable(layout.failure));
    if (out.isEmpty())
        return 0;
    const DrawOutcome drawn = drawConditionDiagram(params, conditionTemplatePath(), out);
    const LabelTimings &t = drawn.labels;
    std::printf("drawing: %s; candidates %.1f search %.1f placing %.1f ms (%lld tests)\n",
                drawn.saved ? qPrintable(u"saved "_s + out) : qPrintable(drawn.reason),
                double(t.sceneUs) / 1000, double(t.searchUs) / 1000, double(t.applyUs) / 1000,
                t.tests);
    return drawn.saved ? 0 : 3;
}
