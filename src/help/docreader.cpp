// SPDX-License-Identifier: GPL-3.0-or-later
#include "docreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kolmira::help {

namespace {

// Turns a help page on disk into text in steps that can each end in a ReadFailure: checks on the
// file's kind and size, one bounded read, strict UTF-8 decoding, then the line ends. readDocument
// reports the outcome without logging; _read_file_content wraps it, writes the record and hands on
// only the text. CRLF is replaced before a lone CR, since the other order would make two line
// feeds of one CRLF.
QString unify_line_ends(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

ReadResult failed(ReadFailure failure, const QString &message = {})
{
    ReadResult r;
    r.failure = failure;
    r.message = message;
    return r;
}

} // namespace

ReadResult readDocument(const QString &file_path)
{
    // exists() follows symbolic links, so a dangling link is reported as Missing too.
    const QFileInfo info(file_path);
    if (!info.exists())
        return failed(ReadFailure::Missing);
    if (info.isDir())
        return failed(ReadFailure::Other, QStringLiteral("是一个文件夹"));
    // A pipe or a device among the pages would hold the viewer for ever.
    if (!info.isFile())
        return failed(ReadFailure::Other, QStringLiteral("不是普通文件（可能是管道或设备）"));
    if (!info.isReadable())
        return failed(ReadFailure::Denied);
    if (info.size() > maxDocumentBytes)
        return failed(ReadFailure::Other, QStringLiteral("文件过大"));
    QFile file(file_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            return failed(ReadFailure::Denied);
        return failed(ReadFailure::Other, file.errorString());
    }
    // Read one byte past the bound: a file that grew after the size check is
    // still refused.
    const QByteArray bytes = file.read(maxDocumentBytes + 1);
    // read() gives an empty array both for an empty file and for an error, so only the error state
    // tells them apart.
    if (file.error() != QFileDevice::NoError)
        return failed(ReadFailure::Other, file.errorString());
    if (bytes.size() > maxDocumentBytes)
        return failed(ReadFailure::Other, QStringLiteral("文件过大"));
    // Stateless makes a sequence cut short at the end of the file an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                     | QStringDecoder::Flag::ConvertInitialBom);
    // The decoding runs when the result is converted to QString, so hasError() means something
    // only after this line.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return failed(ReadFailure::NotUtf8);
    ReadResult r;
    r.text = unify_line_ends(std::move(text));
    return r;
}

std::optional<QString> _read_file_content(const QString &file_path, const HelpLog &log)
{
    ReadResult r = readDocument(file_path);
    switch (r.failure) {
    case ReadFailure::None:
        break;
    case ReadFailure::Missing:
        writeLog(log, LogLevel::Warning, QStringLiteral("文件不存在: ") + file_path);
        break;
    case ReadFailure::Denied:
        writeLog(log, LogLevel::Error, QStringLiteral("没有权限读取文件: ") + file_path);
        break;
    case ReadFailure::NotUtf8:
        writeLog(log, LogLevel::Error, QStringLiteral("文件编码错误: ") + file_path);
        break;
    case ReadFailure::Other:
        writeLog(log, LogLevel::Error,
                 QStringLiteral("读取文件时发生未知错误 ") + file_path + QStringLiteral(": ")
                     + r.message);
        break;
    }
    return std::move(r.text);
}

} // namespace kolmira::help
