// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF writer: ASCII AC1027 with the full skeleton (HEADER, CLASSES,
// TABLES, BLOCKS, ENTITIES, OBJECTS). Output is streamed through a buffer
// of about a megabyte; numbers are formatted with std::to_chars, so the cost
// is linear in the entity count and independent of the locale.
#include "dxf.h"

#include "caderror.h"
#include "dimensiontext.h"
#include "document.h"
#include "dxfcommon.h"
#include "entityhelpers.h"

#include "common/filefailure.h"
#include "common/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace kolmira::cad::dxf {

namespace {

// Other readers rebuild a dimension from its points and style: a text longer
// than its line they move beside it, and a text's leader they leave out.
// Such a text, and every text with a leader, is written as a text and a
// leader of their own, where the engine draws them, so that every reader
// draws the sheet the same.
bool textDrawnApart(const DimensionGeometry &g)
{
    // A blank text (one deleted in another program) is nothing to draw.
    if (g.text.trimmed().isEmpty())
        return false;
    // A text with a leader is written apart whatever its size, so the box is measured for texts
    // without one.
    if (g.hasTextLeader)
        return true;
    // The box has to come from the text as other readers lay it out, since the question is whether
    // they would move it.
    const Extents box = readerDimensionTextBox(g, detail::measureBlockText(g.text, g.textHeight));
    // This is the box's reach along the dimension line. With a 10 by 2 box and a direction of
    // (0.6, 0.8) it is 0.6 * 10 + 0.8 * 2 = 7.6; along a horizontal line it is simply the width.
    const double along = std::abs(g.direction.x) * box.width()
                         + std::abs(g.direction.y) * box.height();
    // The comparison is strict: a text exactly as long as the line still fits and stays in the
    // dimension's block.
    return along > distance2(g.foot1, g.foot2);
}

using Handle = quint64;

// Writes DXF groups, a line with the code and a line with the value, into a buffer that goes to
// the device in large pieces. The destructor does not flush, so whoever owns an Out must call
// flush() after the last group, as Writer::run() does.
class Out
{
public:
    // Plain new[] leaves the characters uninitialised; bytes below m_len are the ones that have
    // been written and may be read.
    explicit Out(QIODevice &device)
        : m_device(device)
        , m_buf(new char[Capacity])
    {}

    // The length is cleared after the write has succeeded. If writeDirect() throws, m_len still
    // counts the bytes that were pending.
    void flush()
    {
        // An empty buffer makes no call on the device, so reserve() and raw() may flush freely.
        if (m_len == 0)
            return;
        writeDirect(m_buf.get(), m_len);
        m_len = 0;
    }

    // Pads the code to three columns: 5 becomes two spaces and "5", 62 a space and "62", 370 stays
    // as it is. The value line has to follow at once, because readers take the lines in pairs.
    void code(int c)
    {
        // Sixteen bytes cover the two spaces, the eight characters to_chars may use and the line
        // end.
        reserve(16);
        char *p = m_buf.get() + m_len;
        if (c < 10) {
            *p++ = ' ';
            *p++ = ' ';
        } else if (c < 100) {
            *p++ = ' ';
        }
        p = std::to_chars(p, p + 8, c).ptr;
        *p++ = '\n';
        m_len = size_t(p - m_buf.get());
    }

    // The C string and QByteArray forms copy the bytes unescaped, so they are for fixed keywords
    // and for text already encoded. User text goes through str().
    void raw(int c, const char *value) { raw(c, value, std::strlen(value)); }
    void raw(int c, const QByteArray &value) { raw(c, value.constData(), size_t(value.size())); }
    // A user string: UTF-8 with control characters and carets escaped.
    void str(int c, const QString &value) { raw(c, encodeString(value)); }
    // Handles the value of flags, counts and enumerations; the number is formatted straight into
    // the buffer without a temporary string.
    void integer(int c, long long v)
    {
        code(c);
        // The write position is computed after this call, because a flush inside it moves m_len
        // back to zero. The longest value, the lowest 64-bit number, takes 20 characters and the
        // line end one more.
        reserve(24);
        char *p = m_buf.get() + m_len;
        p = std::to_chars(p, p + 21, v).ptr;
        *p++ = '\n';
        m_len = size_t(p - m_buf.get());
    }
    void real(int c, double v)
    {
        code(c);
        // Infinity and NaN have no form a DXF reader accepts, so they become 0. Negative zero
        // compares equal to 0.0 and is replaced too, which keeps "-0" out of the file.
        if (!std::isfinite(v) || v == 0.0)
            v = 0.0;
        reserve(40);
        char *p = m_buf.get() + m_len;
        // Without a precision, to_chars gives the shortest text that reads back as the same
        // double: 2.5 gives "2.5" and 1.0 gives "1". That is at most 24 characters, well within
        // the 32 allowed.
        p = std::to_chars(p, p + 32, v).ptr;
        *p++ = '\n';
        m_len = size_t(p - m_buf.get());
    }
    // Handles are hexadecimal without a prefix: 255 is written as FF, and 0, the null handle, as
    // 0.
    void handle(int c, Handle h)
    {
        code(c);
        reserve(24);
        char *start = m_buf.get() + m_len;
        char *p = std::to_chars(start, start + 20, h, 16).ptr;
        // to_chars writes lower-case hex digits; this raises a to f to capitals in place, before
        // the line end is added.
        for (char *q = start; q < p; ++q)
            if (*q >= 'a' && *q <= 'f')
                *q = char(*q - 'a' + 'A');
        *p++ = '\n';
        m_len = size_t(p - m_buf.get());
    }
    // The three coordinates sit ten codes apart, so code 11 writes x under 11, y under 21 and z
    // under 31.
    void point(int c, Point3 p)
    {
        real(c, p.x);
        real(c + 10, p.y);
        real(c + 20, p.z);
    }
    // Leaves the z group out altogether, for the variables and table fields that are
    // two-dimensional in DXF.
    void point2(int c, Point3 p)
    {
        real(c, p.x);
        real(c + 10, p.y);
    }
    // Called between entities, where the buffer may have passed FlushSize but still has room up to
    // Capacity. The check is one comparison, cheap enough to make after every entity.
    void maybeFlush()
    {
        if (m_len >= FlushSize)
            flush();
    }

private:
    // One mebibyte is the normal size of a write; the 64 KiB added in Capacity lets an entity
    // begun just below the mark finish in the buffer in the usual case.
    static constexpr size_t FlushSize = size_t(1) << 20;
    static constexpr size_t Capacity = FlushSize + (size_t(1) << 16);

    // Makes room for n more bytes by emptying the buffer. It cannot help when n exceeds Capacity,
    // so values of unknown length take the path in raw() instead.
    void reserve(size_t n)
    {
        if (m_len + n > Capacity)
            flush();
    }
    // The common end of the string forms. The code line is buffered first, so every path below
    // sends it out ahead of its value.
    void raw(int c, const char *data, size_t n)
    {
        code(c);
        // The subtraction cannot wrap, because m_len never exceeds Capacity. The extra byte in n +
        // 1 is for the line end.
        if (n + 1 > Capacity - m_len) {
            flush();
            // The flush above has already sent the code line, so writing the value directly to the
            // device keeps the order of the file.
            if (n + 1 > Capacity) { // a value longer than the buffer
                writeDirect(data, n);
                writeDirect("\n", 1);
                return;
            }
        }
        std::memcpy(m_buf.get() + m_len, data, n);
        m_len += n;
        m_buf[m_len++] = '\n';
    }
    // The single place where bytes reach the device, and so where a full disk or a lost drive
    // turns into a CadError.
    void writeDirect(const char *data, size_t n)
    {
        const qint64 written = m_device.write(data, qint64(n));
        // A short write is treated like a failed one: the remainder is not retried, since the file
        // could not be completed in order.
        if (written != qint64(n)) {
            // errno is copied before any other call has a chance to change it.
            const int error = errno;
            // File devices get a reason built from the file's state and errno; for other devices,
            // such as a buffer in memory, the cast gives null and the device's own text is used.
            const auto *file = qobject_cast<const QFileDevice *>(&m_device);
            throw CadError(
                QStringLiteral("写入 DXF 失败: %1")
                    .arg(file ? fileFailureReason(*file, error) : m_device.errorString()));
        }
    }

    // Not owned: the device has to be open and must outlive this object.
    QIODevice &m_device;
    std::unique_ptr<char[]> m_buf;
    // Number of bytes waiting in m_buf, and so the place where the next one goes.
    size_t m_len = 0;
};

double degrees(double radians)
{
    return degreesForFile(radians);
}

// Handles of the fixed structure, allocated in this order.
struct Fixed
{
    // The nine symbol tables, which take handles 1 to 9.
    Handle vportTable, ltypeTable, layerTable, styleTable, viewTable, ucsTable, appidTable,
        dimstyleTable, blockRecordTable;
    // The handles of linetypes, layers, text styles and dimension styles are taken between this
    // group and the next, and those of the block records between the next group and the
    // dictionaries.
    Handle vportActive, appidAcad, appidOwn;
    Handle modelRecord, paperRecord, modelBlock, modelEnd, paperBlock, paperEnd;
    Handle rootDict, groupDict, layoutDict, layoutModel, layoutPaper, mlineDict, mlineStyle,
        plotDict, placeholder;
    Handle ownDict; // the engine's multileader styles, as XRECORDs
};

// Ties a dimension to the anonymous block that holds its drawn geometry. The pointer is borrowed
// from the document.
struct DimRef
{
    // Has to stay valid from allocate() until writeDimensionBlock() has used it, so the document
    // must not change during a run.
    const Dimension *dim;
    Handle record;
    QByteArray blockName;
};

// Works in two passes. allocate() hands out the handles that are referred to ahead of their
// objects and counts the others; the section methods then write, taking the counted ones with
// next(). Whatever writes an object with next() must therefore be matched by a count in
// allocate(). An instance serves one run(), as nothing resets its state.
class Writer
{
public:
    // Both references are kept, so the document and the device must outlive the writer.
    Writer(const Document &doc, QIODevice &device)
        : m_doc(doc)
        , m_out(device)
    {}
    void run();

private:
    // Numbers rise by one from 1. Zero is never given out, which leaves it free to mean "no
    // object".
    Handle next() { return m_next++; }
    void allocate();
    void header();
    void classes();
    void tables();
    void viewportTable();
    void linetypeTable();
    void layerTable();
    void textStyleTable();
    void appidTable();
    void dimStyleTable();
    void blockRecordTable();
    void blocks();
    void entities();
    void objects();

    void tableHead(const char *name, Handle h, int count);
    // A table record's common head; DIMSTYLE records carry their handle under 105.
    void recordHead(const char *type, Handle h, Handle table, const char *subclass,
                    int handleCode = 5);
    void entityHead(const char *type, Handle h, Handle owner, const Entity &e);
    void entityHeadOn(const char *type, Handle h, Handle owner, const QByteArray &layer);
    void writeEntity(const Entity &e, Handle owner);
    void writeDimension(const Dimension &d, Handle owner);
    void writeDimensionBlock(const DimRef &ref);
    void writeDimensionTextApart(const Dimension &d, const DimensionGeometry &g, Handle dimension,
                                 Handle owner);
    void writeMLeader(const MLeader &m, Handle owner);
    // The handle of an entity's own group: the one set aside for it when
    // another entity's data names it, else the next.
    Handle handleOf(const Entity &e);
    void reserveNamedHandles();
    void writeExtendedData(const ExtendedData &data);
    void writeMTextBody(const QString &plain, Point3 insertion, double height, Point3 along,
                        int attachment, double width, const TextStyle *style);
    const QByteArray &layerName(const Layer *layer);
    const QByteArray &styleName(const TextStyle *style);
    Handle styleHandle(const TextStyle *style) const;

    // Read for the whole run; the maps below use the addresses of its records as keys, so the
    // records must not move meanwhile.
    const Document &m_doc;
    Out m_out;
    Handle m_next = 1;
    // The braces set all handles to 0 until allocate() fills them.
    Fixed f{};
    QHash<const Linetype *, Handle> m_ltypes;
    QHash<const Layer *, Handle> m_layers;
    QHash<const TextStyle *, Handle> m_styles;
    QHash<const DimStyle *, Handle> m_dimstyles;
    QHash<const Block *, Handle> m_blockRecords;
    QHash<const MLeaderStyle *, Handle> m_mlstyles;
    // Position of a dimension in m_dims, so that writeDimension() finds its block name without a
    // search.
    QHash<const Dimension *, qsizetype> m_dimIndex;
    // Handles set aside for entities that some extended data points to; handleOf() gives these out
    // instead of a new number.
    QHash<const Entity *, Handle> m_reserved;
    // In the order of the walk in allocate(): dimensions inside blocks first, then those of model
    // space.
    std::vector<DimRef> m_dims;
    // Encoded names, so that a layer shared by thousands of entities is escaped once. A null key
    // stands for "no layer".
    QHash<const Layer *, QByteArray> m_layerNames;
    QHash<const TextStyle *, QByteArray> m_styleNames;
    // The value of next() expected at the end of the run, written to the header long before the
    // end is reached.
    Handle m_handseed = 0;
    Extents m_extents;
};

// The order of the calls decides the handle numbers. The twelve fixed ones come first, so the
// first linetype gets 13.
void Writer::allocate()
{
    f.vportTable = next();
    f.ltypeTable = next();
    f.layerTable = next();
    f.styleTable = next();
    f.viewTable = next();
    f.ucsTable = next();
    f.appidTable = next();
    f.dimstyleTable = next();
    f.blockRecordTable = next();
    f.vportActive = next();
    f.appidAcad = next();
    f.appidOwn = next();
    for (const Linetype &lt : m_doc.linetypes())
        m_ltypes.insert(&lt, next());
    for (const Layer &l : m_doc.layers())
        m_layers.insert(&l, next());
    for (const TextStyle &s : m_doc.textStyles())
        m_styles.insert(&s, next());
    for (const DimStyle &s : m_doc.dimStyles())
        m_dimstyles.insert(&s, next());
    f.modelRecord = next();
    f.paperRecord = next();
    f.modelBlock = next();
    f.modelEnd = next();
    f.paperBlock = next();
    f.paperEnd = next();
    // Just the records are numbered here; the BLOCK and ENDBLK of these blocks take theirs in
    // blocks() and are added to the count below.
    for (const Block &b : m_doc.blocks())
        m_blockRecords.insert(&b, next());
    f.rootDict = next();
    f.groupDict = next();
    f.layoutDict = next();
    f.layoutModel = next();
    f.layoutPaper = next();
    f.mlineDict = next();
    f.mlineStyle = next();
    f.plotDict = next();
    f.placeholder = next();
    f.ownDict = next();
    for (const MLeaderStyle &ml : m_doc.mleaderStyles())
        m_mlstyles.insert(&ml, next());
    // Has to come before the count is turned into $HANDSEED, because it moves m_next on.
    reserveNamedHandles();

    // Every dimension gets its own geometry block record; the rest of the
    // handles are taken while writing, so count them now for $HANDSEED.
    Handle later = 0;
    // Follows what writeEntity(), writeDimensionBlock() and writeMLeader() will write for these
    // entities. A change in the number of objects written there needs the same change here, or
    // run() ends in an error.
    auto visit = [&](const Block &block) {
        for (const Entity *e : block.entities()) {
            // One for the entity's own group, also when its handle has been set aside; those are
            // taken off again at the end.
            later += 1;
            if (const Dimension *d = e->as<Dimension>()) {
                // Decides which optional parts are counted. A dimension with both extension lines,
                // a text and no leader counts 1 for itself and 2 + 3 + 1 + 2 + 1 + 2 = 11 for its
                // parts. Text and leader count the same whether they are drawn in the block or
                // apart.
                const DimensionGeometry g = d->geometry();
                // The record's handle is taken now, since the BLOCK_RECORD table precedes the
                // blocks, and so is not part of the count. Names run from *D1 because the size is
                // read before the entry is added.
                DimRef ref{d, next(),
                           QByteArray("*D") + QByteArray::number(qulonglong(m_dims.size() + 1))};
                // The size before push_back() is the index the new entry will have.
                m_dimIndex.insert(d, qsizetype(m_dims.size()));
                m_dims.push_back(ref);
                // Block and end, points, line, arrows, text (none when blank),
                // extension lines, leader.
                later += 2 + 3 + 1 + 2 + (g.text.trimmed().isEmpty() ? 0 : 1)
                         + (g.hasExtension1 ? 1 : 0) + (g.hasExtension2 ? 1 : 0)
                         + (g.hasTextLeader ? 1 : 0);
            } else if (const MLeader *m = e->as<MLeader>()) {
                // The text of a leader becomes an MTEXT with a handle of its own. The test must
                // stay the same as hasText in writeMLeader().
                if (!m->textString().isEmpty())
                    later += 1;
            }
        }
    };
    for (const Block &b : m_doc.blocks()) {
        later += 2; // BLOCK, ENDBLK
        visit(b);
    }
    // Model space has fixed handles for its BLOCK and ENDBLK, so no 2 is added for it. For the sum
    // below, take m_next at 50, a count of 7 and 2 handles set aside: writing takes 50 to 54, and
    // the seed is 50 + 7 - 2 = 55.
    visit(m_doc.modelSpace());
    // Those set aside are taken already.
    m_handseed = m_next + later - Handle(m_reserved.size());
}

// Extended data may name an entity that is written later in the file, so the handles of such
// targets must be known before the first entity goes out.
void Writer::reserveNamedHandles()
{
    // Documents without extended data skip a second walk over all entities.
    if (!m_doc.hasExtendedData())
        return;
    const auto visit = [&](const Block &block) {
        for (const Entity *e : block.entities()) {
            const ExtendedData *data = m_doc.extendedData(*e);
            if (!data)
                continue;
            for (const ExtendedDataItem &item : *data) {
                const Entity *t = item.target;
                // Targets that are null, erased or in another document get no handle, and
                // writeExtendedData() then writes 0 for them. The contains() test keeps an entity
                // named twice from taking two numbers, one of which would be lost and upset the
                // count.
                if (item.code == 1005 && t && !t->isErased() && t->document() == &m_doc
                    && !m_reserved.contains(t))
                    m_reserved.insert(t, next());
            }
        }
    };
    for (const Block &b : m_doc.blocks())
        visit(b);
    visit(m_doc.modelSpace());
}

// To be called once for an entity, when its group is written: without a reservation, a second call
// would take another number. A reserved handle leaves m_next alone, which is why allocate()
// subtracts the reservations.
Handle Writer::handleOf(const Entity &e)
{
    // With nothing reserved, the usual case, the hash lookup is spared for every entity.
    if (!m_reserved.isEmpty())
        if (const auto it = m_reserved.constFind(&e); it != m_reserved.cend())
            return *it;
    return next();
}

// Called after the entity's own groups, because XDATA closes an entity's record in DXF. The
// application name has to be among those that appidTable() registers.
void Writer::writeExtendedData(const ExtendedData &data)
{
    m_out.raw(1001, appName);
    for (const ExtendedDataItem &item : data) {
        if (item.code == 1005) {
            // A target without a reserved handle, for instance one that was erased, comes out as
            // the null handle 0, so the group itself is kept and the items after it keep their
            // places.
            const auto it = item.target ? m_reserved.constFind(item.target) : m_reserved.cend();
            m_out.handle(1005, it != m_reserved.cend() ? *it : 0);
        } else {
            // Items other than 1005 hold their value as text, which is written under the item's
            // own code.
            m_out.str(item.code, item.value);
        }
    }
}

// Writes the whole file once, from the handle count to the closing check.
void Writer::run()
{
    m_extents = m_doc.extents();
    // A drawing without extents gets a box of zero size at the origin, so that the header and the
    // layouts have real corners to write.
    if (m_extents.isEmpty())
        m_extents = Extents({0, 0, 0}, {0, 0, 0});
    // Must precede header(), which writes the handle seed, and tables(), which writes the block
    // records of the dimensions.
    allocate();
    header();
    classes();
    tables();
    blocks();
    entities();
    objects();
    m_out.raw(0, "EOF");
    // Up to a buffer's worth of output, for a small drawing all of it, exists in memory alone
    // until this call.
    m_out.flush();
    // Compares the handles taken with the count made beforehand. A difference would leave a seed
    // in the header that clashes with handles in use or skips some. By now the bytes are on the
    // device, so the caller has to discard them, as save() does.
    if (m_next != m_handseed)
        throw CadError(QStringLiteral("DXF 句柄计数不一致 (%1 / %2)").arg(m_next).arg(m_handseed));
}

// The reference points into the hash, and a later insertion may move its entries. Use it at once,
// or hold it only across code that does not call layerName() for another layer.
const QByteArray &Writer::layerName(const Layer *layer)
{
    auto it = m_layerNames.find(layer);
    // A null layer is cached under the null key as "0", the layer that exists in every DXF
    // drawing.
    if (it == m_layerNames.end())
        it = m_layerNames.insert(layer, encodeString(layer ? layer->name() : QStringLiteral("0")));
    return *it;
}

// Works like layerName(), with "Standard" for a null style. It has a hash of its own, so calls
// here do not disturb a layer name being held.
const QByteArray &Writer::styleName(const TextStyle *style)
{
    auto it = m_styleNames.find(style);
    if (it == m_styleNames.end())
        it = m_styleNames.insert(style,
                                 encodeString(style ? style->name() : QStringLiteral("Standard")));
    return *it;
}

// Falls back to the handle of "Standard" for a null style or one missing from the table. The
// fallback is an argument, so it is looked up on each call, needed or not.
Handle Writer::styleHandle(const TextStyle *style) const
{
    return m_styles.value(style,
                          m_styles.value(&m_doc.textStyles().item(QStringLiteral("Standard"))));
}

// Writes the header variables, each as its name under code 9 followed by the value under the code
// that variable requires. The dimension variables repeat the active style, so the current settings
// agree with its table record.
void Writer::header()
{
    const DimStyle &dim = m_doc.activeDimStyle();
    const Extents &ext = m_extents;
    auto var = [&](const char *name) { m_out.raw(9, name); };
    m_out.raw(0, "SECTION");
    m_out.raw(2, "HEADER");
    var("$ACADVER");
    m_out.raw(1, "AC1027");
    var("$DWGCODEPAGE");
    m_out.raw(3, "ANSI_1252");
    var("$INSBASE");
    m_out.point(10, {});
    var("$EXTMIN");
    m_out.point(10, ext.min());
    var("$EXTMAX");
    m_out.point(10, ext.max());
    var("$LIMMIN");
    m_out.point2(10, {});
    var("$LIMMAX");
    m_out.point2(10, {420.0, 297.0, 0.0});
    var("$LTSCALE");
    m_out.real(40, 1.0);
    var("$TEXTSTYLE");
    m_out.str(7, m_doc.activeTextStyle().name());
    var("$CLAYER");
    m_out.str(8, m_doc.activeLayer().name());
    var("$CELTYPE");
    m_out.raw(6, "ByLayer");
    var("$CECOLOR");
    // 256 is the colour number for ByLayer.
    m_out.integer(62, 256);
    var("$DIMSTYLE");
    m_out.str(2, dim.name());
    var("$DIMTXT");
    m_out.real(40, dim.textHeight());
    var("$DIMASZ");
    m_out.real(40, dim.arrowSize());
    var("$DIMEXO");
    m_out.real(40, dim.extensionOffset());
    var("$DIMEXE");
    m_out.real(40, dim.extensionBeyond());
    var("$DIMGAP");
    m_out.real(40, dim.textGap());
    var("$DIMLFAC");
    m_out.real(40, dim.linearFactor());
    var("$DIMSCALE");
    m_out.real(40, dim.overallScale());
    var("$DIMDEC");
    m_out.integer(70, dim.decimals());
    var("$DIMTAD");
    m_out.integer(70, dim.textAbove() ? 1 : 0);
    var("$DIMZIN");
    m_out.integer(70, dim.suppressTrailingZeros() ? 8 : 0);
    var("$DIMDSEP");
    // The separator goes out as its character code: a comma is 44, a point 46.
    m_out.integer(70, dim.decimalSeparator().unicode());
    var("$DIMTXSTY");
    // The header names the text style, whereas the DIMSTYLE record refers to it by handle.
    m_out.str(7, dim.textStyle() ? dim.textStyle()->name() : QStringLiteral("Standard"));
    var("$LUNITS");
    m_out.integer(70, 2);
    var("$LUPREC");
    m_out.integer(70, 4);
    var("$AUNITS");
    m_out.integer(70, 0);
    var("$MEASUREMENT");
    m_out.integer(70, 1);
    var("$INSUNITS");
    m_out.integer(70, 4);
    var("$LWDISPLAY");
    m_out.integer(290, 1);
    var("$HANDSEED");
    // The next free handle, from which a program that edits the file continues. It has to lie
    // above all handles written, which is why they were counted first.
    m_out.handle(5, m_handseed);
    m_out.raw(0, "ENDSEC");
}

// Declares the object types that objects() writes beyond the basic ones: the dictionary with a
// default, its placeholder and the layouts.
void Writer::classes()
{
    m_out.raw(0, "SECTION");
    m_out.raw(2, "CLASSES");
    // Pairs of the name used in the file and the class name behind it; the second must match the
    // subclass marker written with the object.
    const char *classes[][2] = {{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                                {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
                                {"LAYOUT", "AcDbLayout"}};
    for (const auto &c : classes) {
        m_out.raw(0, "CLASS");
        m_out.raw(1, c[0]);
        m_out.raw(2, c[1]);
        m_out.raw(3, "ObjectDBX Classes");
        m_out.integer(90, 0);
        m_out.integer(91, 0);
        m_out.integer(280, 0);
        m_out.integer(281, 0);
    }
    m_out.raw(0, "ENDSEC");
}

// Opens a table owned by handle 0, the drawing itself. The caller adds the records and the closing
// ENDTAB.
void Writer::tableHead(const char *name, Handle h, int count)
{
    m_out.raw(0, "TABLE");
    m_out.raw(2, name);
    m_out.handle(5, h);
    m_out.raw(330, "0");
    m_out.raw(100, "AcDbSymbolTable");
    m_out.integer(70, count);
}

// Stops after the two subclass markers; the caller goes on with the name under code 2 and the
// fields of its record type.
void Writer::recordHead(const char *type, Handle h, Handle table, const char *subclass,
                        int handleCode)
{
    m_out.raw(0, type);
    m_out.handle(handleCode, h);
    m_out.handle(330, table);
    m_out.raw(100, "AcDbSymbolTableRecord");
    m_out.raw(100, subclass);
}

void Writer::tables()
{
    m_out.raw(0, "SECTION");
    m_out.raw(2, "TABLES");
    viewportTable();
    linetypeTable();
    layerTable();
    textStyleTable();
    // VIEW and UCS have no records, but are still written as empty tables with handles, which
    // keeps the skeleton complete.
    tableHead("VIEW", f.viewTable, 0);
    m_out.raw(0, "ENDTAB");
    tableHead("UCS", f.ucsTable, 0);
    m_out.raw(0, "ENDTAB");
    appidTable();
    dimStyleTable();
    blockRecordTable();
    m_out.raw(0, "ENDSEC");
}

// VPORT *Active: the saved view.
void Writer::viewportTable()
{
    const View &view = m_doc.view();
    tableHead("VPORT", f.vportTable, 1);
    recordHead("VPORT", f.vportActive, f.vportTable, "AcDbViewportTableRecord");
    m_out.raw(2, "*Active");
    m_out.integer(70, 0);
    m_out.point2(10, {0, 0, 0});
    m_out.point2(11, {1, 1, 0});
    // Centre, height and aspect ratio are what is taken from the document's view; the other fields
    // are constants.
    m_out.point2(12, view.center);
    m_out.point2(13, {0, 0, 0});
    m_out.point2(14, {10, 10, 0});
    m_out.point2(15, {10, 10, 0});
    // The view direction is along +z, so the drawing opens in plan.
    m_out.point(16, {0, 0, 1});
    m_out.point(17, {0, 0, 0});
    m_out.real(40, view.height);
    m_out.real(41, view.aspect);
    m_out.real(42, 50.0);
    m_out.real(43, 0.0);
    m_out.real(44, 0.0);
    m_out.real(50, 0.0);
    m_out.real(51, 0.0);
    m_out.integer(71, 0);
    m_out.integer(72, 100);
    m_out.integer(73, 1);
    m_out.integer(74, 3);
    m_out.integer(75, 0);
    m_out.integer(76, 0);
    m_out.integer(77, 0);
    m_out.integer(78, 0);
    m_out.raw(0, "ENDTAB");
}

void Writer::linetypeTable()
{
    tableHead("LTYPE", f.ltypeTable, m_doc.linetypes().count());
    for (const Linetype &lt : m_doc.linetypes()) {
        recordHead("LTYPE", m_ltypes.value(&lt), f.ltypeTable, "AcDbLinetypeTableRecord");
        m_out.str(2, lt.name());
        m_out.integer(70, 0);
        m_out.str(3, lt.description());
        m_out.integer(72, 65);
        // Has to equal the number of 49 groups that follow. A continuous line has an empty
        // pattern, so it writes 0 and no elements.
        m_out.integer(73, lt.pattern().size());
        m_out.real(40, lt.patternLength());
        for (double v : lt.pattern()) {
            m_out.real(49, v);
            // Zero marks a plain dash, gap or dot, with no shape or text embedded in it.
            m_out.integer(74, 0);
        }
    }
    m_out.raw(0, "ENDTAB");
}

void Writer::layerTable()
{
    tableHead("LAYER", f.layerTable, m_doc.layers().count());
    for (const Layer &l : m_doc.layers()) {
        recordHead("LAYER", m_layers.value(&l), f.layerTable, "AcDbLayerTableRecord");
        m_out.raw(2, layerName(&l));
        // Bit 1 is frozen and bit 4 is locked, so a layer that is both gets 5.
        m_out.integer(70, (l.isFrozen() ? 1 : 0) | (l.isLocked() ? 4 : 0));
        // A layer that is off is stored with its colour negated: colour 3 becomes -3 and can still
        // be recovered.
        m_out.integer(62, l.isOn() ? l.color() : -l.color());
        m_out.str(6, l.linetype() ? l.linetype()->name() : QStringLiteral("Continuous"));
        // The group is written just for layers that do not plot, because a missing 290 means that
        // the layer plots.
        if (!l.isPlottable())
            m_out.integer(290, 0);
        m_out.integer(370, l.lineweight());
        // Points to the object behind the "Normal" plot style written in objects().
        m_out.handle(390, f.placeholder);
    }
    m_out.raw(0, "ENDTAB");
}

void Writer::textStyleTable()
{
    tableHead("STYLE", f.styleTable, m_doc.textStyles().count());
    for (const TextStyle &s : m_doc.textStyles()) {
        recordHead("STYLE", m_styles.value(&s), f.styleTable, "AcDbTextStyleTableRecord");
        m_out.raw(2, styleName(&s));
        m_out.integer(70, 0);
        m_out.real(40, s.fixedHeight());
        m_out.real(41, s.widthFactor());
        // The document keeps the angle in radians, the file in degrees: pi / 12 is written as 15.
        m_out.real(50, s.obliqueAngle() * 180.0 / std::numbers::pi);
        m_out.integer(71, 0);
        m_out.real(42, 2.5);
        m_out.str(3, s.fontFile());
        m_out.str(4, s.bigFontFile());
        // A style based on a font family, not just a font file, carries the family name in XDATA
        // of "ACAD", where other programs look for it.
        if (!s.fontFamily().isEmpty()) {
            m_out.raw(1001, "ACAD");
            m_out.str(1000, s.fontFamily());
            m_out.integer(1071, 0);
        }
    }
    m_out.raw(0, "ENDTAB");
}

// An application name must be registered here before XDATA may use it. These two are the names
// written under 1001 in this writer; a third would need an entry here and a count of 3.
void Writer::appidTable()
{
    tableHead("APPID", f.appidTable, 2);
    for (auto [h, name] : {std::pair{f.appidAcad, "ACAD"}, std::pair{f.appidOwn, appName}}) {
        recordHead("APPID", h, f.appidTable, "AcDbRegAppTableRecord");
        m_out.raw(2, name);
        m_out.integer(70, 0);
    }
    m_out.raw(0, "ENDTAB");
}

void Writer::dimStyleTable()
{
    tableHead("DIMSTYLE", f.dimstyleTable, m_doc.dimStyles().count());
    // This table has a subclass marker of its own between the table head and the first record.
    m_out.raw(100, "AcDbDimStyleTable");
    for (const DimStyle &s : m_doc.dimStyles()) {
        // Code 105 takes the place of 5 for the record's handle.
        recordHead("DIMSTYLE", m_dimstyles.value(&s), f.dimstyleTable, "AcDbDimStyleTableRecord",
                   105);
        m_out.str(2, s.name());
        m_out.integer(70, 0);
        m_out.raw(3, "");
        // The sizes, the decimals and the separator come from the style; the constants between
        // them are the same for all styles.
        m_out.real(40, s.overallScale());
        m_out.real(41, s.arrowSize());
        m_out.real(42, s.extensionOffset());
        m_out.real(43, 3.75);
        m_out.real(44, s.extensionBeyond());
        m_out.integer(73, 0);
        m_out.integer(74, 0);
        m_out.integer(77, s.textAbove() ? 1 : 0);
        m_out.integer(78, s.suppressTrailingZeros() ? 8 : 0);
        m_out.real(140, s.textHeight());
        m_out.real(141, 2.5);
        m_out.real(144, s.linearFactor());
        m_out.real(147, s.textGap());
        m_out.integer(172, 1);
        m_out.integer(173, 0);
        m_out.integer(176, 0);
        m_out.integer(177, 0);
        m_out.integer(178, 0);
        m_out.integer(179, 0);
        m_out.integer(271, s.decimals());
        m_out.integer(275, 0);
        m_out.integer(277, 2);
        m_out.integer(278, s.decimalSeparator().unicode());
        m_out.integer(279, 0);
        m_out.integer(280, 0);
        m_out.integer(289, 3);
        // A style without a text style refers to "Standard" through the fallback in styleHandle().
        m_out.handle(340, styleHandle(s.textStyle()));
        m_out.integer(371, -2);
        m_out.integer(372, -2);
    }
    m_out.raw(0, "ENDTAB");
}

// Model and paper space, every block, then the geometry block of every dimension.
void Writer::blockRecordTable()
{
    // Two for model and paper space, then the blocks and the dimensions: 3 blocks and 4 dimensions
    // give 9.
    tableHead("BLOCK_RECORD", f.blockRecordTable, 2 + m_doc.blocks().count() + int(m_dims.size()));
    auto record = [&](Handle h, const QByteArray &name, Handle layout) {
        recordHead("BLOCK_RECORD", h, f.blockRecordTable, "AcDbBlockTableRecord");
        m_out.raw(2, name);
        // Model and paper space point to their layouts, which point back with their last 330
        // group. Other blocks have no layout and get 0.
        m_out.handle(340, layout);
        m_out.integer(70, 4);
        m_out.integer(280, 1);
        m_out.integer(281, 0);
    };
    record(f.modelRecord, "*Model_Space", f.layoutModel);
    record(f.paperRecord, "*Paper_Space", f.layoutPaper);
    for (const Block &b : m_doc.blocks())
        record(m_blockRecords.value(&b), encodeString(b.name()), 0);
    // These handles and names were fixed in allocate(), so the records can precede both the
    // dimensions and their geometry blocks.
    for (const DimRef &d : m_dims)
        record(d.record, d.blockName, 0);
    m_out.raw(0, "ENDTAB");
}

// The blocks come in the same order as the count in allocate(), and the geometry blocks of the
// dimensions follow them.
void Writer::blocks()
{
    m_out.raw(0, "SECTION");
    m_out.raw(2, "BLOCKS");
    auto begin = [&](Handle h, Handle record, const QByteArray &name, int flags, Point3 base) {
        m_out.raw(0, "BLOCK");
        m_out.handle(5, h);
        m_out.handle(330, record);
        m_out.raw(100, "AcDbEntity");
        m_out.raw(8, "0");
        m_out.raw(100, "AcDbBlockBegin");
        m_out.raw(2, name);
        m_out.integer(70, flags);
        m_out.point(10, base);
        m_out.raw(3, name);
        m_out.raw(1, "");
    };
    auto end = [&](Handle h, Handle record) {
        m_out.raw(0, "ENDBLK");
        m_out.handle(5, h);
        m_out.handle(330, record);
        m_out.raw(100, "AcDbEntity");
        m_out.raw(8, "0");
        m_out.raw(100, "AcDbBlockEnd");
    };
    // The model space block stays empty here; its entities are written in the ENTITIES section
    // with the same record as owner.
    begin(f.modelBlock, f.modelRecord, "*Model_Space", 0, {});
    end(f.modelEnd, f.modelRecord);
    begin(f.paperBlock, f.paperRecord, "*Paper_Space", 0, {});
    end(f.paperEnd, f.paperRecord);
    for (const Block &b : m_doc.blocks()) {
        const Handle record = m_blockRecords.value(&b);
        // Takes the first of the two handles counted for a block; the ENDBLK takes the second
        // after the entities are out.
        begin(next(), record, encodeString(b.name()), 0, b.origin());
        for (const Entity *e : b.entities())
            writeEntity(*e, record);
        end(next(), record);
    }
    for (const DimRef &d : m_dims)
        writeDimensionBlock(d);
    m_out.raw(0, "ENDSEC");
}

void Writer::entities()
{
    m_out.raw(0, "SECTION");
    m_out.raw(2, "ENTITIES");
    for (const Entity *e : m_doc.modelSpace().entities())
        writeEntity(*e, f.modelRecord);
    m_out.raw(0, "ENDSEC");
}

// The short head for parts that have a layer and no colour, linetype or lineweight of their own,
// such as the lines inside a dimension's block.
void Writer::entityHeadOn(const char *type, Handle h, Handle owner, const QByteArray &layer)
{
    m_out.raw(0, type);
    m_out.handle(5, h);
    m_out.handle(330, owner);
    m_out.raw(100, "AcDbEntity");
    m_out.raw(8, layer);
}

// Adds the properties that differ from the layer's. In DXF a missing group means ByLayer, so
// leaving them out keeps the meaning and saves space in large drawings.
void Writer::entityHead(const char *type, Handle h, Handle owner, const Entity &e)
{
    entityHeadOn(type, h, owner, layerName(e.layerRecord()));
    if (const Linetype *lt = e.linetypeRecord())
        m_out.str(6, lt->name());
    if (e.color() != aci::ByLayer)
        m_out.integer(62, e.color());
    if (e.lineweight() != lineweight::ByLayer)
        m_out.integer(370, e.lineweight());
}

// Shared by MTEXT entities, dimension texts and leader texts. The caller has written the entity
// head, and may append XDATA afterwards.
void Writer::writeMTextBody(const QString &plain, Point3 insertion, double height, Point3 along,
                            int attachment, double width, const TextStyle *style)
{
    m_out.raw(100, "AcDbMText");
    m_out.point(10, insertion);
    m_out.real(40, height);
    m_out.real(41, width);
    m_out.integer(71, attachment);
    m_out.integer(72, 1);
    // Escaping comes before splitting, so that the chunk lengths hold for the text as written,
    // with its added escape characters.
    const QStringList chunks = mtextChunks(escapeMText(plain));
    // All chunks but the last go under code 3 and the last under 1, so three chunks give 3, 3, 1.
    // An empty list runs no round, and the text under 1 is then empty.
    for (qsizetype i = 0; i + 1 < chunks.size(); ++i)
        m_out.str(3, chunks[i]);
    m_out.str(1, chunks.isEmpty() ? QString() : chunks.back());
    m_out.raw(7, styleName(style));
    // The direction is given as a vector in the drawing plane instead of an angle, so no
    // conversion to degrees is needed.
    m_out.point(11, {along.x, along.y, 0.0});
}

// Writes one entity of a block or of model space. The casts rely on type() naming the real class,
// and each kind takes its handle through handleOf() so that references to it hold.
void Writer::writeEntity(const Entity &e, Handle owner)
{
    switch (e.type()) {
    case EntityType::Line: {
        const auto &l = static_cast<const Line &>(e);
        entityHead("LINE", handleOf(e), owner, e);
        m_out.raw(100, "AcDbLine");
        m_out.point(10, l.startPoint());
        m_out.point(11, l.endPoint());
        break;
    }
    case EntityType::Polyline: {
        const auto &p = static_cast<const Polyline &>(e);
        entityHead("LWPOLYLINE", handleOf(e), owner, e);
        m_out.raw(100, "AcDbPolyline");
        m_out.integer(90, p.vertexCount());
        m_out.integer(70, p.isClosed() ? 1 : 0);
        // Width, elevation and bulge are written when they differ from zero, the default a reader
        // assumes for a missing group.
        if (p.constantWidth() > 0.0)
            m_out.real(43, p.constantWidth());
        if (p.elevation() != 0.0)
            m_out.real(38, p.elevation());
        for (const PolylineVertex &v : p.vertices()) {
            // A vertex is a 10 and 20 pair, and a 42 after it belongs to that vertex. The bulge
            // must therefore be written before the next pair starts.
            m_out.real(10, v.x);
            m_out.real(20, v.y);
            if (v.bulge != 0.0)
                m_out.real(42, v.bulge);
        }
        break;
    }
    case EntityType::Circle: {
        const auto &c = static_cast<const Circle &>(e);
        entityHead("CIRCLE", handleOf(e), owner, e);
        m_out.raw(100, "AcDbCircle");
        m_out.point(10, c.center());
        m_out.real(40, c.radius());
        break;
    }
    case EntityType::Arc: {
        const auto &a = static_cast<const Arc &>(e);
        entityHead("ARC", handleOf(e), owner, e);
        // An arc is stored as a circle with angles added: centre and radius stand under the
        // circle's marker, the angles under the arc's own.
        m_out.raw(100, "AcDbCircle");
        m_out.point(10, a.center());
        m_out.real(40, a.radius());
        m_out.raw(100, "AcDbArc");
        m_out.real(50, degrees(a.startAngle()));
        m_out.real(51, degrees(a.endAngle()));
        break;
    }
    case EntityType::Ellipse: {
        const auto &el = static_cast<const Ellipse &>(e);
        entityHead("ELLIPSE", handleOf(e), owner, e);
        m_out.raw(100, "AcDbEllipse");
        m_out.point(10, el.center());
        m_out.point(11, el.majorAxis());
        m_out.real(40, el.radiusRatio());
        double s = el.startParameter();
        double t = el.endParameter();
        // A full ellipse is written as exactly 0 to 2 pi, whatever parameters it holds, so that
        // readers close it. Otherwise an end beyond one turn is brought back: 7.0 becomes about
        // 0.717, and an end below the start means that the arc passes through zero.
        if (el.isFull()) {
            s = 0.0;
            t = twoPi;
        } else if (t > twoPi) {
            t -= twoPi;
        }
        // Unlike the angles of an arc, these parameters stay in radians.
        m_out.real(41, s);
        m_out.real(42, t);
        break;
    }
    case EntityType::Text: {
        const auto &t = static_cast<const Text &>(e);
        entityHead("TEXT", handleOf(e), owner, e);
        m_out.raw(100, "AcDbText");
        // Left and baseline are the defaults, for which the insertion point alone fixes the text.
        const bool aligned = t.horizontalAlignment() != Text::HAlign::Left
                             || t.verticalAlignment() != Text::VAlign::Baseline;
        // An aligned text is placed by its alignment point under 11. Point 10 is then the start of
        // the baseline as laid out here, for readers that do not work it out themselves.
        m_out.point(10, aligned ? detail::layoutText(t).front().baselineStart : t.insertionPoint());
        m_out.real(40, t.height());
        m_out.str(1, t.textString());
        if (t.rotation() != 0.0)
            m_out.real(50, degrees(t.rotation()));
        if (t.widthFactor() != 1.0)
            m_out.real(41, t.widthFactor());
        m_out.raw(7, styleName(t.styleRecord()));
        if (aligned) {
            // The enumeration values go into the file as they are, so HAlign and VAlign have to
            // keep the numbers of the DXF codes.
            m_out.integer(72, int(t.horizontalAlignment()));
            m_out.point(11, t.alignmentPoint());
        }
        // TEXT carries this marker twice, and the vertical alignment belongs after the second one.
        // It is written for unaligned texts as well.
        m_out.raw(100, "AcDbText");
        if (aligned)
            m_out.integer(73, int(t.verticalAlignment()));
        break;
    }
    case EntityType::MText: {
        const auto &t = static_cast<const MText &>(e);
        entityHead("MTEXT", handleOf(e), owner, e);
        // An explicit reading direction takes precedence; without one the rotation is turned into
        // a unit vector.
        writeMTextBody(t.textString(), t.insertionPoint(), t.height(),
                       t.readDirection().value_or(unitAt(t.rotation())), t.attachmentPoint(),
                       t.width(), t.styleRecord());
        break;
    }
    case EntityType::AlignedDimension:
    case EntityType::RotatedDimension:
        // Dimensions and leaders take their own path because they may write further entities after
        // the first.
        writeDimension(static_cast<const Dimension &>(e), owner);
        break;
    case EntityType::MLeader:
        writeMLeader(static_cast<const MLeader &>(e), owner);
        break;
    case EntityType::BlockReference: {
        const auto &r = static_cast<const BlockReference &>(e);
        entityHead("INSERT", handleOf(e), owner, e);
        m_out.raw(100, "AcDbBlockReference");
        m_out.str(2, r.name());
        m_out.point(10, r.insertionPoint());
        m_out.real(41, r.xScale());
        m_out.real(42, r.yScale());
        m_out.real(43, r.zScale());
        m_out.real(50, degrees(r.rotation()));
        break;
    }
    }
    // Only what is written as one group of its own carries kept data.
    if (m_doc.hasExtendedData() && !e.as<Dimension>() && !e.as<MLeader>())
        if (const ExtendedData *data = m_doc.extendedData(e))
            writeExtendedData(*data);
    // Between entities is a convenient point to empty the buffer, as nothing holds a position in
    // it.
    m_out.maybeFlush();
}

// Writes the DIMENSION with a reference to its geometry block, and after it the separate text and
// leader where textDrawnApart() asks for them.
void Writer::writeDimension(const Dimension &d, Handle owner)
{
    // The entry is there because allocate() walked the same blocks and the same model space.
    const DimRef &ref = m_dims[size_t(m_dimIndex.value(&d))];
    const DimensionGeometry g = d.geometry();
    // Chooses between the two kinds below: 32 for rotated and 33 for aligned, where 32 says that
    // the block belongs to this dimension alone. A rotated one with a placed text gets 32 + 128 =
    // 160.
    const bool rotated = d.type() == EntityType::RotatedDimension;
    // writeDimensionBlock() makes the same decision from the same geometry, so the text is drawn
    // in one of the two places and not in both.
    const bool apart = textDrawnApart(g);
    // Kept in a variable because the separate text and leader name the dimension by it.
    const Handle own = handleOf(d);
    entityHead("DIMENSION", own, owner, d);
    m_out.raw(100, "AcDbDimension");
    m_out.integer(280, 0);
    m_out.raw(2, ref.blockName);
    m_out.point(10, g.foot2);
    m_out.point(11, g.textMiddle);
    // 128: the text stands where it was placed, not in its default place.
    m_out.integer(70, (rotated ? 32 : 33) | (d.textPosition() ? 128 : 0));
    m_out.integer(71, 5);
    m_out.real(42, d.measurement());
    // A text written apart leaves the dimension a blank one (its own text
    // rides in the engine's data, for the engine reading it back).
    m_out.str(1, apart ? QStringLiteral(" ") : escapeMText(d.textOverride()));
    m_out.str(3, d.styleName());
    m_out.raw(100, "AcDbAlignedDimension");
    m_out.point(13, d.extLine1Point());
    m_out.point(14, d.extLine2Point());
    // A rotated dimension is an aligned one with an angle, so it has the aligned marker and points
    // first and its own marker last.
    if (rotated) {
        m_out.real(50, degrees(static_cast<const RotatedDimension &>(d).rotation()));
        m_out.raw(100, "AcDbRotatedDimension");
    }
    // The override is a list of pairs in braces, a dimension style code and then its value. 140 is
    // the code under which dimStyleTable() writes the text height.
    if (d.hasTextHeightOverride()) {
        m_out.raw(1001, "ACAD");
        m_out.raw(1000, "DSTYLE");
        m_out.raw(1002, "{");
        m_out.integer(1070, 140);
        m_out.real(1040, d.textHeight());
        m_out.raw(1002, "}");
    }
    // Has to be the last step: it first adds XDATA to the DIMENSION just written, and then starts
    // new entities.
    if (apart)
        writeDimensionTextApart(d, g, own, owner);
}

void Writer::writeDimensionTextApart(const Dimension &d, const DimensionGeometry &g,
                                     Handle dimension, Handle owner)
{
    // Still part of the DIMENSION: no new entity has begun, so this marks the dimension itself and
    // stores its own text, which the blank text under code 1 hides.
    m_out.raw(1001, appName);
    m_out.raw(1000, dimensionTextApart);
    // Other programs take at most 255 bytes to an XDATA string.
    for (const QByteArray &part : xdataStrings(d.textOverride()))
        m_out.raw(1000, part);
    // The text and its leader as entities of their own, each naming its
    // dimension.
    const auto mark = [&] {
        // Ends an entity with the same tag and the dimension's handle. A reader can thus tell
        // these helpers from ordinary drawing content and find their owner.
        m_out.raw(1001, appName);
        m_out.raw(1000, dimensionTextApart);
        m_out.handle(1005, dimension);
    };
    // The head takes layer, colour, linetype and lineweight from the dimension, so the separate
    // text looks like part of it. The handle is the one allocate() counted for the text.
    entityHead("MTEXT", next(), owner, d);
    const DimStyle *style = d.styleRecord();
    // Attachment 5 centres the text on its middle point, and width 0 keeps it from being wrapped.
    writeMTextBody(g.text, g.textMiddle, g.textHeight, unitAt(g.textAngle), 5, 0.0,
                   style ? style->textStyle() : nullptr);
    // Follows the whole body, since XDATA must be the last thing in an entity.
    mark();
    if (g.hasTextLeader) {
        entityHead("LINE", next(), owner, d);
        m_out.raw(100, "AcDbLine");
        m_out.point(10, g.textLeader[0]);
        m_out.point(11, g.textLeader[1]);
        mark();
    }
}

// Writes the anonymous block with the dimension as drawn, which readers display instead of
// building it anew. Its handles must add up to those counted in allocate().
void Writer::writeDimensionBlock(const DimRef &ref)
{
    const Dimension &d = *ref.dim;
    const DimensionGeometry g = d.geometry();
    // Held by reference to the end of the method, which works because nothing below calls
    // layerName() again.
    const QByteArray &layer = layerName(d.layerRecord());
    m_out.raw(0, "BLOCK");
    m_out.handle(5, next());
    m_out.handle(330, ref.record);
    m_out.raw(100, "AcDbEntity");
    m_out.raw(8, layer);
    m_out.raw(100, "AcDbBlockBegin");
    m_out.raw(2, ref.blockName);
    // Flag 1 marks an anonymous block, one made by a program and not named by the user.
    m_out.integer(70, 1);
    m_out.point(10, {});
    m_out.raw(3, ref.blockName);
    m_out.raw(1, "");
    auto line = [&](Point3 a, Point3 b) {
        entityHeadOn("LINE", next(), ref.record, layer);
        m_out.raw(100, "AcDbLine");
        m_out.point(10, a);
        m_out.point(11, b);
    };
    if (g.hasExtension1)
        line(g.ext1Start, g.ext1End);
    if (g.hasExtension2)
        line(g.ext2Start, g.ext2End);
    line(g.foot1, g.foot2);
    const bool apart = textDrawnApart(g);
    // With its text apart, the leader is written by writeDimensionTextApart(). A leader whose text
    // is blank is not apart and is still drawn here.
    if (g.hasTextLeader && !apart)
        line(g.textLeader[0], g.textLeader[1]);
    // An arrow is three points, while SOLID takes four corners; giving the third twice makes a
    // triangle.
    for (const Point3 *arrow : {g.arrow1, g.arrow2}) {
        entityHeadOn("SOLID", next(), ref.record, layer);
        m_out.raw(100, "AcDbTrace");
        m_out.point(10, arrow[0]);
        m_out.point(11, arrow[1]);
        m_out.point(12, arrow[2]);
        m_out.point(13, arrow[2]);
    }
    // A blank text counts as not apart, so it has to be excluded here once more.
    if (!apart && !g.text.trimmed().isEmpty()) {
        entityHeadOn("MTEXT", next(), ref.record, layer);
        const DimStyle *style = d.styleRecord();
        writeMTextBody(g.text, g.textMiddle, g.textHeight, unitAt(g.textAngle), 5, 0.0,
                       style ? style->textStyle() : nullptr);
    }
    // The customary layer for the definition points of dimensions, which CAD programs do not plot.
    static const QByteArray defpoints("Defpoints");
    // The same three points that the DIMENSION carries under 13, 14 and 10, and the 3 in the count
    // of allocate().
    for (Point3 p : {d.extLine1Point(), d.extLine2Point(), g.foot2}) {
        entityHeadOn("POINT", next(), ref.record, defpoints);
        m_out.raw(100, "AcDbPoint");
        m_out.point(10, p);
    }
    m_out.raw(0, "ENDBLK");
    m_out.handle(5, next());
    m_out.handle(330, ref.record);
    m_out.raw(100, "AcDbEntity");
    m_out.raw(8, layer);
    m_out.raw(100, "AcDbBlockEnd");
}

// Writes a multileader as a LEADER, followed by an MTEXT when it has text. What a LEADER cannot
// hold goes into XDATA.
void Writer::writeMLeader(const MLeader &m, Handle owner)
{
    const bool hasText = !m.textString().isEmpty();
    // Both handles are taken before anything is written, because the two entities refer to each
    // other: the leader names its text under 340, and the text names the leader among its
    // reactors.
    const Handle leader = handleOf(m);
    const Handle text = hasText ? next() : 0;
    // Its sign tells the side: above zero the landing runs to the right and the text begins there.
    const double dir = m.landingDirection();
    entityHead("LEADER", leader, owner, m);
    m_out.raw(100, "AcDbLeader");
    m_out.raw(3, "Standard");
    m_out.integer(71, 1);
    m_out.integer(72, 0);
    // 0 says that a text is attached, 3 that there is none.
    m_out.integer(73, hasText ? 0 : 3);
    m_out.integer(74, dir > 0 ? 0 : 1);
    m_out.integer(75, 0);
    m_out.real(40, m.textHeight());
    m_out.real(41, 0.0);
    const auto &vs = m.vertices();
    const bool dogleg = m.doglegLength() > 0.0;
    // Must match the number of 10 groups that follow. The dogleg is written as one more vertex, so
    // three vertices with a dogleg give 4.
    m_out.integer(76, int(vs.size()) + (dogleg ? 1 : 0));
    for (const Point3 &p : vs)
        m_out.point(10, p);
    if (dogleg)
        m_out.point(10, m.doglegEnd());
    if (hasText)
        m_out.handle(340, text);
    m_out.point(210, {0, 0, 1});
    m_out.point(211, {1, 0, 0});
    m_out.point(212, {0, 0, 0});
    m_out.point(213, {0, 0, 0});
    // The arrow size travels as a dimension-style override (what other
    // programs read); the engine's own extras (dogleg, gap, text) in its XDATA.
    m_out.raw(1001, "ACAD");
    m_out.raw(1000, "DSTYLE");
    m_out.raw(1002, "{");
    // The pairs use the codes of the DIMSTYLE record: 40 is the overall scale, 41 the arrow size.
    // Setting the scale to 1 keeps the "Standard" style from enlarging the arrow.
    m_out.integer(1070, 40);
    m_out.real(1040, 1.0);
    m_out.integer(1070, 41);
    m_out.real(1040, m.arrowSize());
    m_out.raw(1002, "}");
    m_out.raw(1001, appName);
    // The tag, the dogleg length and the landing gap come in this order. Both numbers have the
    // same code, so a reader can tell them apart only by position.
    m_out.raw(1000, "MLEADER");
    m_out.real(1040, m.doglegLength());
    m_out.real(1040, m.landingGap());
    if (hasText) {
        // The head is written out here because the reactor group belongs between the handle and
        // the owner, where entityHead() has no place for it.
        m_out.raw(0, "MTEXT");
        m_out.handle(5, text);
        m_out.raw(102, "{ACAD_REACTORS");
        m_out.handle(330, leader);
        m_out.raw(102, "}");
        m_out.handle(330, owner);
        m_out.raw(100, "AcDbEntity");
        m_out.raw(8, layerName(m.layerRecord()));
        if (m.color() != aci::ByLayer)
            m_out.integer(62, m.color());
        // With the landing to the right the text hangs by the middle of its left edge (4),
        // otherwise by the middle of its right edge (6), so it extends away from the leader.
        writeMTextBody(m.textString(), m.textAttachPoint(), m.textHeight(), {1, 0, 0},
                       dir > 0 ? 4 : 6, 0.0, m.textStyleRecord());
    }
}

// Writes the dictionaries with the objects they list. Handles come from allocate(), so entries may
// name objects that appear further on.
void Writer::objects()
{
    m_out.raw(0, "SECTION");
    m_out.raw(2, "OBJECTS");
    // Leaves the dictionary open: the entry() calls that follow belong to it until the next object
    // starts.
    auto dict = [&](Handle h, Handle owner) {
        m_out.raw(0, "DICTIONARY");
        m_out.handle(5, h);
        m_out.handle(330, owner);
        m_out.raw(100, "AcDbDictionary");
        m_out.integer(281, 1);
    };
    auto entry = [&](const char *name, Handle h) {
        m_out.raw(3, name);
        m_out.handle(350, h);
    };
    // The root dictionary comes first in the section and belongs to handle 0. Every dictionary
    // below is reached through one of its entries.
    m_out.raw(0, "DICTIONARY");
    m_out.handle(5, f.rootDict);
    m_out.raw(330, "0");
    m_out.raw(100, "AcDbDictionary");
    m_out.integer(281, 1);
    entry("ACAD_GROUP", f.groupDict);
    entry("ACAD_LAYOUT", f.layoutDict);
    entry("ACAD_MLINESTYLE", f.mlineDict);
    entry("ACAD_PLOTSTYLENAME", f.plotDict);
    entry(mleaderStyleRecord, f.ownDict);
    // The group dictionary has no entries, but the root names it, so it must exist.
    dict(f.groupDict, f.rootDict);
    dict(f.layoutDict, f.rootDict);
    entry("Layout1", f.layoutPaper);
    entry("Model", f.layoutModel);

    const Extents &ext = m_extents;
    // A layout is a set of plot settings followed by the layout's own fields. Codes such as 1 and
    // 70 occur in both parts, and the subclass marker before them decides what they mean.
    auto layout = [&](Handle h, const char *name, int plotFlags, int tab, Handle record) {
        m_out.raw(0, "LAYOUT");
        m_out.handle(5, h);
        m_out.handle(330, f.layoutDict);
        m_out.raw(100, "AcDbPlotSettings");
        m_out.raw(1, "");
        m_out.raw(4, "");
        m_out.raw(6, "");
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141})
            m_out.real(c, 0.0);
        m_out.real(142, 1.0);
        m_out.real(143, 1.0);
        m_out.integer(70, plotFlags);
        m_out.integer(72, 1);
        m_out.integer(73, 0);
        m_out.integer(74, 5);
        m_out.raw(7, "");
        m_out.integer(75, 16);
        m_out.real(147, 1.0);
        m_out.real(148, 0.0);
        m_out.real(149, 0.0);
        m_out.raw(100, "AcDbLayout");
        m_out.raw(1, name);
        m_out.integer(70, 1);
        m_out.integer(71, tab);
        m_out.point2(10, {0, 0, 0});
        m_out.point2(11, {420, 297, 0});
        m_out.point(12, {0, 0, 0});
        // Both layouts are given the extents of the model, the same box as in the header.
        m_out.point(14, ext.min());
        m_out.point(15, ext.max());
        m_out.real(146, 0.0);
        m_out.point(13, {0, 0, 0});
        m_out.point(16, {1, 0, 0});
        m_out.point(17, {0, 1, 0});
        m_out.integer(76, 0);
        // The second 330 in this object: the first names the owning dictionary, this one the block
        // record whose 340 points back here. The two have to agree.
        m_out.handle(330, record);
    };
    layout(f.layoutModel, "Model", 688, 0, f.modelRecord);
    layout(f.layoutPaper, "Layout1", 0, 1, f.paperRecord);

    dict(f.mlineDict, f.rootDict);
    entry("Standard", f.mlineStyle);
    m_out.raw(0, "MLINESTYLE");
    m_out.handle(5, f.mlineStyle);
    m_out.handle(330, f.mlineDict);
    m_out.raw(100, "AcDbMlineStyle");
    m_out.raw(2, "Standard");
    m_out.integer(70, 0);
    m_out.raw(3, "");
    m_out.integer(62, 256);
    m_out.real(51, 90.0);
    m_out.real(52, 90.0);
    // Two elements follow, lying 0.5 to either side of the axis; the count has to match the 49
    // groups.
    m_out.integer(71, 2);
    m_out.real(49, 0.5);
    m_out.integer(62, 256);
    m_out.raw(6, "BYLAYER");
    m_out.real(49, -0.5);
    m_out.integer(62, 256);
    m_out.raw(6, "BYLAYER");

    // A dictionary with a fallback: "Normal" and the default are the same placeholder, the one
    // every layer record refers to.
    m_out.raw(0, "ACDBDICTIONARYWDFLT");
    m_out.handle(5, f.plotDict);
    m_out.handle(330, f.rootDict);
    m_out.raw(100, "AcDbDictionary");
    m_out.integer(281, 1);
    entry("Normal", f.placeholder);
    m_out.raw(100, "AcDbDictionaryWithDefault");
    m_out.handle(340, f.placeholder);
    m_out.raw(0, "ACDBPLACEHOLDER");
    m_out.handle(5, f.placeholder);
    m_out.handle(330, f.plotDict);

    // Multileader styles: leaders are written as LEADER, so other programs
    // need no MLEADERSTYLE; the engine keeps its styles' sizes in XRECORDs.
    dict(f.ownDict, f.rootDict);
    std::vector<const MLeaderStyle *> styles;
    for (const MLeaderStyle &ml : m_doc.mleaderStyles())
        styles.push_back(&ml);
    // Sorting by name makes the order in the file independent of the order in the table. Pointers
    // are sorted, not copies, so they still serve as keys into m_mlstyles.
    std::sort(styles.begin(), styles.end(),
              [](const MLeaderStyle *a, const MLeaderStyle *b) { return a->name() < b->name(); });
    // All entries come before the first XRECORD, because a new object would close the dictionary
    // they belong to.
    for (const MLeaderStyle *ml : styles) {
        m_out.str(3, ml->name());
        m_out.handle(350, m_mlstyles.value(ml));
    }
    for (const MLeaderStyle *ml : styles) {
        m_out.raw(0, "XRECORD");
        m_out.handle(5, m_mlstyles.value(ml));
        m_out.handle(330, f.ownDict);
        m_out.raw(100, "AcDbXrecord");
        m_out.integer(280, 1);
        // The tag is also the key of the dictionary in the root, so the records can be recognised
        // by themselves.
        m_out.raw(1, mleaderStyleRecord);
        m_out.str(2, ml->name());
        m_out.real(40, ml->textHeight());
        m_out.real(41, ml->arrowSize());
        m_out.real(42, ml->landingGap());
        m_out.real(43, ml->doglegLength());
        m_out.raw(7, styleName(ml->textStyle()));
        // The active style is found by address, so activeMLeaderStyle() has to return the table's
        // own record. An XRECORD has free use of its codes, and 290 serves as the flag here.
        m_out.integer(290, ml == &m_doc.activeMLeaderStyle() ? 1 : 0);
    }
    m_out.raw(0, "ENDSEC");
}

} // namespace

// Writes to a device that is already open. If it throws a CadError, part of the drawing may have
// reached the device.
void write(const Document &document, QIODevice &device)
{
    Writer writer(document, device);
    writer.run();
}

// Saves to a path through a file that must be committed, so an error in the middle does not pass
// as a finished drawing.
void save(const Document &document, const QString &path)
{
    // Made absolute so that the error messages name the full location, whatever the current
    // directory is.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    SaveFile file(absolute);
    if (!file.open(QIODevice::WriteOnly))
        throw CadError(
            QStringLiteral("无法写入图形文件 %1: %2").arg(absolute, fileFailureReason(file)));
    try {
        write(document, file);
    } catch (const CadError &e) {
        // Gives up what has been written before the error is passed on, so that half a drawing is
        // not committed.
        file.cancelWriting();
        // Wraps the writer's message together with the path, which the writer itself does not
        // know.
        throw CadError(QStringLiteral("保存图形文件失败 %1: %2").arg(absolute, e.message()));
    }
    // Data still held back can fail to reach the disk at this point, so the save counts as done
    // when commitFile() returns no reason.
    if (const auto why = commitFile(file))
        throw CadError(QStringLiteral("保存图形文件失败 %1: %2").arg(absolute, *why));
}

} // namespace kolmira::cad::dxf
