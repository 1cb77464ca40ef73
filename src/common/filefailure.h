// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be written, in words the user reads.
//
// Qt's and the system's reasons are English, and some are lost on the way:
// QSaveFile reports a full disk as "Unknown error". So the reason is worked
// out again from the error number the failed call left behind and from the
// state of the file, its folder and its disk, right after the failure (a
// QSaveFile still holds its temporary file until cancelWriting(), so a full
// disk is still full then):
//
//     QSaveFile file(path);
//     if (file.write(bytes) != bytes.size()) {
//         const QString why = fileFailureReason(file); // before anything else
//         file.cancelWriting();
//         ...
//     }
#pragma once

#include <QString>

#include <cerrno>
#include <optional>

class QFileDevice;
class QSaveFile;

namespace kolmira {

// "磁盘空间不足", "磁盘是只读的", "文件是只读的", "这是一个文件夹", "文件夹不存在",
// "没有写入权限"; anything else "系统错误：" followed by the system's own
// text. systemError is errno as the failed call left it.
QString fileFailureReason(const QString &path, const QString &systemText, int systemError);

// The same for a file device that failed: its file name (for a QSaveFile the
// file being replaced) and its error text.
QString fileFailureReason(const QFileDevice &file, int systemError = errno);

// Commits what was written to the file; nothing on success, else the reason,
// and the old file stays as it was. Qt's commit replaces the old file even
// when the last buffered bytes could not be written (a full disk leaves an
// empty or cut file), so the buffer is written out first.
std::optional<QString> commitFile(QSaveFile &file);

} // namespace kolmira
