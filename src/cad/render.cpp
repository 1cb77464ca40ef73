#include "render.h"

#include "document.h"

namespace kolmira::cad {

QString cadFontFamily() { return QStringLiteral("Noto Sans CJK SC"); }

void renderDocument(QPainter &, const Document &, const QTransform &, const RenderOptions &) {}

QTransform fitTransform(const Extents &, const QRectF &, double) { return {}; }

QImage renderImage(const Document &, QSize size, const RenderOptions &)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool writePdf(const Document &, const QString &, bool, QString *error)
{
    if (error)
        *error = QStringLiteral("PDF 输出尚未完成");
    return false;
}

} // namespace kolmira::cad
