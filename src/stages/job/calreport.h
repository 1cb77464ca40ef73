// SPDX-License-Identifier: GPL-3.0-or-later
// The Word report of a plate-by-plate calculation: its calculation text as a
// one-paragraph .docx document, handed to the word processor once saved.
#pragma once

#include <QString>

namespace kolmira::stages {

class CalSolution;

// Saves the report at file_path (used as given) and opens it. Answers the
// text of the board's outcome line: "计算过程成功保存"; "保存docx文件时出错: "
// and why, when nothing was saved (a file already there is left as it was);
// or "计算过程成功保存，但无法打开：" and why, when the saved report could not
// be opened. saved, when given, tells whether the report was written.
QString write_to_docx(const CalSolution &solution, const QString &file_path, bool *saved = nullptr);

} // namespace kolmira::stages
