// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive built in memory, for the Office packages this module writes.
//
// The whole package is small (a report is a few kilobytes), so it is built as
// one byte array and handed to QSaveFile by the caller: a failure anywhere
// leaves no half-written file behind.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kolmira::ooxml {

struct ZipMember
{
    QByteArray name; // the entry's name inside the archive, UTF-8
    QByteArray data;
};

// The archive holding the members in their order, each deflated; or nothing,
// with the reason in *error.
std::optional<QByteArray> buildZip(const std::vector<ZipMember> &members, QString *error);

} // namespace kolmira::ooxml
