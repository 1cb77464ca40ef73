// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace kolmira::ui {

namespace {

// Remembers, per dialog kind and in memory only, the folder last used, and picks from it where the
// next dialog opens. Noting a file stores its parent folder; asking for a start tries the
// remembered folder, documents, home and temp in turn and takes the first that passes the check.
// The table and its mutex are function-local statics built on first use, and every access to the
// table must hold the lock.
QMutex &savedLock()
{
    static QMutex lock;
    return lock;
}

QHash<SaveDialogKind, QString> &savedFolders()
{
    static QHash<SaveDialogKind, QString> folders;
    return folders;
}

// Resolves symbolic links, so a link to the run folder compares equal to it. The canonical path of
// something that does not exist is empty, hence the fallback to the cleaned absolute path.
QString canonical(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : path;
}

// An absolute folder that exists and is not the run folder, cleaned; else "".
QString usableFolder(const QString &folder)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return {};
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    if (canonical(folder) == canonical(QDir::currentPath()))
        return {};
    // Returns the path as given, not its canonical form, so a folder reached through a link keeps
    // the name the user knows.
    return QDir::cleanPath(info.absoluteFilePath());
}

QString startFolder(SaveDialogKind kind)
{
    QString remembered;
    {
        // The lock covers the lookup alone; the file system checks below run without it. A kind
        // never noted yields an empty string, which usableFolder rejects.
        const QMutexLocker locker(&savedLock());
        remembered = savedFolders().value(kind);
    }
    for (const QString &candidate :
         {remembered, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
          QDir::homePath(), QDir::tempPath()}) {
        const QString folder = usableFolder(candidate);
        if (!folder.isEmpty())
            return folder;
    }
    // Home, temp and run folder all the same or missing: the root is still
    // an absolute folder outside the program's data.
    return QDir::rootPath();
}

} // namespace

QString saveDialogStartPath(SaveDialogKind kind, const QString &fileName)
{
    // Strips any directory from the name: "a/b.dxf" becomes "b.dxf", so the result stays in the
    // start folder.
    return QDir(startFolder(kind)).filePath(QFileInfo(fileName).fileName());
}

void noteSavedFile(SaveDialogKind kind, const QString &path)
{
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    const QMutexLocker locker(&savedLock());
    savedFolders().insert(kind, folder);
}

QString openDialogStartFolder(SaveDialogKind kind)
{
    return startFolder(kind);
}

void noteOpenedFile(SaveDialogKind kind, const QString &path)
{
    noteSavedFile(kind, path);
}

void forgetSavedFiles()
{
    const QMutexLocker locker(&savedLock());
    savedFolders().clear();
}

} // namespace kolmira::ui
