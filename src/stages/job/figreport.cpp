// SPDX-License-Identifier: GPL-3.0-or-later
#include "figreport.h"

#include "ooxml/reportdocx.h"

#include "UI/opener.h"

namespace kolmira::stages {

// saved starts false and turns true as soon as the write reports no error, so a document that was
// written but not opened still counts as saved; only the answer text differs.
QString fig_write_to_docx(const QString &distribution, const QString &file_path, bool *saved)
{
    if (saved)
        *saved = false;
    if (const std::optional<QString> why = ooxml::write_report_docx(file_path, distribution))
        return QStringLiteral("保存docx文件时出错: ") + *why;
    if (saved)
        *saved = true;
    if (!ui::openFile(file_path))
        return QStringLiteral("塔板分布成功保存，但未能用默认程序打开");
    return QStringLiteral("塔板分布成功保存");
}

} // namespace kolmira::stages
