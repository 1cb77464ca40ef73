// SPDX-License-Identifier: GPL-3.0-or-later
#include "calstaircase.h"

#include "stages/check/calsolution.h"
#include "stages/drawing/chinesefont.h"
#include "stages/drawing/theostaircase.h"

#include "UI/opener.h"
#include "common/error.h"
#include "common/filefailure.h"
#include "common/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace kolmira::stages {

namespace {

StaircaseOutcome notWritten(const QString &path, const QString &why)
{
    return {false, path, why};
}

} // namespace

std::optional<QString> savePicture(const QImage &picture, const QString &path, int compression)
{
    // Lower-casing lets "A.PNG" match the writer's list, which holds lower-case names. An empty
    // suffix is not in it and is refused before any file is opened.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray format = suffix.toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return QStringLiteral("不支持的图片格式：%1").arg(suffix);

    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入 %1：%2")
            .arg(QDir::toNativeSeparators(path), fileFailureReason(file));
    QImageWriter writer(&file, format);
    if (format == "png")
        writer.setCompression(compression);
    if (!writer.write(picture)) {
        // Taken before cancelWriting, whose own system calls could change errno.
        const QString why = file.shortWrite().value_or(
            fileFailureReason(path, writer.errorString(), errno));
        file.cancelWriting();
        return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), why);
    }
    // The target is replaced only here; each earlier return leaves it as it was.
    if (const auto why = commitFile(file))
        return QStringLiteral("无法保存 %1：%2").arg(QDir::toNativeSeparators(path), *why);
    return std::nullopt;
}

StaircaseOutcome plot_curve(const CalSolution &solution, const QString &file_path)
{
    // "out/fig" becomes an absolute path ending in "out/fig.png". "fig.v2" already has a suffix,
    // so nothing is added and savePicture refuses "v2" as a format.
    QString path = QDir::cleanPath(QFileInfo(file_path).absoluteFilePath());
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    try {
        setup_chinese_font();
        const QImage picture = drawStaircase(solution, chartFontFamilies());
        if (picture.isNull())
            return notWritten(path, QStringLiteral("无法生成阶梯图图像"));
        if (const auto why = savePicture(picture, path))
            return notWritten(path, *why);
    } catch (...) {
        return notWritten(path, current_error_text());
    }

    // From here on the file exists, so every outcome says written, even when its text reports a
    // problem. Reading decodes the whole picture, which also catches a file that has a valid
    // header but damaged content.
    QImageReader reader(path);
    if (reader.read().isNull())
        return {true, path, QStringLiteral("打开图片时出错: ") + reader.errorString()};
    if (!ui::openFile(path))
        return {true, path, QStringLiteral("打开图片时出错: 没有可以打开该文件的应用程序")};
    return {true, path, QStringLiteral("打开成功")};
}

} // namespace kolmira::stages
