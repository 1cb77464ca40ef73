// SPDX-License-Identifier: GPL-3.0-or-later
#include "filefailure.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstring>

namespace kolmira {

namespace {

QString systemErrorText(int code)
{
    char buffer[256];
    // The GNU strerror_r, which answers its own text or one in buffer.
    return QString::fromLocal8Bit(strerror_r(code, buffer, sizeof buffer));
}

} // namespace

QString fileFailureReason(const QString &path, const QString &systemText, int systemError)
{
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (file.isDir())
        return QStringLiteral("这是一个文件夹，不是文件");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("文件夹不存在");
    if (systemError == ENOSPC || systemError == EDQUOT)
        return QStringLiteral("磁盘空间不足");
    const QStorageInfo disk(folder.absoluteFilePath());
    if (systemError == EROFS || (disk.isValid() && disk.isReadOnly()))
        return QStringLiteral("磁盘是只读的，不能写入");
    // The error number is not always left (Qt's buffered writes lose it), but
    // a disk without a byte to spare tells the same.
    if (disk.isValid() && disk.bytesAvailable() == 0)
        return QStringLiteral("磁盘空间不足");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("文件是只读的，不能改写");
    if (systemError == EACCES || systemError == EPERM || !folder.isWritable())
        return QStringLiteral("没有写入权限");
    if (systemError == ENOENT || systemError == ENOTDIR)
        return QStringLiteral("文件夹不存在");
    QString text = systemText.trimmed();
    if ((text.isEmpty() || text == QLatin1String("Unknown error")) && systemError != 0)
        text = systemErrorText(systemError);
    if (text.isEmpty())
        text = QStringLiteral("未知错误");
    return QStringLiteral("系统错误：") + text;
}

QString fileFailureReason(const QFileDevice &file, int systemError)
{
    return fileFailureReason(file.fileName(), file.errorString(), systemError);
}

} // namespace kolmira
