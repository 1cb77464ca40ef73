// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/filebytes.h"

#include <QCryptographicHash>
#include <QFile>

namespace kolmira::test {

// Handles whole files in memory: a rewrite reads everything, replaces, and passes the result to
// writeFile, which truncates, so the new content may be shorter than the old.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

bool rewriteFile(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    file.close();
    // Checked before anything is written, so a file without the sought bytes stays untouched.
    if (!data.contains(from))
        return false;
    data.replace(from, to);
    return writeFile(path, data);
}

} // namespace kolmira::test
