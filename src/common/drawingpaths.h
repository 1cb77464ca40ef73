// SPDX-License-Identifier: GPL-3.0-or-later
// The paths a drawing job reads and writes: made absolute against the
// working directory, and kept off the templates, so that no drawing is ever
// saved over the template it was drawn from or over another one.
#pragma once

#include <QString>
#include <QStringList>

namespace kolmira {

// The path made absolute against the working directory and normalised.
QString absoluteClean(const QString &path);

// Whether two paths name one file: the same absolute path, or the same
// existing file reached through a link.
bool sameFile(const QString &a, const QString &b);

// The three drawing templates of the folder "zelbo" (absolute): no drawing
// may be saved over one of them.
QStringList templatePaths();

// Whether path names one of the templates (also through a link).
bool isTemplatePath(const QString &path);

// Throws kolmira::Error with the reason the user reads when the output path
// (absolute) is empty or names a template: one of the three, or the job's own
// templatePath wherever that lies.
void checkOutputPath(const QString &outputPath, const QString &templatePath);

} // namespace kolmira
