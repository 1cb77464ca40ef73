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

// The zlib level of a saved PNG. The staircase is mostly white with thin
// lines: the fastest level makes a file a little larger in a fraction of
// the default's time, and PNG keeps every pixel at any level.
inline constexpr int pngCompressionLevel = 1;

// Writes the picture at path (absolute) in the format of its suffix, through
// a temporary file; nothing when written, else why not (path unchanged). A
// PNG is written at pngCompressionLevel unless another level is given.
std::optional<QString> savePicture(const QImage &picture, const QString &path,
                                   int pngLevel = pngCompressionLevel);

} // namespace kolmira::stages
