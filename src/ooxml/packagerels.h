// SPDX-License-Identifier: GPL-3.0-or-later
// Relationships of an Office package: which part is the workbook, which the
// first sheet, where the shared strings are.
#pragma once

#include "zipreader.h"

#include <QString>

#include <optional>
#include <vector>

namespace kolmira::ooxml {

struct Relationship
{
    QString id;
    QString type;   // a URI; compared by its last segment ("officeDocument", ...)
    QString target; // as written, relative to the source part's folder
    bool external = false;
};

// The relationships part of a part: "_rels/.rels" for the package itself
// (sourcePart empty), "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString relationshipsPart(const QString &sourcePart);

// The relationships of sourcePart; nothing, with *error, when the part is
// missing or unreadable.
std::optional<std::vector<Relationship>> readRelationships(const ZipPackage &package,
                                                           const QString &sourcePart,
                                                           QString *error);

// Whether the relationship's type URI ends in "/" + typeName.
bool hasType(const Relationship &rel, QStringView typeName);
// The first relationship of that type, or nothing.
const Relationship *findByType(const std::vector<Relationship> &rels, QStringView typeName);
const Relationship *findById(const std::vector<Relationship> &rels, QStringView id);

// The part a target names, as a zip entry name: an absolute target from the
// package root, a relative one from the source part's folder, percent-escapes
// decoded, "." and ".." resolved. Nothing when it leaves the package.
std::optional<QString> resolveTarget(const QString &sourcePart, const QString &target);

} // namespace kolmira::ooxml
