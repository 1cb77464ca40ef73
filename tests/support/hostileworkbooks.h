// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks no reader should trust, each with a part of the reason it must be
// refused with: broken and lying archives, bombs, document types, broken
// structure and broken cells. Shared by the reader's tests and its benchmark.
#pragma once

#include "support/workbookfixture.h"

#include <QString>

#include <functional>
#include <vector>

namespace kolmira::ooxml::test {

// Builds a list of malformed or oversized workbooks in memory, each paired with text that the
// reader's refusal must contain. Most cases start from a small set of package parts; withPart
// changes one part and plainPartsZip the whole list, and rawZip packs the result, so one defect
// stands out at a time. Cell and row cases instead wrap a fragment of sheet XML. hostileWorkbooks
// gathers the cases through a small stream-like helper, going from the archive through inflated
// sizes, document types and package structure to single cells. A reason is only a part of the
// message, so a change of the reader's wording can break a match.
struct HostileWorkbook
{
    QByteArray name;
    QByteArray workbook;
    QString reason;
};

inline QByteArray sheetWorkbook(const QByteArray &sheetData, const QByteArray &sst = {})
{
    return rawZip(workbookParts(sheetXml(sheetData), sst));
}

// Takes the parts by value, so a change never reaches the caller's list.
inline QByteArray withPart(std::vector<RawEntry> parts, const QByteArray &name,
                           const std::function<void(RawEntry &)> &change)
{
    RawEntry *e = partNamed(parts, name);
    if (!e) {
        // A part not in the list is added empty, so the change has something to act on. The
        // pointer is taken after push_back, which may move the vector's storage.
        parts.push_back(zipEntry(name, {}));
        e = &parts.back();
    }
    change(*e);
    return rawZip(parts);
}

// Hands over the whole list rather than one entry, for cases that add or remove parts.
inline QByteArray plainPartsZip(const std::function<void(std::vector<RawEntry> &)> &change)
{
    auto parts = workbookParts(sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
    change(parts);
    return rawZip(parts);
}

// Nothing here refers to the entity e: the declaration alone must be enough for a refusal.
inline const QByteArray doctype = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"e\">]>";

inline std::vector<HostileWorkbook> hostileWorkbooks()
{
    std::vector<HostileWorkbook> list;
    // Rows are written as in a QtTest table: add(name) << workbook << reason.
    struct Row
    {
        // Refers to the last element of the list, so it holds only until the next push_back. Each
        // row is therefore finished in the statement that adds it.
        HostileWorkbook &h;
        // The operand's type picks the field: a QByteArray is the workbook, a QString the reason.
        Row &operator<<(const QByteArray &w)
        {
            h.workbook = w;
            return *this;
        }
        Row &operator<<(const QString &r)
        {
            h.reason = r;
            return *this;
        }
    };
    auto add = [&](const QByteArray &name) {
        list.push_back({name, {}, {}});
        return Row{list.back()};
    };

    const QByteArray sheetName = "xl/worksheets/sheet1.xml";
    const QByteArray good = fixtureFile(QStringLiteral("vertical.xlsx"));
    // Makes a fresh list on each call, so the cases share no parts.
    auto parts = [] {
        return workbookParts(sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
    };
    auto cell = [](const QByteArray &c) { return sheetWorkbook("<row r=\"1\">" + c + "</row>"); };

    // The archive.
    add("not a zip") << QByteArray("x,y\n0,0\n1,1\n") << QStringLiteral("不是zip压缩包");
    add("empty file") << QByteArray() << QStringLiteral("文件是空的");
    add("compound file (encrypted or .xls)")
        << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + QByteArray(504, '\0')
        << QStringLiteral("旧版.xls");
    // A zip's directory stands at its end, so the first half loses it but still begins like an
    // archive. That is why the reason is truncation and not a wrong file type.
    add("truncated") << good.left(good.size() / 2) << QStringLiteral("截断");
    // The record that ends a zip takes 22 bytes when it has no comment, so a cut of 30 also
    // reaches into the directory before it.
    add("truncated in the directory") << good.chopped(30) << QStringLiteral("不是");
    add("more than 10000 entries") << plainPartsZip([](auto &ps) {
        // Counting on from the parts already there up to and including 10000 gives 10001 entries,
        // one over the limit.
        for (int i = int(ps.size()); i <= 10000; ++i)
            ps.push_back(zipEntry("docProps/x" + QByteArray::number(i), {}, false));
    }) << QStringLiteral("条目过多");
    // The archive holds only the few usual parts; the count it declares is what must be refused.
    add("directory declaring 60000 entries")
        << rawZip(parts(), 60000) << QStringLiteral("条目过多");
    // Bit 0 of a zip entry's flags marks it as encrypted. The data itself stays as it was.
    add("encrypted sheet") << withPart(parts(), sheetName, [](RawEntry &e) { e.flags |= 1; })
                           << QStringLiteral("已加密");
    add("bzip2 sheet") << withPart(parts(), sheetName, [](RawEntry &e) { e.method = 12; })
                       << QStringLiteral("不支持的压缩方式（bzip2）");
    add("LZMA sheet") << withPart(parts(), sheetName, [](RawEntry &e) { e.method = 14; })
                      << QStringLiteral("不支持的压缩方式（LZMA）");
    add("AES marker without its record")
        << withPart(parts(), sheetName, [](RawEntry &e) { e.method = 99; })
        << QStringLiteral("损坏");

    // A part's inflated size. 1 MiB of blanks inside the sheet element,
    // repeated: about a megabyte that inflates to 1 GiB.
    const QByteArray mebibyte(1 << 20, ' ');
    // 1024 repeats of 1 MiB make 1 GiB, the same as the 1u << 30 declared below.
    const QByteArray bomb = repeatedDeflate(mebibyte, 1024);
    // A sheet or a text table too large is named as the user knows it, not
    // by its part in the package.
    add("1 GiB sheet, declared") << withPart(parts(), sheetName,
                                             [&](RawEntry &e) {
                                                 e.compressed = bomb;
                                                 e.declaredSize = 1u << 30;
                                             })
                                 << QStringLiteral(
                                        "工作表的内容过多（超过64 MiB，最多可读取2000000个非空单元格），"
                                        "请只保留要导入的数据");
    // The cell of type s points into the shared strings, so the sheet needs the table that is
    // replaced here.
    add("1 GiB shared strings, declared")
        << withPart(workbookParts(sheetXml("<row><c t=\"s\"><v>0</v></c></row>"), "<sst/>"),
                    "xl/sharedStrings.xml",
                    [&](RawEntry &e) {
                        e.compressed = bomb;
                        e.declaredSize = 1u << 30;
                    })
        << QStringLiteral("工作簿中的文字过多（超过64 MiB），请删去不需要导入的文字");
    // The small declared size passes any limit on declarations, so the excess shows only while the
    // part is inflated.
    add("1 GiB sheet declaring 1000 bytes") << withPart(parts(), sheetName, [&](RawEntry &e) {
        e.compressed = bomb;
        e.declaredSize = 1000;
    }) << QStringLiteral("比声明的1000字节更长");
    // 64 << 20 is 67108864, exactly 64 MiB and not above it. The expected reason is thus the false
    // declaration, not the size limit.
    add("1 GiB shared strings declaring 64 MiB")
        << withPart(workbookParts(sheetXml("<row><c t=\"s\"><v>0</v></c></row>"), "<sst/>"),
                    "xl/sharedStrings.xml",
                    [&](RawEntry &e) {
                        e.compressed = bomb;
                        e.declaredSize = 64u << 20;
                    })
        << QStringLiteral("比声明的67108864字节更长");
    add("sheet declaring 100 bytes")
        << withPart(parts(), sheetName, [](RawEntry &e) { e.declaredSize = 100; })
        << QStringLiteral("比声明的100字节更长");
    // The opposite lie: the data ends before the 5000 bytes are reached.
    add("sheet declaring more than it holds")
        << withPart(parts(), sheetName, [](RawEntry &e) { e.declaredSize = 5000; })
        << QStringLiteral("更短");
    // Data and sizes stay right, so only a comparison of the checksum finds this one.
    add("checksum mismatch") << withPart(parts(), sheetName, [](RawEntry &e) {
        e.crc = 0x12345678;
    }) << QStringLiteral("校验和不符");
    add("garbage deflate stream") << withPart(parts(), sheetName, [](RawEntry &e) {
        e.compressed = "\xff\xfe\xfd";
    }) << QStringLiteral("无法解压");

    // Document types, in every part read.
    for (const char *part : {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
        // The cell uses string 0 of a one-string table, so the shared strings are a part in use
        // like the others in the loop.
        auto ps = workbookParts(sheetXml("<row><c t=\"s\"><v>0</v></c></row>"),
                                "<sst><si><t>x</t></si></sst>");
        add(QByteArray("DTD in ") + part)
            << withPart(ps, part, [&](RawEntry &e) { e.data.prepend(doctype); })
            << QStringLiteral("DTD");
    }
    // The fixture takes the place of the whole sheet part, not of the rows inside it.
    add("billion laughs") << rawZip(
        workbookParts(fixtureFile(QStringLiteral("hostile/billion_laughs.xml"))))
                          << QStringLiteral("DTD");
    add("external entity") << withPart(parts(), "_rels/.rels", [](RawEntry &e) {
        e.data = fixtureFile(QStringLiteral("hostile/external_entity.xml"));
    }) << QStringLiteral("DTD");
    // There is no document type here, so the reference is an XML error and the reason is damage
    // rather than a DTD.
    add("undeclared entity") << cell("<c r=\"A1\"><v>&x;</v></c>")
                             << QStringLiteral("工作簿已损坏");

    // The package's structure.
    add("no package relationships") << plainPartsZip([](auto &ps) { ps.erase(ps.begin() + 1); })
                                    << QStringLiteral("缺少部件“_rels/.rels”");
    // The closing quote in the pattern limits the match to values that end in officeDocument;
    // addresses with that word in the middle stay as they are.
    add("no workbook relationship") << withPart(parts(), "_rels/.rels", [](RawEntry &e) {
        e.data.replace("officeDocument\"", "other\"");
    }) << QStringLiteral("找不到工作簿部件");
    add("no sheets") << withPart(parts(), "xl/workbook.xml", [](RawEntry &e) {
        e.data = "<workbook><sheets/></workbook>";
    }) << QStringLiteral("没有工作表");
    // Erasing by position relies on the order of workbookParts: index 4 must be the sheet, as
    // index 1 above must be the package relationships. A new part put before them would remove the
    // wrong one.
    add("sheet part missing") << plainPartsZip([](auto &ps) { ps.erase(ps.begin() + 4); })
                              << QStringLiteral("缺少部件“xl/worksheets/sheet1.xml”");
    add("sheet outside the package")
        << withPart(parts(), "xl/_rels/workbook.xml.rels",
                    [](RawEntry &e) {
                        e.data.replace("worksheets/sheet1.xml", "../../../etc/passwd");
                    })
        << QStringLiteral("位置");
    add("sheet in another file") << withPart(parts(), "xl/_rels/workbook.xml.rels", [](RawEntry &e) {
        e.data.replace("Target=", "TargetMode=\"External\" Target=");
    }) << QStringLiteral("工作簿以外");
    // The slash and the quote keep the path worksheets/sheet1.xml out of the match, so only the
    // relationship's type changes.
    add("first sheet a chart sheet")
        << withPart(parts(), "xl/_rels/workbook.xml.rels",
                    [](RawEntry &e) { e.data.replace("/worksheet\"", "/chartsheet\""); })
        << QStringLiteral("图表");
    add("XML error") << cell("<c r=\"A1\"><v>1</c>") << QStringLiteral("工作簿已损坏：部件");
    add("not XML") << withPart(parts(), sheetName, [](RawEntry &e) {
        e.data = "PK\x03\x04 binary";
    }) << QStringLiteral("工作簿已损坏：部件");

    // Cells.
    add("column beyond XFD") << cell("<c r=\"XFE1\"><v>1</v></c>")
                             << QStringLiteral("超出XFD1048576");
    add("row beyond 1048576") << cell("<c r=\"A1048577\"><v>1</v></c>")
                              << QStringLiteral("超出XFD1048576");
    // Twenty nines do not fit in 64 bits, so the number must be refused rather than wrapped into a
    // valid row.
    add("huge row number") << sheetWorkbook("<row r=\"99999999999999999999\"/>")
                           << QStringLiteral("行号");
    add("row number 0") << sheetWorkbook("<row r=\"0\"/>") << QStringLiteral("行号“0”无效");
    // The second row has no number and follows 1048576, which makes it row 1048577.
    add("rows without numbers past the last")
        << sheetWorkbook("<row r=\"1048576\"/><row/>") << QStringLiteral("行号超出");
    add("cells without references past XFD") << [] {
        QByteArray cells = "<row>";
        // XFD is column 16384, so the last of the 16385 cells falls one past it. The cells are
        // empty, yet each must still move the position on.
        for (int i = 0; i < 16385; ++i)
            cells += "<c/>";
        return sheetWorkbook(cells + "</row>");
    }() << QStringLiteral("超出XFD列");
    add("reference without a row") << cell("<c r=\"A\"><v>1</v></c>") << QStringLiteral("“A”无效");
    add("reference backwards") << cell("<c r=\"1A\"><v>1</v></c>") << QStringLiteral("“1A”无效");
    add("reference row 0") << cell("<c r=\"B0\"><v>1</v></c>") << QStringLiteral("“B0”无效");
    add("absolute reference") << cell("<c r=\"$A$1\"><v>1</v></c>") << QStringLiteral("无效");
    // Some of these pass common parsers: strtod reads 0x10, inf and nan, and takes the 1 of "1,5"
    // and stops. 1e999 is well formed but overflows a double.
    for (const char *number : {"1,5", "0x10", "inf", "nan", "1e999", "--1", "1 2", "١"})
        add(QByteArray("number ") + number)
            << cell("<c r=\"A1\"><v>" + QByteArray(number) + "</v></c>") << QStringLiteral("数值");
    add("logical 2") << cell("<c r=\"A1\" t=\"b\"><v>2</v></c>") << QStringLiteral("逻辑值“2”");
    add("unknown type") << cell("<c r=\"A1\" t=\"q\"><v>1</v></c>") << QStringLiteral("类型“q”");
    // The table holds only index 0. The cells have no references, so the second one must be named
    // B1 by its position.
    add("shared string beyond the table")
        << rawZip(workbookParts(sheetXml("<row><c t=\"s\"><v>0</v></c>"
                                         "<c t=\"s\"><v>1</v></c></row>"),
                                "<sst><si><t>x</t></si></sst>"))
        << QStringLiteral("工作簿已损坏：单元格B1引用的共享字符串（序号1）不存在");
    add("shared string without a table")
        << cell("<c r=\"C1\" t=\"s\"><v>0</v></c>") << QStringLiteral("单元格C1引用的共享字符串");
    add("shared string index not a number")
        << cell("<c r=\"A1\" t=\"s\"><v>-1</v></c>") << QStringLiteral("共享字符串序号“-1”无效");
    // 4294967296 is 2 to the power 32; cut to 32 bits it would become 0 and look like an ordinary
    // index.
    add("shared string index beyond 32 bits")
        << cell("<c r=\"A1\" t=\"s\"><v>4294967296</v></c>") << QStringLiteral("共享字符串序号");
    add("more than 2000000 cells") << [] {
        // 123 full rows of 16384 cells without references: 2,015,232 cells.
        QByteArray row = "<row>";
        // 122 rows would give 1,998,848 cells, still under the limit, so 123 is the smallest
        // number of full rows that exceeds it.
        for (int i = 0; i < 16384; ++i)
            row += "<c><v>1</v></c>";
        row += "</row>";
        return sheetWorkbook(row.repeated(123));
    }() << QStringLiteral("非空单元格过多（超过2000000个）");
    // Same count, but with names a reader must resolve through the namespace prefix. At 29 bytes a
    // cell the cells take 58,441,728 bytes, below 64 MiB, so the cell limit is met before the size
    // limit.
    add("more than 2000000 cells, prefixed, in shared strings") << [] {
        QByteArray row = "<x:row>";
        for (int i = 0; i < 16384; ++i)
            row += "<x:c t=\"s\"><x:v>0</x:v></x:c>";
        row += "</x:row>";
        // Written out in full because the prefix has to be declared on the worksheet element
        // itself.
        const QByteArray sheet = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\"><x:sheetData>"
                                 + row.repeated(123) + "</x:sheetData></x:worksheet>";
        // All cells share one short string, which keeps the text table far from its own limit.
        return rawZip(workbookParts(sheet, "<sst><si><t>x</t></si></sst>"));
    }() << QStringLiteral("非空单元格过多（超过2000000个）");
    return list;
}

} // namespace kolmira::ooxml::test
