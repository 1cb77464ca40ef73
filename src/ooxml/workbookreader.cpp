// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbookreader.h"

#include "packagerels.h"
#include "sheetbuilder.h"
#include "valuecount.h"
#include "xmlpart.h"

#include "common/regularfile.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <cstring>

namespace kolmira::ooxml {

namespace {

// Turns the bytes of a workbook into a grid of its first sheet's cells, or into a reason for the
// user. The package's relationships lead to the sheet and shared-string parts, a SheetParser walks
// the sheet's XML and hands its cells to the builder, and the shared strings come last, once the
// builder knows which indices the cells use. The parsing code shares one XmlPart and reports
// through it: after fail(), next() returns false, so nested loops run out and the caller then
// finds failed() true. Other helpers return an optional, or fill an error string.
constexpr int maxRow = 1048576;
constexpr int maxColumn = 16384;

QString corrupt(const QString &what)
{
    return QStringLiteral("工作簿已损坏：") + what;
}

QString tooManyCells()
{
    return QStringLiteral("工作表的非空单元格过多（超过%1个），请只保留要导入的数据")
        .arg(SheetBuilder::maxCells);
}

// The sheet and the shared strings in the words of the spreadsheet's user,
// who never sees the parts of the package.
QString sheetTooLarge()
{
    // The shift turns bytes into MiB: 67108864 >> 20 is 64.
    return QStringLiteral("工作表的内容过多（超过%1 MiB，最多可读取%2个非空单元格），"
                          "请只保留要导入的数据")
        .arg(ZipLimits::partBytes >> 20)
        .arg(SheetBuilder::maxCells);
}

QString textsTooLarge()
{
    return QStringLiteral("工作簿中的文字过多（超过%1 MiB），请删去不需要导入的文字")
        .arg(ZipLimits::partBytes >> 20);
}

// Beyond is kept apart from Malformed so that a well-formed reference outside the sheet's limits
// gets its own message.
enum class RefParse { Ok, Malformed, Beyond };

// "B12" into row 12, column 2. Letters in either case; no "$".
RefParse parseReference(QStringView ref, int *row, int *column)
{
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 0x80) {
        // Base 26 with digits 1 to 26 and no zero: "AA" is 1 * 26 + 1 = 27, and "XFD" is ((24 *
        // 26) + 6) * 26 + 4 = 16384, the last column. Checking the limit after each letter also
        // keeps a long run of letters from overflowing col.
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (col > maxColumn)
            return RefParse::Beyond;
        ++i;
    }
    // Letters alone ("B") or no leading letter ("12") make no reference. A "$" ends the letters
    // and then fails the digit test below.
    if (i == 0 || i == ref.size())
        return RefParse::Malformed;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        if (c < u'0' || c > u'9')
            return RefParse::Malformed;
        r = r * 10 + (c - u'0');
        if (r > maxRow)
            return RefParse::Beyond;
    }
    // Row 0 is refused here. The outputs are written only on success, so a caller's defaults
    // survive the other two results.
    if (r < 1)
        return RefParse::Malformed;
    *row = int(r);
    *column = int(col);
    return RefParse::Ok;
}

// A row number or a shared-string index: decimal digits only.
std::optional<quint64> parseUnsigned(QStringView text)
{
    text = text.trimmed();
    // Eighteen digits reach at most 999999999999999999, which fits in 64 bits, so the loop needs
    // no overflow check. Leading zeros count towards the eighteen.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    quint64 v = 0;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        v = v * 10 + (ch.unicode() - u'0');
    }
    return v;
}

// A cell's number as the file writes it ("0.25", "-1E-3", "7"); nothing for
// anything else, infinities and not-a-number included.
std::optional<double> parseNumber(QStringView text)
{
    text = text.trimmed();
    // std::from_chars takes no leading plus, so one is removed here; the test below refuses a
    // second.
    if (text.startsWith(u'+'))
        text = text.mid(1);
    char buffer[64];
    if (text.isEmpty() || text.size() > qsizetype(sizeof buffer) || text.startsWith(u'+'))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Narrowing to char would keep only the low byte: U+0131 would turn into 0x31, the digit
        // "1".
        if (c >= 0x80)
            return std::nullopt;
        buffer[i] = char(c);
    }
    double value = 0;
    const char *end = buffer + text.size();
    // from_chars ignores the locale, so the decimal separator is a point on every system, and it
    // needs no terminating zero in buffer. It stops at the first character it cannot use, hence
    // the test of ptr against end: "1.5x" is refused. It also reads "inf" and "nan", which
    // isfinite turns away.
    const auto [ptr, ec] = std::from_chars(buffer, end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Texts escape characters XML cannot hold as _xHHHH_ (and a literal "_x" as
// _x005F_x).
QString decodeEscapes(QString text)
{
    // Texts without the marker, the common case, are returned without building a second string.
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is seven characters long, so its last one stands at i + 6 and must lie inside
        // the text. Anything that only resembles an escape, such as "_x12_", is copied as it
        // stands.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_'
            && isHex(text[i + 2]) && isHex(text[i + 3]) && isHex(text[i + 4])
            && isHex(text[i + 5])) {
            // The four digits were checked with isHex, so toUInt cannot fail and its ok flag is
            // not asked for. The value is one UTF-16 unit; a character beyond U+FFFF takes two
            // escapes in a row.
            out.append(QChar(char16_t(QStringView(text).mid(i + 2, 4).toUInt(nullptr, 16))));
            // Six here and one from the loop pass the whole escape. The decoded character is not
            // looked at again, so "_x005F_x000D_" becomes the literal text "_x000D_" and not a
            // carriage return.
            i += 6;
            continue;
        }
        out.append(text[i]);
    }
    return out;
}

// The text of an <si> or <is> element: its <t> elements, directly or inside
// rich-text runs <r>, joined; the phonetic runs <rPh> (furigana) left out.
QString stringItem(XmlPart &part)
{
    // The reader must stand on the start tag of the item; on return it stands on the matching end
    // tag, or the part has failed and the text may be incomplete.
    QString text;
    int depth = 1;
    int phonetic = 0; // depth inside <rPh>
    while (depth > 0 && part.next()) {
        QXmlStreamReader &xml = part.xml();
        if (xml.isStartElement()) {
            if (phonetic == 0 && xml.name() == u"t") {
                // elementText() consumes </t>, so neither counter changes for a <t> read this way.
                text.append(part.elementText()); // up to and with </t>
                continue;
            }
            ++depth;
            // Once inside <rPh>, each nested start tag counts up and each end tag down, so
            // phonetic returns to 0 exactly at </rPh>. A <t> in between is only counted and its
            // characters are dropped.
            if (phonetic > 0 || xml.name() == u"rPh")
                ++phonetic;
        } else if (xml.isEndElement()) {
            --depth;
            if (phonetic > 0)
                --phonetic;
        }
    }
    return decodeEscapes(std::move(text));
}

// Part names already resolved against the part whose relationships named them, ready to be looked
// up in the package.
struct WorkbookParts
{
    QString sheet;
    QString sharedStrings; // empty when the workbook has none
};

// From the package's relationships to the first sheet's part.
std::optional<WorkbookParts> locateParts(const ZipPackage &package, QString *error)
{
    // An empty source part stands for the package itself; the later call with the workbook's name
    // reads that part's own relationships.
    const auto packageRels = readRelationships(package, QString(), error);
    if (!packageRels)
        return std::nullopt;
    const Relationship *office = findByType(*packageRels, u"officeDocument");
    if (!office || office->external) {
        *error = corrupt(QStringLiteral("找不到工作簿部件"));
        return std::nullopt;
    }
    const auto workbook = resolveTarget(QString(), office->target);
    if (!workbook) {
        *error = corrupt(QStringLiteral("工作簿部件的位置“%1”无效").arg(office->target));
        return std::nullopt;
    }

    // The first <sheet> of <sheets>, by position.
    QString sheetId;
    bool found = false;
    {
        XmlPart part(package, *workbook);
        bool inSheets = false;
        // The loop goes on after the first sheet is found, so that broken XML further down in the
        // workbook part is still reported.
        while (part.next()) {
            if (part.isStart(u"sheets")) {
                inSheets = true;
            } else if (part.isEnd(u"sheets")) {
                inSheets = false;
            } else if (inSheets && !found && part.isStart(u"sheet")) {
                found = true;
                // The relationship id is the attribute "id" in a namespace (usually written r:id).
                // An "id" without a namespace is passed over, and the prefix itself does not
                // matter.
                for (const QXmlStreamAttribute &a : part.xml().attributes())
                    if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                        sheetId = a.value().toString();
            }
        }
        if (part.failed()) {
            *error = part.failure();
            return std::nullopt;
        }
    }
    if (!found) {
        *error = QStringLiteral("工作簿中没有工作表");
        return std::nullopt;
    }

    const auto workbookRels = readRelationships(package, *workbook, error);
    if (!workbookRels)
        return std::nullopt;
    const Relationship *sheetRel = findById(*workbookRels, sheetId);
    if (sheetId.isEmpty() || !sheetRel) {
        *error = corrupt(QStringLiteral("找不到第一个工作表（关系“%1”）").arg(sheetId));
        return std::nullopt;
    }
    if (sheetRel->external) {
        *error = QStringLiteral("第一个工作表指向工作簿以外的文件，已拒绝读取");
        return std::nullopt;
    }
    if (!hasType(*sheetRel, u"worksheet")) {
        *error = QStringLiteral("第一个工作表不是数据工作表（可能是图表工作表）");
        return std::nullopt;
    }
    WorkbookParts parts;
    const auto sheet = resolveTarget(*workbook, sheetRel->target);
    if (!sheet) {
        *error = corrupt(QStringLiteral("第一个工作表的位置“%1”无效").arg(sheetRel->target));
        return std::nullopt;
    }
    parts.sheet = *sheet;
    // A missing, external or unresolvable table is no error at this point: sharedStrings stays
    // empty, and readSharedStrings then gives the builder a count of 0. A workbook whose cells use
    // no shared string reads on normally.
    if (const Relationship *sst = findByType(*workbookRels, u"sharedStrings");
        sst && !sst->external) {
        if (const auto target = resolveTarget(*workbook, sst->target))
            parts.sharedStrings = *target;
    }
    return parts;
}

// Walks <sheetData> and keeps the position of the last row and cell, because both may leave out
// their reference and then follow the one before. It only borrows the part and the builder, which
// must outlive it. Errors end up in the part, not in a return value.
class SheetParser
{
public:
    SheetParser(XmlPart &part, SheetBuilder &builder)
        : m_part(part)
        , m_builder(builder)
    {}

    void run()
    {
        // Rows and cells count only inside <sheetData>; elements of the same name elsewhere in the
        // part are ignored.
        bool inData = false;
        while (m_part.next()) {
            if (m_part.isStart(u"sheetData"))
                inData = true;
            else if (m_part.isEnd(u"sheetData"))
                inData = false;
            else if (inData && m_part.isStart(u"row"))
                startRow();
            else if (inData && m_part.isStart(u"c"))
                readCell();
        }
    }

private:
    void startRow()
    {
        const QStringView r = m_part.xml().attributes().value(QLatin1String("r"));
        if (r.isEmpty()) {
            // A row without a number follows the last position: after row 7, or after a cell whose
            // reference put it in row 7, it is row 8.
            ++m_row;
        } else {
            const auto n = parseUnsigned(r);
            if (!n || *n < 1) {
                m_part.fail(corrupt(QStringLiteral("行号“%1”无效").arg(r)));
                return;
            }
            if (*n > quint64(maxRow)) {
                m_part.fail(corrupt(QStringLiteral("行号%1超出1048576").arg(r)));
                return;
            }
            m_row = int(*n);
        }
        // Only the counted case can trip this, when an unnumbered row follows row 1048576.
        if (m_row > maxRow) {
            m_part.fail(corrupt(QStringLiteral("行号超出1048576")));
            return;
        }
        // The first cell without a reference in the new row lands in column 1.
        m_column = 0;
    }

    void readCell()
    {
        // Held as a local copy because ref and type are views, and type is still compared after
        // the loop below has moved the reader past the cell's children.
        const QXmlStreamAttributes attributes = m_part.xml().attributes();
        const QStringView ref = attributes.value(QLatin1String("r"));
        const QStringView type = attributes.value(QLatin1String("t"));
        // A <c> that comes before any <row> finds m_row at 0 and is placed in row 1.
        int row = qMax(m_row, 1);
        int column = m_column + 1;
        if (!ref.isEmpty()) {
            switch (parseReference(ref, &row, &column)) {
            case RefParse::Ok:
                break;
            case RefParse::Malformed:
                m_part.fail(corrupt(QStringLiteral("单元格引用“%1”无效").arg(ref)));
                return;
            case RefParse::Beyond:
                m_part.fail(corrupt(QStringLiteral("单元格引用“%1”超出XFD1048576").arg(ref)));
                return;
            }
        } else if (column > maxColumn) {
            m_part.fail(corrupt(QStringLiteral("第%1行的单元格超出XFD列").arg(row)));
            return;
        }
        // A cell's own reference overrides the row it stands in, and later cells follow it: after
        // "C5", a cell without a reference is D5.
        m_row = row;
        m_column = column;
        // For the messages only.
        const auto name = [&] { return columnName(column) + QString::number(row); };

        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        int depth = 1;
        // elementText(), stringItem() and skipElement() each consume the end tag of their child,
        // so the only end tag seen here is </c>. An empty <c/> also yields one, and leaves with no
        // value. Skipped children include <f>, the formula.
        while (depth > 0 && m_part.next()) {
            QXmlStreamReader &xml = m_part.xml();
            if (xml.isStartElement()) {
                if (xml.name() == u"v") {
                    value = m_part.elementText();
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    inlineText = stringItem(m_part);
                    hasInline = true;
                } else {
                    m_part.skipElement();
                }
            } else if (xml.isEndElement()) {
                --depth;
            }
        }
        // Without this check a value cut short by a failure could be added as if it were whole.
        if (m_part.failed())
            return;

        // Stays true when nothing is added, so that a cell without a value is not mistaken for one
        // the builder turned down.
        bool added = true;
        if (type == u"inlineStr") {
            if (hasInline)
                added = m_builder.addText(row, column, inlineText);
        } else if (!hasValue || type == u"e") {
            // No saved value (a formula never calculated) or an error value.
        } else if (type.isEmpty() || type == u"n") {
            // An empty or blank <v> in a numeric cell counts as an empty cell, not as a broken
            // number.
            if (value.trimmed().isEmpty())
                return;
            const auto number = parseNumber(value);
            if (!number) {
                m_part.fail(
                    corrupt(QStringLiteral("单元格%1的数值“%2”无效").arg(name(), value.left(40))));
                return;
            }
            added = m_builder.addNumber(row, column, *number);
        } else if (type == u"s") {
            const auto index = parseUnsigned(value);
            // The index must fit the quint32 that addShared takes. Whether the table is that long
            // is not known yet; resolveShared later gets the table's length.
            if (!index || *index > 0xffffffffu) {
                m_part.fail(corrupt(
                    QStringLiteral("单元格%1的共享字符串序号“%2”无效").arg(name(), value.left(40))));
                return;
            }
            added = m_builder.addShared(row, column, quint32(*index));
        } else if (type == u"str" || type == u"d") {
            // Dates of type "d" are kept as the text the file holds. Inline and shared strings
            // pass through decodeEscapes in stringItem, so this is the one branch that calls it
            // directly.
            added = m_builder.addText(row, column, decodeEscapes(value));
        } else if (type == u"b") {
            const QString v = value.trimmed();
            if (v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0)
                added = m_builder.addLogical(row, column, true);
            else if (v == u"0" || v.compare(u"false", Qt::CaseInsensitive) == 0)
                added = m_builder.addLogical(row, column, false);
            else
                m_part.fail(corrupt(
                    QStringLiteral("单元格%1的逻辑值“%2”无效").arg(name(), value.left(40))));
        } else {
            m_part.fail(corrupt(
                QStringLiteral("单元格%1的类型“%2”无效").arg(name(), type.left(40).toString())));
        }
        if (!added)
            m_part.fail(tooManyCells());
    }

    XmlPart &m_part;
    SheetBuilder &m_builder;
    int m_row = 0;
    int m_column = 0;
};

// Reads the shared-string table, keeping the strings the sheet uses.
std::optional<QString> readSharedStrings(const ZipPackage &package, const QString &partName,
                                         SheetBuilder &builder)
{
    // The loop below walks this list and the table side by side, so the indices must be ascending
    // and without duplicates.
    const std::vector<quint32> wanted = builder.sharedIndices();
    if (wanted.empty())
        return std::nullopt;
    std::vector<QString> texts;
    quint64 count = 0;
    if (!partName.isEmpty() && package.contains(partName)) {
        // Asked before the part is opened, so that the user gets the message about texts and not
        // the general one that names a part.
        if (package.isOversized(partName))
            return textsTooLarge();
        XmlPart part(package, partName);
        texts.reserve(wanted.size());
        auto next = wanted.begin();
        while (part.next()) {
            if (!part.isStart(u"si"))
                continue;
            // With wanted = {1, 3}, items 0 and 2 are skipped, and texts holds item 1 and then
            // item 3, in the order of wanted.
            if (next != wanted.end() && *next == count) {
                texts.push_back(stringItem(part));
                ++next;
            } else {
                part.skipElement();
            }
            // Counts every <si>, wanted or not, since an index is a position in the whole table.
            ++count;
        }
        if (part.failed())
            return part.failure();
    }
    // When the table ends early, texts is shorter than wanted; count goes along so that the
    // builder can tell how many items there were.
    return builder.resolveShared(std::move(texts), count);
}

} // namespace

SheetRead readFirstSheetData(const QByteArray &workbook)
{
    SheetRead result;
    ZipPackage package;
    if (const auto why = package.open(workbook)) {
        result.error = *why;
        return result;
    }
    const auto parts = locateParts(package, &result.error);
    if (!parts)
        return result;

    if (package.isOversized(parts->sheet)) {
        result.error = sheetTooLarge();
        return result;
    }
    SheetBuilder builder;
    {
        // The cells are counted in the raw bytes first, so that a sheet with
        // too many is refused before a single one is parsed.
        ValueCounter values;
        // The scan runs inside the constructor, while the part is being verified. A refusal there
        // becomes the part's failure, run() then finds next() false at once, and the check after
        // it reports the reason.
        XmlPart part(package, parts->sheet, [&](QByteArrayView piece) -> std::optional<QString> {
            values.feed(piece);
            if (values.count() > quint64(SheetBuilder::maxCells))
                return tooManyCells();
            return std::nullopt;
        });
        SheetParser(part, builder).run();
        if (part.failed()) {
            result.error = part.failure();
            return result;
        }
    }
    if (const auto why = readSharedStrings(package, parts->sharedStrings, builder)) {
        result.error = *why;
        return result;
    }
    // Comes after the shared strings are resolved, since until then cells of type "s" are known
    // only by their index.
    result.grid = builder.finish();
    return result;
}

SheetRead readFirstSheet(const QString &path)
{
    SheetRead result;
    // Only a regular file is read: a pipe named like a workbook would wait
    // for a writer for ever, a device would never end.
    QFile file;
    // On a refusal nothing is read; otherwise file is open from here on and closes itself when it
    // goes out of scope.
    if (const auto why = openRegularFile(file, path)) {
        result.error = *why;
        return result;
    }
    if (file.size() > ZipLimits::archiveBytes) {
        result.error = QStringLiteral("文件过大（超过%1 MiB）").arg(ZipLimits::archiveBytes >> 20);
        return result;
    }
    // Read one byte past the cap, in case the file grew since it was measured.
    const QByteArray bytes = file.read(ZipLimits::archiveBytes + 1);
    // read() returns an empty array both for an empty file and for an error, so the error state is
    // asked. An empty file goes on and is refused by ZipPackage::open.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("无法读取文件：") + file.errorString();
        return result;
    }
    // If the extra byte was there, the array is longer than the cap and ZipPackage::open refuses
    // it.
    return readFirstSheetData(bytes);
}

} // namespace kolmira::ooxml
