// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "common/log.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QStringDecoder>

namespace kolmira::app {

namespace {

// Registering a 20 MB font collection costs tens of milliseconds and adds the
// same faces again, so each file is registered once per process and the
// families it gave are remembered.
struct Registered
{
    bool done = false;
    QStringList families;
};

QStringList register_font(const QString &path, Registered &slot)
{
    if (!slot.done) {
        slot.done = true;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0)
            slot.families = QFontDatabase::applicationFontFamilies(id);
    }
    return slot.families;
}

std::optional<QString> preferred_family(const QStringList &families)
{
    if (families.isEmpty())
        return std::nullopt;
    for (const QString &family : families) {
        if (family.endsWith(QLatin1String(" SC")) || family.contains(QLatin1String("Sans SC")))
            return family;
    }
    return families.first();
}

} // namespace

std::optional<QString> load_fonts(const QString &mode)
{
    static Registered regular;
    static Registered bold;
    const QStringList regularFamilies = register_font(regular_font_path, regular);
    const QStringList boldFamilies = register_font(bold_font_path, bold);

    std::optional<QString> family;
    if (mode == QLatin1String("r") || mode == QLatin1String("R"))
        family = preferred_family(regularFamilies);
    else if (mode == QLatin1String("b") || mode == QLatin1String("B"))
        family = preferred_family(boldFamilies);
    if (family)
        QFont::insertSubstitution(form_font_family, *family);
    return family;
}

bool set_font(QApplication &app)
{
    const std::optional<QString> family = load_fonts(QStringLiteral("b"));
    if (!family)
        return false;
    QFont font(*family);
    font.setPointSize(9);
    app.setFont(font);
    return true;
}

QString load_text_file(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return QStringLiteral("[文件未找到: ") + filePath + QLatin1Char(']');
    QFile file(filePath);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = info.isDir() ? QStringLiteral("是一个文件夹") : file.errorString();
        return QStringLiteral("[读取文件错误: ") + reason + QLatin1Char(']');
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("[读取文件错误: ") + file.errorString() + QLatin1Char(']');
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return QStringLiteral("[读取文件错误: 不是有效的 UTF-8 文本]");
    return text;
}

bool check_first_run()
{
    const QFileInfo info(agreement_record_path);
    if (!info.exists())
        return true;
    QFile file(agreement_record_path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        log::moduleLogger().error(
            QStringLiteral("无法读取同意状态，将重新显示协议向导: ")
            + (info.isDir() ? QStringLiteral("是一个文件夹") : file.errorString()));
        return true;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        log::moduleLogger().error(QStringLiteral("无法读取同意状态，将重新显示协议向导: ")
                                  + file.errorString());
        return true;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString content = decoder(bytes);
    if (decoder.hasError())
        return true;
    return content != agreement_accepted_text;
}

} // namespace kolmira::app
