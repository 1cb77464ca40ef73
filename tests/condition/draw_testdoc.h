// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing made in code with what the condition-diagram template gives the
// column primitives (layers, tray blocks, a dimension style), for holding the
// drawn model space against a table of rows (support/drawingrows.h).
#pragma once

#include "support/drawingrows.h"

#include "cad/cad.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace drawtest {

using namespace kolmira;

inline QString outline()
{
    return QStringLiteral("设备轮廓线");
}
inline QString centre()
{
    return QStringLiteral("中心线");
}
inline QString dims()
{
    return QStringLiteral("标注");
}
inline QString texts()
{
    return QStringLiteral("文本");
}
inline QString dashed()
{
    return QStringLiteral("虚线");
}
// The layer the drawing is on when a primitive sets none.
inline QString current()
{
    return QStringLiteral("当前层");
}

// The template's records, built in code. Tray blocks are 10 × 10 units and
// are stretched by int(D/10) and int(HT/10) on insertion.
inline std::unique_ptr<cad::Document> makeDocument()
{
    auto doc = std::make_unique<cad::Document>();
    cad::Document &d = *doc;
    d.linetypes().item(QStringLiteral("CENTER")).setPattern({16.0, -3.0, 2.0, -3.0});
    d.linetypes().item(QStringLiteral("DASHED")).setPattern({6.0, -1.5});
    const auto layer = [&d](const QString &name, int colour, const char *linetype, int weight) {
        cad::Layer &l = d.layers().add(name, &d.linetypes().item(QString::fromLatin1(linetype)));
        l.setColor(colour);
        l.setLineweight(weight);
        return &l;
    };
    layer(outline(), cad::aci::White, "Continuous", 50);
    layer(centre(), cad::aci::Red, "CENTER", 25);
    layer(dims(), cad::aci::Green, "Continuous", 25);
    layer(texts(), cad::aci::White, "Continuous", 25);
    layer(dashed(), cad::aci::Yellow, "DASHED", 25);
    d.setActiveLayer(*layer(current(), cad::aci::Cyan, "Continuous", 25));

    cad::TextStyle &cjk = d.textStyles().item(cad::Document::cjkTextStyleName());
    d.setActiveTextStyle(cjk);
    cad::DimStyle &style = d.dimStyles().add(QStringLiteral("jl1-50"), &cjk);
    style.setLinearFactor(50);
    style.setTextHeight(3.5);
    style.setArrowSize(2.5);
    style.setExtensionOffset(1.0);
    style.setExtensionBeyond(2.0);
    style.setTextGap(1.0);
    style.setDecimals(1);
    d.setActiveDimStyle(style);
    cad::MLeaderStyle &callouts = d.mleaderStyles().add(QStringLiteral("件号"), &cjk);
    callouts.setTextHeight(130.0);
    callouts.setArrowSize(100.0);
    callouts.setLandingGap(40.0);
    callouts.setDoglegLength(160.0);
    d.setActiveMLeaderStyle(callouts);

    const auto traySymbol = [&d](const QString &name, double direction) {
        cad::Block &block = d.blocks().add(name, &d);
        const double weirX = 8.5 * direction;
        block.addLine({0, 0, 0}, {weirX, 0, 0})->setLayer(outline());
        block.addLine({weirX, 0, 0}, {weirX, 1, 0})->setLayer(outline());
        block.addLine({weirX, 0, 0}, {weirX, -9, 0})->setLayer(outline());
    };
    traySymbol(QStringLiteral("偶数板"), 1.0);
    traySymbol(QStringLiteral("奇数板"), -1.0);
    return doc;
}

// The rows of the drawn entities (tests/support).
using kolmira::test::describe;
using kolmira::test::drawn;
using kolmira::test::num;
using kolmira::test::pt;

} // namespace drawtest
