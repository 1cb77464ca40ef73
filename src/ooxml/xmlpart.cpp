// SPDX-License-Identifier: GPL-3.0-or-later
#include "xmlpart.h"

namespace kolmira::ooxml {

// Reads one package part as XML, token by token. The constructor inflates the part twice:
// verifyPart runs through it whole and feeds scan, then openPart supplies a fresh device that
// starts again at the first byte for the parser. Only next() advances the reader; elementText()
// and skipElement() go through it, so a failure stops them too. After a failed construction
// m_device may be null, and next() returns before touching it.
XmlPart::XmlPart(const ZipPackage &package, const QString &partName,
                 const ZipPackage::PartScan &scan)
    : m_name(partName)
{
    if (auto why = package.verifyPart(partName, scan)) {
        m_failure = *why;
        return;
    }
    QString error;
    m_device = package.openPart(partName, &error);
    if (!m_device) {
        m_failure = error;
        return;
    }
    m_xml.setDevice(m_device.get());
    m_xml.setNamespaceProcessing(true);
}

void XmlPart::fail(const QString &why)
{
    // The reason must not be empty, because failed() is nothing but a test of this string.
    if (m_failure.isEmpty())
        m_failure = why;
}

bool XmlPart::next()
{
    if (failed())
        return false;
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    if (m_xml.hasError()) {
        // The device's reason (a size that lies, a bad checksum) comes first:
        // the parser only saw the stream end early.
        if (!m_device->failure().isEmpty())
            fail(m_device->failure());
        else
            fail(QStringLiteral("工作簿已损坏：部件“%1”第%2行第%3列：%4")
                     .arg(m_name)
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.columnNumber())
                     .arg(m_xml.errorString()));
        return false;
    }
    if (token == QXmlStreamReader::DTD) {
        fail(QStringLiteral("工作簿的部件“%1”含有文档类型定义（DTD），已拒绝读取").arg(m_name));
        return false;
    }
    if (token == QXmlStreamReader::EndDocument) {
        // The parser may stop before the stream's end; reading the rest lets
        // the device check the size and the checksum.
        char sink[4096];
        // read() returns 0 at the end and -1 on an error, and both leave the loop; failure() tells
        // them apart.
        while (m_device->read(sink, sizeof sink) > 0) {
        }
        if (!m_device->failure().isEmpty())
            fail(m_device->failure());
        return false;
    }
    return true;
}

QString XmlPart::elementText()
{
    QString text;
    // For <v>1<x>2</x>3</v> depth goes 1, 2, 1, 0 and the text is "123". The closing tag is
    // consumed. After a failure the text may be partial, so callers check failed().
    int depth = 1;
    while (depth > 0 && next()) {
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text.append(m_xml.text());
            break;
        default:
            break;
        }
    }
    return text;
}

void XmlPart::skipElement()
{
    int depth = 1;
    while (depth > 0 && next()) {
        if (m_xml.tokenType() == QXmlStreamReader::StartElement)
            ++depth;
        else if (m_xml.tokenType() == QXmlStreamReader::EndElement)
            --depth;
    }
}

} // namespace kolmira::ooxml
