// SPDX-License-Identifier: GPL-3.0-or-later
// A mutation loop over small workbooks: archive bytes and the XML of each part
// changed at random (with a fixed seed, so a failure repeats), every result
// read or refused without a crash and without a broken grid. The inputs the
// libFuzzer target turned up are read again here.
#include "readcheck.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
namespace t = kolmira::ooxml::test;

namespace {

const QByteArray tokens[] = {
    "<c>",          "</c>",
    "<v>",          "</v>",
    "<row>",        "</row>",
    "<si>",         "</si>",
    "<t>",          "</t>",
    "<rPh>",        "<is>",
    " r=\"A1\"",    " r=\"XFD1048576\"",
    " r=\"ZZZZ9\"", " t=\"s\"",
    " t=\"b\"",     " t=\"e\"",
    " t=\"str\"",   " t=\"inlineStr\"",
    "_x0000_",      "_xD800_",
    "&amp;",        "&#0;",
    "<!DOCTYPE a>", "4294967295",
    "1e308",        "-0",
    "\xff\xfe",     "<![CDATA[x]]>",
};

QByteArray mutate(QByteArray b, QRandomGenerator &random)
{
    const int ops = 1 + random.bounded(4);
    for (int i = 0; i < ops; ++i) {
        const auto at = b.isEmpty() ? 0 : qsizetype(random.bounded(quint32(b.size())));
        switch (random.bounded(7)) {
        case 0: // flip one bit
            if (!b.isEmpty())
                b[at] = char(b[at] ^ (1 << random.bounded(8)));
            break;
        case 1: // a byte the parsers care about
            if (!b.isEmpty())
                b[at] = "<>\"&/0 9\x00\xff"[random.bounded(10)];
            break;
        case 2: // drop a stretch
            b.remove(at, qsizetype(random.bounded(64)));
            break;
        case 3: // repeat a stretch
            b.insert(at, b.mid(at, qsizetype(random.bounded(256))));
            break;
        case 4: // insert a token
            b.insert(at, tokens[random.bounded(int(std::size(tokens)))]);
            break;
        case 5: // cut the end
            b.truncate(at);
            break;
        case 6: // a stretch of random bytes
            for (int k = random.bounded(16); k > 0; --k)
                b.insert(at, char(random.bounded(256)));
            break;
        }
    }
    return b;
}

QList<QByteArray> seeds()
{
    QList<QByteArray> list;
    // One valid part of the small workbook per choice byte (see packageFromFuzz).
    const std::vector<t::RawEntry> parts = t::workbookParts(
        t::sheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>0.5</v></c>"
                    "</row><row><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>y</t></is>"
                    "</c></row>"),
        "<sst><si><t>x</t></si><si><r><t>a</t></r><rPh><t>b</t></rPh></si></sst>");
    const char *const names[] = {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                 "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"};
    for (int choice = 0; choice < 5; ++choice)
        for (const t::RawEntry &e : parts)
            if (e.name == names[choice])
                list << char(choice) + e.data;
    for (const char *f :
         {"vertical.xlsx", "horizontal.xlsx", "kinds.xlsx", "first_sheet_elsewhere.xlsx"})
        list << char(5) + t::fixtureFile(QString::fromLatin1(f));
    list << char(3) + t::fixtureFile(u"parts/cells_sheet.xml"_s);
    list << char(4) + t::fixtureFile(u"parts/shared_strings.xml"_s);
    return list;
}

} // namespace

class TestWorkbookMutations : public QObject
{
    Q_OBJECT

private slots:
    void seedsRead();
    void mutations();
    void fuzzerFinds();
};

// The loop starts from workbooks that read.
void TestWorkbookMutations::seedsRead()
{
    for (const QByteArray &seed : seeds()) {
        const auto read = kolmira::ooxml::readFirstSheetData(t::packageFromFuzz(seed));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QVERIFY(read.grid.cellCount() > 0);
    }
}

void TestWorkbookMutations::mutations()
{
    QRandomGenerator random(20240101);
    const QList<QByteArray> start = seeds();
    int read = 0;
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        QByteArray input = start.at(qsizetype(random.bounded(quint32(start.size()))));
        input = input.left(1) + mutate(input.mid(1), random);
        const auto result = kolmira::ooxml::readFirstSheetData(t::packageFromFuzz(input));
        const QString problem = t::readProblem(result);
        QVERIFY2(problem.isEmpty(), qPrintable(u"mutation %1: %2"_s.arg(i).arg(problem)));
        ++(result.error.isEmpty() ? read : refused);
    }
    // Both outcomes occur, so the loop reaches the parsers and not only the
    // archive checks.
    QVERIFY2(read > 200 && refused > 200,
             qPrintable(u"%1 read, %2 refused"_s.arg(read).arg(refused)));
}

void TestWorkbookMutations::fuzzerFinds()
{
    const QDir dir(QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/ooxml/data/fuzz"));
    for (const QString &name : dir.entryList({u"*.bin"_s}, QDir::Files)) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto result = kolmira::ooxml::readFirstSheetData(t::packageFromFuzz(f.readAll()));
        QVERIFY2(t::readProblem(result).isEmpty(), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestWorkbookMutations)
#include "tst_workbookmutations.moc"
