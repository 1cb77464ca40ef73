#include "dxf.h"

#include "caderror.h"
#include "document.h"

#include <QFileInfo>

namespace kolmira::cad::dxf {

std::unique_ptr<Document> read(QByteArrayView, const QString &sourceName)
{
    throw CadError(QStringLiteral("DXF 读入尚未完成: %1").arg(sourceName));
}

std::unique_ptr<Document> load(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw CadError(QStringLiteral("图形文件不存在: %1").arg(path));
    throw CadError(QStringLiteral("DXF 读入尚未完成: %1").arg(path));
}

} // namespace kolmira::cad::dxf
