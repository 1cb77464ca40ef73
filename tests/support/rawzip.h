// SPDX-License-Identifier: GPL-3.0-or-later
// A zip writer for the reader's tests that writes whatever it is told: sizes,
// checksums, flags and methods that lie, and deflate streams that inflate to
// far more than they declare. Only what the reader must survive.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <optional>
#include <vector>

namespace kolmira::ooxml::test {

struct RawEntry
{
    QByteArray name;
    QByteArray data; // the entry's content before compression
    bool deflate = true;
    QByteArray compressed;               // written instead of compressing data when set
    std::optional<quint32> declaredSize; // instead of data's size
    std::optional<quint32> crc;          // instead of data's checksum
    std::optional<quint16> method;       // instead of 8 (deflate) or 0
    quint16 flags = 0x0800;              // UTF-8 names; bit 0 marks encryption
};

inline RawEntry zipEntry(QByteArray name, QByteArray data, bool deflate = true)
{
    RawEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    e.deflate = deflate;
    return e;
}

inline QByteArray rawDeflate(const QByteArray &data, int level = Z_BEST_COMPRESSION)
{
    z_stream s{};
    deflateInit2(&s, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// A raw deflate stream of `repeats` copies of `unit`, built without ever
// holding the inflated bytes: `unit` is compressed once and flushed to a byte
// boundary with a fresh dictionary, so its compressed form can be repeated.
// 1 MiB units repeated 1024 times give 1 GiB in about a megabyte.
inline QByteArray repeatedDeflate(const QByteArray &unit, int repeats)
{
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(qsizetype(deflateBound(&s, uLong(unit.size())) + 64), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(unit.constData()));
    s.avail_in = uInt(unit.size());
    s.next_out = reinterpret_cast<Bytef *>(block.data());
    s.avail_out = uInt(block.size());
    deflate(&s, Z_FULL_FLUSH);
    block.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    QByteArray out;
    out.reserve(block.size() * repeats + 2);
    for (int i = 0; i < repeats; ++i)
        out.append(block);
    out.append("\x03\x00", 2); // a final, empty block with fixed codes
    return out;
}

inline quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// The archive; entriesInDirectory overrides the count the end record declares.
inline QByteArray rawZip(const std::vector<RawEntry> &entries,
                         std::optional<quint16> entriesInDirectory = {})
{
    auto u16 = [](QByteArray &b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [](QByteArray &b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    QByteArray out;
    QByteArray directory;
    for (const RawEntry &e : entries) {
        const QByteArray body = !e.compressed.isNull() ? e.compressed
                                : e.deflate            ? rawDeflate(e.data)
                                                       : e.data;
        const quint16 method = e.method.value_or(e.deflate ? 8 : 0);
        const quint32 crc = e.crc.value_or(crcOf(e.data));
        const quint32 size = e.declaredSize.value_or(quint32(e.data.size()));
        const auto offset = quint32(out.size());
        auto header = [&](QByteArray &b, bool central) {
            u32(b, central ? 0x02014b50u : 0x04034b50u);
            if (central)
                u16(b, 20); // made by
            u16(b, 20);     // needed
            u16(b, e.flags);
            u16(b, method);
            u16(b, 0);    // time
            u16(b, 0x21); // date: 1980-01-01
            u32(b, crc);
            u32(b, quint32(body.size()));
            u32(b, size);
            u16(b, quint16(e.name.size()));
            u16(b, 0); // extra
            if (central) {
                u16(b, 0); // comment
                u16(b, 0); // disk
                u16(b, 0); // internal attributes
                u32(b, 0); // external attributes
                u32(b, offset);
            }
            b.append(e.name);
        };
        header(out, false);
        out.append(body);
        header(directory, true);
    }
    const auto directoryOffset = quint32(out.size());
    out.append(directory);
    const quint16 count = entriesInDirectory.value_or(quint16(entries.size()));
    u32(out, 0x06054b50u);
    u16(out, 0);
    u16(out, 0);
    u16(out, count);
    u16(out, count);
    u32(out, quint32(directory.size()));
    u32(out, directoryOffset);
    u16(out, 0);
    return out;
}

} // namespace kolmira::ooxml::test
