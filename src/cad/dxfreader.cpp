// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF reader. Input is untrusted: every code and value is checked, a
// syntax error (bad group code, bad number, missing section end or EOF)
// fails the whole file with a CadError naming the line, and an entity whose
// values the drawing model refuses is skipped with a note in the document's
// read warnings. Nothing in a file can make the reader crash or loop.
#include "dxf.h"

#include "caderror.h"
#include "document.h"
#include "dxfcommon.h"
#include "dxfpieces.h"
#include "extendeddata.h"

#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace kolmira::cad::dxf {

namespace {

// Turns the text of an ASCII DXF file into a Document in layers: the Tokenizer pairs lines into
// tags, the Reader gathers the tags between two code-0 tags into m_group, and a function per
// entity kind builds a model object out of that group. run() walks the sections in the order the
// file has them. Links that may point forward, such as leader texts, pieces of dimensions and
// references between blocks, are parked in lists or left open and settled by finish(). A
// SyntaxError passes through the handlers around single records and entities, where another
// CadError becomes a warning.
constexpr qint64 MaxFileSize = qint64(1) << 30;

// The value is a view into the bytes handed to the Tokenizer: a Tag is cheap to copy but owns
// nothing, so those bytes must outlive each tag and each group kept of them.
struct Tag
{
    int code = 0;
    QByteArrayView value;
    qsizetype line = 0; // line number of the code line, 1-based
};

// Cuts blanks, tabs and carriage returns off both ends without copying. The line feed is no
// concern here, as readLine has left it out already.
QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t' || v[b] == '\r'))
        ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r'))
        --e;
    return v.sliced(b, e - b);
}

// A fault in the file's syntax: it fails the whole file, unlike a value
// the drawing model refuses, which only skips its entity.
class SyntaxError : public CadError
{
public:
    using CadError::CadError;
};

// A value for a message: at most 40 bytes of it.
QString shown(QByteArrayView v)
{
    // The cut counts bytes and may split a UTF-8 character, whose stump then shows as a
    // replacement character in the message.
    return QString::fromUtf8(v.first(std::min<qsizetype>(v.size(), 40)));
}

// Delivers tags with a pushback of one: push() fills a single slot, so a second push before the
// next call of next() would overwrite the first. The callers push back a code-0 tag they have just
// read, which keeps to that.
class Tokenizer
{
public:
    Tokenizer(QByteArrayView data, const QString &source)
        : m_data(data)
        , m_source(source)
    {}

    // The next tag; false at the end of the data.
    bool next(Tag &tag)
    {
        if (m_hasPushed) {
            tag = m_pushed;
            m_hasPushed = false;
            return true;
        }
        for (;;) {
            QByteArrayView codeLine;
            if (!readLine(codeLine))
                return false;
            tag.line = m_line;
            const QByteArrayView c = trimmed(codeLine);
            // A blank line with data still after it is not excused here; it fails below as an
            // invalid group code.
            if (c.isEmpty() && atEnd())
                return false; // a trailing blank line
            int code = 0;
            // The number must fill the whole trimmed line, so "10a" is refused just as "abc" is.
            // 1071 is the highest group code DXF uses.
            const auto r = std::from_chars(c.data(), c.data() + c.size(), code);
            if (c.isEmpty() || r.ec != std::errc() || r.ptr != c.data() + c.size() || code < 0
                || code > 1071)
                fail(tag.line, QStringLiteral("组码无效: \"%1\"").arg(shown(c)));
            QByteArrayView value;
            if (!readLine(value))
                fail(tag.line, QStringLiteral("组码 %1 之后缺少数值行（文件不完整）").arg(code));
            // Just the carriage return of a CRLF line end goes. Other blanks may belong to a text
            // and are trimmed later, where a number or keyword is expected.
            if (!value.isEmpty() && value.back() == '\r')
                value.chop(1);
            // By now the value line has been read as well, so a comment is passed over with both
            // of its lines.
            if (code == 999)
                continue; // comment
            tag.code = code;
            tag.value = value;
            return true;
        }
    }
    void push(const Tag &tag)
    {
        m_pushed = tag;
        m_hasPushed = true;
    }

    // Throws a SyntaxError, so the handlers for single records and entities let it through and the
    // whole file is refused.
    [[noreturn]] void fail(qsizetype line, const QString &what) const
    {
        throw SyntaxError(
            QStringLiteral("DXF 文件 %1 第 %2 行: %3").arg(m_source).arg(line).arg(what));
    }
    const QString &source() const { return m_source; }

private:
    bool atEnd() const { return m_pos >= m_data.size(); }
    bool readLine(QByteArrayView &line)
    {
        if (m_pos >= m_data.size())
            return false;
        const char *begin = m_data.data() + m_pos;
        const auto *nl = static_cast<const char *>(
            std::memchr(begin, '\n', size_t(m_data.size() - m_pos)));
        // The last line of a file may lack its line feed; it then runs to the end of the data.
        const qsizetype len = nl ? nl - begin : m_data.size() - m_pos;
        line = QByteArrayView(begin, len);
        m_pos += len + (nl ? 1 : 0);
        ++m_line;
        return true;
    }

    QByteArrayView m_data;
    QString m_source;
    qsizetype m_pos = 0;
    qsizetype m_line = 0;
    Tag m_pushed;
    bool m_hasPushed = false;
};

// A leader whose annotation is still just a handle, since the MTEXT it names may stand later in
// the file. joinLeaderTexts settles it.
struct PendingLeader
{
    MLeader *leader;
    quint64 textHandle;
    bool ownData; // the engine's: the landing and the text's gap as it drew them
};

struct PendingInsert
{
    BlockReference *ref;
};

// A text or line that carries the mark of a piece written apart.
struct PendingPiece
{
    Entity *entity = nullptr;
    Block *space = nullptr;
    qsizetype order = 0;
    quint64 dimension = 0;      // the handle it names; 0: none
    ExtendedData data;          // the engine's data it carries, handles unresolved
    QList<quint64> dataHandles; // for each handle (1005) of data, in order
};

// Reads one file: run() fills m_doc and moves it out at the end, so it is called once per object.
// The functions for records and entities take their tags from m_group, and any further readGroup()
// overwrites it; a function that reads on past its own group must keep a copy.
class Reader
{
public:
    Reader(QByteArrayView data, const QString &source)
        : m_tok(data, source)
        , m_source(source)
    {}
    std::unique_ptr<Document> run();

private:
    // Value conversions; a bad value fails the file with its line.
    double real(const Tag &t) const;
    int integer(const Tag &t) const;
    QString text(const Tag &t) const;
    static quint64 handle(const Tag &t);
    // A point's coordinate, where t is one of its codes: x, then x + 10 for
    // y and x + 20 for z (10, 20, 30 for the first point). Answers whether
    // t was; planar points (a direction, a text's middle) read z nowhere.
    bool coordinate(const Tag &t, int x, Point3 &p) const;
    bool planarCoordinate(const Tag &t, int x, Point3 &p) const;

    bool nextTag(Tag &t) { return m_tok.next(t); }
    Tag expectTag(const char *what);
    // The tags after a code-0 tag up to (not including) the next code 0.
    void readGroup();
    void skipSection();
    void readHeader();
    void readTables();
    void readTable(const QString &name);
    void readBlocks();
    void readEntities(Block &target);
    void readObjects();
    // Reads entities from the current group on; stops at a 0 tag of endType
    // (pushed back) or ENDSEC.
    void readEntityGroup(Block &target, const QString &type);
    void finish();
    void breakBlockCycles();
    void warn(const QString &what) { m_doc->addReadWarning(what); }
    void skipped(const QString &type) { ++m_skipped[type]; }

    void applyCommon(Entity &e);
    void entityLine(Block &b);
    void entityCircle(Block &b, bool arc);
    void entityEllipse(Block &b);
    void entityLwPolyline(Block &b);
    void entityPolyline(Block &b);
    void entityText(Block &b);
    void entityMText(Block &b);
    void entityInsert(Block &b);
    void entityDimension(Block &b);
    // The group's own handle (code 5), 0 when it has none.
    quint64 groupHandle() const;
    // Whether the group (a text or line) carries the mark of a dimension's
    // piece written apart; then its data and the handle it names in piece.
    bool dimensionPiece(PendingPiece &piece) const;
    void entityLeader(Block &b);
    // Pieces join the dimensions they fit, once the whole file is read.
    void joinDimensionPieces();
    void joinPiece(Dimension &d, const MText &text);
    // Leaders take their annotation texts.
    void joinLeaderTexts();

    Tokenizer m_tok;
    QString m_source;
    std::unique_ptr<Document> m_doc;
    std::vector<Tag> m_group;
    // The line of the code-0 tag that opened the current entity, kept for the warning in
    // readEntityGroup, which is written when the entity's tags have long been consumed.
    qsizetype m_groupLine = 0;
    bool m_oldVersion = false;
    // Set when the file is older than AC1021 and names a code page that can be decoded; while it
    // is empty, text() reads UTF-8. Mutable because decoding changes the decoder's state within
    // the const text().
    mutable std::optional<QStringDecoder> m_decoder;
    QString m_clayer, m_dimstyle, m_textstyle;
    // Text styles by the handle of their STYLE record: a DIMSTYLE names its text style by handle,
    // and the two may come in either order.
    QHash<quint64, TextStyle *> m_styleHandles;
    QList<std::pair<DimStyle *, quint64>> m_dimTextStyles;
    QList<std::pair<Layer *, QString>> m_layerLinetypes;
    // MTEXT entities by their own handle, for joinLeaderTexts. If two carry the same handle, the
    // later one replaces the earlier.
    QHash<quint64, MText *> m_mtexts;
    QList<PendingLeader> m_leaders;
    // The dimensions whose text the engine wrote apart from them, in the
    // file's order, and the pieces that carry the mark of such a text.
    QList<ApartDimension> m_apart;
    QList<PendingPiece> m_pieces;
    // Every entity read, by its handle in the file: what a piece's data names.
    std::vector<std::pair<quint64, Entity *>> m_handles;
    qsizetype m_order = 0;               // entities read so far
    QSet<const Block *> m_definedBlocks; // those a BLOCK of the file made
    // How many objects of each kind were passed over; finish() makes one warning per kind of it,
    // in the order of the names.
    QMap<QString, int> m_skipped;
    QSet<QString> m_madeLayers;
};

// The whole trimmed value must be one finite number; from_chars also reads "inf" and "nan", which
// the last test refuses. The number stands on the line after its code, hence line + 1 in the
// message.
double Reader::real(const Tag &t) const
{
    const QByteArrayView v = trimmed(t.value);
    double d = 0.0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    if (v.isEmpty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(d))
        m_tok.fail(t.line + 1,
                   QStringLiteral("组码 %1 的数值无效: \"%2\"").arg(t.code).arg(shown(v)));
    return d;
}

// Tries a plain integer first and a real number second: "2.0" gives 2, while "2.5" has a fraction
// and "3000000000" is past 32 bits, and both fail the file.
int Reader::integer(const Tag &t) const
{
    const QByteArrayView v = trimmed(t.value);
    long long i = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), i);
    if (!v.isEmpty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && i >= INT32_MIN
        && i <= INT32_MAX)
        return int(i);
    // Some writers put "2.0" under integer codes.
    const double d = real(t);
    if (d != std::floor(d) || std::abs(d) > 2147483647.0)
        m_tok.fail(t.line + 1, QStringLiteral("组码 %1 需要整数: \"%2\"").arg(t.code).arg(shown(v)));
    return int(d);
}

// The code page is decoded before carets are looked for, because in GBK or Shift_JIS the second
// byte of a character can have the value of a caret. The caret escapes are then resolved on the
// UTF-8 form.
QString Reader::text(const Tag &t) const
{
    if (m_decoder) {
        QString s = m_decoder->decode(t.value);
        if (s.contains(QLatin1Char('^')))
            s = decodeString(s.toUtf8());
        return s;
    }
    return decodeString(t.value);
}

bool Reader::coordinate(const Tag &t, int x, Point3 &p) const
{
    if (t.code == x + 20) {
        p.z = real(t);
        return true;
    }
    return planarCoordinate(t, x, p);
}

// Leaves p untouched when the code is not one of the point's, so a coordinate the file lacks keeps
// what the caller put there.
bool Reader::planarCoordinate(const Tag &t, int x, Point3 &p) const
{
    if (t.code == x)
        p.x = real(t);
    else if (t.code == x + 10)
        p.y = real(t);
    else
        return false;
    return true;
}

quint64 Reader::handle(const Tag &t)
{
    // A handle is a hexadecimal number: of either case, blanks and leading
    // zeros aside. Anything else names nothing (0).
    quint64 h = 0;
    int digits = 0;
    for (const char c : t.value) {
        int d = 0;
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return 0;
        // Leading zeros are not counted, so a padded handle still fits. More than 16 significant
        // digits would overflow 64 bits and name nothing. "1F" gives 1 * 16 + 15 = 31.
        if (h == 0 && d == 0)
            continue;
        if (++digits > 16)
            return 0;
        h = h << 4 | quint64(d);
    }
    return h;
}

// For places where the syntax still demands something, so that running out of data is an error. It
// throws a plain CadError: within entityPolyline or entityInsert that first counts as a skipped
// entity, and the section loop's own next call then finds the data at its end and fails the file.
Tag Reader::expectTag(const char *what)
{
    Tag t;
    if (!nextTag(t))
        throw CadError(
            QStringLiteral("DXF 文件 %1 不完整: 缺少 %2").arg(m_source, QString::fromUtf8(what)));
    return t;
}

// Replaces m_group with the tags up to the next code 0 and pushes that one back, so the caller's
// loop meets it as the start of the next object. An object is followed at least by the end of its
// section, so running out of data here means a file cut short.
void Reader::readGroup()
{
    m_group.clear();
    Tag t;
    while (nextTag(t)) {
        if (t.code == 0) {
            m_tok.push(t);
            return;
        }
        m_group.push_back(t);
        // Bounds the memory one object can take when a file never gets to its next code 0.
        if (m_group.size() > 50'000'000)
            m_tok.fail(t.line, QStringLiteral("对象过大"));
    }
    throw CadError(QStringLiteral("DXF 文件 %1 不完整: 缺少 EOF").arg(m_source));
}

// Handles the sections in whatever order they come and looks at nothing after EOF. finish() runs
// once both a section and the EOF were seen, so a file cut short gives an error and never half a
// drawing.
std::unique_ptr<Document> Reader::run()
{
    m_doc = std::make_unique<Document>();
    bool sawEof = false;
    bool sawSection = false;
    Tag t;
    while (nextTag(t)) {
        if (t.code != 0)
            m_tok.fail(t.line, QStringLiteral("此处应为组码 0，实际为 %1").arg(t.code));
        const QByteArrayView kind = trimmed(t.value);
        if (kind == "EOF") {
            sawEof = true;
            break;
        }
        if (kind != "SECTION")
            m_tok.fail(t.line, QStringLiteral("此处应为 SECTION，实际为 \"%1\"").arg(shown(kind)));
        const Tag name = expectTag("段名");
        if (name.code != 2)
            m_tok.fail(name.line, QStringLiteral("SECTION 之后应为段名（组码 2）"));
        sawSection = true;
        const QByteArrayView n = trimmed(name.value);
        if (n == "HEADER")
            readHeader();
        else if (n == "TABLES")
            readTables();
        else if (n == "BLOCKS")
            readBlocks();
        else if (n == "ENTITIES")
            readEntities(m_doc->modelSpace());
        else if (n == "OBJECTS")
            readObjects();
        else
            skipSection(); // CLASSES, THUMBNAILIMAGE, ACDSDATA …
    }
    // Asked before the missing EOF, so that data without any section, an empty file for one, is
    // reported as no DXF rather than as an incomplete one.
    if (!sawSection)
        throw CadError(QStringLiteral("不是 DXF 图形文件: %1").arg(m_source));
    if (!sawEof)
        throw CadError(QStringLiteral("DXF 文件 %1 不完整: 缺少 EOF").arg(m_source));
    finish();
    // m_doc is a member, which a return statement does not move from by itself; a unique_ptr could
    // not be returned here without the explicit move.
    return std::move(m_doc);
}

void Reader::skipSection()
{
    Tag t;
    while (nextTag(t))
        if (t.code == 0 && trimmed(t.value) == "ENDSEC")
            return;
    throw CadError(QStringLiteral("DXF 文件 %1 不完整: 段没有 ENDSEC").arg(m_source));
}

namespace {

// Answers null for a page that is not in the table; readHeader then sets no decoder and strings
// are read as UTF-8.
const char *codecForCodePage(QByteArrayView page)
{
    static const std::pair<const char *, const char *> map[] = {
        {"ANSI_936", "GBK"},           {"ANSI_950", "Big5"},          {"ANSI_932", "Shift_JIS"},
        {"ANSI_949", "EUC-KR"},        {"ANSI_1250", "windows-1250"}, {"ANSI_1251", "windows-1251"},
        {"ANSI_1252", "windows-1252"}, {"ANSI_1253", "windows-1253"}, {"ANSI_1254", "windows-1254"},
    };
    for (const auto &[p, codec] : map)
        if (page.compare(QByteArrayView(p), Qt::CaseInsensitive) == 0)
            return codec;
    return nullptr;
}

} // namespace

// A header variable is a code-9 tag with its name, followed by tags with its values. var remembers
// the name, and each value is taken where both the name and the code fit.
void Reader::readHeader()
{
    Tag t;
    QByteArrayView var;
    QByteArrayView codePage;
    while (nextTag(t)) {
        if (t.code == 0) {
            if (trimmed(t.value) != "ENDSEC")
                m_tok.fail(t.line, QStringLiteral("HEADER 段没有 ENDSEC"));
            break;
        }
        if (t.code == 9) {
            var = trimmed(t.value);
            continue;
        }
        if (var == "$ACADVER" && t.code == 1) {
            const QByteArrayView v = trimmed(t.value);
            // AC1021 (R2007) and later are UTF-8; earlier ones use a code page.
            m_oldVersion = v.size() == 6 && v.startsWith("AC10") && v < QByteArrayView("AC1021");
        } else if (var == "$DWGCODEPAGE" && t.code == 3) {
            codePage = trimmed(t.value);
        } else if (var == "$CLAYER" && t.code == 8) {
            m_clayer = text(t);
        } else if (var == "$DIMSTYLE" && t.code == 2) {
            m_dimstyle = text(t);
        } else if (var == "$TEXTSTYLE" && t.code == 7) {
            m_textstyle = text(t);
        }
    }
    if (t.code != 0)
        throw CadError(QStringLiteral("DXF 文件 %1 不完整: HEADER 段没有 ENDSEC").arg(m_source));
    // Waits until the section has been read, as the version and the code page are two variables
    // and both must be known.
    if (m_oldVersion) {
        if (const char *codec = codecForCodePage(codePage)) {
            QStringDecoder dec(codec);
            // Which code pages QStringDecoder offers depends on the Qt build; one it lacks leaves
            // m_decoder empty and text() on UTF-8.
            if (dec.isValid())
                m_decoder.emplace(std::move(dec));
        }
    }
}

void Reader::readTables()
{
    Tag t;
    for (;;) {
        t = expectTag("TABLES 段的 ENDSEC");
        if (t.code != 0)
            continue; // stray tags between tables
        const QByteArrayView v = trimmed(t.value);
        if (v == "ENDSEC")
            break;
        if (v != "TABLE")
            m_tok.fail(t.line, QStringLiteral("TABLES 段中应为 TABLE，实际为 \"%1\"").arg(shown(v)));
        // The tags between TABLE and the first record describe the table itself. Its name serves
        // the messages of readTable; what is made of a record is decided by the record's own kind.
        readGroup();
        QString name;
        for (const Tag &g : m_group)
            if (g.code == 2) {
                name = text(g).trimmed().toUpper();
                break;
            }
        readTable(name);
    }
    // Names refer across tables; resolve them now that all are read.
    for (auto &[layer, ltName] : m_layerLinetypes) {
        if (Linetype *lt = m_doc->linetypes().find(ltName))
            layer->setLinetype(lt);
        else
            warn(QStringLiteral("图层 %1 的线型 %2 未定义，改用 Continuous")
                     .arg(layer->name(), ltName));
    }
    // A handle that no STYLE record carried is passed over without a warning, and the dimension
    // style keeps the text style it was made with.
    for (auto &[style, h] : m_dimTextStyles)
        if (TextStyle *ts = m_styleHandles.value(h))
            style->setTextStyle(ts);
}

// Reads records up to ENDTAB, passing over those without a name. Meeting the end of the section or
// file first is a syntax error, as the loop would otherwise take that tag for a record and run on
// into the next section.
void Reader::readTable(const QString &name)
{
    Tag t;
    for (;;) {
        t = expectTag("ENDTAB");
        if (t.code != 0)
            m_tok.fail(t.line, QStringLiteral("表 %1 中应为组码 0").arg(name));
        const QByteArrayView kind = trimmed(t.value);
        if (kind == "ENDTAB")
            return;
        if (kind == "ENDSEC" || kind == "EOF")
            m_tok.fail(t.line, QStringLiteral("表 %1 没有 ENDTAB").arg(name));
        const qsizetype line = t.line;
        readGroup();
        QString recName;
        for (const Tag &g : m_group)
            if (g.code == 2) {
                recName = text(g);
                break;
            }
        if (recName.isEmpty())
            continue;
        // Bounds the harm of a refused value to one record: the settings made before it stay, the
        // rest of the record is left out, and the table is read on.
        try {
            if (kind == "LTYPE") {
                Linetype &lt = m_doc->linetypes().add(recName);
                QList<double> pattern;
                for (const Tag &g : m_group) {
                    if (g.code == 3)
                        lt.setDescription(text(g));
                    else if (g.code == 49)
                        pattern.append(real(g));
                }
                // Handed over whole after the loop, because the pattern's dashes come as one code
                // 49 each.
                lt.setPattern(pattern);
            } else if (kind == "LAYER") {
                // The layer starts as Continuous. The linetype it names is noted in
                // m_layerLinetypes and set by readTables, since the LTYPE table may come later.
                Layer &l = m_doc->layers().add(recName, m_doc->linetypes().find(
                                                            QStringLiteral("Continuous")));
                for (const Tag &g : m_group) {
                    switch (g.code) {
                    case 62: {
                        const int c = integer(g);
                        // A negative colour number says the layer is off while its magnitude stays
                        // the colour: -3 gives an off layer of colour 3. Numbers outside 1 to 255
                        // are no colour of a layer's own and leave the one it has.
                        if (c < 0)
                            l.setOn(false);
                        if (std::abs(c) >= 1 && std::abs(c) <= 255)
                            l.setColor(std::abs(c));
                        break;
                    }
                    case 6:
                        m_layerLinetypes.append({&l, text(g)});
                        break;
                    case 70: {
                        // The flags are bits, 1 for frozen and 4 for locked, so 5 sets both.
                        const int flags = integer(g);
                        l.setFrozen(flags & 1);
                        l.setLocked(flags & 4);
                        break;
                    }
                    case 290:
                        l.setPlottable(integer(g) != 0);
                        break;
                    case 370: {
                        const int lw = integer(g);
                        // -1 and -2 mean ByLayer and ByBlock, which say nothing on a layer itself;
                        // -3, the default width, is accepted.
                        if (lineweight::isValid(lw) && lw >= -3 && lw != -1 && lw != -2)
                            l.setLineweight(lw);
                        break;
                    }
                    default:
                        break;
                    }
                }
            } else if (kind == "STYLE") {
                TextStyle &s = m_doc->textStyles().add(recName);
                // The font family rides in the style's XDATA as a string under the application
                // name ACAD. The flag is set anew at each application name, so strings of other
                // applications are not taken for a font.
                bool inXdata = false;
                for (const Tag &g : m_group) {
                    if (g.code == 1001)
                        inXdata = trimmed(g.value) == "ACAD";
                    else if (inXdata && g.code == 1000)
                        s.setFontFamily(text(g));
                    else if (g.code == 5)
                        m_styleHandles.insert(handle(g), &s);
                    else if (g.code == 3)
                        s.setFontFile(text(g));
                    else if (g.code == 4)
                        s.setBigFontFile(text(g));
                    else if (g.code == 40)
                        s.setFixedHeight(std::max(0.0, real(g)));
                    else if (g.code == 41 && real(g) > 0.0)
                        s.setWidthFactor(real(g));
                }
            } else if (kind == "DIMSTYLE") {
                // Takes the active text style for now. The one it names by handle (code 340) is
                // set at the end of readTables, when all STYLE records are known.
                DimStyle &s = m_doc->dimStyles().add(recName, &m_doc->activeTextStyle());
                for (const Tag &g : m_group) {
                    switch (g.code) {
                    case 40:
                        s.setOverallScale(real(g) > 0.0 ? real(g) : 1.0);
                        break;
                    case 41:
                        s.setArrowSize(real(g));
                        break;
                    case 42:
                        s.setExtensionOffset(real(g));
                        break;
                    case 44:
                        s.setExtensionBeyond(real(g));
                        break;
                    case 77:
                        s.setTextAbove(integer(g) != 0);
                        break;
                    case 78:
                        // Bit 8 alone asks for trailing zeros to be dropped; 12 (8 + 4) sets it as
                        // well, 4 does not.
                        s.setSuppressTrailingZeros(integer(g) & 8);
                        break;
                    case 140:
                        s.setTextHeight(real(g));
                        break;
                    case 144:
                        s.setLinearFactor(real(g));
                        break;
                    case 147:
                        // In DXF a negative gap asks for a frame around the text; its magnitude is
                        // still the distance.
                        s.setTextGap(std::abs(real(g)));
                        break;
                    case 271:
                        s.setDecimals(std::clamp(integer(g), 0, 8));
                        break;
                    case 278: {
                        // The separator comes as a character code: 44 is the comma, and anything
                        // else is taken as a point.
                        const int c = integer(g);
                        s.setDecimalSeparator(c == ',' ? QLatin1Char(',') : QLatin1Char('.'));
                        break;
                    }
                    case 340:
                        m_dimTextStyles.append({&s, handle(g)});
                        break;
                    default:
                        break;
                    }
                }
            } else if (kind == "VPORT") {
                if (recName.compare(QLatin1String("*Active"), Qt::CaseInsensitive) != 0)
                    continue;
                // Starts from the view the document has, so a code the record lacks keeps its
                // value. Where several records are named *Active, the last one with a positive
                // height and aspect stands.
                View v = m_doc->view();
                for (const Tag &g : m_group) {
                    if (g.code == 12)
                        v.center.x = real(g);
                    else if (g.code == 22)
                        v.center.y = real(g);
                    else if (g.code == 40)
                        v.height = real(g);
                    else if (g.code == 41)
                        v.aspect = real(g);
                }
                if (v.height > 0.0 && v.aspect > 0.0)
                    m_doc->setView(v);
            }
            // VIEW, UCS, APPID, BLOCK_RECORD: nothing to keep.
        } catch (const SyntaxError &) {
            // SyntaxError derives from CadError, so without this handler in front the next one
            // would turn a broken file into a mere warning.
            throw;
        } catch (const CadError &e) {
            warn(QStringLiteral("第 %1 行的 %2 记录 %3 有无效值，部分设置未读入: %4")
                     .arg(line)
                     .arg(QString::fromUtf8(kind), recName, e.message()));
        }
    }
}

// Reads each block up to its ENDBLK whether or not it is kept. A null target means its entities
// are consumed and dropped, so that the section stays in step.
void Reader::readBlocks()
{
    Tag t;
    for (;;) {
        t = expectTag("BLOCKS 段的 ENDSEC");
        if (t.code != 0)
            m_tok.fail(t.line, QStringLiteral("BLOCKS 段中应为组码 0"));
        const QByteArrayView kind = trimmed(t.value);
        if (kind == "ENDSEC")
            return;
        if (kind == "ENDBLK") { // without a BLOCK: tolerated
            readGroup();
            continue;
        }
        if (kind != "BLOCK")
            m_tok.fail(t.line,
                       QStringLiteral("BLOCKS 段中应为 BLOCK，实际为 \"%1\"").arg(shown(kind)));
        readGroup();
        QString name;
        Point3 base;
        for (const Tag &g : m_group) {
            if (g.code == 2)
                name = text(g);
            else if (g.code == 10)
                base.x = real(g);
            else if (g.code == 20)
                base.y = real(g);
            else if (g.code == 30)
                base.z = real(g);
        }
        // The drawing's own entities are taken from the ENTITIES section, so the model space block
        // is dropped without a note, while entities in a paper space block are counted as skipped.
        const bool layoutBlock = name.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive)
                                     == 0
                                 || name.startsWith(QLatin1String("*Paper_Space"),
                                                    Qt::CaseInsensitive);
        // Dimension pictures are made again from the dimensions themselves.
        const bool dimensionBlock = name.startsWith(QLatin1String("*D"), Qt::CaseInsensitive);
        Block *target = nullptr;
        if (!name.trimmed().isEmpty() && !layoutBlock && !dimensionBlock) {
            target = &m_doc->blocks().addRaw(name, m_doc.get());
            // Asks for blocks that a BLOCK of this file made, not for any block of that name: an
            // INSERT read earlier may have created the block already, and filling that one in is
            // no repetition.
            if (m_definedBlocks.contains(target))
                warn(QStringLiteral("块 %1 重复定义，内容合并").arg(name));
            m_definedBlocks.insert(target);
            target->setOrigin(base);
        }
        // The block's entities up to ENDBLK.
        for (;;) {
            t = expectTag("ENDBLK");
            if (t.code != 0)
                m_tok.fail(t.line, QStringLiteral("块 %1 中应为组码 0").arg(name));
            const QByteArrayView k = trimmed(t.value);
            if (k == "ENDBLK") {
                readGroup();
                break;
            }
            // Each of these shows that an ENDBLK is missing. Taken as an entity, it would swallow
            // the end of the section or the start of the next block.
            if (k == "ENDSEC" || k == "EOF" || k == "BLOCK")
                m_tok.fail(t.line, QStringLiteral("块 %1 没有 ENDBLK").arg(name));
            m_groupLine = t.line;
            // Comes before the question of the target, because the tags must be consumed for a
            // dropped block too.
            readGroup();
            if (target) {
                readEntityGroup(*target, QString::fromUtf8(k));
            } else if (layoutBlock
                       && !name.startsWith(QLatin1String("*Model"), Qt::CaseInsensitive)) {
                skipped(QStringLiteral("图纸空间 %1").arg(QString::fromUtf8(k)));
            }
        }
    }
}

void Reader::readEntities(Block &target)
{
    Tag t;
    for (;;) {
        t = expectTag("ENTITIES 段的 ENDSEC");
        if (t.code != 0)
            m_tok.fail(t.line, QStringLiteral("ENTITIES 段中应为组码 0"));
        const QByteArrayView k = trimmed(t.value);
        if (k == "ENDSEC")
            return;
        if (k == "EOF")
            m_tok.fail(t.line, QStringLiteral("ENTITIES 段没有 ENDSEC"));
        m_groupLine = t.line;
        readGroup();
        // Code 67 with the value 1 puts an entity in paper space. Vertices or attributes after a
        // skipped one come through this loop as groups of their own; without the flag,
        // readEntityGroup passes over them.
        bool paper = false;
        for (const Tag &g : m_group)
            if (g.code == 67 && integer(g) == 1)
                paper = true;
        if (paper) {
            skipped(QStringLiteral("图纸空间 %1").arg(QString::fromUtf8(k)));
            continue;
        }
        readEntityGroup(target, QString::fromUtf8(k));
    }
}

// Keeps one kind of object, the XRECORD whose first code-1 string is the engine's mark, and reads
// past all the others.
void Reader::readObjects()
{
    Tag t;
    for (;;) {
        t = expectTag("OBJECTS 段的 ENDSEC");
        if (t.code != 0)
            m_tok.fail(t.line, QStringLiteral("OBJECTS 段中应为组码 0"));
        const QByteArrayView k = trimmed(t.value);
        if (k == "ENDSEC")
            return;
        if (k == "EOF")
            m_tok.fail(t.line, QStringLiteral("OBJECTS 段没有 ENDSEC"));
        const qsizetype line = t.line;
        readGroup();
        if (k != "XRECORD")
            continue;
        // The engine's multileader style: "1 KOLMIRA_MLEADERSTYLE" opens the data.
        auto it = std::find_if(m_group.begin(), m_group.end(),
                               [](const Tag &g) { return g.code == 1; });
        if (it == m_group.end() || trimmed(it->value) != QByteArrayView(mleaderStyleRecord))
            continue;
        QString name, textStyle;
        // -1 stands for a value the record does not give, and the style then keeps its own. Codes
        // 40 to 43 fill the places 0 to 3: text height, arrow size, landing gap and landing
        // length.
        double values[4] = {-1, -1, -1, -1};
        bool active = false;
        for (; it != m_group.end(); ++it) {
            if (it->code == 2)
                name = text(*it);
            else if (it->code >= 40 && it->code <= 43)
                values[it->code - 40] = real(*it);
            else if (it->code == 7)
                textStyle = text(*it);
            else if (it->code == 290)
                active = integer(*it) != 0;
        }
        if (name.trimmed().isEmpty())
            continue;
        try {
            MLeaderStyle &ml = m_doc->mleaderStyles().addRaw(name, &m_doc->activeTextStyle());
            // A text height must be above zero, while 0 is a valid arrow, gap or landing.
            if (values[0] > 0.0)
                ml.setTextHeight(values[0]);
            if (values[1] >= 0.0)
                ml.setArrowSize(values[1]);
            if (values[2] >= 0.0)
                ml.setLandingGap(values[2]);
            if (values[3] >= 0.0)
                ml.setDoglegLength(values[3]);
            // Looked up at once and not parked, so it finds a style the document has by this
            // point; otherwise the active text style it was made with stays.
            if (TextStyle *ts = m_doc->textStyles().find(textStyle))
                ml.setTextStyle(ts);
            if (active)
                m_doc->setActiveMLeaderStyle(ml);
        } catch (const SyntaxError &) {
            throw;
        } catch (const CadError &e) {
            warn(QStringLiteral("第 %1 行的多重引线样式 %2 有无效值: %3")
                     .arg(line)
                     .arg(name, e.message()));
        }
    }
}

quint64 Reader::groupHandle() const
{
    // Stops at the first XDATA section: what follows it is application data and not the object's
    // own codes.
    for (const Tag &g : m_group) {
        if (g.code == 5)
            return handle(g);
        if (g.code == 1001)
            break;
    }
    return 0;
}

namespace {

// The test of Reader::real as a question: in a piece's extra data a bad number costs that one item
// and must not fail the file.
bool parsesAsReal(QByteArrayView v)
{
    v = trimmed(v);
    double d = 0.0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    return !v.isEmpty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(d);
}

// Both limits are included. dimensionPiece asks for 16 bits under codes 1060 to 1070 and for 32
// bits under 1071.
bool parsesAsInteger(QByteArrayView v, long long low, long long high)
{
    v = trimmed(v);
    long long i = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), i);
    return !v.isEmpty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && i >= low
           && i <= high;
}

// An empty value passes, as there is no character to object to.
bool isHex(QByteArrayView v)
{
    return std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

} // namespace

// A text or leader the engine wrote apart from its dimension carries the
// engine's mark and names its dimension. A piece that joins no dimension is
// saved again with the engine's data it carries: all of it but the values
// that could not be written again soundly (a number that is none, a layer
// the drawing lacks, an unbalanced brace).
bool Reader::dimensionPiece(PendingPiece &piece) const
{
    // own says the tags belong to the engine's section, seenOwn that one was met before, marked
    // that the mark has been read, and named that the dimension's handle was taken. That handle is
    // the first 1005 after the mark; later ones are plain data.
    bool own = false, seenOwn = false, marked = false, named = false;
    int depth = 0;
    bool balanced = true;
    for (const Tag &g : m_group) {
        if (g.code == 1001) {
            // One section of the engine's data; a second one is left out.
            own = !seenOwn && text(g) == QLatin1String(appName);
            seenOwn = seenOwn || own;
            continue;
        }
        if (!own || g.code < 1000)
            continue;
        const QByteArrayView v = trimmed(g.value);
        ExtendedDataItem item;
        item.code = g.code;
        if (g.code == 1000) {
            item.value = text(g);
            marked = marked || v == dimensionTextApart;
        } else if (g.code == 1002 && (v == "{" || v == "}")) {
            depth += v == "{" ? 1 : -1;
            // A closing brace before any opening one takes depth to -1 and spoils the balance for
            // good, so "}" followed by "{" is refused although it ends at 0.
            balanced = balanced && depth >= 0;
            item.value = QString::fromLatin1(v);
        } else if (g.code == 1003) {
            item.value = text(g);
            if (!m_doc->layers().find(item.value))
                continue; // a layer the drawing does not have
        } else if (g.code == 1004 && v.size() % 2 == 0 && isHex(v)) {
            item.value = QString::fromLatin1(v);
        } else if (g.code == 1005) {
            const quint64 h = handle(g);
            if (marked && !named) {
                piece.dimension = h;
                named = true;
            }
            // The item's value stays empty, and the handle is kept aside in the order of the 1005
            // items. joinDimensionPieces counts on that order when it sets the targets, so an item
            // and its handle must be added together.
            piece.dataHandles.append(h);
        } else if ((g.code >= 1010 && g.code <= 1059 && parsesAsReal(v))
                   || (g.code >= 1060 && g.code <= 1070 && parsesAsInteger(v, -32768, 32767))
                   || (g.code == 1071 && parsesAsInteger(v, INT32_MIN, INT32_MAX))) {
            item.value = QString::fromLatin1(v);
        } else {
            continue; // not a value its code takes
        }
        piece.data.append(item);
    }
    // Without the mark the caller ignores whatever was gathered in piece.
    if (!marked)
        return false;
    // Drops the braces alone. The values between them stay, in their order.
    if (!balanced || depth != 0)
        piece.data.removeIf([](const ExtendedDataItem &i) { return i.code == 1002; });
    return true;
}

// Chooses the function by the type's name and lets it build into target from m_group. Whether an
// entity came of it is seen from the block's count, as a kind that is skipped adds nothing.
void Reader::readEntityGroup(Block &target, const QString &type)
{
    PendingPiece piece;
    // Asked before the entity is built and outside the try block: dimensionPiece raises no error
    // for a bad value, it leaves the value out.
    const bool isPiece = (type == QLatin1String("MTEXT") || type == QLatin1String("LINE"))
                         && dimensionPiece(piece);
    const int before = target.count();
    // Counts the groups that come through here, skipped ones too, so a dimension and its pieces
    // can be compared by their place in the file.
    const qsizetype order = m_order++;
    try {
        if (type == QLatin1String("LINE"))
            entityLine(target);
        else if (type == QLatin1String("CIRCLE"))
            entityCircle(target, false);
        else if (type == QLatin1String("ARC"))
            entityCircle(target, true);
        else if (type == QLatin1String("ELLIPSE"))
            entityEllipse(target);
        else if (type == QLatin1String("LWPOLYLINE"))
            entityLwPolyline(target);
        else if (type == QLatin1String("POLYLINE"))
            entityPolyline(target);
        else if (type == QLatin1String("TEXT"))
            entityText(target);
        else if (type == QLatin1String("MTEXT"))
            entityMText(target);
        else if (type == QLatin1String("INSERT"))
            entityInsert(target);
        else if (type == QLatin1String("DIMENSION"))
            entityDimension(target);
        else if (type == QLatin1String("LEADER"))
            entityLeader(target);
        else if (type == QLatin1String("VERTEX") || type == QLatin1String("SEQEND")
                 || type == QLatin1String("ATTRIB"))
            ; // parts of a POLYLINE or INSERT already read
        else
            skipped(type);
        // The new entity is the last item. Its handle and XDATA are read from m_group once more,
        // so a function that made an entity must leave m_group as it found it.
        if (target.count() > before) {
            Entity *made = target.item(target.count() - 1);
            if (const quint64 h = groupHandle())
                m_handles.push_back({h, made});
            if (isPiece) {
                piece.entity = made;
                piece.space = &target;
                piece.order = order;
                m_pieces.append(std::move(piece));
            } else if (auto *d = made->as<Dimension>()) {
                // Those that carry the engine's data of a text written apart.
                bool own = false, apart = false;
                // Looks for the mark just within the engine's own section; the same word under
                // another application's name means nothing.
                for (const Tag &g : m_group) {
                    if (g.code == 1001)
                        own = text(g) == QLatin1String(appName);
                    else if (own && g.code == 1000 && trimmed(g.value) == dimensionTextApart)
                        apart = true;
                }
                if (apart)
                    m_apart.append({d, &target, order, groupHandle()});
            }
        }
    } catch (const SyntaxError &) {
        throw;
    } catch (const CadError &e) {
        // The model refused a value: drop what was made of this entity.
        while (target.count() > before)
            target.item(target.count() - 1)->erase();
        warn(QStringLiteral("第 %1 行的 %2 无法读入，已跳过: %3")
                 .arg(m_groupLine)
                 .arg(type, e.message()));
    }
}

// Sets layer, linetype, colour and lineweight from m_group. It is called with the entity already
// in its block, so a value the model refuses leaves it there until readEntityGroup erases it.
void Reader::applyCommon(Entity &e)
{
    for (const Tag &g : m_group) {
        switch (g.code) {
        case 8: {
            const QString name = text(g);
            if (name.isEmpty())
                break;
            if (!m_doc->layers().find(name)) {
                // The layer must exist before setLayer names it. m_madeLayers keeps the warning to
                // one per name, however many entities use the layer.
                m_doc->layers().addRaw(name, m_doc->linetypes().find(QStringLiteral("Continuous")));
                if (!m_madeLayers.contains(name)) {
                    m_madeLayers.insert(name);
                    warn(QStringLiteral("图层 %1 未在图层表中定义，已按默认设置新建").arg(name));
                }
            }
            e.setLayer(name);
            break;
        }
        case 6: {
            const QString name = text(g);
            // An unknown linetype is passed over and the entity keeps the one it has. ByLayer is
            // let through by name, as it need not be in the table.
            if (m_doc->linetypes().find(name)
                || name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0)
                e.setLinetype(name);
            break;
        }
        case 62: {
            const int c = integer(g);
            // 0 is ByBlock and 256 ByLayer, with the plain colours between them. A value outside
            // that range leaves the colour alone.
            if (c >= 0 && c <= 256)
                e.setColor(c);
            break;
        }
        case 370: {
            const int lw = integer(g);
            if (lineweight::isValid(lw))
                e.setLineweight(lw);
            break;
        }
        default:
            break;
        }
        if (g.code == 1001)
            break; // XDATA follows
    }
}

namespace {

// Collects the 1n/2n/3n codes of one point.
struct PointSlot
{
    Point3 p;
    bool seen = false;
};

} // namespace

void Reader::entityLine(Block &b)
{
    Point3 s, e;
    for (const Tag &g : m_group) {
        // The first call answers true when it took the tag, so the end point is tried just for
        // codes that are not the start's.
        if (!coordinate(g, 10, s))
            coordinate(g, 11, e);
    }
    applyCommon(*b.addLine(s, e));
}

// Serves both kinds, as an arc is a circle with two angles. The angles are in degrees and default
// to a full turn; for a circle they are not used.
void Reader::entityCircle(Block &b, bool arc)
{
    Point3 c;
    double r = 0.0, a0 = 0.0, a1 = 360.0;
    for (const Tag &g : m_group) {
        if (coordinate(g, 10, c))
            continue;
        switch (g.code) {
        case 40:
            r = real(g);
            break;
        case 50:
            a0 = real(g);
            break;
        case 51:
            a1 = real(g);
            break;
        default:
            break;
        }
    }
    Entity *e = arc ? static_cast<Entity *>(
                    b.addArc(c, r, radiansFromDegrees(a0), radiansFromDegrees(a1)))
                    : b.addCircle(c, r);
    applyCommon(*e);
}

void Reader::entityEllipse(Block &b)
{
    Point3 c, m;
    // Unlike an arc's angles, the start and end parameters of an ellipse are in radians in the
    // file and need no conversion.
    double ratio = 1.0, t0 = 0.0, t1 = twoPi;
    for (const Tag &g : m_group) {
        if (coordinate(g, 10, c) || planarCoordinate(g, 11, m))
            continue;
        switch (g.code) {
        case 40:
            ratio = real(g);
            break;
        case 41:
            t0 = real(g);
            break;
        case 42:
            t1 = real(g);
            break;
        default:
            break;
        }
    }
    if (ratio > 1.0 && ratio < 1e9) { // swap the axes, as other readers do
        // An axis of length 3 with ratio 2 becomes an axis of length 6 with ratio 0.5, which is
        // the same curve. The parameter is counted from the major axis, so both ends go back by
        // the quarter turn the axis made.
        m = perp2(m) * ratio;
        ratio = 1.0 / ratio;
        t0 -= std::numbers::pi / 2.0;
        t1 -= std::numbers::pi / 2.0;
    }
    Ellipse *e = b.addEllipse(c, m, ratio);
    // A span of a full turn is the whole ellipse, which needs no parameters. A span of practically
    // nothing is read as the whole ellipse too.
    if (std::abs((t1 - t0) - twoPi) > 1e-9 && std::abs(t1 - t0) > 1e-12)
        e->setParameters(t0, t1);
    applyCommon(*e);
}

// A code 10 opens a vertex, and the codes 20 and 42 after it belong to the vertex opened last.
// Before the first code 10 they have nowhere to go and are ignored.
void Reader::entityLwPolyline(Block &b)
{
    std::vector<PolylineVertex> vs;
    double elevation = 0.0, width = 0.0;
    int flags = 0;
    for (const Tag &g : m_group) {
        switch (g.code) {
        case 10:
            // Goes through fail(), so too many vertices refuse the whole file, while too few below
            // skip just this entity.
            if (vs.size() >= 10'000'000)
                m_tok.fail(g.line, QStringLiteral("多段线顶点过多"));
            vs.push_back({real(g), 0.0, 0.0});
            break;
        case 20:
            if (!vs.empty())
                vs.back().y = real(g);
            break;
        case 42:
            if (!vs.empty())
                vs.back().bulge = real(g);
            break;
        case 38:
            elevation = real(g);
            break;
        case 43:
            width = real(g);
            break;
        case 70:
            flags = integer(g);
            break;
        default:
            break;
        }
    }
    // Checked before anything is added to the block, so there is nothing to take back.
    if (vs.size() < 2)
        throw CadError(QStringLiteral("多段线少于两个顶点"));
    auto pl = std::make_unique<Polyline>();
    // The block takes ownership of the polyline; the plain pointer is used to fill it in
    // afterwards.
    Polyline *p = static_cast<Polyline *>(b.append(std::move(pl)));
    p->setVertices(std::move(vs));
    p->setElevation(elevation);
    p->setClosed(flags & 1);
    if (width > 0.0)
        p->setConstantWidth(width);
    applyCommon(*p);
}

void Reader::entityPolyline(Block &b)
{
    // The old form: POLYLINE, then VERTEX groups, then SEQEND.
    std::vector<Tag> head = m_group;
    // The head is a copy because each vertex read below replaces m_group. It goes back before
    // applyCommon, which reads the layer and colour of the POLYLINE itself.
    int flags = 0;
    double elevation = 0.0;
    for (const Tag &g : head) {
        if (g.code == 70)
            flags = integer(g);
        else if (g.code == 30)
            elevation = real(g);
    }
    std::vector<PolylineVertex> vs;
    Tag t;
    for (;;) {
        t = expectTag("SEQEND");
        if (t.code != 0)
            m_tok.fail(t.line, QStringLiteral("POLYLINE 中应为组码 0"));
        const QByteArrayView k = trimmed(t.value);
        // Anything other than VERTEX ends the polyline. A SEQEND is consumed with its tags, while
        // another object is pushed back for the section loop, so a missing SEQEND does no harm.
        if (k != "VERTEX") {
            if (k == "SEQEND")
                readGroup();
            else
                m_tok.push(t);
            break;
        }
        readGroup();
        PolylineVertex v;
        int vflags = 0;
        for (const Tag &g : m_group) {
            if (g.code == 10)
                v.x = real(g);
            else if (g.code == 20)
                v.y = real(g);
            else if (g.code == 42)
                v.bulge = real(g);
            else if (g.code == 70)
                vflags = integer(g);
        }
        if (!(vflags & 16) && vs.size() < 10'000'000) // skip spline frame points
            vs.push_back(v);
    }
    // Decided after the vertices have been consumed, so that the section loop goes on with the
    // next object and not in the middle of the mesh.
    if (flags & (16 | 64)) { // 3-D meshes and polyface meshes
        skipped(QStringLiteral("POLYLINE (网格)"));
        return;
    }
    if (vs.size() < 2)
        throw CadError(QStringLiteral("多段线少于两个顶点"));
    m_group = std::move(head);
    Polyline *p = static_cast<Polyline *>(b.append(std::make_unique<Polyline>()));
    p->setVertices(std::move(vs));
    p->setElevation(elevation);
    p->setClosed(flags & 1);
    applyCommon(*p);
}

void Reader::entityText(Block &b)
{
    Point3 p, a;
    double h = 2.5, rot = 0.0, wf = 1.0;
    int ha = 0, va = 0;
    bool hasAlign = false;
    QString s, style;
    for (const Tag &g : m_group) {
        if (coordinate(g, 10, p))
            continue;
        if (coordinate(g, 11, a)) {
            // The code 11 itself must be there; a lone 21 or 31 does not count as an alignment
            // point.
            hasAlign = hasAlign || g.code == 11;
            continue;
        }
        switch (g.code) {
        case 40:
            h = real(g);
            break;
        case 41:
            wf = real(g);
            break;
        case 50:
            rot = radiansFromDegrees(real(g));
            break;
        case 1:
            s = text(g);
            break;
        case 7:
            style = text(g);
            break;
        case 72:
            ha = integer(g);
            break;
        case 73:
            va = integer(g);
            break;
        default:
            break;
        }
    }
    // Written as a negation so that zero and negative heights both fall back to 2.5, the value
    // used when the code is missing.
    if (!(h > 0.0))
        h = 2.5;
    Text *t = b.addText(s, p, h);
    applyCommon(*t);
    if (!style.isEmpty() && m_doc->textStyles().find(style))
        t->setStyleName(style);
    t->setRotation(rot);
    if (wf > 0.0)
        t->setWidthFactor(wf);
    // The numbers are cast to enums, so values out of range are refused first. 0 and 0 is plain
    // left-aligned text, which its insertion point alone places. Other alignments use the second
    // point, or the first where the file gives no second.
    if ((ha != 0 || va != 0) && ha >= 0 && ha <= 5 && va >= 0 && va <= 3) {
        t->setAlignment(Text::HAlign(ha), Text::VAlign(va));
        t->setAlignmentPoint(hasAlign ? a : p);
    }
}

void Reader::entityMText(Block &b)
{
    Point3 p, dir{1, 0, 0};
    bool hasDir = false;
    double h = 2.5, w = 0.0, rot = 0.0;
    int att = 1;
    QString contents, last, style;
    quint64 own = 0;
    for (const Tag &g : m_group) {
        if (coordinate(g, 10, p))
            continue;
        if (planarCoordinate(g, 11, dir)) {
            hasDir = hasDir || g.code == 11;
            continue;
        }
        switch (g.code) {
        case 5:
            own = handle(g);
            break;
        case 40:
            h = real(g);
            break;
        case 41:
            w = real(g);
            break;
        case 50:
            rot = radiansFromDegrees(real(g));
            break;
        case 71:
            att = integer(g);
            break;
        case 3:
            // Long contents come in pieces, under code 3 for all but the last and under code 1 for
            // the last. They are joined before unescapeMText runs, as a formatting code may
            // stretch over two pieces.
            contents += text(g);
            break;
        case 1:
            last = text(g);
            break;
        case 7:
            style = text(g);
            break;
        default:
            break;
        }
        if (g.code == 1001)
            break;
    }
    contents += last;
    if (!(h > 0.0))
        h = 2.5;
    MText *t = b.addMText(p, std::max(0.0, w), unescapeMText(contents));
    t->setHeight(h);
    applyCommon(*t);
    if (!style.isEmpty() && m_doc->textStyles().find(style))
        t->setStyleName(style);
    // 1 to 9 are the positions of a three by three grid; another number keeps the position the
    // text was made with.
    if (att >= 1 && att <= 9)
        t->setAttachmentPoint(att);
    // A direction vector wins over the angle of code 50, wherever the two stand in the group. A
    // vector of length zero has no angle, so code 50 decides then.
    if (hasDir && length2(dir) > 0.0)
        t->setRotationFromDirection(dir);
    else
        t->setRotation(rot);
    // Kept for a leader that may name this text, before or after it in the file. 0 means no handle
    // and must not become a key that texts share.
    if (own)
        m_mtexts.insert(own, t);
}

void Reader::entityInsert(Block &b)
{
    Point3 p;
    double xs = 1.0, ys = 1.0, zs = 1.0, rot = 0.0;
    QString name;
    bool attribs = false;
    for (const Tag &g : m_group) {
        if (coordinate(g, 10, p))
            continue;
        switch (g.code) {
        case 2:
            name = text(g);
            break;
        case 41:
            xs = real(g);
            break;
        case 42:
            ys = real(g);
            break;
        case 43:
            zs = real(g);
            break;
        case 50:
            rot = radiansFromDegrees(real(g));
            break;
        case 66:
            attribs = integer(g) != 0;
            break;
        default:
            break;
        }
    }
    if (attribs) { // ATTRIB … SEQEND: skipped (the engine keeps field texts as TEXT/MTEXT)
        Tag t;
        for (;;) {
            t = expectTag("SEQEND");
            if (t.code != 0)
                m_tok.fail(t.line, QStringLiteral("INSERT 属性中应为组码 0"));
            const QByteArrayView k = trimmed(t.value);
            if (k != "ATTRIB") {
                if (k == "SEQEND") {
                    // readGroup() fills m_group with the SEQEND's own tags; applyCommon below and
                    // readEntityGroup after it still need those of the INSERT.
                    std::vector<Tag> keep = m_group;
                    readGroup();
                    m_group = std::move(keep);
                } else {
                    // An object that is neither ATTRIB nor SEQEND belongs to the section loop, so
                    // attributes without their SEQEND are let pass.
                    m_tok.push(t);
                }
                break;
            }
            std::vector<Tag> keep = m_group;
            readGroup();
            m_group = std::move(keep);
            skipped(QStringLiteral("ATTRIB"));
        }
    }
    if (name.trimmed().isEmpty())
        throw CadError(QStringLiteral("块参照没有块名"));
    // readBlocks keeps no block whose name starts with *D, so such a reference would point at
    // nothing.
    if (name.startsWith(QLatin1Char('*'))
        && name.startsWith(QLatin1String("*D"), Qt::CaseInsensitive))
        throw CadError(QStringLiteral("块参照指向标注块 %1").arg(name));
    if (!m_doc->blocks().find(name))
        m_doc->blocks()
            .addRaw(name, m_doc.get()); // defined later in the file, or never (reported at the end)
    // Cycles are looked for once the whole file is read (breakBlockCycles).
    BlockReference *ref = b.insertBlock(p, name, xs, ys, zs, rot, Block::CycleCheck::Deferred);
    applyCommon(*ref);
}

// Reads three layers from one group: the dimension's own codes, the DSTYLE overrides in its XDATA,
// and the engine's data on a text written apart. Linear and aligned dimensions are built; other
// kinds are counted as skipped.
void Reader::entityDimension(Block &b)
{
    Point3 def, textMid, p13, p14;
    int type = 0;
    double rot = 0.0;
    QString override, style;
    double textHeight = 0.0;
    bool inDstyle = false;
    // The overrides are pairs, a 1070 with a variable's number and then its value. This holds the
    // number until the value has come, and -1 says a number is due: 1070 with 140 and then 1040
    // with 3.5 gives a text height of 3.5.
    int pendingVar = -1;
    // Its text written apart: the text it shows rides in the engine's data,
    // in strings of at most 255 bytes that join to it.
    bool ownData = false, apart = false;
    std::optional<QString> apartText;
    for (const Tag &g : m_group) {
        if (g.code == 1001) {
            inDstyle = false;
            pendingVar = -1;
            ownData = text(g) == QLatin1String(appName);
            continue;
        }
        if (ownData && g.code == 1000) {
            // The mark itself is not part of the text; the strings after it are joined. apartText
            // stays unset when none follows, which is different from an empty string.
            if (!apart)
                apart = trimmed(g.value) == dimensionTextApart;
            else if (apartText)
                apartText->append(text(g));
            else
                apartText = text(g);
            continue;
        }
        if (g.code >= 1000) {
            if (g.code == 1000 && trimmed(g.value) == "DSTYLE")
                inDstyle = true;
            else if (inDstyle && g.code == 1070 && pendingVar < 0)
                pendingVar = integer(g);
            else if (inDstyle && pendingVar >= 0 && g.code != 1002) {
                if (pendingVar == 140 && g.code == 1040)
                    textHeight = real(g);
                // Cleared whatever the variable was. Otherwise the number of the next pair would
                // be taken for a value and every later pair would be out of step.
                pendingVar = -1;
            }
            continue;
        }
        if (coordinate(g, 10, def) || planarCoordinate(g, 11, textMid) || coordinate(g, 13, p13)
            || coordinate(g, 14, p14))
            continue;
        switch (g.code) {
        case 50:
            rot = radiansFromDegrees(real(g));
            break;
        case 70:
            type = integer(g);
            break;
        case 1:
            override = text(g);
            break;
        case 3:
            style = text(g);
            break;
        default:
            break;
        }
    }
    // The low three bits are the kind and the higher ones flags: 161 is 128 + 32 + 1, an aligned
    // dimension (1) whose text the user placed (128).
    const int kind = type & 7;
    if (kind != 0 && kind != 1) {
        skipped(QStringLiteral("DIMENSION (类型 %1)").arg(kind));
        return;
    }
    DimStyle *ds = style.isEmpty() ? nullptr : m_doc->dimStyles().find(style);
    if (!style.isEmpty() && !ds)
        warn(QStringLiteral("标注样式 %1 未定义，改用 Standard").arg(style));
    // The dimension gets its style by way of the document's active one, which is changed for the
    // one call and put back on both ways out. Left changed, it would carry over to later
    // dimensions and to the finished drawing.
    DimStyle &previous = m_doc->activeDimStyle();
    m_doc->setActiveDimStyle(ds ? *ds : m_doc->dimStyles().item(QStringLiteral("Standard")));
    Dimension *d = nullptr;
    try {
        // Code 10 lies on the dimension line: it is the line location.
        if (kind == 1)
            d = b.addDimAligned(p13, p14, def);
        else
            d = b.addDimRotated(p13, p14, def, rot);
    } catch (...) {
        m_doc->setActiveDimStyle(previous);
        throw;
    }
    m_doc->setActiveDimStyle(previous);
    applyCommon(*d);
    // The engine's own strings win over the text field of code 1. With the mark but no string, the
    // field is dropped and the measured value shows.
    if (apartText)
        override = *apartText;
    else if (apart)
        override.clear();
    // An empty text and "<>" both mean the measured value, so no override is set for them. The
    // engine's strings are plain text, while code 1 holds MTEXT codes that must be resolved.
    if (!override.isEmpty() && override != QLatin1String("<>"))
        d->setTextOverride(apartText ? override : unescapeMText(override));
    if (textHeight > 0.0)
        d->setTextHeight(textHeight);
    // Code 11 is in use as a text position just where bit 128 says the user chose it; without the
    // bit the dimension places its text itself.
    if ((type & 128) && textMid.isFinite())
        d->setTextPosition(textMid);
}

void Reader::entityLeader(Block &b)
{
    std::vector<Point3> vs;
    // -1 marks a size the file has not given, since 0 is a valid arrow size. An arrow or scale
    // still negative after the loop is taken from the dimension style.
    double textHeight = 0.0, arrow = -1.0, arrowScale = -1.0, dogleg = 0.0, gap = 2.0;
    bool ownData = false;
    quint64 annotation = 0;
    QString app, style;
    int pendingVar = -1, ownIndex = 0;
    for (const Tag &g : m_group) {
        if (g.code == 1001) {
            app = text(g);
            pendingVar = -1;
            continue;
        }
        if (g.code >= 1000) {
            if (app == QLatin1String("ACAD")) {
                // The same pairs of number and value as in entityDimension; here 41 is the arrow
                // size and 40 the overall scale.
                if (g.code == 1070 && pendingVar < 0) {
                    pendingVar = integer(g);
                } else if (pendingVar >= 0 && g.code == 1040) {
                    if (pendingVar == 41)
                        arrow = real(g);
                    else if (pendingVar == 40)
                        arrowScale = real(g);
                    pendingVar = -1;
                } else if (pendingVar >= 0 && g.code != 1002) {
                    pendingVar = -1;
                }
            } else if (app == QString::fromLatin1(appName)) {
                // After this mark the first real number is the length of the landing and the next
                // one the gap to the text, so their order matters.
                if (g.code == 1000 && trimmed(g.value) == "MLEADER")
                    ownData = true;
                else if (ownData && g.code == 1040)
                    (ownIndex++ == 0 ? dogleg : gap) = real(g);
            }
            continue;
        }
        switch (g.code) {
        case 10:
            // Bounds the vertices of one leader; going past it refuses the whole file.
            if (vs.size() >= 100'000)
                m_tok.fail(g.line, QStringLiteral("引线顶点过多"));
            vs.push_back({real(g), 0.0, 0.0});
            break;
        case 20:
            if (!vs.empty())
                vs.back().y = real(g);
            break;
        case 30:
            if (!vs.empty())
                vs.back().z = real(g);
            break;
        case 40:
            textHeight = real(g);
            break;
        case 340:
            annotation = handle(g);
            break;
        case 3:
            style = text(g);
            break;
        default:
            break;
        }
    }
    // The arrow is its dimension style's but where overridden; a style the
    // drawing lacks leaves the size of the call-out style.
    if (const DimStyle *ds = style.isEmpty() ? nullptr : m_doc->dimStyles().find(style)) {
        if (arrow < 0.0)
            arrow = ds->arrowSize();
        if (arrowScale <= 0.0)
            arrowScale = ds->overallScale();
    }
    // The engine writes the landing (dogleg) as the last segment.
    if (ownData && dogleg > 0.0 && vs.size() >= 3)
        vs.pop_back();
    else
        dogleg = 0.0;
    // The landing was taken off above just where three or more vertices were there, so this meets
    // leaders that had fewer than two to begin with.
    if (vs.size() < 2)
        throw CadError(QStringLiteral("引线少于两个顶点"));
    QList<double> flat;
    for (const Point3 &p : vs)
        flat << p.x << p.y << p.z;
    MLeader *m = b.addMLeader(flat);
    applyCommon(*m);
    if (textHeight > 0.0)
        m->setTextHeight(textHeight);
    // The size is stored as drawn, with the scale worked in: 2.5 at scale 2 gives 5. Without a
    // size from the file or its style, the leader keeps the one it was made with.
    if (arrow >= 0.0)
        m->setArrowSize(arrow * (arrowScale > 0.0 ? arrowScale : 1.0));
    // Zero unless the engine's data gave a landing and its segment was taken off: the last segment
    // of another program's leader then stays among the vertices.
    m->setDoglegLength(std::max(0.0, dogleg));
    if (ownData)
        m->setLandingGap(std::max(0.0, gap));
    if (annotation)
        m_leaders.append({m, annotation, ownData});
}

void Reader::breakBlockCycles()
{
    // A block that contains itself (through any chain) would never end
    // drawing. One depth-first walk over the blocks, in the order they were
    // made and each block's references in order, drops every reference back
    // to a block still open on the walk: what is left has no cycle. The same
    // walk finds how deep references nest, so that a file nesting deeper
    // than measuring follows is refused rather than shown empty.
    struct Open
    {
        Block *block;
        std::vector<BlockReference *> refs;
        std::size_t next = 0;
        int nesting = 0; // the longest chain of references below this block
    };
    // Open is a block on the current path, so a reference to it closes a circle. Done is a block
    // fully walked, whose nesting is final and can be used again without a second walk.
    enum class Seen { Open, Done };
    std::unordered_map<const Block *, Seen> seen;
    std::unordered_map<const Block *, int> nesting;
    const auto open = [](Block *b) {
        Open o{b, {}};
        // The references are copied into a list of their own, so erasing one during the walk does
        // not disturb a running loop over the block's entities.
        for (Entity *e : b->entities())
            if (auto *ref = e->as<BlockReference>(); ref && ref->block())
                o.refs.push_back(ref);
        return o;
    };
    const Block *deepest = nullptr;
    int deepestNesting = 0;
    // The walk keeps its own stack rather than calling itself, so a long chain of blocks in a file
    // cannot use up the thread's stack.
    std::vector<Open> path;
    const auto walkFrom = [&](Block *root) {
        if (seen.contains(root))
            return;
        seen.emplace(root, Seen::Open);
        path.push_back(open(root));
        while (!path.empty()) {
            Open &top = path.back();
            if (top.next < top.refs.size()) {
                BlockReference *ref = top.refs[top.next++];
                Block *inner = ref->block();
                const auto it = seen.find(inner);
                if (it == seen.end()) {
                    seen.emplace(inner, Seen::Open);
                    // push_back may move the elements and leave top dangling; the next round takes
                    // path.back() afresh.
                    path.push_back(open(inner)); // top is not used past this
                } else if (it->second == Seen::Open) {
                    warn(QStringLiteral("块 %1 循环引用，已删除其中对 %2 的参照")
                             .arg(top.block->name(), ref->name()));
                    // An erased reference adds nothing to the nesting, as it no longer draws
                    // anything.
                    ref->erase();
                } else {
                    top.nesting = std::max(top.nesting, 1 + nesting[inner]);
                }
                continue;
            }
            // Moved out before pop_back, since top refers to the very element that goes.
            const Open done = std::move(top);
            path.pop_back();
            seen[done.block] = Seen::Done;
            nesting[done.block] = done.nesting;
            if (done.nesting > deepestNesting) {
                deepestNesting = done.nesting;
                deepest = done.block;
            }
            // A finished block hands its depth up: if A holds B and B holds C, then C has 0, B
            // gets 1 and A gets 2.
            if (!path.empty())
                path.back().nesting = std::max(path.back().nesting, 1 + done.nesting);
        }
    };
    for (Block &blk : m_doc->blocks())
        walkFrom(&blk);
    // Model space is walked as well, so that the references standing in the drawing itself count
    // towards the depth.
    walkFrom(&m_doc->modelSpace());
    // Thrown from finish(), outside the handler for single entities, so it refuses the file and is
    // not turned into a warning.
    if (deepestNesting > MaxBlockNesting)
        throw CadError(
            QStringLiteral("DXF 文件 %1 的块参照嵌套 %2 层（%3），超过上限 %4 层，无法读入")
                .arg(m_source)
                .arg(deepestNesting)
                .arg(deepest->name())
                .arg(MaxBlockNesting));
}

void Reader::joinPiece(Dimension &d, const MText &text)
{
    // What the user changed in another program wins: the dimension takes the
    // text and the place its piece shows (also where its own data lost the
    // text), so that its view and its re-save show what that program showed.
    const QString shown = text.textString();
    // The override is set just where the shown text differs, so a dimension that shows its
    // measured value goes on following it. An emptied text is stored as a blank, because an empty
    // string would mean the measured value again.
    if (d.measurementText() != shown)
        d.setTextOverride(shown.isEmpty() ? QStringLiteral(" ") : shown);
    // The same rule for the middle as in matchDimensionPieces: attachment 5 is the centre, so the
    // insertion point is the middle already; otherwise the centre of the extents is used.
    const Point3 middle = text.attachmentPoint() == 5 ? text.insertionPoint()
                                                      : text.extents().center();
    // Taken after the override is set, so the comparison is with the place the dimension gives the
    // text it now shows.
    const Point3 was = d.geometry().textMiddle;
    // The tolerance grows with the coordinates, whose rounding does too: at x = 500000 it is
    // 0.0005. Below it the text counts as unmoved and the dimension goes on placing it itself.
    const double scale = std::max({1.0, std::abs(was.x), std::abs(was.y)});
    if (middle.isFinite() && distance2(middle, was) > 1e-9 * scale)
        d.setTextPosition(middle);
}

void Reader::joinDimensionPieces()
{
    // Which piece is which dimension's is matched by where the pieces stand
    // and what they say (dxfpieces.h); a leader that joins is the
    // dimension's own, which draws it to wherever its text stands.
    QList<DimensionPiece> pieces;
    pieces.reserve(m_pieces.size());
    // One entry per pending piece in the same order, so an index in the match is valid in m_pieces
    // as well.
    for (const PendingPiece &p : std::as_const(m_pieces))
        pieces.append({p.entity, p.space, p.order, p.dimension});
    // Must come before the match, whose answers are indices into m_apart as it stands then.
    m_apart.removeIf([](const ApartDimension &a) { return a.dimension->isErased(); });
    const PieceMatch match = matchDimensionPieces(m_apart, pieces);
    QList<bool> taken(m_pieces.size(), false);
    for (qsizetype i = 0; i < m_apart.size(); ++i) {
        Dimension &d = *m_apart[i].dimension;
        const qsizetype text = match.text[i];
        if (text < 0) {
            // Its text was deleted in another program, which showed the blank
            // the dimension's own text field holds: so does the engine, and
            // a re-save writes no text for it.
            d.setTextOverride(QStringLiteral(" "));
            continue;
        }
        try {
            joinPiece(d, *m_pieces[text].entity->as<MText>());
        } catch (const CadError &e) {
            warn(QStringLiteral("标注 %1 的文字无法读入: %2").arg(d.measurementText(), e.message()));
        }
        // A leader joins while the dimension draws one for the text it now
        // shows (a text made longer may need none): else it stays the line
        // it is.
        qsizetype leader = match.leader[i];
        // Asked after joinPiece, as the new text or place decides whether a leader is drawn. A
        // leader turned down here is not marked as taken and goes on as an ordinary line.
        if (leader >= 0 && !d.geometry().hasTextLeader)
            leader = -1;
        for (const qsizetype p : {text, leader})
            if (p >= 0) {
                m_pieces[p].entity->erase();
                taken[p] = true;
            }
    }
    // A twin of a piece that joined, left by an earlier re-save, goes too.
    QList<PendingPiece *> ordinary;
    for (qsizetype p = 0; p < m_pieces.size(); ++p) {
        if (taken[p])
            continue;
        // A twin is erased and its data dropped with it, while the pieces kept here stay in the
        // drawing and get their data back.
        if (match.twin[p])
            m_pieces[p].entity->erase();
        else
            ordinary << &m_pieces[p];
    }
    if (ordinary.isEmpty())
        return;
    // The rest are the ordinary texts and lines they are, with their data;
    // its handles name what the file's handles named.
    QSet<quint64> wanted;
    for (const PendingPiece *p : std::as_const(ordinary))
        for (quint64 h : p->dataHandles)
            if (h)
                wanted.insert(h);
    // Just the handles that are asked for are entered, as a drawing may hold far more entities
    // than a few pieces name. Where two entities share a handle, the first in the file is taken.
    QHash<quint64, const Entity *> named;
    if (!wanted.isEmpty())
        for (const auto &[h, e] : m_handles)
            if (wanted.contains(h) && !named.contains(h))
                named.insert(h, e);
    for (PendingPiece *p : std::as_const(ordinary)) {
        // Walks the kept handles in step with the 1005 items, which dimensionPiece added in the
        // same order. A handle that is 0 or that no entity had gives a null target.
        qsizetype next = 0;
        for (ExtendedDataItem &item : p->data)
            if (item.code == 1005 && next < p->dataHandles.size())
                item.target = named.value(p->dataHandles[next++]);
        m_doc->setExtendedData(*p->entity, std::move(p->data));
    }
}

void Reader::joinLeaderTexts()
{
    // Leaders take their annotation text; the MTEXT is then part of them.
    for (const PendingLeader &p : m_leaders) {
        // A text that a dimension took, or an earlier leader that names the same handle, is erased
        // by now and passed over, so a text joins at most one leader.
        MText *t = m_mtexts.value(p.textHandle);
        if (!t || t->isErased())
            continue;
        MLeader &m = *p.leader;
        // Without the engine's data the file's geometry is all there is: the
        // leader keeps its last segment as its landing, and the text stays
        // where the file holds it, the gap measured from it. A text the
        // engine cannot put there again (off the landing's level, turned,
        // attached elsewhere) stays a text of its own.
        double gap = m.landingGap();
        if (!p.ownData) {
            const double dir = m.landingDirection();
            const Point3 at = t->insertionPoint();
            const Point3 landing = m.landingPoint();
            // Measured along the landing: with the landing at x = 100 a text at 102 gives 2 to the
            // right, and one at 98 gives 2 to the left, where dir is -1. A negative gap means the
            // text stands back over the landing, and it stays apart.
            gap = (at.x - landing.x) * dir;
            const double scale = std::max({1.0, std::abs(at.x), std::abs(at.y)});
            // Attachment 4 is the middle of the left edge and 6 that of the right, the edge that
            // faces the landing on either side.
            if (t->attachmentPoint() != (dir > 0 ? 4 : 6) || t->rotation() != 0.0
                || std::abs(at.y - landing.y) > 1e-9 * scale || !(gap >= 0.0))
                continue;
        }
        try {
            m.setLandingGap(gap);
            m.setTextString(t->textString());
            m.setTextHeight(t->height());
            if (t->styleRecord())
                m.setTextStyleName(t->styleRecord()->name());
            // Comes last, so that a value refused in one of the steps above leaves the text in the
            // drawing on its own.
            t->erase();
        } catch (const CadError &e) {
            warn(QStringLiteral("引线文字无法关联: %1").arg(e.message()));
        }
    }
}

// The order matters: pieces of dimensions are joined before leaders look for their texts, so that
// erased ones are not taken again. Header settings come after everything that looks at the
// drawing, and the skipped objects are summed up at the end.
void Reader::finish()
{
    joinDimensionPieces();
    joinLeaderTexts();
    for (const Block &blk : m_doc->blocks())
        if (!m_definedBlocks.contains(&blk))
            warn(QStringLiteral("块 %1 被引用但未定义，按空块处理").arg(blk.name()));

    breakBlockCycles();

    // A name the drawing does not have is passed over, and the document's own active layer or
    // style stays.
    if (!m_clayer.isEmpty() && m_doc->layers().find(m_clayer))
        m_doc->setActiveLayer(m_clayer);
    if (!m_dimstyle.isEmpty())
        if (DimStyle *s = m_doc->dimStyles().find(m_dimstyle))
            m_doc->setActiveDimStyle(*s);
    if (!m_textstyle.isEmpty())
        if (TextStyle *s = m_doc->textStyles().find(m_textstyle))
            m_doc->setActiveTextStyle(*s);
    for (auto it = m_skipped.cbegin(); it != m_skipped.cend(); ++it)
        warn(QStringLiteral("不支持的对象 %1，跳过 %2 个").arg(it.key()).arg(it.value()));
}

} // namespace

// Tells from the first bytes what is no ASCII DXF, so that the user learns what the file is rather
// than that its first group code is invalid.
std::unique_ptr<Document> read(QByteArrayView data, const QString &sourceName)
{
    // The UTF-8 byte order mark would stand in front of the first group code and make it no
    // number.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (data.startsWith("AutoCAD Binary DXF"))
        throw CadError(QStringLiteral("不支持二进制 DXF: %1").arg(sourceName));
    // A DWG file opens with its version string, while an ASCII DXF opens with a group code, which
    // is a number and cannot be mistaken for it.
    if (data.startsWith("AC10") || data.startsWith("AC1."))
        throw CadError(QStringLiteral("%1 是 DWG 文件，不是 DXF").arg(sourceName));
    Reader reader(data, sourceName);
    return reader.run();
}

std::unique_ptr<Document> load(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists())
        throw CadError(QStringLiteral("图形文件不存在: %1").arg(path));
    if (info.isDir())
        throw CadError(QStringLiteral("图形文件路径是文件夹: %1").arg(path));
    // Only a regular file: a pipe named like a drawing would wait for a
    // writer for ever, a device like /dev/zero never ends.
    QFile file;
    if (const auto why = openRegularFile(file, path))
        throw CadError(QStringLiteral("无法读取图形文件 %1: %2").arg(path, *why));
    // Asked before readAll, so a file past the limit of 1 GiB is never taken into memory.
    if (file.size() > MaxFileSize)
        throw CadError(QStringLiteral("图形文件太大: %1").arg(path));
    const QByteArray data = file.readAll();
    // readAll returns what it got when a read fails, so the error must be asked for; otherwise a
    // part of the file would pass as the whole.
    if (file.error() != QFileDevice::NoError)
        throw CadError(QStringLiteral("读取图形文件 %1 出错: %2").arg(path, file.errorString()));
    std::unique_ptr<Document> doc = read(data, path);
    // The absolute path keeps naming the same file when the program's working directory changes.
    doc->setFullName(QFileInfo(path).absoluteFilePath(), false);
    return doc;
}

} // namespace kolmira::cad::dxf
