// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllreport.h"

#include "ooxml/reportdocx.h"

#include "UI/opener.h"

namespace kolmira::stages {

// Writes first and opens second, so the two failures stay apart: a failed write leaves saved
// false, while a document that merely cannot be opened still reports saved true.
QString write_to_docx(const QString &calText, const QString &file_path, bool *saved)
{
    if (saved)
        *saved = false;
    if (const auto why = ooxml::write_report_docx(file_path, calText))
        return jllReportSaveError + *why;
    if (saved)
        *saved = true;
    if (!ui::openFile(file_path))
        return jllReportNotOpened + QStringLiteral("系统没有可以打开该文件的程序");
    return jllReportSaved;
}

} // namespace kolmira::stages
