// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the drawing pages' forms: SVG widgets that remember which
// picture they show, so that a test (or a handler) can read it back.
#pragma once

#include <QString>

class QSvgWidget;

namespace kolmira::ui {

// Loads a picture into a picture widget and remembers its path in the
// widget's "picture" property.
void showPicture(QSvgWidget *widget, const QString &path);

} // namespace kolmira::ui
