// SPDX-License-Identifier: GPL-3.0-or-later
#include "svgpicture.h"

#include <QSvgWidget>

namespace kolmira::ui {

// Loads the picture and records its path, even when the load fails.
void showPicture(QSvgWidget *widget, const QString &path)
{
    widget->load(path);
    widget->setProperty("picture", path);
}

} // namespace kolmira::ui
