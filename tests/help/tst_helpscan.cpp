// SPDX-License-Identifier: GPL-3.0-or-later
#include "helptestutil.h"

#include "help/docreader.h"
#include "help/helpscan.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

// Checks how a folder of help pages becomes categories, titles and paths, and how a single page is
// read as text. Slots with a partner ending in _data run once per row of that table. The folder
// and reader tests build real files in a temporary directory, because order, links and pipes come
// from the file system. A LogRecorder serves as the log sink there, so the exact messages are part
// of the expected result.
class TestHelpScan : public QObject
{
    Q_OBJECT

    static QStringList category_names(const DocStructure &s)
    {
        QStringList names;
        for (const DocCategory &c : s.categories)
            names << c.name;
        return names;
    }

    // Gives the titles in stored order, so comparing the list also checks the sorting.
    static QStringList titles(const DocCategory &c)
    {
        QStringList out;
        for (const DocEntry &e : c.entries)
            out << e.title;
        return out;
    }

    // The pointer leads into s.categories and is valid only while s lives unchanged. It is null
    // for an unknown name; scanFixture may dereference it because its QCOMPARE of the category
    // names leaves the slot before that if a name is absent.
    static const DocCategory *find(const DocStructure &s, const QString &name)
    {
        for (const DocCategory &c : s.categories) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }

private slots:
    // A title gets a blank after its leading run of digits and full stops, provided the name
    // starts with a digit, has a full stop somewhere and goes on after the run. Other names come
    // back unchanged.
    void titleRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("section number") << u"1.2概述"_s << u"1.2 概述"_s;
        QTest::newRow("three levels") << u"3.1.4塔板设计"_s << u"3.1.4 塔板设计"_s;
        QTest::newRow("trailing stop") << u"2.概述"_s << u"2. 概述"_s;
        // A blank that is already there is not looked for, so the inserted one joins it and two
        // result.
        QTest::newRow("blank already there") << u"1.2 概述"_s << u"1.2  概述"_s;
        // The full stop may stand anywhere in the name: here the number run is just "2", and the
        // stop after the words is what makes the rule apply.
        QTest::newRow("stop after the words") << u"2概述.补充"_s << u"2 概述.补充"_s;
        QTest::newRow("no full stop") << u"12概述"_s << u"12概述"_s;
        QTest::newRow("no leading digit") << u"概述1.2"_s << u"概述1.2"_s;
        QTest::newRow("number only") << u"1.2"_s << u"1.2"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("full-width digits") << u"３.２概述"_s << u"３.２ 概述"_s;
        QTest::newRow("superscript digit") << u"².1x"_s << u"².1 x"_s;
        QTest::newRow("CJK numeral is no digit") << u"一.概述"_s << u"一.概述"_s;
        QTest::newRow("ideographic stop is no stop") << u"1。概述"_s << u"1。概述"_s;
        // This digit takes two UTF-16 units. A test of single QChars would see a surrogate, not a
        // digit, and leave the name unchanged.
        QTest::newRow("digit outside the BMP") << u"\U0001D7CF.2a"_s << u"\U0001D7CF.2 a"_s;
    }

    void titleRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(_format_document_title(name), title);
    }

    // The last ending is dropped only if something other than full stops comes before it. That is
    // why "1.2概述.html" keeps its inner stop and "..html" stays whole.
    void stems_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << u"a.html"_s << u"a"_s;
        QTest::newRow("two stops") << u"1.2概述.html"_s << u"1.2概述"_s;
        QTest::newRow("only the ending") << u".html"_s << u".html"_s;
        QTest::newRow("leading stops") << u"..html"_s << u"..html"_s;
    }

    void stems()
    {
        QFETCH(QString, file);
        QFETCH(QString, stem);
        QCOMPARE(fileStem(file), stem);
    }

    void scanFixture()
    {
        // One folder shows every rule of the walk at once: its order, shared
        // and skipped folders, the endings that count, the own-named page,
        // and a link that leads out of the help folder.
        QTemporaryDir tmp;
        const QString root = tmp.filePath(u"help"_s);
        const QString outside = tmp.filePath(u"outside"_s);
        QVERIFY(helptest::writePage(root, u"top.html"_s, u"root page"_s));
        // Z.HTML and w.htm must not turn up later, as only the lower-case ending "html" counts.
        // A/Equations is skipped itself but its subfolder Sub is still walked, while "equations"
        // in lower case is an ordinary category.
        for (const QString &f :
             {u"A/2b.html"_s, u"A/1.2概述.html"_s, u"A/10x.html"_s, u"A/9y.html"_s, u"A/Z.HTML"_s,
              u"A/w.htm"_s, u"A/X/x1.html"_s, u"A/Equations/eq.html"_s, u"A/Equations/Sub/s.html"_s,
              u"B/B.html"_s, u"B/X/x2.html"_s, u"1.2概述/1.2概述.html"_s, u"equations/e.html"_s,
              u"L/in.html"_s})
            QVERIFY(helptest::writePage(root, f, f));
        // A folder without pages still becomes a category, with no entries.
        QVERIFY(helptest::writeFile(root, u"C_pics/p.png"_s, "png"));
        QVERIFY(helptest::writePage(outside, u"secret.html"_s, u"outside"_s));
        QVERIFY(helptest::writePage(outside, u"D/d.html"_s, u"outside folder"_s));
        // The link goes into L, so this has to come after in.html has created that folder.
        QVERIFY(QFile::link(outside + u"/secret.html"_s, root + u"/L/link.html"_s));
        QVERIFY(QFile::link(outside + u"/D"_s, root + u"/D"_s));

        helptest::LogRecorder log;
        const DocStructure s = scan_help_directory(root, log.sink());
        // The root is stored in canonical form, so the expected value must be resolved too in case
        // the temporary folder is itself reached through a link.
        QCOMPARE(s.root, QFileInfo(root).canonicalFilePath());
        // Names sort by character code, which puts "equations" after the capitals. Sub and X
        // follow their parent A, and X keeps the place where it was first met although B has one
        // as well. Neither top.html nor the linked folder D yields a category.
        QCOMPARE(category_names(s), (QStringList{u"1.2概述"_s, u"A"_s, u"Sub"_s, u"X"_s, u"B"_s,
                                                 u"C_pics"_s, u"L"_s, u"equations"_s}));
        // The page named like its folder keeps the folder's name as it is; the same file name
        // under A gets the blank.
        QCOMPARE(titles(*find(s, u"1.2概述"_s)), QStringList{u"1.2概述"_s});
        // Files sort by character as well, not by number: "10x" comes before "2b".
        QCOMPARE(titles(*find(s, u"A"_s)), (QStringList{u"1.2 概述"_s, u"10x"_s, u"2b"_s, u"9y"_s}));
        // A/X and B/X share one category, filled in the order of the walk.
        QCOMPARE(titles(*find(s, u"X"_s)), (QStringList{u"x1"_s, u"x2"_s}));
        QCOMPARE(titles(*find(s, u"B"_s)), QStringList{u"B"_s});
        QVERIFY(find(s, u"C_pics"_s)->entries.isEmpty());
        QCOMPARE(titles(*find(s, u"L"_s)), QStringList{u"in"_s});
        QCOMPARE(log.count(LogLevel::Warning, u"已跳过帮助目录之外的文件: "_s), 1);
        for (const DocCategory &c : s.categories) {
            for (const DocEntry &e : c.entries) {
                QVERIFY2(e.path == QFileInfo(e.path).canonicalFilePath(), qPrintable(e.path));
                // The slash matters: without it a sibling folder whose name merely begins with the
                // root's name would pass.
                QVERIFY(e.path.startsWith(s.root + u'/'));
            }
        }
        QCOMPARE(log.count(LogLevel::Info, u"扫描完成，耗时: "_s), 1);
    }

    void missingAndEmptyFolders()
    {
        QTemporaryDir tmp;
        helptest::LogRecorder log;
        const QString missing = tmp.filePath(u"nope"_s);
        const DocStructure none = scan_help_directory(missing, log.sink());
        QVERIFY(none.categories.isEmpty());
        // The error is the whole log, so no closing line with the time follows it.
        QCOMPARE(log.messages(), QStringList{u"错误: 帮助文档目录 "_s + missing + u" 不存在"_s});

        // The sink writes into the same records, so they are emptied to let the next count start
        // from zero.
        log.records->clear();
        QVERIFY(QDir().mkpath(tmp.filePath(u"empty"_s)));
        const DocStructure empty = scan_help_directory(tmp.filePath(u"empty"_s), log.sink());
        QVERIFY(empty.categories.isEmpty());
        QCOMPARE(log.records->size(), 1);
        QVERIFY(log.messages().first().startsWith(u"扫描完成，耗时: "_s));
        QVERIFY(log.messages().first().endsWith(u"秒"_s));
    }

    void duplicateTitles()
    {
        // Both files stay in the structure (the tree opens each by its own
        // path); the map keeps the first place and the later path.
        DocStructure s;
        s.categories = {{u"A"_s,
                         {{u"同名"_s, u"/h/A/同名.html"_s}, {u"其他"_s, u"/h/A/其他.html"_s}}},
                        {u"B"_s, {{u"同名"_s, u"/h/B/同名.html"_s}}}};
        helptest::LogRecorder log;
        const DocPaths paths = makeDocPaths(s, log.sink());
        // Three entries give two keys, because 同名 occurs under both A and B.
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths.entries().first().first, u"同名"_s);
        QCOMPARE(paths.value(u"同名"_s), u"/h/B/同名.html"_s);
        QCOMPARE(log.count(LogLevel::Warning, u"文档标题重复: 同名"_s), 1);
    }

    void reader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("text");
        // An empty file is a successful read with an empty text, which callers must tell apart
        // from no value.
        QTest::newRow("empty file") << QByteArray() << true << QString();
        QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\n") << true << u"a\nb\nc\n"_s;
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF<p>") << true << u"\uFEFF<p>"_s;
        QTest::newRow("GBK is not UTF-8") << QByteArray("\xC8\xCB\xBF\xD7") << false << QString();
        // 0xE4 opens a three-byte sequence and one byte is missing. The valid "ok" before it is
        // not returned: a page is read whole or not at all.
        QTest::newRow("truncated sequence") << QByteArray("ok\xE4\xBA") << false << QString();
    }

    void reader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(QString, text);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(u"p.html"_s);
        QVERIFY(helptest::writeFile(tmp.path(), u"p.html"_s, bytes));
        helptest::LogRecorder log;
        const std::optional<QString> got = _read_file_content(path, log.sink());
        QCOMPARE(got.has_value(), readable);
        if (readable) {
            QCOMPARE(*got, text);
            // A successful read is silent.
            QVERIFY(log.records->isEmpty());
        } else {
            QCOMPARE(log.messages(), QStringList{u"文件编码错误: "_s + path});
            QCOMPARE(log.records->first().level, LogLevel::Error);
        }
    }

    void readerFailures()
    {
        QTemporaryDir tmp;
        helptest::LogRecorder log;
        const QString missing = tmp.filePath(u"gone/x.html"_s);
        QVERIFY(!_read_file_content(missing, log.sink()));
        QCOMPARE(log.records->size(), 1);
        // A missing page is a warning, whereas the folder and the pipe below are errors.
        QCOMPARE(log.records->first().level, LogLevel::Warning);
        QCOMPARE(log.messages().first(), u"文件不存在: "_s + missing);

        log.records->clear();
        QVERIFY(!_read_file_content(tmp.path(), log.sink()));
        QCOMPARE(log.records->first().level, LogLevel::Error);
        // Only the start is compared; the reason after the colon is left open.
        QVERIFY(
            log.messages().first().startsWith(u"读取文件时发生未知错误 "_s + tmp.path() + u": "_s));

        // A pipe among the pages would hold the viewer for ever.
        log.records->clear();
        const QString pipe = tmp.filePath(u"pipe.html"_s);
        // Nobody opens the other end, so a plain blocking open for reading would wait here without
        // end.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!_read_file_content(pipe, log.sink()));
        QCOMPARE(log.records->first().level, LogLevel::Error);
        QVERIFY2(log.messages().first().endsWith(u"不是普通文件（可能是管道或设备）"_s),
                 qPrintable(log.messages().first()));
    }
};

// No window is needed, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestHelpScan)
#include "tst_helpscan.moc"
