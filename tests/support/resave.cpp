// SPDX-License-Identifier: GPL-3.0-or-later
#include "resave.h"

#include "cad/caderror.h"
#include "cad/document.h"
#include "cad/dxf.h"

#include <QBuffer>
#include <QFile>
#include <QList>

#include <algorithm>

namespace kolmira::test {

// Compares the file's bytes with what the engine writes after reading them. Equal bytes return at
// once, and a CadError from reading or writing becomes the returned message; otherwise both texts
// are split into lines for the report.
QString resaveDifference(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(file);
    const QByteArray bytes = in.readAll();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        cad::dxf::write(*cad::dxf::read(bytes, file), out);
    } catch (const cad::CadError &e) {
        return e.message();
    }
    const QByteArray again = out.data();
    if (again == bytes)
        return {};
    // The first line that differs, with the entity and the group code above it.
    const QList<QByteArray> a = bytes.split('\n');
    const QList<QByteArray> b = again.split('\n');
    const qsizetype n = std::min(a.size(), b.size());
    // If one text is a prefix of the other, i stops at n, the shorter one's line count.
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    // Lines alternate: a group code (even, from 0), its value (odd).
    const qsizetype codeLine = i - i % 2;
    const QByteArray code = codeLine < a.size() ? a[codeLine].trimmed() : QByteArray();
    QByteArray entity;
    // Steps back two lines at a time to stay on group codes, so a value that happens to be "0" is
    // not taken for an entity's start.
    for (qsizetype j = codeLine; j >= 0 && j + 1 < a.size(); j -= 2)
        if (a[j].trimmed() == "0") {
            entity = a[j + 1];
            break;
        }
    const auto at = [i](const QList<QByteArray> &lines) {
        return i < lines.size() ? QString::fromUtf8(lines[i].left(60)) : QStringLiteral("(end)");
    };
    return QStringLiteral("%1 line %2 (%3, code %4): \"%5\" written again as \"%6\"; "
                          "%7 of %8 lines differ")
        .arg(file)
        .arg(i + 1)
        .arg(QString::fromUtf8(entity), QString::fromUtf8(code), at(a), at(b))
        .arg(std::count_if(a.begin(), a.begin() + n,
                           [&, k = qsizetype(0)](const QByteArray &line) mutable {
                               return line != b[k++];
                           })
             + std::abs(a.size() - b.size()))
        .arg(a.size());
}

} // namespace kolmira::test
