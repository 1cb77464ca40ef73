// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the tray numbers of a reduced condition diagram stand where a
// checker looks for them: each inside the shell in its own tray's space
// (above its tray's line, below the next one up), or outside the shell level
// with its line (its middle within half a text height of it), all the outside
// ones on one side (save a few where that side has no room: alone on the
// other, next to the wall), each tied to its tray by a leader outside the
// wall (from the wall on its line, or half a millimetre beside it where a
// part sits on the wall there) that can be seen and meets no other line,
// circle or text.
// Sheet millimetres.
#pragma once

#include "cad/cad.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kolmira::test {

struct TrayNumberRules
{
    // Entities that belong to the sheet frame and its tables: not checked.
    std::function<bool(const cad::Entity &)> isFrame = [](const cad::Entity &) { return false; };
    QList<double> levels; // tray N's line at levels[N - 1], from the top down
    QList<double> ups;    // the line above tray N (the top tangent line for tray 1)
    double inner = 0;     // the shell's inner radius
    double wall = 0;      // its outer radius
    double height = 3.5;  // the numbers' height
    // A number may stand outside the shell in its own tray's space, its near
    // side within this of the wall (where neither its space inside nor the
    // sides level with its line leave it room).
    double besideWall = 3.0;
    // Where a part stands beside the shell (the davit) that a leader may
    // pass across, at a clear angle, on its way to its number's column.
    QList<cad::Extents> passable;
    QString textLayer = QStringLiteral("文本"); // the numbers and their leaders
};

// Every tray number that breaks the rule, one line each; empty when all
// stand by it. Boxes by the engine's own measure.
QStringList trayNumberFindings(const cad::Block &space, const TrayNumberRules &rules);

// The rules as the ezdxf checker reads them (its "trays" parameter).
QJsonObject trayRulesJson(const TrayNumberRules &rules);

// The same rule read by ezdxf from the saved file (ezdxf.bbox boxes, shrunk
// by 5% for what a line may not cross): "" when every number stands by it,
// else one line per finding.
QString ezdxfTrayNumberProblems(const QString &file, const TrayNumberRules &rules);

} // namespace kolmira::test
