// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be written, in words the user reads.
//
// Qt's and the system's reasons are English, and some are lost on the way:
// QSaveFile reports a full disk as "Unknown error". So the reason is worked
// out again from the error number the failed call left behind and from the
// state of the file, its folder and its disk, right after the failure (a
// QSaveFile still holds its temporary file until cancelWriting(), so a full
// disk is still full then). Saves go through SaveFile (savefile.h), which
// takes the reason of a short write as it happens.
#pragma once

#include <QString>

#include <cerrno>

class QFileDevice;

namespace kolmira {

// "磁盘空间不足", "磁盘是只读的", "文件是只读的", "这是一个文件夹", "文件夹不存在",
// "没有写入权限"; anything else "系统错误：" followed by the system's own
// text. systemError is errno as the failed call left it.
QString fileFailureReason(const QString &path, const QString &systemText, int systemError);

// The same for a file device that failed: its file name (for a QSaveFile the
// file being replaced) and its error text.
QString fileFailureReason(const QFileDevice &file, int systemError = errno);

} // namespace kolmira
