// SPDX-License-Identifier: GPL-3.0-or-later
#include "artifacts.h"

#include <QDir>
#include <QFile>

namespace kolmira::test {

// Takes the target folder from the environment and creates it if missing before copying.
bool keepArtifact(const QString &file, const QString &name)
{
    const QString dir = qEnvironmentVariable("KOLMIRA_ARTIFACTS_DIR");
    if (dir.isEmpty())
        return true;
    if (!QDir().mkpath(dir))
        return false;
    const QString copy = QDir(dir).filePath(name);
    // QFile::copy refuses to overwrite, so an older copy must go first.
    QFile::remove(copy);
    return QFile::copy(file, copy);
}

} // namespace kolmira::test
