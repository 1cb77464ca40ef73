// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file the user names, for reading, only when it is a regular file.
//
// A path may name a pipe (opening it waits for a writer for ever), a device
// (/dev/zero never ends) or a folder. The file is opened without blocking
// and the open file itself is asked what it is, so nothing can take its
// place between the question and the read; a symbolic link to a regular
// file is followed and read as that file.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFile;

namespace kolmira {

// Opens path into file (read-only); nothing on success, else the reason in
// the user's words: "文件不存在", "这是一个文件夹，不是文件",
// "这不是普通文件（可能是管道或设备）", "没有读取权限", or "无法打开文件："
// followed by the system's text.
std::optional<QString> openRegularFile(QFile &file, const QString &path);

// For tests: gate runs with the path before every openRegularFile, in the
// opening thread, so that a test can hold a job where it reads a file; an
// empty one removes it.
void setReadGateForTests(std::function<void(const QString &path)> gate);

} // namespace kolmira
