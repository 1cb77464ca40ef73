// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "common/log.h"
#include "common/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringDecoder>
#include <QTranslator>

namespace kolmira::app {

// Reads the start-up text files and installs Qt's translation, turning failures into plain return
// values for the caller. A failed text load comes back as a message in place of the text, a failed
// read of the agreement record counts as a first run, and a missing translation gives false.
QString load_text_file(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return QStringLiteral("[文件未找到: ") + filePath + QLatin1Char(']');
    if (info.isDir())
        return QStringLiteral("[读取文件错误: 是一个文件夹]");
    QFile file;
    if (const auto why = openRegularFile(file, filePath))
        return QStringLiteral("[读取文件错误: ") + *why + QLatin1Char(']');
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("[读取文件错误: ") + file.errorString() + QLatin1Char(']');
    // Stateless makes a character cut off at the end of the file an error; otherwise the decoder
    // would wait for more bytes and report nothing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return QStringLiteral("[读取文件错误: 不是有效的 UTF-8 文本]");
    return text;
}

bool check_first_run()
{
    const QFileInfo info(agreementRecordPath);
    if (!info.exists())
        return true;
    QFile file;
    // A folder is ruled out before opening; in both cases the reason ends up in why, and an empty
    // why means the file is open.
    const std::optional<QString> why = info.isDir() ? std::optional(QStringLiteral("是一个文件夹"))
                                                    : openRegularFile(file, agreementRecordPath);
    if (why) {
        log::moduleLogger().error(QStringLiteral("无法读取同意状态，将重新显示协议向导: ") + *why);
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
    // The comparison is exact: "accepted" followed by a line break still shows the wizard.
    return content != agreementAcceptedText;
}

bool installQtTranslation(QCoreApplication &app)
{
    // Qt keeps only a pointer to an installed translator, so it must outlive this function; as a
    // child of app it does.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace kolmira::app
