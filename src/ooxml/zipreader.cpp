// SPDX-License-Identifier: GPL-3.0-or-later
#include "zipreader.h"

#include <zip.h>

#include <QtEndian>

namespace kolmira::ooxml {

namespace {

// Opens a zip archive held in memory and hands out its parts as sequential devices, with limits
// checked along the way. open() looks at the size, the signature and the declared entry count
// before libzip sees the bytes. openPart() then checks what the directory says of a part before
// creating a device, and the device compares the bytes it inflates with the declared size.
// verifyPart() runs such a device to its end without keeping the data.
quint16 le16(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Like its two siblings it checks no bounds: the caller makes sure that the whole value lies
// inside b. The offset need not be aligned.
quint32 le32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint64 le64(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

// The largest number of entries any end-of-central-directory record in the
// archive's tail declares (its zip64 record included). libzip allocates its
// directory by that count before it reads a single entry, so the count is
// checked here first. Every candidate record is looked at, since libzip may
// settle on any of them.
quint64 declaredEntries(const QByteArray &b)
{
    constexpr qint64 eocdSize = 22;
    const qint64 size = b.size();
    // The record may be followed by a comment of up to 65535 bytes, so that is how far back the
    // search goes. In an archive shorter than 22 bytes the starting offset is negative, the loop
    // never runs and the result is 0.
    const qint64 lowest = qMax<qint64>(0, size - eocdSize - 0xffff);
    quint64 most = 0;
    for (qint64 at = size - eocdSize; at >= lowest; --at) {
        if (le32(b, at) != 0x06054b50u)
            continue;
        // Offsets 8 and 10 hold the entries on this disk and in total. The larger counts, so a
        // record cannot hide a large number behind a small one.
        most = qMax<quint64>(most, qMax(le16(b, at + 8), le16(b, at + 10)));
        // A zip64 locator right before the record points at the zip64 record.
        const qint64 locator = at - 20;
        if (locator >= 0 && le32(b, locator) == 0x07064b50u) {
            const quint64 record = le64(b, locator + 8);
            // The offset comes from the file and may be any 64-bit number. Comparing it with size
            // - 56 in unsigned arithmetic avoids an overflowing sum, and size >= 56 keeps that
            // difference from wrapping. The two counts at 24 and 32 then lie inside b.
            if (size >= 56 && record <= quint64(size - 56) && le32(b, qint64(record)) == 0x06064b50u)
                most = qMax(most, qMax(le64(b, qint64(record) + 24), le64(b, qint64(record) + 32)));
        }
    }
    return most;
}

QString libzipReason(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("不是zip压缩包");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return QStringLiteral("压缩包已损坏或不完整");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("分卷压缩包无法读取");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("压缩数据无效");
    case ZIP_ER_MEMORY:
        return QStringLiteral("内存不足");
    default: {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // The text belongs to e, so it is copied before zip_error_fini releases it.
        const QString text = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return text;
    }
    }
}

QString methodName(zip_uint16_t method)
{
    switch (method) {
    case ZIP_CM_BZIP2:
        return QStringLiteral("bzip2");
    case ZIP_CM_LZMA:
        return QStringLiteral("LZMA");
    case ZIP_CM_XZ:
        return QStringLiteral("xz");
    case ZIP_CM_DEFLATE64:
        return QStringLiteral("deflate64");
    default:
        return QStringLiteral("方式%1").arg(method);
    }
}

} // namespace

// Takes over file and closes it in the destructor. The handle reads through the archive, so the
// ZipPackage must outlive the device.
ZipPartDevice::ZipPartDevice(zip_file *file, QString partName, qint64 declaredSize)
    : m_file(file)
    , m_name(std::move(partName))
    , m_declared(declaredSize)
{
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipPartDevice::~ZipPartDevice()
{
    zip_fclose(m_file);
}

qint64 ZipPartDevice::readData(char *data, qint64 maxSize)
{
    // A failure is final: later reads return -1 again and the first reason stays.
    if (!m_failure.isEmpty())
        return -1;
    if (m_atEnd || maxSize <= 0)
        return 0;
    const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(maxSize));
    if (got < 0) {
        const int code = zip_error_code_zip(zip_file_get_error(m_file));
        m_failure = code == ZIP_ER_CRC
                        ? QStringLiteral("工作簿已损坏：部件“%1”的校验和不符").arg(m_name)
                        : QStringLiteral("工作簿已损坏：部件“%1”无法解压（%2）")
                              .arg(m_name, libzipReason(code));
        return -1;
    }
    m_read += got;
    // With 10 bytes declared, chunks of 8 and 4 make 12 and the second read fails. The test comes
    // before the data is returned, so the surplus chunk is never reported as read.
    if (m_read > m_declared) {
        m_failure = QStringLiteral("工作簿已损坏：部件“%1”解压后比声明的%2字节更长")
                        .arg(m_name)
                        .arg(m_declared);
        return -1;
    }
    if (got == 0) {
        m_atEnd = true;
        // Only the end of the stream can show that it is too short, so a reader that stops early
        // does not get this check.
        if (m_read < m_declared) {
            m_failure = QStringLiteral("工作簿已损坏：部件“%1”解压后比声明的%2字节更短")
                            .arg(m_name)
                            .arg(m_declared);
            return -1;
        }
    }
    return got;
}

ZipPackage::~ZipPackage()
{
    // zip_discard frees the archive without writing anything. It runs before the members are
    // destroyed, while m_bytes, which the archive reads from, still exists.
    if (m_archive)
        zip_discard(m_archive);
}

std::optional<QString> ZipPackage::open(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("文件是空的");
    if (bytes.size() > ZipLimits::archiveBytes)
        return QStringLiteral("文件过大（超过%1 MiB）").arg(ZipLimits::archiveBytes >> 20);
    // Word processors and spreadsheets save password-protected and legacy
    // documents as OLE compound files, not zip archives.
    if (bytes.startsWith(QByteArrayLiteral("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1")))
        return QStringLiteral("不是xlsx工作簿（是加密的工作簿或旧版.xls文件）");
    // Has to come before zip_open_from_source, which reads the directory.
    const quint64 declared = declaredEntries(bytes);
    if (declared > quint64(ZipLimits::entries))
        return QStringLiteral("压缩包中的条目过多（声明%1个，最多%2个）")
            .arg(declared)
            .arg(ZipLimits::entries);

    // The 0 passed below as the free flag leaves the buffer with its owner. The member keeps the
    // bytes alive as long as the archive.
    m_bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(m_bytes.constData(),
                                                    zip_uint64_t(m_bytes.size()), 0, &error);
    if (source)
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!m_archive) {
        // A successful open hands the source over to the archive; after a failed one it still
        // belongs to the caller and is freed here.
        zip_source_free(source);
        if (code == ZIP_ER_NOZIP && bytes.startsWith(QByteArrayLiteral("PK\x03\x04")))
            return QStringLiteral("不是有效的xlsx工作簿（压缩包不完整，文件可能被截断）");
        return QStringLiteral("不是有效的xlsx工作簿（%1）").arg(libzipReason(code));
    }
    // Counts the entries libzip really found, whatever the records at the end declared.
    const zip_int64_t entries = zip_get_num_entries(m_archive, 0);
    if (entries > ZipLimits::entries)
        return QStringLiteral("压缩包中的条目过多（%1个，最多%2个）")
            .arg(entries)
            .arg(ZipLimits::entries);
    return std::nullopt;
}

qint64 ZipPackage::locate(const QString &partName) const
{
    if (!m_archive || partName.isEmpty())
        return -1;
    const QByteArray name = partName.toUtf8();
    // Part names compare without regard to ASCII case.
    zip_int64_t index = zip_name_locate(m_archive, name.constData(), ZIP_FL_ENC_GUESS);
    // An exact match is tried first, so that of two entries differing only in case the one spelled
    // as asked is taken. A name not found leaves a negative index.
    if (index < 0)
        index = zip_name_locate(m_archive, name.constData(), ZIP_FL_NOCASE);
    return index;
}

bool ZipPackage::contains(const QString &partName) const
{
    return locate(partName) >= 0;
}

// Also false when the part is missing or its size is unknown; openPart() then gives the reason. It
// lets a caller put its own wording before the general message.
bool ZipPackage::isOversized(const QString &partName) const
{
    const qint64 index = locate(partName);
    if (index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    return zip_stat_index(m_archive, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
           && st.size > zip_uint64_t(ZipLimits::partBytes);
}

std::unique_ptr<ZipPartDevice> ZipPackage::openPart(const QString &partName, QString *error) const
{
    const qint64 index = locate(partName);
    if (index < 0) {
        *error = QStringLiteral("工作簿已损坏：缺少部件“%1”").arg(partName);
        return nullptr;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &st) != 0) {
        *error = QStringLiteral("工作簿已损坏：部件“%1”无法读取").arg(partName);
        return nullptr;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        *error = QStringLiteral("工作簿中的部件“%1”已加密，无法读取").arg(partName);
        return nullptr;
    }
    // Everything up to zip_fopen_index relies on the directory alone, so a part refused here costs
    // no inflating.
    if (!(st.valid & ZIP_STAT_COMP_METHOD)
        || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)) {
        *error = QStringLiteral("工作簿中的部件“%1”使用了不支持的压缩方式（%2）")
                     .arg(partName, methodName(st.comp_method));
        return nullptr;
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(ZipLimits::partBytes)) {
        *error = QStringLiteral("工作簿中的部件“%1”过大（解压后超过%2 MiB）")
                     .arg(partName)
                     .arg(ZipLimits::partBytes >> 20);
        return nullptr;
    }
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        *error = QStringLiteral("工作簿已损坏：部件“%1”无法打开（%2）")
                     .arg(partName, libzipReason(zip_error_code_zip(zip_get_error(m_archive))));
        return nullptr;
    }
    // The declared size has passed the cap above, so the device's check against it also bounds the
    // bytes delivered.
    return std::make_unique<ZipPartDevice>(file, partName, qint64(st.size));
}

std::optional<QString> ZipPackage::verifyPart(const QString &partName, const PartScan &scan) const
{
    QString error;
    const std::unique_ptr<ZipPartDevice> device = openPart(partName, &error);
    if (!device)
        return error;
    // The device stops at the first byte beyond the declared size, which is
    // never beyond the cap: nothing is inflated past it.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // Runs until read() returns 0, since the device compares the length with the declared size
    // only at the end. One buffer serves all pieces, so scan must copy whatever it wants to keep.
    for (;;) {
        const qint64 got = device->read(buffer.data(), buffer.size());
        if (got < 0)
            return device->failure().isEmpty()
                       ? QStringLiteral("工作簿已损坏：部件“%1”无法读取").arg(partName)
                       : device->failure();
        if (got == 0)
            return std::nullopt;
        if (scan) {
            // A reason from scan ends the inflating at once, and the rest of the part stays
            // unchecked.
            if (auto why = scan(QByteArrayView(buffer.constData(), got)))
                return why;
        }
    }
}

} // namespace kolmira::ooxml
