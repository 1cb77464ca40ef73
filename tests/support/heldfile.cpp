// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolmira::test {

namespace {

QString asideName(const QString &path)
{
    return path + QStringLiteral(".data");
}

} // namespace

HeldFile::HeldFile(const QString &path)
    : m_path(path)
{
    QFile::copy(path, asideName(path));
    QFile::remove(path);
    m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

HeldFile::~HeldFile()
{
    release();
}

bool HeldFile::release(int msecs)
{
    if (!m_made || m_released)
        return m_released;
    QFile data(asideName(m_path));
    if (!data.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = data.readAll();
    QElapsedTimer clock;
    clock.start();
    int fd = -1;
    while ((fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK)) < 0) {
        if (clock.elapsed() > msecs)
            return false;
        QTest::qWait(5);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::close(fd);
    m_released = true;
    return written == bytes.size();
}

} // namespace kolmira::test
