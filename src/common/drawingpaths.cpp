// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingpaths.h"

#include "error.h"

#include <QDir>
#include <QFileInfo>

namespace kolmira {

QString absoluteClean(const QString &path)
{
    // An already absolute path ignores the working directory. cleanPath works on the text alone:
    // it folds ".." and doubled slashes but resolves no links.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Compared as text first, so that an output path whose file does not exist yet still matches
    // itself.
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    // Two missing files have no canonical path: they are not one file.
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

QStringList templatePaths()
{
    // Resolved anew at each call, so the result follows the current working directory.
    return {absoluteClean(QStringLiteral("zelbo//c - COPY.dxf")),
            absoluteClean(QStringLiteral("zelbo//c-tb.dxf")),
            absoluteClean(QStringLiteral("zelbo//fig.dxf"))};
}

bool isTemplatePath(const QString &path)
{
    const QString absolute = absoluteClean(path);
    for (const QString &templatePath : templatePaths()) {
        if (sameFile(absolute, templatePath))
            return true;
    }
    return false;
}

void checkOutputPath(const QString &outputPath, const QString &templatePath)
{
    // Must come first: made absolute, an empty path would turn into the working directory.
    if (outputPath.isEmpty())
        throw Error(QStringLiteral("没有选择保存位置"));
    if (isTemplatePath(outputPath) || sameFile(outputPath, absoluteClean(templatePath)))
        throw Error(QStringLiteral("保存位置不能是绘图模板文件（") + outputPath
                    + QStringLiteral("），请另选保存位置"));
}

} // namespace kolmira
