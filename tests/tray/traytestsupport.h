// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the tray drawing tests: a drawing made in code with what
// the tray template gives the routines, the start form's tray, a census of
// a saved drawing (tests/support) and a few file helpers.
#pragma once

#include "support/census.h"
#include "support/drawingrows.h"
#include "support/ezdxf.h"
#include "support/scratchfolder.h"

#include "tray/job/trayconf.h"

#include "cad/cad.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <memory>

namespace traytest {

using namespace kolmira;

inline QString current()
{
    return QStringLiteral("塔板");
}

// The template's layers, a dimension style "tb1-<factor>" and, for each
// sheet, a frame block "TBC<n>": a 10 mm line from its base point along x,
// the fields "factor" and "XX" and one fixed text.
inline std::unique_ptr<cad::Document> makeDocument(int factor = 8)
{
    auto doc = std::make_unique<cad::Document>();
    cad::Document &d = *doc;
    d.linetypes().item(QStringLiteral("CENTER")).setPattern({16.0, -3.0, 2.0, -3.0});
    for (const char *name : {"点划线", "中心线"})
        d.layers().add(QString::fromUtf8(name), &d.linetypes().item(QStringLiteral("CENTER")));
    d.layers().add(QStringLiteral("标注"), &d.linetypes().item(QStringLiteral("Continuous")));
    d.setActiveLayer(d.layers().add(current(), &d.linetypes().item(QStringLiteral("Continuous"))));
    cad::TextStyle &cjk = d.textStyles().item(cad::Document::cjkTextStyleName());
    d.setActiveTextStyle(cjk);
    cad::DimStyle &style = d.dimStyles().add(QStringLiteral("tb1-%1").arg(factor), &cjk);
    style.setLinearFactor(factor);
    style.setTextHeight(3.5);
    style.setDecimals(1);
    d.setActiveDimStyle(style);
    for (int a = 1; a <= 4; ++a) {
        cad::Block &frame = d.blocks().add(QStringLiteral("TBC%1").arg(a), &d);
        frame.addLine({0, 0, 0}, {10, 0, 0});
        frame.addText(QStringLiteral("factor"), {20, 5, 0}, 3.5);
        frame.addText(QStringLiteral("XX"), {40, 5, 0}, 3.5);
        frame.addText(QStringLiteral("塔板布置图"), {60, 5, 0}, 5);
    }
    return doc;
}

// The tray page's start form with the fields a user must type: D 1000,
// Wc 50, Wd 150, Ws = Ws' 70, one piece; in line, d0 5, t 15, centre "A".
inline tray::TabanConf startTaban()
{
    return {1000, 50, 150, 70, 70, 1};
}

inline tray::HolesConf holesOf(const QString &arrangement, double d0, double t, double tPrime,
                               double hPrime, const QString &cat = QStringLiteral("A"))
{
    tray::HolesConf holes;
    holes.arrangement = arrangement;
    holes.staggered = {t, d0, cat};
    holes.inLine = holes.staggered;
    holes.isosceles = {d0, tPrime, hPrime, cat};
    return holes;
}

inline tray::HolesConf startHoles()
{
    return holesOf(QStringLiteral("正三角顺排"), 5, 15, 0, 0);
}

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Rewrites a file with every occurrence of one text replaced.
inline bool rewriteFile(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    file.close();
    if (!data.contains(from))
        return false;
    data.replace(from, to);
    return writeFile(path, data);
}

} // namespace traytest
