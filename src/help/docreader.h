// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a help page: the whole file as UTF-8 text.
#pragma once

#include "helpservices.h"

#include <QString>

#include <optional>

namespace kolmira::help {

enum class ReadFailure { None, Missing, Denied, NotUtf8, Other };

struct ReadResult
{
    // The text with its line ends unified to LF; a leading byte-order mark
    // stays as U+FEFF. An empty file gives an empty text, a failure none.
    std::optional<QString> text;
    ReadFailure failure = ReadFailure::None;
    QString message; // what went wrong, for ReadFailure::Other
};

// A help page is far smaller; a larger file is refused rather than read.
inline constexpr qint64 maxDocumentBytes = 64 * 1024 * 1024;

ReadResult readDocument(const QString &file_path);

// Reads and writes one record to the help log when reading fails.
std::optional<QString> _read_file_content(const QString &file_path, const HelpLog &log);

} // namespace kolmira::help
