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

// Writes the picture at path (absolute) in the format of its suffix, through
// a temporary file; nothing when written, else why not (path unchanged).
std::optional<QString> savePicture(const QImage &picture, const QString &path);

} // namespace kolmira::stages
