// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include "filefailure.h"

#include <algorithm>
#include <cerrno>

namespace kolmira {

SaveFile::SaveFile(const QString &name)
    : QSaveFile(name)
{}

SaveFile::~SaveFile() = default;

qint64 SaveFile::writeData(const char *data, qint64 len)
{
    // After a short write the file has a hole where the lost bytes belong:
    // nothing written after it can make the file whole.
    if (m_shortWrite)
        return -1;
    const qint64 start = pos();
    const qint64 written = QSaveFile::writeData(data, len);
    if (written != len) {
        const int error = errno;
        m_shortWrite = kolmira::fileFailureReason(static_cast<const QFileDevice &>(*this), error);
    }
    if (written > 0)
        m_end = std::max(m_end, start + written);
    return written;
}

QString fileFailureReason(const SaveFile &file)
{
    if (const auto why = file.shortWrite())
        return *why;
    return fileFailureReason(static_cast<const QFileDevice &>(file));
}

namespace {

std::optional<QString> abandon(SaveFile &file, const QString &why)
{
    file.cancelWriting();
    file.commit(); // closes the device; the temporary file is gone
    return why;
}

// Writes out what Qt still buffers, all of it: one flush may leave a part.
bool flushAll(SaveFile &file)
{
    while (file.bytesToWrite() > 0) {
        const qint64 before = file.bytesToWrite();
        if (!file.flush() || file.bytesToWrite() >= before)
            return false;
    }
    return file.flush();
}

} // namespace

std::optional<QString> commitFile(SaveFile &file)
{
    // A write that failed before is told now, while its temporary file still
    // holds the disk it filled.
    if (file.shortWrite() || file.error() != QFileDevice::NoError || !flushAll(file))
        return abandon(file, fileFailureReason(file));
    // The disk's own count: every byte the writers were told was taken is
    // there.
    const qint64 size = file.size();
    if (size != file.bytesTaken()) {
        const int error = errno;
        return abandon(file, fileFailureReason(file.fileName(),
                                               QStringLiteral("文件只写入了 %1 字节，应为 %2 字节")
                                                   .arg(size)
                                                   .arg(file.bytesTaken()),
                                               size < 0 ? error : 0));
    }
    if (!file.commit())
        return fileFailureReason(file);
    return std::nullopt;
}

} // namespace kolmira
