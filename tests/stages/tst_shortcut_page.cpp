// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut page end to end: its build and wiring, the quiet recompute
// after a pause in typing, the check and calculate buttons, refusals under
// both, the manual Y, the design point, the Word report and the exit; in a
// class of its own, the report read back by python3-docx.
#include "stages/page/jllplotwidget.h"
#include "stages/page/shortcutpage.h"
#include "stages/page/shortcutpagefactory.h"

#include "stages/check/jllsolution.h"
#include "stages/drawing/jllmarkerbox.h"

#include "ooxml/xmlpart.h"
#include "ooxml/zipreader.h"

#include "UI/opener.h"
#include "UI/savefolders.h"
#include "UI/shortcut_form.h"

#include "support/artifacts.h"
#include "support/ezdxf.h"
#include "support/readercases.h"
#include "support/recordingopener.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolmira::stages;

namespace {

// QObject::receivers for the wiring checks.
class SignalPeek : public QObject
{
public:
    using QObject::receivers;
};

// Through a pointer to the member, named by the class that makes it
// public: the sender is no SignalPeek.
int receiversOf(QObject *sender, const char *signal)
{
    constexpr auto receivers = &SignalPeek::receivers;
    return (sender->*receivers)(signal);
}

struct Inputs
{
    QString xf = QStringLiteral("0.5"), xd = QStringLiteral("0.95"), xw = QStringLiteral("0.05"),
            q = QStringLiteral("1"), rvsrmin = QStringLiteral("2"), alpha = QStringLiteral("2.5");
    QString typedY; // ticks "手动" and types Y when not empty
};

void typeInputs(IntegratedMainWindow &page, const Inputs &in)
{
    page.ui->idc_lineEdit_XF_LK->setText(in.xf);
    page.ui->idc_lineEdit_XD_LK->setText(in.xd);
    page.ui->idc_lineEdit_XW_LK->setText(in.xw);
    page.ui->idc_lineEdit_q->setText(in.q);
    page.ui->idc_lineEdit_rvsrmin->setText(in.rvsrmin);
    page.ui->idc_lineEdit_alpha->setText(in.alpha);
    if (!in.typedY.isEmpty()) {
        if (!page.ui->checkBox->isChecked())
            page.ui->checkBox->click();
        page.ui->idc_lineEdit_jlly->setText(in.typedY);
    }
}

// The recompute the timer would run, at once.
void recomputeNow(IntegratedMainWindow &page)
{
    page.debounce_timer->stop();
    page.update_jll_cood();
}

QString board(const IntegratedMainWindow &page)
{
    return page.ui->idc_plainTextEdit_display->toPlainText();
}

QList<QPushButton *> actionButtons(const IntegratedMainWindow &page)
{
    return {page.ui->idc_pushButton_check, page.ui->idc_pushButton_savedocx,
            page.ui->idc_pushButton_cal, page.ui->idc_pushButton_exit};
}

bool buttonsEnabled(const IntegratedMainWindow &page)
{
    const auto buttons = actionButtons(page);
    return std::all_of(buttons.cbegin(), buttons.cend(),
                       [](QPushButton *b) { return b->isEnabled(); });
}

// A stamp of 24 characters, then the text.
bool stampedAs(const QString &line, const QString &text)
{
    return line.size() == 24 + text.size() && line.mid(24) == text;
}

// The text of a saved report's paragraphs, one line each.
QString documentText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    kolmira::ooxml::ZipPackage package;
    if (package.open(file.readAll()))
        return {};
    kolmira::ooxml::XmlPart part(package, QStringLiteral("word/document.xml"));
    QStringList paragraphs;
    QString paragraph;
    while (part.next()) {
        if (part.isStart(u"t"))
            paragraph += part.elementText();
        else if (part.isStart(u"br"))
            paragraph += QLatin1Char('\n');
        else if (part.isEnd(u"p"))
            paragraphs << std::exchange(paragraph, QString());
    }
    return part.failed() ? QString() : paragraphs.join(QLatin1Char('\n'));
}

const QString workedResultLine = QStringLiteral(
    "理论板数NT(不包括再沸器)：9块，进料板位置NF：第5块，最小回流比Rmin：1.103;回流比R：2.206，"
    "最小理论板数Nmin：5.427，吉利兰图X值：0.344，吉利兰图Y值：0.352。");

} // namespace

Q_DECLARE_METATYPE(Inputs)

class TestShortcutPage : public QObject
{
    Q_OBJECT
private slots:
    void builtAndWired()
    {
        const kolmira::ui::PageResult made = makeShortcutPage(kolmira::ui::PageHost());
        QVERIFY2(made.page, qPrintable(made.error));
        auto &page = dynamic_cast<IntegratedMainWindow &>(*made.page);
        QCOMPARE(made.page->kind(), kolmira::ui::PageKind::Shortcut);
        QCOMPARE(made.page->title(), QStringLiteral("简捷计算理论板"));
        QCOMPARE(made.page->widget(), page.central_widget);
        QVERIFY(!page.parent());

        QCOMPARE(page.centralWidget(), page.central_widget);
        QCOMPARE(page.main_layout->count(), 2);
        QCOMPARE(page.main_layout->itemAt(0)->widget(), page.left_widget);
        QCOMPARE(page.main_layout->itemAt(1)->widget(), page.jililan_widget);
        QCOMPARE(page.main_layout->stretch(0), 1);
        QCOMPARE(page.main_layout->stretch(1), 2);
        QCOMPARE(page.left_layout->count(), 1);
        QCOMPARE(page.left_layout->itemAt(0)->widget(), page.ui->layoutWidget);
        QVERIFY(page.central_widget->isAncestorOf(page.ui->idc_plainTextEdit_display));
        QVERIFY(!page.central_widget->isAncestorOf(page.statusBar()));
        QCOMPARE(page.size(), QSize(1050, 500));
        QCOMPARE(page.minimumSize(), QSize(1050, 500));
        QCOMPARE(page.maximumSize(), QSize(1050, 500));
        QCOMPARE(page.windowTitle(), QStringLiteral("MainWindow"));

        QVERIFY(!page.ui->idc_lineEdit_jllx->isEnabled());
        QVERIFY(!page.ui->idc_lineEdit_jlly->isEnabled());
        QVERIFY(page.ui->checkBox->isEnabled() && !page.ui->checkBox->isChecked());
        QVERIFY(buttonsEnabled(page));
        QVERIFY(board(page).isEmpty());
        QVERIFY(!page.jililan_widget->marked_point);
        QVERIFY(page.debounce_timer->isSingleShot() && !page.debounce_timer->isActive());
        QVERIFY(!page.docx_path);
        QVERIFY(page.jllsol.cal_text.isEmpty());

        // Each signal has one receiver: the form's connection by name has
        // connected none of the handlers that bear on_<object>_<signal> names.
        for (QObject *button : {static_cast<QObject *>(page.ui->idc_pushButton_savedocx),
                                static_cast<QObject *>(page.ui->idc_pushButton_cal),
                                static_cast<QObject *>(page.ui->idc_pushButton_check),
                                static_cast<QObject *>(page.ui->idc_pushButton_exit),
                                static_cast<QObject *>(page.ui->checkBox)})
            QCOMPARE(receiversOf(button, SIGNAL(clicked(bool))), 1);
        QCOMPARE(receiversOf(page.debounce_timer.get(), SIGNAL(timeout())), 1);
        for (QLineEdit *edit : page.ui->layoutWidget->findChildren<QLineEdit *>())
            QCOMPARE(receiversOf(edit, SIGNAL(textChanged(QString))), 1);
    }

    // Edits closer together than 500 ms give one recompute, 500 ms after the
    // last of them; nothing is written on the board.
    void debounce_data()
    {
        QTest::addColumn<bool>("twoFields");
        QTest::newRow("four characters in one field") << false;
        QTest::newRow("two fields 100 ms apart") << true;
    }

    void debounce()
    {
        QFETCH(bool, twoFields);
        IntegratedMainWindow page;
        QSignalSpy recomputes(page.debounce_timer.get(), &QTimer::timeout);
        QTest::keyClicks(page.ui->idc_lineEdit_XF_LK, QStringLiteral("0.55"));
        if (twoFields) {
            QTest::qWait(100);
            QTest::keyClicks(page.ui->idc_lineEdit_XD_LK, QStringLiteral("0.9"));
        }
        QElapsedTimer sinceLastEdit;
        sinceLastEdit.start();
        QVERIFY(page.debounce_timer->isActive());
        QCOMPARE(recomputes.count(), 0);
        QVERIFY(recomputes.wait(3000));
        QVERIFY2(sinceLastEdit.elapsed() >= 450,
                 qPrintable(QString::number(sinceLastEdit.elapsed())));
        QCOMPARE(recomputes.count(), 1);
        QVERIFY(!page.debounce_timer->isActive()); // nothing further is pending
        // The silent check failed (the other inputs are empty): nothing on
        // the board, no X.
        QVERIFY(board(page).isEmpty());
        QVERIFY(page.ui->idc_lineEdit_jllx->text().isEmpty());
    }

    void recomputeMovesTheDesignPoint()
    {
        IntegratedMainWindow page;
        typeInputs(page, Inputs());
        recomputeNow(page);
        QCOMPARE(page.ui->idc_lineEdit_jllx->text(), QStringLiteral("0.344"));
        QCOMPARE(page.ui->idc_lineEdit_jlly->text(), QStringLiteral("0.352"));
        JililanPlotWidget &chart = *page.jililan_widget;
        QVERIFY(chart.marked_point);
        QCOMPARE(chart.coord_text->text(), QStringLiteral("(0.344, 0.352)"));
        QVERIFY(page.jllsol.cal_text.isEmpty()); // the recompute writes no report text
        QVERIFY(board(page).isEmpty());

        // An input that fails the check: the point goes, X and Y stay.
        page.ui->idc_lineEdit_alpha->setText(QStringLiteral("abc"));
        recomputeNow(page);
        QVERIFY(!chart.marked_point);
        QCOMPARE(page.ui->idc_lineEdit_jllx->text(), QStringLiteral("0.344"));
        // Inputs the calculation refuses: the same.
        page.ui->idc_lineEdit_alpha->setText(QStringLiteral("2.5"));
        recomputeNow(page);
        QVERIFY(chart.marked_point);
        page.ui->idc_lineEdit_q->setText(QStringLiteral("99.99"));
        recomputeNow(page);
        QVERIFY(!chart.marked_point);
        QCOMPARE(page.ui->idc_lineEdit_jlly->text(), QStringLiteral("0.352"));
        QVERIFY(board(page).isEmpty());
    }

    // A click right after an edit judges the X and Y of the inputs as they
    // stand: the pending recompute runs first.
    void clickRightAfterAnEdit()
    {
        IntegratedMainWindow page;
        Inputs in;
        in.rvsrmin = QStringLiteral("1.01"); // X = 0.005, off the chart
        typeInputs(page, in);
        recomputeNow(page);
        QCOMPARE(page.ui->idc_lineEdit_jllx->text(), QStringLiteral("0.005"));
        page.ui->idc_lineEdit_rvsrmin->setText(QStringLiteral("2"));
        QVERIFY(page.debounce_timer->isActive());
        QTest::mouseClick(page.ui->idc_pushButton_check, Qt::LeftButton);
        QVERIFY(!page.debounce_timer->isActive());
        QVERIFY2(board(page).contains(QStringLiteral("✅基本数据合理")), qPrintable(board(page)));
        QCOMPARE(page.ui->idc_lineEdit_jllx->text(), QStringLiteral("0.344"));

        page.ui->idc_lineEdit_rvsrmin->setText(QStringLiteral("1.5"));
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        QVERIFY(board(page).contains(QStringLiteral("吉利兰图X值：0.208，吉利兰图Y值：0.451。")));
    }

    void calculation()
    {
        IntegratedMainWindow page;
        // A failed check: only its findings, buttons back on, nothing computed.
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        const QStringList failed = board(page).split(QLatin1Char('\n'));
        QCOMPARE(failed.at(1), QStringLiteral("ℹ️数据检查完成，结果如下："));
        QCOMPARE(failed.at(2), QStringLiteral("    ❌1.进料组成中含有非数字(或空)"));
        QCOMPARE(failed.at(failed.size() - 2).size(), 24); // the second stamp
        QCOMPARE(failed.last(), QStringLiteral("......❌数据检查不通过，无法计算......"));
        QVERIFY(buttonsEnabled(page));
        QVERIFY(page.jllsol.cal_text.isEmpty());

        typeInputs(page, Inputs());
        page.show(); // the board's scroll range needs a laid-out page
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        QVERIFY(buttonsEnabled(page));
        // The board shows its head, the results line, not the text's end.
        const QScrollBar *scroll = page.ui->idc_plainTextEdit_display->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QCOMPARE(scroll->value(), 0);
        const QStringList lines = board(page).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0).size(), 24);
        QCOMPARE(lines.at(1), QStringLiteral("......✅计算完成！......"));
        QCOMPARE(lines.at(2), workedResultLine);
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("计算过程如下："));
        QCOMPARE(lines.at(5), QString());
        QCOMPARE(lines.mid(6).join(QLatin1Char('\n')), page.jllsol.cal_text);
        QCOMPARE(lines.size(), 6 + 11);

        // Y typed by hand is shown as typed.
        page.ui->checkBox->click();
        page.ui->idc_lineEdit_jlly->setText(QStringLiteral("0.50"));
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        QVERIFY(board(page).contains(QStringLiteral("理论板数NT(不包括再沸器)：12块")));
        QVERIFY(board(page).contains(QStringLiteral("吉利兰图Y值：0.5。")));
    }

    // Inputs that pass every rule but give no real column are findings under
    // both buttons; a calculation keeps its earlier text and results.
    void refusalsUnderBothButtons_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("reason");
        Inputs in;
        in.xd = QStringLiteral("0.6");
        in.xw = QStringLiteral("0.4");
        in.alpha = QStringLiteral("2.25");
        QTest::newRow("no minimum stage") << in << jllRefusal::noMinimumStage;
        in = Inputs();
        in.alpha = QStringLiteral("1.0001");
        QTest::newRow("no intersection") << in << jllRefusal::noIntersection;
        in = Inputs();
        in.q = QStringLiteral("99.99");
        QTest::newRow("no minimum reflux") << in << jllRefusal::noMinimumReflux;
        in = Inputs();
        in.typedY = QStringLiteral("0.9999999999");
        QTest::newRow("typed Y next to 1")
            << in
            << QStringLiteral(
                   "理论板数NT超过1000块：自定义吉利兰Y值0.9999999999过于接近1，请减小Y值");
        in.typedY = QStringLiteral("0.99878");
        QTest::newRow("typed Y giving 3766 stages")
            << in
            << QStringLiteral("理论板数NT超过1000块：自定义吉利兰Y值0.99878过于接近1，请减小Y值");
        in = Inputs();
        in.xf = QStringLiteral("0.94");
        in.q = QStringLiteral("0");
        QTest::newRow("feed next to the top") << in << jllRefusal::feedAboveTop;
        in = Inputs();
        in.xd = QStringLiteral("0.9999999999999999");
        in.xw = QStringLiteral("1e-300");
        QTest::newRow("out of range") << in << jllRefusal::outOfRange;
    }

    void refusalsUnderBothButtons()
    {
        QFETCH(Inputs, in);
        QFETCH(QString, reason);
        IntegratedMainWindow page;
        typeInputs(page, Inputs());
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        const QString text = page.jllsol.cal_text;
        const double nt = page.jllsol.NT_source;
        QVERIFY(!text.isEmpty());

        typeInputs(page, in);
        for (QPushButton *button : {page.ui->idc_pushButton_check, page.ui->idc_pushButton_cal}) {
            QTest::mouseClick(button, Qt::LeftButton);
            const QStringList lines = board(page).split(QLatin1Char('\n'));
            QCOMPARE(lines.at(2), QStringLiteral("    ❌1.") + reason);
            // Stamp, header, the finding, a blank line, stamp, the failure.
            QCOMPARE(lines.size(), 6);
            QCOMPARE(lines.at(3), QString());
            QCOMPARE(lines.last(), QStringLiteral("......❌数据检查不通过，无法计算......"));
            QVERIFY(buttonsEnabled(page));
        }
        QCOMPARE(page.jllsol.cal_text, text);
        QCOMPARE(page.jllsol.NT_source, nt);
        // The recompute of the refused inputs took the point off; a typed Y
        // alone is no such recompute, the point shows the fields.
        if (in.typedY.isEmpty())
            QVERIFY(!page.jililan_widget->marked_point);
    }

    // The texts an engineer copies, over a table of volatilities: no number
    // carries binary noise (a run of nine or more decimals) in the Gilliland
    // fields, on the board after both buttons, or in the saved report.
    void textsWithoutNoise_data()
    {
        QTest::addColumn<QString>("alpha");
        for (const char *alpha : {"1.2", "2.2", "2.5", "3.3"})
            QTest::newRow(alpha) << QString::fromLatin1(alpha);
    }

    void textsWithoutNoise()
    {
        QFETCH(QString, alpha);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        IntegratedMainWindow page;
        Inputs in;
        in.alpha = alpha;
        in.q = QStringLiteral("1.3"); // the feed line in its general form
        in.rvsrmin = QStringLiteral("1.6");
        typeInputs(page, in);
        recomputeNow(page);
        QStringList texts{page.ui->idc_lineEdit_jllx->text(), page.ui->idc_lineEdit_jlly->text()};
        QTest::mouseClick(page.ui->idc_pushButton_check, Qt::LeftButton);
        texts << board(page);
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        QVERIFY2(board(page).contains(QStringLiteral("✅计算完成")), qPrintable(board(page)));
        texts << board(page);
        const QString path = dir.filePath(QStringLiteral("r.docx"));
        page.hooks.dialogs.saveFile = [&](QWidget *, const QString &, const QString &,
                                          const QString &) { return path; };
        {
            kolmira::test::RecordingOpener opener;
            QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
        }
        const QString report = documentText(path);
        QCOMPARE(report, page.jllsol.cal_text);
        texts << report;
        QVERIFY(report.contains(QStringLiteral("x/(1+")));
        static const QRegularExpression noise(QStringLiteral("\\.[0-9]{9,}"));
        for (const QString &text : std::as_const(texts)) {
            const QRegularExpressionMatch found = noise.match(text);
            QVERIFY2(!found.hasMatch(), qPrintable(found.captured() + QLatin1Char('\n') + text));
        }
    }

    void manualY()
    {
        IntegratedMainWindow page;
        typeInputs(page, Inputs());
        recomputeNow(page);
        QSignalSpy redraws(page.jililan_widget->canvas, &QCustomPlot::afterReplot);
        page.ui->checkBox->click(); // tick: Y is the user's, nothing else happens
        QVERIFY(page.ui->idc_lineEdit_jlly->isEnabled());
        QVERIFY(!page.ui->idc_lineEdit_jllx->isEnabled());
        QCOMPARE(page.ui->idc_lineEdit_jlly->text(), QStringLiteral("0.352"));
        QCOMPARE(redraws.count(), 0);
        QVERIFY(board(page).isEmpty());

        // Typing Y moves the point at once, without a recompute.
        page.ui->idc_lineEdit_jlly->setText(QStringLiteral("0.4"));
        QVERIFY(!page.debounce_timer->isActive());
        QCOMPARE(page.jililan_widget->marked_point->data()->at(0)->value, 0.4);
        // The calculation button keeps Y enabled through a calculation.
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        QVERIFY(page.ui->idc_lineEdit_jlly->isEnabled());
        QVERIFY(board(page).contains(QStringLiteral("圆整为NT = 10。")));
        // -1 reads Y from the fit; no point is drawn for it.
        page.ui->idc_lineEdit_jlly->setText(QStringLiteral("-1"));
        QVERIFY(!page.jililan_widget->marked_point);

        // Untick with inputs that fail: the typed Y stays, the point goes.
        page.ui->idc_lineEdit_jlly->setText(QStringLiteral("0.45"));
        page.ui->idc_lineEdit_alpha->clear();
        page.ui->checkBox->click();
        QVERIFY(!page.ui->idc_lineEdit_jlly->isEnabled());
        QCOMPARE(page.ui->idc_lineEdit_jlly->text(), QStringLiteral("0.45"));
        QVERIFY(!page.jililan_widget->marked_point);
        // Untick with good inputs: the fitted Y returns at once.
        page.ui->checkBox->click();
        page.ui->idc_lineEdit_alpha->setText(QStringLiteral("2.5"));
        page.ui->checkBox->click();
        QVERIFY(page.debounce_timer->isActive()); // the edit's own recompute is still due
        QCOMPARE(page.ui->idc_lineEdit_jlly->text(), QStringLiteral("0.352"));
        QCOMPARE(page.jililan_widget->coord_text->text(), QStringLiteral("(0.344, 0.352)"));
    }

    void wordReport()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        IntegratedMainWindow page;
        page.show(); // the board's scroll range needs a laid-out page
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QString answer;
        QList<QWidget *> parents;
        QStringList asked;
        page.hooks.dialogs.saveFile = [&](QWidget *parent, const QString &caption,
                                          const QString &name, const QString &filter) {
            parents << parent;
            asked << caption + QLatin1Char('|') + name + QLatin1Char('|') + filter;
            return answer;
        };
        const QString path = dir.filePath(QStringLiteral("简捷法计算过程.docx"));

        // Cancelled: one line, nothing written.
        const QString start
            = kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::ShortcutReport,
                                               docxDialogFileName);
        QVERIFY(QFileInfo(start).isAbsolute());
        QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
        QCOMPARE(asked, QStringList{QStringLiteral("选择文件保存位置|") + start
                                    + QStringLiteral("|WORD文档 (*.docx)")});
        QCOMPARE(QFileInfo(start).fileName(), QStringLiteral("简捷法计算过程.docx"));
        QCOMPARE(parents, QList<QWidget *>{&page});
        QCOMPARE(board(page), QStringLiteral("\n......ℹ️取消选择保存位置......"));

        // Before any calculation: nothing to save.
        answer = path;
        page.ui->idc_plainTextEdit_display->clear();
        QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
        QStringList lines = board(page).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(1), QStringLiteral("......ℹ️选择完成......"));
        QVERIFY(stampedAs(lines.at(2), QStringLiteral("")));
        QCOMPARE(lines.at(3), QStringLiteral("......ℹ️无计算结果可以保存......"));
        QVERIFY(!QFile::exists(path));

        // A calculation, then edits and their recompute, then the save: the
        // report holds the calculation.
        typeInputs(page, Inputs());
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        const QString calculated = page.jllsol.cal_text;
        page.ui->idc_lineEdit_rvsrmin->setText(QStringLiteral("1.5"));
        recomputeNow(page);
        QCOMPARE(page.ui->idc_lineEdit_jllx->text(), QStringLiteral("0.208"));
        {
            kolmira::test::RecordingOpener opener;
            QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
            QCOMPARE(opener.asked, QList<QUrl>{QUrl::fromLocalFile(path)});
        }
        QVERIFY(
            board(page).endsWith(QStringLiteral("\n......ℹ️计算过程成功保存......")));
        QVERIFY(!page.docx_path);
        // The next dialog opens beside the report.
        QCOMPARE(kolmira::ui::saveDialogStartPath(kolmira::ui::SaveDialogKind::ShortcutReport,
                                                  docxDialogFileName),
                 path);
        // The outcome is in view below the calculation the board showed.
        const QScrollBar *scroll = page.ui->idc_plainTextEdit_display->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QCOMPARE(scroll->value(), scroll->maximum());
        QCOMPARE(documentText(path), calculated);
        QVERIFY(kolmira::test::keepArtifact(path, QStringLiteral("简捷法计算过程.docx")));

        // The desktop refuses to open it: saved, but not opened.
        QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
        QVERIFY(board(page)
                    .split(QLatin1Char('\n'))
                    .last()
                    .contains(QStringLiteral(
                        "......ℹ️计算过程成功保存，但无法打开：")));

        // Targets that cannot be written: the reason, and nothing written.
        for (const QString &target :
             {dir.filePath(QStringLiteral("no such folder/r.docx")), dir.path()}) {
            answer = target;
            QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
            QVERIFY2(board(page)
                         .split(QLatin1Char('\n'))
                         .last()
                         .contains(QStringLiteral("......ℹ️保存docx文件时出错: ")),
                     qPrintable(board(page)));
            QVERIFY(!page.docx_path);
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no such folder/r.docx"))));
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void exitEndsTheProgram()
    {
        IntegratedMainWindow page;
        int quits = 0;
        page.hooks.quit = [&quits] { ++quits; };
        page.ui->idc_lineEdit_XF_LK->setText(QStringLiteral("0.5")); // a recompute pending
        QTest::mouseClick(page.ui->idc_pushButton_exit, Qt::LeftButton);
        QCOMPARE(quits, 1);
    }
};

// The report as python3-docx reads it.
class TestShortcutPageReaders : public QObject
{
    Q_OBJECT

private slots:
    // One paragraph with the calculation's lines.
    void wordReportReadByPythonDocx()
    {
        if (kolmira::test::runPython(QStringLiteral("import docx")).isNull())
            QSKIP("Debian's python3-docx is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("简捷法计算过程.docx"));
        IntegratedMainWindow page;
        page.hooks.dialogs.saveFile = [&](QWidget *, const QString &, const QString &,
                                          const QString &) { return path; };
        typeInputs(page, Inputs());
        QTest::mouseClick(page.ui->idc_pushButton_cal, Qt::LeftButton);
        const QString calculated = page.jllsol.cal_text;
        QVERIFY(!calculated.isEmpty());
        kolmira::test::RecordingOpener opener;
        QTest::mouseClick(page.ui->idc_pushButton_savedocx, Qt::LeftButton);
        QVERIFY(QFile::exists(path));
        QString error;
        const QString read
            = kolmira::test::runPython(QStringLiteral(
                                           "import docx, sys\n"
                                           "d = docx.Document(sys.argv[1])\n"
                                           "sys.stdout.buffer.write('\\n'.join(p.text for p in "
                                           "d.paragraphs).encode('utf-8'))\n"),
                                       {path}, &error);
        QVERIFY2(!read.isNull(), qPrintable(error));
        QCOMPARE(read, calculated);
    }
};

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestShortcutPage, TestShortcutPageReaders)
#include "tst_shortcut_page.moc"
