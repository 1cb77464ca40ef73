// SPDX-License-Identifier: GPL-3.0-or-later
#include "dimensionheights.h"

#include "ezdxf.h"

#include <cmath>

namespace kolmira::test {

namespace {

// Checks the text heights of dimensions in two ways: on the engine's own entities, and through
// ezdxf reading the saved file. The first compares each drawn height with its style's text height
// times overall scale, within a millionth; the second sends a request for the one rule "height"
// and joins the answer into lines. Both take the same minimum in sheet millimetres.
bool sameHeight(double a, double b)
{
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

} // namespace

// The checks after the style lookup are independent, so one dimension can give up to three
// findings. One without a style gives a single finding, as there is no height to compare with.
QStringList dimensionHeightFindings(const cad::Block &space, double minimum)
{
    QStringList findings;
    for (const cad::Entity *e : space.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d)
            continue;
        const cad::DimensionGeometry g = d->geometry();
        const QString name = QStringLiteral("“%1” (%2, %3)")
                                 .arg(g.text)
                                 .arg(g.textMiddle.x, 0, 'f', 1)
                                 .arg(g.textMiddle.y, 0, 'f', 1);
        const cad::DimStyle *style = d->styleRecord();
        if (!style) {
            findings << name + QStringLiteral(": no dimension style");
            continue;
        }
        if (d->hasTextHeightOverride())
            findings << name
                            + QStringLiteral(": a text height of its own, %1").arg(d->textHeight());
        // A style of 2.5 with an overall scale of 1.4 asks for 3.5; a text drawn at 3 is then
        // reported.
        const double styled = style->textHeight() * style->overallScale();
        if (!sameHeight(g.textHeight, styled))
            findings << name
                            + QStringLiteral(": drawn at %1, its style %2 says %3")
                                  .arg(g.textHeight)
                                  .arg(style->name())
                                  .arg(styled);
        // The small slack lets a height that division has left at 2.4999999999 pass as 2.5.
        if (g.textHeight < minimum - 1e-9)
            findings << name + QStringLiteral(": %1 mm, under %2").arg(g.textHeight).arg(minimum);
    }
    return findings;
}

QString ezdxfDimensionHeightProblems(const QString &file, double minimum, QString *error)
{
    // sheetcheck.py's rule "height": the text of each dimension's block, or
    // the text written apart beside it naming the dimension in the engine's
    // data, against the dimension's named style.
    const SheetAnswer a = ezdxfCheckSheet(
        {file, {{QStringLiteral("minHeight"), minimum}}, {QStringLiteral("height")}});
    // error is written only on this path and may be null; after a successful read it keeps
    // whatever it held.
    if (!a.error.isEmpty()) {
        if (error)
            *error = QStringLiteral("ezdxf could not read the drawing: ") + a.error;
        return {};
    }
    // Empty, not null: null says the drawing could not be read.
    const QString joined = a.findings.value(QStringLiteral("height")).join(QLatin1Char('\n'));
    return joined.isNull() ? QStringLiteral("") : joined;
}

} // namespace kolmira::test
