// SPDX-License-Identifier: GPL-3.0-or-later
// The plate-by-plate page as a user works it: the check's findings, the
// calculation on the board, the runs that cannot end, and the two save
// actions with every answer they give (cancel, no result, a folder that does
// not exist, a picture that cannot be written, a viewer that cannot start),
// the saved report read back and the saved picture looked at.
#include "theopagesupport.h"

#include "ooxml/reportdocx.h"
#include "support/artifacts.h"

#include "UI/savefolders.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace kolmira::stages;
using namespace kolmira::stages::test;
using namespace Qt::StringLiterals;

namespace {

// The board for workedFields up to the calculation text, which follows directly. The counts agree
// with each other: 1 rectifying and 2 stripping plates make 3, and the feed plate is the first one
// after the rectifying plates, plate 2.
const QString workedBoardHead
    = u"<stamp>\n......✅计算完成！......\n理论板数(不包括再沸器)：3块,其中精馏段：1块,"
      "提馏段(包括进料板、不包括再沸器)：2块;进料板在第2块\n\n计算过程如下：\n\n"_s;

// The elements of the report's one run, in order: "br", "tab" or the text of
// a w:t (with a leading "preserve:" where it keeps its blanks).
struct Report
{
    // Set to -1 when the XML did not parse. That includes the empty input zipMember() gives when
    // the package or its member cannot be read.
    int paragraphs = 0;
    int runs = 0;
    QStringList runProperties; // child elements of w:rPr
    // Keyed by attribute name without prefix. Attributes of every child of w:rPr land here, not
    // only those of w:rFonts, so a further property with attributes would break the comparison of
    // the fonts too.
    QMap<QString, QString> fonts;
    QStringList content;
};

// One pass over the document part, with two flags for where the reader stands: inside a run, and
// inside a run's properties.
Report readReport(const QString &path)
{
    Report r;
    const QByteArray xml = zipMember(path, "word/document.xml");
    QXmlStreamReader reader(xml);
    const QString w = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;
    bool inRunProperties = false, inRun = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            // Without this reset the breaks and texts that follow the properties in the same run
            // would be recorded as properties.
            if (reader.name() == u"rPr"_s)
                inRunProperties = false;
            if (reader.name() == u"r"_s)
                inRun = false;
            continue;
        }
        // Elements of other namespaces can share the short names p, r or t and must not be
        // counted.
        if (!reader.isStartElement() || reader.namespaceUri() != w)
            continue;
        const QString name = reader.name().toString();
        if (name == u"p"_s) {
            ++r.paragraphs;
        } else if (name == u"r"_s) {
            ++r.runs;
            inRun = true;
        } else if (name == u"rPr"_s) {
            // Tested before the flag is looked at, so w:rPr is not listed as its own child.
            inRunProperties = true;
        } else if (inRunProperties) {
            r.runProperties << name;
            for (const QXmlStreamAttribute &a : reader.attributes())
                if (a.namespaceUri() == w)
                    r.fonts.insert(a.name().toString(), a.value().toString());
        } else if (inRun && (name == u"br"_s || name == u"tab"_s)) {
            r.content << name;
        } else if (inRun && name == u"t"_s) {
            const bool preserve = reader.attributes().value(u"xml:space"_s) == u"preserve"_s;
            // Reads on past the closing tag, so the loop goes on with the next element. A child
            // element inside w:t would be a reader error and end in paragraphs = -1.
            r.content << (preserve ? u"preserve:"_s : QString()) + reader.readElementText();
        }
    }
    if (reader.hasError())
        r.paragraphs = -1;
    return r;
}

} // namespace

// Each case builds its own PageFixture, so no board text or result passes from one to the next.
// Two things do outlast a fixture: the scratch folder m_dir, where cases use different file names,
// and the start path of the save dialogs, which saveActions() therefore asks for afresh in each
// row.
class TestCaltnPage : public QObject
{
    Q_OBJECT

private slots:
    // When this fails QtTest runs none of the cases, so they can use m_dir without asking again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void startState()
    {
        PageFixture f;
        QVERIFY(!f.page.calsloution());
        QVERIFY(!f.page.docx_path());
        QVERIFY(!f.page.jieti_path());
        QCOMPARE(f.page.centralWidget(), f.form().centralwidget);
        QVERIFY(f.board().isEmpty());
        QVERIFY(f.buttonsEnabled());
        QVERIFY(caltnMainWindow::is_number(u" 9.5e-1"_s));
        QVERIFY(!caltnMainWindow::is_number(u"nan"_s));
    }

    void checkFindingsReplaceTheBoard()
    {
        PageFixture f;
        f.form().plainTextEdit_display->setPlainText(u"earlier"_s);
        // Two faults at once: alpha is empty, and xf 0.97 is above xd 0.95. The findings are
        // numbered, so their order is checked as well.
        f.fill({u"0.97"_s, u"0.95"_s, u"0.05"_s, u""_s, u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s});
        f.page.on_cal_start();
        QCOMPARE(masked(f.board()), u"<stamp>\nℹ️数据检查完成，存在以下问题：\n"
                                    "    ❌1.平均相对挥发度中含有非数字(或空)\n"
                                    "    ❌2.轻组分xf不能大于等于xd\n"
                                    "\n<stamp>\n......❌数据检查不通过，无法计算......"_s);
        QVERIFY(f.buttonsEnabled());
        QVERIFY(!f.page.calsloution());

        // Data that pass leave the board as it was.
        f.fill(workedFields);
        f.form().plainTextEdit_display->setPlainText(u"earlier"_s);
        // Called directly, since on_cal_start() would go on to write its results over the text
        // that has to stay.
        QVERIFY(f.page.check_data());
        QCOMPARE(f.board(), u"earlier"_s);
    }

    void calculation()
    {
        PageFixture f;
        f.fill(workedFields);
        // While the action runs, the four buttons are off.
        QList<bool> enabledWhileWriting;
        // The slot runs inside each change of the text, while on_cal_start() is still at work, and
        // so sees the button as it is in the middle of the action.
        connect(f.form().plainTextEdit_display, &QPlainTextEdit::textChanged, this,
                [&] { enabledWhileWriting << f.form().pushButton_exit->isEnabled(); });
        f.page.on_cal_start();
        // With an empty list the next check would pass without having seen anything. Both stand
        // before on_savedocx(), which writes to the board too.
        QVERIFY(!enabledWhileWriting.isEmpty());
        QVERIFY(!enabledWhileWriting.contains(true));
        QVERIFY(f.buttonsEnabled());

        QVERIFY(f.page.calsloution());
        const QString text = f.page.calsloution()->cal_text();
        QCOMPARE(masked(f.board()), workedBoardHead + text);
        // The counts in view, above the text; a later status line in view below it.
        QVERIFY(f.form().plainTextEdit_display->textCursor().atStart());
        // No answer was set, so this is a cancelled dialog: it adds a status line and writes no
        // file.
        f.page.on_savedocx();
        QVERIFY(f.form().plainTextEdit_display->textCursor().atEnd());
        // Again: one results block, the second's.
        f.page.on_cal_start();
        // The status line of the cancelled save is gone as well, because a calculation replaces
        // the whole board.
        QCOMPARE(masked(f.board()), workedBoardHead + text);
    }

    // These inputs pass the page's data check and fail only in the stepping, so the board shows a
    // failed calculation and no list of findings. The fields stand in the order
    // PageFixture::fill() takes them.
    void runsThatCannotEnd_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pinch at four places")
            << QStringList{u"0.5"_s,   u"0.95"_s,  u"0.05"_s,  u"1.2"_s,
                           u"0.899"_s, u"0.096"_s, u"1.101"_s, u"-0.0051"_s}
            << u"第83块板的液相组成不再减小（操作线与相平衡线过于接近），请检查操作线"_s;
        QTest::newRow("more than 1000 plates")
            << QStringList{u"0.5"_s,    u"0.95"_s,     u"0.05"_s,   u"1.005"_s,
                           u"0.9999"_s, u"0.000095"_s, u"1.0001"_s, u"-0.000005"_s}
            << u"理论板数超过1000块（操作线与相平衡线过于接近），请检查操作线"_s;
        QTest::newRow("stripping line below zero")
            << QStringList{u"0.5"_s, u"0.9"_s,  u"0.1"_s, u"6"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.3"_s}
            << u"第3块板的组成超出0～1范围，请检查操作线"_s;
    }

    void runsThatCannotEnd()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, reason);
        PageFixture f;
        // A good calculation comes first, so that the failing one has a result it could wrongly
        // replace.
        f.fill(workedFields);
        f.page.on_cal_start();
        const QString earlier = f.page.calsloution()->cal_text();

        f.fill(fields);
        f.page.on_cal_start();
        QCOMPARE(masked(f.board()), u"<stamp>\n......❌计算失败："_s + reason + u"......"_s);
        QVERIFY(f.buttonsEnabled());
        // The page keeps the last complete solution; the failed one never takes its place.
        QCOMPARE(f.page.calsloution()->cal_text(), earlier);

        // The save buttons still write the earlier, complete calculation.
        f.answer = m_dir.filePath(u"earlier.docx"_s);
        f.page.on_savedocx();
        // Joined without separators, each break reads "br", so the text's line feeds are turned
        // into "br" for the comparison. The "preserve:" marks come from readReport() and are taken
        // out.
        QStringList content = readReport(f.answer).content;
        QCOMPARE(content.join(QString()).remove(u"preserve:"_s),
                 QString(earlier).replace(u"\n"_s, u"br"_s));
    }

    void saveActions_data()
    {
        QTest::addColumn<bool>("report"); // the report's button, else the staircase's
        QTest::addColumn<bool>("calculated");
        QTest::addColumn<QString>("answer"); // the dialog's answer, relative to the scratch folder
        // What the recorder answers when asked to open the file; false plays a desktop without a
        // fitting application.
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("lines");   // what the action adds to the board
        QTest::addColumn<QString>("written"); // the file then at the path, if any

        const QString chosen = u"\n\n......ℹ️选择完成......"_s;
        const QString cancelled = u"\n\n......ℹ️取消选择保存位置......"_s;
        // Both actions go through the same five outcomes and differ in file name and wording.
        for (const bool report : {true, false}) {
            const QString name = report ? u"逐板计算过程.docx"_s : u"阶梯图.png"_s;
            const char *which = report ? "report" : "staircase";
            QTest::addRow("%s: cancelled", which)
                << report << true << QString() << true << cancelled << QString();
            // The dialog is shown before the result is looked for, so a cancel is reported as a
            // cancel and the missing result is not mentioned.
            QTest::addRow("%s: cancelled before any result", which)
                << report << false << QString() << true << cancelled << QString();
            QTest::addRow("%s: no result", which)
                << report << false << name << true
                << chosen + u"\n<stamp>\n......ℹ️"_s
                       + (report ? u"无计算结果可以保存"_s : u"无法绘制：无计算结果"_s)
                       + u"......"_s
                << QString();
            QTest::addRow("%s: saved and opened", which)
                << report << true << name << true
                << chosen
                       + (report
                              ? u"\n<stamp>\n......ℹ️计算过程成功保存......"_s
                              : u"\n<stamp>\n......✅绘制完成......\n\n......ℹ️打开成功......"_s)
                << name;
            // A viewer that does not start takes nothing back: the file stays written, and only
            // the status line differs.
            QTest::addRow("%s: no viewer", which)
                << report << true << name << false
                << chosen
                       + (report
                              ? u"\n<stamp>\n......ℹ️计算过程成功保存，但无法打开：没有可以打开该文件的应用程序......"_s
                              : u"\n<stamp>\n......✅绘制完成......\n\n......ℹ️打开图片时出错: 没有可以打开该文件的应用程序......"_s)
                << name;
        }
        // Neither action creates the folders of a chosen path; the listing in saveActions() would
        // show a new "missing" folder.
        const QString missing = u"missing/folder/"_s;
        // The scratch folder's path is known only when the row runs, so %1 stays in the expected
        // text. saveActions() fills it in and then compares only the start and the end of the
        // added lines.
        QTest::newRow("report: folder does not exist")
            << true << true << missing + u"逐板计算过程.docx"_s << true
            << chosen + u"\n<stamp>\n......ℹ️保存docx文件时出错: 无法写入 %1"_s
            << QString();
        QTest::newRow("staircase: folder does not exist")
            << false << true << missing + u"阶梯图.png"_s << true
            << chosen + u"\n<stamp>\n......❌绘制失败：无法写入 %1"_s << QString();
        // The suffix chooses the format, and an unknown one is refused by name before anything
        // appears in the folder.
        QTest::newRow("staircase: a format no writer knows")
            << false << true << u"阶梯图.xyz"_s << true
            << chosen + u"\n<stamp>\n......❌绘制失败：不支持的图片格式：xyz......"_s << QString();
        // The picture gets ".png" added: the answer 阶梯图 is written, and opened, as 阶梯图.png.
        QTest::newRow("staircase: a name without suffix")
            << false << true << u"阶梯图"_s << true
            << chosen
                   + u"\n<stamp>\n......✅绘制完成......\n\n......ℹ️打开成功......"_s
            << u"阶梯图.png"_s;
    }

    void saveActions()
    {
        QFETCH(bool, report);
        QFETCH(bool, calculated);
        QFETCH(QString, answer);
        QFETCH(bool, opens);
        QFETCH(QString, lines);
        QFETCH(QString, written);

        // A new folder for each row, so the listing at the end shows what this one action left
        // behind.
        QTemporaryDir scratch;
        PageFixture f;
        f.fill(workedFields);
        if (calculated)
            f.page.on_cal_start();
        else
            f.form().plainTextEdit_display->setPlainText(u"start"_s);
        // A cancel has to stay an empty string. filePath() of an empty name gives the folder's own
        // path, which the page would take for a choice.
        f.answer = answer.isEmpty() ? QString() : scratch.filePath(answer);
        f.opener.answer = opens;
        const QString before = f.board();
        using kolmira::ui::SaveDialogKind;
        const SaveDialogKind kind = report ? SaveDialogKind::PlateReport
                                           : SaveDialogKind::PlateStaircase;
        const QString fileName = report ? reportFileName : staircaseFileName;
        // Must be asked before the action, because a successful save changes the folder this
        // returns.
        const QString start = kolmira::ui::saveDialogStartPath(kind, fileName);
        QVERIFY(QFileInfo(start).isAbsolute());

        report ? f.page.on_savedocx() : f.page.on_plot();

        // The dialog comes first, every time, parented to the page's window.
        QCOMPARE(f.dialogs.size(), 1);
        const QStringList dialog = report ? QStringList{saveDialogCaption, start, reportFilter}
                                          : QStringList{saveDialogCaption, start, staircaseFilter};
        QCOMPARE(f.dialogs[0], dialog);
        QCOMPARE(f.parents[0], f.form().centralwidget->window());
        // The next dialog opens beside a file written, and where this one did
        // when nothing was written.
        QCOMPARE(kolmira::ui::saveDialogStartPath(kind, fileName),
                 written.isEmpty() ? start : QDir(scratch.path()).filePath(fileName));

        // Cut first, masked second. A stamp has 24 characters and "<stamp>" has 7, so the length
        // of the unmasked text would cut a masked one in the wrong place.
        const QString added = masked(f.board().mid(before.size()));
        if (lines.contains(u"%1"_s)) {
            // A failure names the path and the system's reason.
            const QString head = lines.arg(QDir::toNativeSeparators(f.answer));
            QVERIFY2(added.startsWith(head), qPrintable(added));
            QVERIFY(added.endsWith(u"......"_s));
        } else {
            QCOMPARE(added, lines);
        }
        QVERIFY(f.buttonsEnabled());

        // Folders are listed too, so one created on the way to a failure is noticed.
        const QStringList files = QDir(scratch.path())
                                      .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        if (written.isEmpty()) {
            QVERIFY2(files.isEmpty(), qPrintable(files.join(u' ')));
            QVERIFY(f.opener.asked.isEmpty());
        } else {
            QCOMPARE(files, QStringList{written});
            // Expected in the rows without a viewer as well: the page asks once, whatever the
            // answer will be.
            QCOMPARE(f.opener.asked, QList<QUrl>{QUrl::fromLocalFile(scratch.filePath(written))});
            // The path of the save is held only while the action runs and is cleared again after
            // success.
            QVERIFY(report ? !f.page.docx_path() : !f.page.jieti_path());
        }
    }

    void failedWriteKeepsWhatWasThere()
    {
        QTemporaryDir scratch;
        PageFixture f;
        f.fill(workedFields);
        f.page.on_cal_start();
        // An older picture under a name whose format cannot be written.
        const QString older = scratch.filePath(u"阶梯图.xyz"_s);
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older picture");
        file.close();
        f.answer = older;
        f.page.on_plot();
        QVERIFY(f.board().contains(u"绘制失败"_s));
        // Opened again from disk, so this reads what the refused save left there.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("older picture"));
        file.close();

        // A folder where the report should go stays a folder with its content.
        const QString folder = scratch.filePath(u"逐板计算过程.docx"_s);
        // The folder has content, so a save that clears its target before writing would be seen by
        // the loss of "kept".
        QVERIFY(QDir().mkpath(folder + u"/kept"_s));
        f.answer = folder;
        f.page.on_savedocx();
        QVERIFY(f.board().endsWith(u"......"_s));
        QVERIFY(masked(f.board()).contains(u"<stamp>\n......ℹ️保存docx文件时出错: "_s));
        QVERIFY(QFileInfo(folder + u"/kept"_s).isDir());
        QVERIFY(f.opener.asked.isEmpty());
    }

    void reportReadBack()
    {
        PageFixture f;
        f.fill(workedFields);
        f.page.on_cal_start();
        f.answer = m_dir.filePath(u"逐板计算过程.docx"_s);
        f.page.on_savedocx();
        const Report r = readReport(f.answer);
        QCOMPARE(r.paragraphs, 1);
        QCOMPARE(r.runs, 1);
        QCOMPARE(r.runProperties, QStringList{u"rFonts"_s});
        const QMap<QString, QString> songti{{u"ascii"_s, u"宋体"_s},
                                            {u"hAnsi"_s, u"宋体"_s},
                                            {u"eastAsia"_s, u"宋体"_s}};
        QCOMPARE(r.fonts, songti);
        // The text's line feeds are line breaks of the one run: it starts with
        // one, and two stand between sentences with nothing between them.
        QCOMPARE(r.content.mid(0, 4),
                 (QStringList{
                     u"br"_s,
                     u"第1块板，y₁=xd=0.9;代入相平衡方程求x₁:0.9=6.0x₁/(1+(6.0-1)x₁)⇒x₁=0.6。"_s,
                     u"br"_s, u"br"_s}));
        // Together with the single run this shows that no line feed was dropped, doubled or turned
        // into a new paragraph.
        QCOMPARE(r.content.count(u"br"_s), f.page.calsloution()->cal_text().count(u'\n'));
        QCOMPARE(r.content.last(), u"br"_s);
        QVERIFY(kolmira::test::keepArtifact(f.answer, u"逐板计算过程.docx"_s));

        // Tabs, carriage returns and blanks at the edges of a stretch.
        const QString other = m_dir.filePath(u"layout.docx"_s);
        // The function returns its failure, so an empty result means the file was written.
        QVERIFY(!kolmira::ooxml::write_report_docx(other, u" a\tb\r\nc "_s));
        // Carriage return and line feed each give a break, so "\r\n" gives two. Only " a" and "c "
        // have blanks at an edge and carry the preserve mark; "b" does not.
        QCOMPARE(readReport(other).content, (QStringList{u"preserve: a"_s, u"tab"_s, u"b"_s,
                                                         u"br"_s, u"br"_s, u"preserve:c "_s}));
    }

    void staircasePicture()
    {
        PageFixture f;
        f.fill(workedFields);
        f.page.on_cal_start();
        f.answer = m_dir.filePath(u"阶梯图.png"_s);
        f.page.on_plot();
        QImageReader reader(f.answer);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage picture = reader.read();
        QVERIFY(!picture.isNull());
        // At most 3000 by 2400 pixels, which is 10 by 8 inches at the 300 dpi checked below. The
        // lower limits leave room for a picture somewhat smaller than that.
        QVERIFY(picture.width() <= 3000 && picture.height() <= 2400);
        QVERIFY(picture.width() > 2000 && picture.height() > 1600);
        // PNG stores its resolution per metre: 300 / 0.0254 = 11811.02, rounded to 11811.
        QCOMPARE(picture.dotsPerMeterX(), 11811);
        QCOMPARE(picture.dotsPerMeterY(), 11811);
        QVERIFY(picture.isGrayscale());
        // An empty white picture would pass everything above. Every third pixel in both directions
        // is looked at, so 5000 dark samples stand for roughly 45000 dark pixels.
        int dark = 0;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                dark += qGray(picture.pixel(x, y)) < 64;
        QVERIFY2(dark > 5000, qPrintable(QString::number(dark)));
        QVERIFY(kolmira::test::keepArtifact(f.answer, u"阶梯图.png"_s));

        // The same calculation saved again: the same picture.
        QFile first(f.answer);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        first.close();
        // Writes over the same file, whose bytes were read before. They can match only if nothing
        // that varies between saves, such as a time, goes into the picture.
        f.page.on_plot();
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), bytes);
    }

    // Clicks the real buttons instead of calling the handlers, so the connections are tested: a
    // handler connected twice would run twice.
    void oneClickRunsItsHandlerOnce()
    {
        PageFixture f;
        f.fill(workedFields);
        int boardChanges = 0;
        connect(f.form().plainTextEdit_display, &QPlainTextEdit::textChanged, this,
                [&] { ++boardChanges; });
        QTest::mouseClick(f.form().pushButton_cal, Qt::LeftButton);
        QCOMPARE(f.board().count(u"计算完成"_s), 1);
        // This count is what shows a doubled run. Each calculation replaces the board, so the
        // words counted above would appear once even after two runs, while the changes would
        // number six.
        QCOMPARE(boardChanges, 3); // the results, the header, the text
        QTest::mouseClick(f.form().pushButton_savedocx, Qt::LeftButton);
        QCOMPARE(f.dialogs.size(), 1);
        QCOMPARE(QFileInfo(f.dialogs.last()[1]).fileName(), reportFileName);
        QTest::mouseClick(f.form().pushButton_savecurve, Qt::LeftButton);
        QCOMPARE(f.dialogs.size(), 2);
        QCOMPARE(QFileInfo(f.dialogs.last()[1]).fileName(), staircaseFileName);
        QVERIFY(f.opener.asked.isEmpty()); // both dialogs were cancelled

        // "退出" ends the event loop with status 0.
        QTimer::singleShot(0, f.form().pushButton_exit,
                           [&] { QTest::mouseClick(f.form().pushButton_exit, Qt::LeftButton); });
        // If the button fails to end the loop, this does so with 99, and the comparison fails
        // instead of the test hanging. It captures nothing, so it may fire after the fixture is
        // gone.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

private:
    // Removed with all its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

// The page is made of widgets and the last case runs the event loop, so the application object
// this macro creates is needed.
QTEST_MAIN(TestCaltnPage)
#include "tst_caltnpage.moc"
