// The viewer that "查看结果" opens: the engine's drawing window.
#include "startcadthread.h"

#include "cad/document.h"
#include "cad/render.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace kolmira::condition {

DrawingViewer standard_drawing_viewer()
{
    return [](std::unique_ptr<cad::Document> document, const QString &path) -> QWidget * {
        auto *label = new QLabel;
        label->setAttribute(Qt::WA_DeleteOnClose);
        label->setWindowTitle(QFileInfo(path).fileName());
        label->setPixmap(QPixmap::fromImage(cad::renderImage(*document, QSize(800, 1000))));
        label->show();
        return label;
    };
}

} // namespace kolmira::condition
