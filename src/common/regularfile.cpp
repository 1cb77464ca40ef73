// SPDX-License-Identifier: GPL-3.0-or-later
#include "regularfile.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolmira {

namespace {

QString openFailure(int error)
{
    switch (error) {
    case ENOENT:
    // ENOTDIR means a middle part of the path is not a folder, so nothing can exist below it.
    case ENOTDIR:
        return QStringLiteral("文件不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读取权限");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    default:
        break;
    }
    char text[256];
    // The GNU strerror_r, which answers its own text or one in text.
    return QStringLiteral("无法打开文件：")
           + QString::fromLocal8Bit(strerror_r(error, text, sizeof text));
}

// Guards readGate, which one thread may replace while another opens a file.
QMutex gateMutex;
std::function<void(const QString &)> readGate;

} // namespace

void setReadGateForTests(std::function<void(const QString &path)> gate)
{
    QMutexLocker lock(&gateMutex);
    readGate = std::move(gate);
}

std::optional<QString> openRegularFile(QFile &file, const QString &path)
{
    // The gate is copied under the lock and called after its release: a gate that holds its thread
    // for long then blocks neither setReadGateForTests nor other opens.
    std::function<void(const QString &)> gate;
    {
        QMutexLocker lock(&gateMutex);
        gate = readGate;
    }
    if (gate)
        gate(path);
    if (path.isEmpty())
        return QStringLiteral("文件不存在");
    // O_CLOEXEC keeps the descriptor from leaking into programs started while the file is open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // close() may overwrite errno, so the cause is saved first.
        const int error = errno;
        ::close(fd);
        return openFailure(error);
    }
    // Opening a folder read-only succeeds on Linux, so folders are caught here rather than through
    // EISDIR.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? QStringLiteral("这是一个文件夹，不是文件")
                                   : QStringLiteral("这不是普通文件（可能是管道或设备）");
    }
    // Reads of a regular file never wait; the flag goes only for tidiness.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From a successful open on, file owns fd and closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("无法打开文件：") + file.errorString();
    }
    return std::nullopt;
}

} // namespace kolmira
