// SPDX-License-Identifier: GPL-3.0-or-later
// The Word report of a shortcut calculation: the calculation text saved as a
// .docx document and handed to the desktop to open.
#pragma once

#include <QString>

namespace kolmira::stages {

inline const QString jllReportSaved = QStringLiteral("计算过程成功保存");
inline const QString jllReportSaveError = QStringLiteral("保存docx文件时出错: ");
inline const QString jllReportNotOpened = QStringLiteral("计算过程成功保存，但无法打开：");

// Writes calText to file_path (the old file stays when the write fails) and
// opens the document; answers the outcome for the board: saved, not saved
// and why, or saved but not opened. saved, when given, tells whether the
// document was written.
QString write_to_docx(const QString &calText, const QString &file_path, bool *saved = nullptr);

} // namespace kolmira::stages
