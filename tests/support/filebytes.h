// SPDX-License-Identifier: GPL-3.0-or-later
// A file's bytes for tests that check a job left an older file untouched,
// and for tests that break a copy of a file on purpose.
#pragma once

#include <QByteArray>
#include <QString>

namespace kolmira::test {

// SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileHash(const QString &path);

// Writes bytes as the whole file; false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

// Rewrites the file with every occurrence of from replaced by to; false when
// the file cannot be read or written or does not hold from (a fixture that
// no longer matches the file it breaks).
bool rewriteFile(const QString &path, const QByteArray &from, const QByteArray &to);

} // namespace kolmira::test
