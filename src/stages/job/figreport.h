// SPDX-License-Identifier: GPL-3.0-or-later
// The stage-composition report: the stage list written as a one-paragraph
// Word document in 宋体, then handed to the desktop to open.
#pragma once

#include <QString>

namespace kolmira::stages {

// Writes distribution to file_path (through QSaveFile: a failure leaves the
// old file intact) and opens it; answers the board's text: "塔板分布成功保存",
// "塔板分布成功保存，但未能用默认程序打开" when the desktop did not take the
// saved file, or "保存docx文件时出错: " and the reason. saved, when given,
// tells whether the document was written.
QString fig_write_to_docx(const QString &distribution, const QString &file_path,
                          bool *saved = nullptr);

} // namespace kolmira::stages
