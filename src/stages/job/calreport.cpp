// SPDX-License-Identifier: GPL-3.0-or-later
#include "calreport.h"

#include "stages/check/calsolution.h"

#include "UI/opener.h"
#include "common/error.h"
#include "ooxml/reportdocx.h"

namespace kolmira::stages {

// An error value and an exception from the writing both end up as the returned text, so neither
// reaches the caller as a throw.
QString write_to_docx(const CalSolution &solution, const QString &file_path, bool *saved)
{
    if (saved)
        *saved = false;
    try {
        if (const auto why = ooxml::write_report_docx(file_path, solution.cal_text()))
            return QStringLiteral("保存docx文件时出错: ") + *why;
    } catch (...) {
        return QStringLiteral("保存docx文件时出错: ") + current_error_text();
    }
    // Set before the opening is tried, so saved stays true when only that fails.
    if (saved)
        *saved = true;
    if (!ui::openFile(file_path))
        return QStringLiteral("计算过程成功保存，但无法打开：没有可以打开该文件的应用程序");
    return QStringLiteral("计算过程成功保存");
}

} // namespace kolmira::stages
