// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing made in code with what the condition-diagram template gives the
// column primitives (layers, tray blocks, a dimension style), and a plain
// text form of entities so that a test can hold the drawn model space
// against a table, row by row.
#pragma once

#include "cad/cad.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>
#include <numbers>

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

// A number to four places, without trailing zeros; −0 reads as 0.
inline QString num(double v)
{
    if (std::abs(v) < 5e-5)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

inline QString pt(const cad::Point3 &p)
{
    QString s = num(p.x) + QLatin1Char(',') + num(p.y);
    if (std::abs(p.z) >= 5e-5)
        s += QLatin1Char(',') + num(p.z);
    return s;
}

// An angle as a multiple of π.
inline QString ang(double radians)
{
    return num(radians / std::numbers::pi) + QStringLiteral("π");
}

// Start and end of a counter-clockwise sweep, the end in (0, 2π].
inline QString sweep(double start, double total)
{
    double end = start + total;
    if (end > 2 * std::numbers::pi + 1e-9)
        end -= 2 * std::numbers::pi;
    return ang(start) + QStringLiteral("..") + ang(end);
}

inline QString describe(const cad::Entity &e)
{
    const QString layer = e.layer();
    switch (e.type()) {
    case cad::EntityType::Line: {
        const auto *l = e.as<cad::Line>();
        return QStringLiteral("line %1 %2 -> %3").arg(layer, pt(l->startPoint()), pt(l->endPoint()));
    }
    case cad::EntityType::Arc: {
        const auto *a = e.as<cad::Arc>();
        return QStringLiteral("arc %1 c %2 r %3 %4")
            .arg(layer, pt(a->center()), num(a->radius()), sweep(a->startAngle(), a->totalAngle()));
    }
    case cad::EntityType::Circle: {
        const auto *c = e.as<cad::Circle>();
        return QStringLiteral("circle %1 c %2 r %3").arg(layer, pt(c->center()), num(c->radius()));
    }
    case cad::EntityType::Ellipse: {
        const auto *el = e.as<cad::Ellipse>();
        double total = el->endAngle() - el->startAngle();
        if (total <= 1e-12)
            total += 2 * std::numbers::pi;
        return QStringLiteral("ellipse %1 c %2 major %3 ratio %4 %5")
            .arg(layer, pt(el->center()), pt(el->majorAxis()), num(el->radiusRatio()),
                 sweep(el->startAngle(), total));
    }
    case cad::EntityType::MText: {
        const auto *t = e.as<cad::MText>();
        return QStringLiteral("mtext %1 %2 h %3 \"%4\"")
            .arg(layer, pt(t->insertionPoint()), num(t->height()), t->textString());
    }
    case cad::EntityType::AlignedDimension: {
        const auto *dim = e.as<cad::AlignedDimension>();
        return QStringLiteral("dimaligned %1 %2 %3 at %4")
            .arg(layer, pt(dim->extLine1Point()), pt(dim->extLine2Point()), pt(dim->dimLinePoint()));
    }
    case cad::EntityType::RotatedDimension: {
        const auto *dim = e.as<cad::RotatedDimension>();
        return QStringLiteral("dimrotated %1 %2 %3 at %4 rot %5")
            .arg(layer, pt(dim->extLine1Point()), pt(dim->extLine2Point()), pt(dim->dimLinePoint()),
                 ang(dim->rotation()));
    }
    case cad::EntityType::MLeader: {
        const auto *m = e.as<cad::MLeader>();
        return QStringLiteral("mleader %1 %2 -> %3 h %4 \"%5\"")
            .arg(layer, pt(m->arrowPoint()), pt(m->landingPoint()), num(m->textHeight()),
                 m->textString());
    }
    case cad::EntityType::BlockReference: {
        const auto *b = e.as<cad::BlockReference>();
        return QStringLiteral("insert %1 %2 at %3 scale %4,%5,%6 rot %7")
            .arg(layer, b->name(), pt(b->insertionPoint()), num(b->xScale()), num(b->yScale()),
                 num(b->zScale()), num(b->rotation()));
    }
    default:
        return QStringLiteral("%1 %2").arg(e.entityName(), layer);
    }
}

// Every entity of model space from index `from` on, in drawing order.
inline QStringList drawn(const cad::Document &doc, int from = 0)
{
    QStringList out;
    const cad::Block &ms = doc.modelSpace();
    for (int i = from; i < ms.count(); ++i)
        out << describe(*ms.item(i));
    return out;
}

// Rows that differ, for a readable failure message.
inline QString diff(const QStringList &actual, const QStringList &expected)
{
    QString out;
    const qsizetype n = std::max(actual.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("(none)");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("(none)");
        if (a != e)
            out += QStringLiteral("\n  #%1\n    drawn:    %2\n    expected: %3").arg(i + 1).arg(a, e);
    }
    return out;
}

} // namespace drawtest

// Compares the drawn rows with the expected table and names every row that differs.
#define DRAW_COMPARE(actual, expected) \
    do { \
        const QStringList drawnRows_ = (actual); \
        const QStringList expectedRows_ = (expected); \
        if (drawnRows_ != expectedRows_) \
            QFAIL(qPrintable(QStringLiteral("%1 drawn, %2 expected:") \
                                 .arg(drawnRows_.size()) \
                                 .arg(expectedRows_.size()) \
                             + drawtest::diff(drawnRows_, expectedRows_))); \
    } while (false)
