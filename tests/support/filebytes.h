// SPDX-License-Identifier: GPL-3.0-or-later
// A file's bytes for tests that check a job left an older file untouched.
#pragma once

#include <QByteArray>
#include <QString>

namespace kolmira::test {

// SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileHash(const QString &path);

// Writes bytes as the whole file; false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace kolmira::test
