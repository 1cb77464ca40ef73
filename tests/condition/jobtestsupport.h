// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the drawing-job tests: a typical column (the scratch run
// folder, the DXF checker and the census of a saved drawing are in
// tests/support).
#pragma once

#include "condition/check/davitcatalogue.h"
#include "condition/check/tubesize.h"
#include "condition/job/conditionparams.h"

#include "support/census.h"
#include "support/ezdxf.h"
#include "support/legibility.h"
#include "support/scratchfolder.h"

#include "cad/cad.h"
#include "cad/dxf.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace kolmira::condition::test {

using kolmira::test::auditProblems;
using kolmira::test::census;
using kolmira::test::DrawingCensus;
using kolmira::test::ezdxfAvailable;
using kolmira::test::runTemplate;
using kolmira::test::ScratchRunFolder;

// The standard pipe of a nominal diameter.
inline Nozzle standardNozzle(double nominal)
{
    const auto size = tubeSizeFor(nominal);
    return {size ? size->outside : nominal, size ? size->wall : 3, nominal};
}

// The column of the default form: D 1200, 20 trays, feed on tray 10,
// manholes on trays 3, 10 and 17, davit, walls and tray sketches shown.
inline ConditionDiagramParams typicalColumn()
{
    ConditionDiagramParams p;
    p.D = 1200;
    p.HT1 = 450;
    p.HT2 = 450;
    p.HD = 1000;
    p.HW = 1500;
    p.NP = 20;
    p.SR = 3;
    p.HF = 650;
    p.N_FEED = 10;
    p.HR = 650;
    p.R_RENKONG = 225;
    p.Ha = 2000;
    p.H1 = 325;
    p.h1 = 25;
    p.N_RENKONG = {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("17")};
    p.nozzles = {standardNozzle(50), standardNozzle(80), standardNozzle(65), standardNozzle(200),
                 standardNozzle(150)};
    p.checkBox_IF_noDZ_isChecked = false;
    const DavitChoice davit = chooseDavit(1200);
    p.david_size = findDavit(davit.W, davit.S).value_or(DavitRecord{});
    p.sheet_size = QStringLiteral("A2");
    p.anchor_bolt_spec = QStringLiteral("M48X5");
    p.tbcc.filled = true;
    p.tbcc.yiliushu = QStringLiteral("单");
    p.tbcc.base_wd = true;
    p.tbcc.base_lw = false;
    p.tbcc.jyglx = QStringLiteral("弓形");
    p.tbcc.syplx = QStringLiteral("平形");
    p.tbcc.IF_jky = false;
    p.tbcc.Wd1 = 150;
    p.tbcc.Wd2 = 150;
    p.tbcc.lw1 = 795;
    p.tbcc.lw2 = 795;
    p.tbcc.hw1 = 50;
    p.tbcc.hw2 = 50;
    p.tbcc.h01 = 40;
    p.tbcc.h02 = 40;
    p.bhsj = WallThicknesses::of(10, 12, 12, 12);
    return p;
}

// What a checker red-lines in the saved condition diagram file that space was
// read from: a line through a dimension's text or a tray number (the boxes
// shrunk by 5%) by the engine's measure and by ezdxf's, call-out tips closer
// than 6 mm on the sheet or one within 1 mm of another's part. One finding a
// line; empty when there is none. Without withEzdxf the caller reads the
// file with ezdxf itself.
inline QStringList figureAndTipFindings(const QString &file, const cad::Block &space,
                                        bool withEzdxf = true)
{
    kolmira::test::LegibilityRules rules;
    // The frame's lines are on its layer, its fields single-line texts.
    rules.isFrame = [](const cad::Entity &e) {
        return e.layer() == QStringLiteral("图框") || e.as<cad::Text>();
    };
    QStringList findings = kolmira::test::linesThroughFigures(space, rules)
                           + kolmira::test::calloutTipFindings(space, rules, 6.0, 1.0);
    // A dimension's text away from its line is tied to it by its leader.
    for (const cad::Entity *e : space.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d || rules.isFrame(*e) || !d->textPosition())
            continue;
        const cad::DimensionGeometry g = d->geometry();
        const cad::Extents box = cad::dimensionTextBox(*d);
        const double off = cad::distanceToSegment(box.center(), g.foot1, g.foot2)
                           - std::max(box.width(), box.height()) / 2;
        if (!g.hasTextLeader && off > g.textHeight)
            findings << QStringLiteral("尺寸数字离开尺寸线而无引线: “%1” (%2, %3)")
                            .arg(g.text)
                            .arg(box.center().x, 0, 'f', 1)
                            .arg(box.center().y, 0, 'f', 1);
    }
    if (withEzdxf && ezdxfAvailable())
        if (const QString second = kolmira::test::ezdxfLinesThroughFigures(file); !second.isEmpty())
            findings << QStringLiteral("ezdxf: ") + second;
    return findings;
}

} // namespace kolmira::condition::test
