// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportdocx.h"

#include "zipwriter.h"

#include "common/filefailure.h"
#include "common/savefile.h"

#include <QDir>
#include <QXmlStreamWriter>

#include <functional>

namespace kolmira::ooxml {

namespace {

const QString wNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString relNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString odRel = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString songti = QStringLiteral("宋体");

// The text with every character XML 1.0 cannot carry replaced by U+FFFD.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (c.isSurrogate() || u == 0xfffe || u == 0xffff
                   || (u < 0x20 && u != '\t' && u != '\n' && u != '\r')) {
            out.append(QChar(QChar::ReplacementCharacter));
        } else {
            out.append(c);
        }
    }
    return out;
}

bool hasEdgeBlank(const QString &stretch)
{
    return stretch.front().isSpace() || stretch.back().isSpace();
}

void writeText(QXmlStreamWriter &w, const QString &stretch)
{
    if (stretch.isEmpty())
        return;
    w.writeStartElement(wNs, QStringLiteral("t"));
    if (hasEdgeBlank(stretch))
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    w.writeCharacters(stretch);
    w.writeEndElement();
}

// The run's content: line breaks, tabs and the stretches of text between them.
void writeRunContent(QXmlStreamWriter &w, const QString &text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r' && c != u'\t')
            continue;
        writeText(w, text.mid(start, i - start));
        w.writeEmptyElement(wNs, c == u'\t' ? QStringLiteral("tab") : QStringLiteral("br"));
        start = i + 1;
    }
    writeText(w, text.mid(start));
}

// One XML part, standalone UTF-8; empty when the writer failed.
QByteArray xmlPart(const std::function<void(QXmlStreamWriter &)> &body)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    body(w);
    w.writeEndDocument();
    return w.hasError() ? QByteArray() : bytes;
}

QByteArray documentXml(const QString &text)
{
    return xmlPart([&](QXmlStreamWriter &w) {
        w.writeNamespace(wNs, QStringLiteral("w"));
        w.writeStartElement(wNs, QStringLiteral("document"));
        w.writeStartElement(wNs, QStringLiteral("body"));
        w.writeStartElement(wNs, QStringLiteral("p"));
        w.writeStartElement(wNs, QStringLiteral("r"));
        w.writeStartElement(wNs, QStringLiteral("rPr"));
        w.writeEmptyElement(wNs, QStringLiteral("rFonts"));
        w.writeAttribute(wNs, QStringLiteral("ascii"), songti);
        w.writeAttribute(wNs, QStringLiteral("hAnsi"), songti);
        w.writeAttribute(wNs, QStringLiteral("eastAsia"), songti);
        w.writeEndElement(); // rPr
        writeRunContent(w, xmlSafe(text));
        w.writeEndElement(); // r
        w.writeEndElement(); // p
        // A4 portrait; margins 2.54 cm top and bottom, 3.17 cm left and right.
        w.writeStartElement(wNs, QStringLiteral("sectPr"));
        w.writeEmptyElement(wNs, QStringLiteral("pgSz"));
        w.writeAttribute(wNs, QStringLiteral("w"), QStringLiteral("11906"));
        w.writeAttribute(wNs, QStringLiteral("h"), QStringLiteral("16838"));
        w.writeEmptyElement(wNs, QStringLiteral("pgMar"));
        for (const auto &[name, value] :
             {std::pair{"top", "1440"}, std::pair{"right", "1800"}, std::pair{"bottom", "1440"},
              std::pair{"left", "1800"}, std::pair{"header", "851"}, std::pair{"footer", "992"},
              std::pair{"gutter", "0"}})
            w.writeAttribute(wNs, QString::fromLatin1(name), QString::fromLatin1(value));
        w.writeEndElement(); // sectPr
        w.writeEndElement(); // body
        w.writeEndElement(); // document
    });
}

// Document defaults (10.5 pt, zh-CN for East-Asian text) and the two default
// styles every word processor expects to find.
QByteArray stylesXml()
{
    return xmlPart([&](QXmlStreamWriter &w) {
        w.writeNamespace(wNs, QStringLiteral("w"));
        w.writeStartElement(wNs, QStringLiteral("styles"));
        w.writeStartElement(wNs, QStringLiteral("docDefaults"));
        w.writeStartElement(wNs, QStringLiteral("rPrDefault"));
        w.writeStartElement(wNs, QStringLiteral("rPr"));
        for (const char *size : {"sz", "szCs"}) {
            w.writeEmptyElement(wNs, QString::fromLatin1(size));
            w.writeAttribute(wNs, QStringLiteral("val"), QStringLiteral("21"));
        }
        w.writeEmptyElement(wNs, QStringLiteral("lang"));
        w.writeAttribute(wNs, QStringLiteral("val"), QStringLiteral("en-US"));
        w.writeAttribute(wNs, QStringLiteral("eastAsia"), QStringLiteral("zh-CN"));
        w.writeAttribute(wNs, QStringLiteral("bidi"), QStringLiteral("ar-SA"));
        w.writeEndElement(); // rPr
        w.writeEndElement(); // rPrDefault
        w.writeEmptyElement(wNs, QStringLiteral("pPrDefault"));
        w.writeEndElement(); // docDefaults

        auto style = [&](const char *type, const char *id, const char *name) {
            w.writeStartElement(wNs, QStringLiteral("style"));
            w.writeAttribute(wNs, QStringLiteral("type"), QString::fromLatin1(type));
            w.writeAttribute(wNs, QStringLiteral("default"), QStringLiteral("1"));
            w.writeAttribute(wNs, QStringLiteral("styleId"), QString::fromLatin1(id));
            w.writeEmptyElement(wNs, QStringLiteral("name"));
            w.writeAttribute(wNs, QStringLiteral("val"), QString::fromLatin1(name));
            w.writeEmptyElement(wNs, QStringLiteral("qFormat"));
            w.writeEndElement();
        };
        style("paragraph", "Normal", "Normal");
        style("character", "DefaultParagraphFont", "Default Paragraph Font");
        w.writeEndElement(); // styles
    });
}

QByteArray relationshipsXml(const std::vector<std::pair<QString, QString>> &typeAndTarget)
{
    return xmlPart([&](QXmlStreamWriter &w) {
        w.writeDefaultNamespace(relNs);
        w.writeStartElement(relNs, QStringLiteral("Relationships"));
        int id = 1;
        for (const auto &[type, target] : typeAndTarget) {
            w.writeEmptyElement(relNs, QStringLiteral("Relationship"));
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id++));
            w.writeAttribute(QStringLiteral("Type"), type);
            w.writeAttribute(QStringLiteral("Target"), target);
        }
        w.writeEndElement();
    });
}

QByteArray contentTypesXml()
{
    const QString ns = QStringLiteral(
        "http://schemas.openxmlformats.org/package/2006/content-types");
    return xmlPart([&](QXmlStreamWriter &w) {
        w.writeDefaultNamespace(ns);
        w.writeStartElement(ns, QStringLiteral("Types"));
        w.writeEmptyElement(ns, QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(QStringLiteral("ContentType"),
                         QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(ns, QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        const QString wml = QStringLiteral(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.");
        w.writeEmptyElement(ns, QStringLiteral("Override"));
        w.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/word/document.xml"));
        w.writeAttribute(QStringLiteral("ContentType"), wml + QStringLiteral("document.main+xml"));
        w.writeEmptyElement(ns, QStringLiteral("Override"));
        w.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/word/styles.xml"));
        w.writeAttribute(QStringLiteral("ContentType"), wml + QStringLiteral("styles+xml"));
        w.writeEndElement();
    });
}

} // namespace

std::optional<QString> write_report_docx(const QString &path, const QString &text)
{
    if (path.isEmpty())
        return QStringLiteral("没有给出文件路径");
    std::vector<ZipMember> parts{
        {"[Content_Types].xml", contentTypesXml()},
        {"_rels/.rels", relationshipsXml({{odRel + QStringLiteral("/officeDocument"),
                                           QStringLiteral("word/document.xml")}})},
        {"word/document.xml", documentXml(text)},
        {"word/_rels/document.xml.rels",
         relationshipsXml({{odRel + QStringLiteral("/styles"), QStringLiteral("styles.xml")}})},
        {"word/styles.xml", stylesXml()},
    };
    for (const ZipMember &part : parts)
        if (part.data.isEmpty())
            return QStringLiteral("无法生成文档内容（%1）").arg(QString::fromUtf8(part.name));

    QString error;
    const std::optional<QByteArray> package = buildZip(parts, &error);
    if (!package)
        return error;

    const QString shown = QDir::toNativeSeparators(path);
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入 %1：%2").arg(shown, fileFailureReason(file));
    if (file.write(*package) != package->size()) {
        const QString why = fileFailureReason(file);
        file.cancelWriting();
        return QStringLiteral("无法写入 %1：%2").arg(shown, why);
    }
    if (const auto why = commitFile(file))
        return QStringLiteral("无法保存 %1：%2").arg(shown, *why);
    return std::nullopt;
}

} // namespace kolmira::ooxml
