// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer that "查看结果" opens: the engine's drawing window, showing the
// drawing the opening job has already read.
#include "startcadthread.h"

#include "cad/document.h"
#include "cad/drawingwindow.h"

namespace kolmira::condition {

DrawingViewer standard_drawing_viewer()
{
    return [](std::unique_ptr<cad::Document> document, const QString &path) -> QWidget * {
        auto *window = new cad::DrawingWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setDrawing(std::shared_ptr<const cad::Document>(std::move(document)), path);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    };
}

} // namespace kolmira::condition
