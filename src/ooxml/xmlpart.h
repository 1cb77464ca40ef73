// SPDX-License-Identifier: GPL-3.0-or-later
// One XML part of a package, parsed while it inflates.
//
// Elements are matched by local name, so transitional and strict files read
// alike. A document type declaration ends the read at once: no entity is ever
// declared, so none is expanded and no external reference is followed.
#pragma once

#include "zipreader.h"

#include <QXmlStreamReader>

#include <memory>

namespace kolmira::ooxml {

class XmlPart
{
public:
    // Opens the part once it has inflated whole (see ZipPackage::verifyPart,
    // which hands scan the raw bytes); failure() tells why when it cannot be
    // read at all.
    XmlPart(const ZipPackage &package, const QString &partName,
            const ZipPackage::PartScan &scan = {});

    // Moves to the next token; false at the end of the part or on a failure.
    bool next();
    QXmlStreamReader &xml() { return m_xml; }
    const QString &name() const { return m_name; }

    bool failed() const { return !m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }
    // Ends the read with this reason (the first reason given stays).
    void fail(const QString &why);

    // The characters up to the end of the current element (which must be a
    // start element), nested elements' text included.
    QString elementText();
    // Skips to the end of the current start element.
    void skipElement();

    bool isStart(QStringView localName) const
    {
        return m_xml.tokenType() == QXmlStreamReader::StartElement && m_xml.name() == localName;
    }
    bool isEnd(QStringView localName) const
    {
        return m_xml.tokenType() == QXmlStreamReader::EndElement && m_xml.name() == localName;
    }

private:
    QString m_name;
    std::unique_ptr<ZipPartDevice> m_device;
    QXmlStreamReader m_xml;
    QString m_failure;
};

} // namespace kolmira::ooxml
