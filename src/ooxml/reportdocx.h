// SPDX-License-Identifier: GPL-3.0-or-later
// Word reports: a text saved as a one-paragraph .docx document.
//
//     if (const auto why = kolmira::ooxml::write_report_docx(path, text))
//         board.append(u"保存docx文件时出错: "_s + *why);   // nothing was written
//
// The document holds the whole text in one paragraph of one run set in 宋体
// (Latin and East-Asian fonts alike, nothing else set on the run); every line
// feed and every carriage return is a line break, every tab a tab, so the
// report keeps its lines. The rest of the document is a blank default: A4
// portrait with the usual margins, 10.5 pt text, zh-CN as the East-Asian
// language.
//
// Characters XML cannot carry (C0 controls other than tab, line feed and
// carriage return; U+FFFE, U+FFFF; unpaired surrogates) are written as
// U+FFFD, so any text gives a document Word opens.
//
// The package is built in memory and saved through QSaveFile: on failure the
// file that was at `path` (if any) is left as it was. The path is used as
// given: no extension added, no folder created. The writer opens nothing;
// the page hands the saved file to the opener.
#pragma once

#include <QString>

#include <optional>

namespace kolmira::ooxml {

// Nothing when the document was saved at path; otherwise why it was not.
std::optional<QString> write_report_docx(const QString &path, const QString &text);

} // namespace kolmira::ooxml
