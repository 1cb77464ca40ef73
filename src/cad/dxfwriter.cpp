#include "dxf.h"

#include "caderror.h"
#include "document.h"

namespace kolmira::cad::dxf {

void write(const Document &, QIODevice &)
{
    throw CadError(QStringLiteral("DXF 输出尚未完成"));
}

void save(const Document &, const QString &path)
{
    throw CadError(QStringLiteral("DXF 输出尚未完成: %1").arg(path));
}

} // namespace kolmira::cad::dxf
