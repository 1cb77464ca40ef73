// SPDX-License-Identifier: GPL-3.0-or-later
// The Word report writer: the failures that must leave an existing file
// alone; and, in a class of their own, the reports read back by
// python3-docx: one paragraph, one run in 宋体, the text with its line
// breaks and tabs.
#include "pythoncheck.h"
#include "support/artifacts.h"
#include "support/failingsave.h"
#include "support/readercases.h"

#include "ooxml/reportdocx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using kolmira::ooxml::write_report_docx;
namespace t = kolmira::ooxml::test;

namespace {

// Describes the saved document as python3-docx sees it, and the run's
// children one by one: "br", "tab", "t[...]" and "t*[...]" for a text element
// that keeps its edge blanks (xml:space="preserve").
const QString describeScript = uR"(
import json, sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
out = {'paragraphs': len(d.paragraphs)}
p = d.paragraphs[0]
out['pPr'] = p._p.pPr is not None
out['runs'] = len(p.runs)
r = p.runs[0]
out['text'] = r.text
rpr = r._r.rPr
out['rPr'] = [c.tag.split('}')[1] for c in rpr]
out['fonts'] = {k.split('}')[1]: v for k, v in rpr.rFonts.attrib.items()}
seq = []
for c in r._r:
    tag = c.tag.split('}')[1]
    if tag == 't':
        keep = c.get('{http://www.w3.org/XML/1998/namespace}space') == 'preserve'
        seq.append(('t*[' if keep else 't[') + (c.text or '') + ']')
    elif tag != 'rPr':
        seq.append(tag)
out['content'] = ' '.join(seq)
s = d.sections[0]
out['page'] = [s.page_width.twips, s.page_height.twips]
print(json.dumps(out))
)"_s;

QJsonObject describe(const QString &path)
{
    QString error;
    const QString json = t::runPython(describeScript, {path}, &error);
    if (json.isNull())
        qWarning("python3-docx failed: %s", qPrintable(error));
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestReportDocx : public QObject
{
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void failureReasons_data() { kolmira::test::addFailingSaveRows(); }
    void failureReasons();
};

class TestReportDocxReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void text_data();
    void text();
    void overwrite();
    void sample();

private:
    QTemporaryDir m_dir;
};

void TestReportDocxReaders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!t::pythonModuleAvailable(u"docx"_s))
        QSKIP("Debian's python3-docx is not installed");
}

void TestReportDocxReaders::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");  // the run's children after its rPr
    QTest::addColumn<QString>("readBack"); // the run's text as python3-docx gives it

    const QString fffd(QChar(QChar::ReplacementCharacter));
    QTest::newRow("one line") << u"塔板数 12"_s << u"t[塔板数 12]"_s << u"塔板数 12"_s;
    QTest::newRow("report lines") << u"\n精馏段理论板数：5\n\n提馏段理论板数：3\n"_s
                                  << u"br t[精馏段理论板数：5] br br t[提馏段理论板数：3] br"_s
                                  << u"\n精馏段理论板数：5\n\n提馏段理论板数：3\n"_s;
    QTest::newRow("edge blanks") << u"  x = 0.5 "_s << u"t*[  x = 0.5 ]"_s << u"  x = 0.5 "_s;
    QTest::newRow("ideographic space at the start")
        << u"\u3000第1块板"_s << u"t*[\u3000第1块板]"_s << u"\u3000第1块板"_s;
    QTest::newRow("blanks around breaks") << u"a \n b"_s << u"t*[a ] br t*[ b]"_s << u"a \n b"_s;
    QTest::newRow("tabs") << u"板号\tx\ty\t"_s << u"t[板号] tab t[x] tab t[y] tab"_s
                          << u"板号\tx\ty\t"_s;
    QTest::newRow("carriage returns") << u"a\r\nb\r"_s << u"t[a] br br t[b] br"_s << u"a\n\nb\n"_s;
    QTest::newRow("only breaks and tabs") << u"\n\r\t"_s << u"br br tab"_s << u"\n\n\t"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("markup characters")
        << u"<w:t> & \"'"_s << u"t[<w:t> & \"']"_s << u"<w:t> & \"'"_s;
    QString forbidden = u"a"_s + QChar(0x01) + u"b"_s + QChar(0x0b) + u"c"_s + QChar(0xfffe)
                        + QChar(0xffff) + QChar(0xd800) + u"d"_s + QChar(0xdc00) + u"😀"_s
                        + QChar(0x7f);
    const QString replaced = u"a"_s + fffd + u"b"_s + fffd + u"c"_s + fffd + fffd + fffd + u"d"_s
                             + fffd + u"😀"_s + QChar(0x7f);
    QTest::newRow("characters XML cannot carry")
        << forbidden << u"t["_s + replaced + u"]"_s << replaced;
}

void TestReportDocxReaders::text()
{
    QFETCH(QString, text);
    QFETCH(QString, content);
    QFETCH(QString, readBack);

    const QString path = m_dir.filePath(u"report.docx"_s);
    const auto why = write_report_docx(path, text);
    QVERIFY2(!why, qPrintable(why.value_or(QString())));

    const QJsonObject d = describe(path);
    QVERIFY(!d.isEmpty());
    QCOMPARE(d[u"paragraphs"_s].toInt(), 1);
    QCOMPARE(d[u"pPr"_s].toBool(), false);
    QCOMPARE(d[u"runs"_s].toInt(), 1);
    QCOMPARE(d[u"text"_s].toString(), readBack);
    QCOMPARE(d[u"content"_s].toString(), content);
    QCOMPARE(d[u"rPr"_s].toVariant().toStringList(), QStringList{u"rFonts"_s});
    const QVariantMap fonts = d[u"fonts"_s].toObject().toVariantMap();
    QCOMPARE(fonts, (QVariantMap{{u"ascii"_s, u"宋体"_s},
                                 {u"hAnsi"_s, u"宋体"_s},
                                 {u"eastAsia"_s, u"宋体"_s}}));
    QCOMPARE(d[u"page"_s].toVariant().toList(), (QVariantList{11906, 16838}));
}

void TestReportDocxReaders::overwrite()
{
    const QString path = m_dir.filePath(u"again.docx"_s);
    writeFile(path, QByteArray(100000, 'x'));
    QVERIFY(!write_report_docx(path, u"第一次\n很长的报告"_s.repeated(500)));
    QVERIFY(!write_report_docx(path, u"第二次"_s));
    const QJsonObject d = describe(path);
    QCOMPARE(d[u"paragraphs"_s].toInt(), 1);
    QCOMPARE(d[u"text"_s].toString(), u"第二次"_s);
}

void TestReportDocx::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << u"missing folder"_s;
    QTest::newRow("under a file") << u"under a file"_s;
    QTest::newRow("onto a folder") << u"onto a folder"_s;
    QTest::newRow("no room for the temporary file") << u"long name"_s;
    QTest::newRow("empty path") << u"empty"_s;
}

// Each failure answers a reason and leaves what was at the path as it was.
void TestReportDocx::failures()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("an earlier report");
    QString path;
    QString existing; // a file that must keep its bytes
    if (kind == u"missing folder"_s) {
        path = dir.filePath(u"nowhere/报告.docx"_s);
    } else if (kind == u"under a file"_s) {
        existing = dir.filePath(u"afile"_s);
        writeFile(existing, old);
        path = existing + u"/报告.docx"_s;
    } else if (kind == u"onto a folder"_s) {
        path = dir.filePath(u"folder.docx"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"folder.docx"_s));
    } else if (kind == u"long name"_s) {
        // The longest name the file system takes: the saver's temporary file
        // beside it cannot be made, so the report cannot be saved safely,
        // whoever runs the test (root included).
        existing = dir.filePath(QString(250, u'r') + u".docx"_s);
        writeFile(existing, old);
        path = existing;
    }

    const auto why = write_report_docx(path, u"报告"_s);
    QVERIFY(why.has_value());
    QVERIFY(!why->isEmpty());
    if (!path.isEmpty())
        QVERIFY2(why->contains(QDir::toNativeSeparators(path)), qPrintable(*why));
    if (!existing.isEmpty())
        QCOMPARE(contents(existing), old);
    if (kind == u"onto a folder"_s)
        QVERIFY(QFileInfo(path).isDir());
    if (kind == u"missing folder"_s)
        QVERIFY(!QFileInfo::exists(dir.filePath(u"nowhere"_s)));
    // Nothing else was left in the folder (no temporary file).
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY2(left.size() <= 1, qPrintable(left.join(u", "_s)));
}

// Each reason in Chinese, after the path; the earlier report stays.
void TestReportDocx::failureReasons()
{
    QFETCH(int, cause);
    QFETCH(QString, reason);
    const QByteArray old("an earlier report");
    kolmira::test::FailingSave place(cause, u"逐板计算过程.docx"_s, old);
    if (!place.ready())
        QSKIP(qPrintable(place.skipReason()));
    const bool hasOld = QFileInfo(place.path()).isFile();
    // Far more than the full disk holds, even deflated.
    QString text;
    for (quint64 i = 0; i < 40000; ++i)
        text += QString::number(i * 2654435761u % 100000000u) + u'\n';
    const auto why = write_report_docx(place.path(), text);
    QVERIFY(why.has_value());
    QVERIFY2(why->endsWith(QDir::toNativeSeparators(place.path()) + u"："_s + reason),
             qPrintable(*why));
    if (hasOld)
        QCOMPARE(contents(place.path()), old);
}

// A report as the stage pages write it; copied out as an artifact.
void TestReportDocxReaders::sample()
{
    const QString text = u"\n逐板计算过程：\n\n已知：xF=0.44，xD=0.974，xW=0.0235，α=2.47\n\n"
                         "精馏段操作线：y = 0.722x + 0.271\n提馏段操作线：y = 1.528x - 0.0124\n\n"
                         "第1块板：\ty1=0.974\tx1=0.9381\n第2块板：\ty2=0.9483\tx2=0.8814\n"
                         "第3块板：\ty3=0.9074\tx3=0.7989\n\n精馏段理论板数：5\n提馏段理论板数：6\n"
                         "加料板：第6块\n"_s;
    const QString path = m_dir.filePath(u"报告示例.docx"_s);
    QVERIFY(!write_report_docx(path, text));
    const QJsonObject d = describe(path);
    QCOMPARE(d[u"paragraphs"_s].toInt(), 1);
    QCOMPARE(d[u"text"_s].toString(), text);

    QVERIFY(kolmira::test::keepArtifact(path, u"报告示例.docx"_s));
}

KOLMIRA_TEST_MAIN_WITH_READERS(QCoreApplication, TestReportDocx, TestReportDocxReaders)
#include "tst_reportdocx.moc"
