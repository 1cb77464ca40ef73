// SPDX-License-Identifier: GPL-3.0-or-later
// The staircase picture of a plate-by-plate calculation saved as an image
// file and handed to the image viewer.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace kolmira::stages {

class CalSolution;

struct StaircaseOutcome
{
    // Whether the picture was written; when not, nothing changed at the path.
    bool written = false;
    // The absolute path written (".png" added to a name without a suffix).
    QString path;
    // Written: "打开成功", or "打开图片时出错: " and why the picture could not
    // be read back or opened. Not written: why.
    QString text;
};

// Draws the figure and writes it through a temporary file that replaces the
// target only once complete, in the format of the name's suffix; then reads
// it back and opens it.
StaircaseOutcome plot_curve(const CalSolution &solution, const QString &file_path);

// The compression of a saved PNG, on QImageWriter's scale of 0 to 100, which
// Qt maps onto zlib's levels 0 to 9 as value·9/91: 11 is zlib's fastest level
// that compresses. The staircase is mostly white with thin lines: the file is
// a little larger than at Qt's default, written in far less time, and PNG
// keeps every pixel at any level.
inline constexpr int pngCompression = 11;

// Writes the picture at path (absolute) in the format of its suffix, through
// a temporary file; nothing when written, else why not (path unchanged). A
// PNG is written at pngCompression unless another value is given (-1: Qt's
// default).
std::optional<QString> savePicture(const QImage &picture, const QString &path,
                                   int compression = pngCompression);

} // namespace kolmira::stages
