// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagerels.h"

#include "xmlpart.h"

#include <QUrl>

namespace kolmira::ooxml {

QString relationshipsPart(const QString &sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString folder = sourcePart.left(slash + 1);
    return folder + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

std::optional<std::vector<Relationship>> readRelationships(const ZipPackage &package,
                                                           const QString &sourcePart,
                                                           QString *error)
{
    XmlPart part(package, relationshipsPart(sourcePart));
    std::vector<Relationship> rels;
    while (part.next()) {
        if (!part.isStart(u"Relationship"))
            continue;
        const QXmlStreamAttributes a = part.xml().attributes();
        rels.push_back(
            {a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
             a.value(QLatin1String("Target")).toString(),
             a.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) == 0});
        if (rels.size() > std::size_t(ZipLimits::entries) * 4) {
            part.fail(QStringLiteral("工作簿已损坏：部件“%1”中的关系过多").arg(part.name()));
            break;
        }
    }
    if (part.failed()) {
        *error = part.failure();
        return std::nullopt;
    }
    return rels;
}

bool hasType(const Relationship &rel, QStringView typeName)
{
    const QStringView type(rel.type);
    return type.size() > typeName.size() && type.endsWith(typeName)
           && type.at(type.size() - typeName.size() - 1) == u'/';
}

const Relationship *findByType(const std::vector<Relationship> &rels, QStringView typeName)
{
    for (const Relationship &r : rels)
        if (hasType(r, typeName))
            return &r;
    return nullptr;
}

const Relationship *findById(const std::vector<Relationship> &rels, QStringView id)
{
    for (const Relationship &r : rels)
        if (r.id == id)
            return &r;
    return nullptr;
}

std::optional<QString> resolveTarget(const QString &sourcePart, const QString &target)
{
    QString path = QUrl::fromPercentEncoding(target.toUtf8());
    path.replace(u'\\', u'/');
    QStringList segments;
    if (!path.startsWith(u'/'))
        segments = sourcePart.split(u'/').mid(0, sourcePart.count(u'/'));
    for (const QString &s : path.split(u'/', Qt::SkipEmptyParts)) {
        if (s == u".")
            continue;
        if (s == u"..") {
            if (segments.isEmpty())
                return std::nullopt;
            segments.removeLast();
            continue;
        }
        segments.append(s);
    }
    if (segments.isEmpty())
        return std::nullopt;
    return segments.join(u'/');
}

} // namespace kolmira::ooxml
