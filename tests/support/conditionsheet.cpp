// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionsheet.h"

#include "dimensionheights.h"

#include "condition/check/flanges.h"
#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"

#include "scratchfolder.h"

#include "condition/drawing/davit.h"

#include "cad/application.h"

#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kolmira::test {

using cad::Point3;
using condition::ConditionDiagramParams;

// Judges a drawn condition diagram by working out from the column's parameters where things belong
// on the sheet, then handing those places and the drawn model space to the legibility rules.
// conditionTrayRules and conditionTagParts reduce the column's sizes to sheet millimetres, and
// conditionSheetRules adds the frame's areas. conditionEngineFindings and conditionEzdxfCheck both
// build on these, so that the two measures are given the same expectations. isConditionFrame goes
// along with the rules as the test that tells frame entities from the column's own. The remaining
// functions split, print and verify the findings by rule.
bool isConditionFrame(const cad::Entity &e)
{
    return e.layer() == QStringLiteral("图框") || e.as<cad::Text>();
}

int drawnScaleFactor(const cad::Block &space)
{
    // The style name made for factor 0 ends in that single digit, so dropping one character leaves
    // the common prefix without spelling it out a second time here.
    const QString prefix = condition::dimensionStyleName(0).chopped(1);
    for (const cad::Entity *e : space.entities())
        if (const auto *d = e->as<cad::Dimension>(); d && d->styleName().startsWith(prefix)) {
            bool ok = false;
            // With the prefix "jl1-", the style "jl1-70" leaves "70" and gives 70. A name whose
            // rest is no positive number is passed over and the next dimension is tried.
            const int factor = d->styleName().mid(prefix.size()).toInt(&ok);
            if (ok && factor > 0)
                return factor;
        }
    return 0;
}

// The positions come from columnHeights, not from the drawn lines. Everything added to the rules
// is divided by the scale, except the label height, which is already a height on paper.
TrayNumberRules conditionTrayRules(const ConditionDiagramParams &p, int SCfactor)
{
    TrayNumberRules rules;
    rules.isFrame = isConditionFrame;
    // No scale could be read, so there is nothing to divide by: the rules go back with the frame
    // test alone and no tray levels.
    if (SCfactor <= 0)
        return rules;
    const condition::ColumnHeights h = condition::columnHeights(p);
    const double SC = SCfactor;
    for (std::size_t i = 0; i < h.trays.size(); ++i) {
        rules.levels << h.trays[i].level / SC;
        // Each tray is paired with the level next above it. The top tray has none, so its upper
        // bound is its own level plus HD. With trays at -1200 and -1650, HD 1200 and 1:100, levels
        // are -12 and -16.5, ups 0 and -12. Both lists must keep the same length and order.
        rules.ups << (i == 0 ? h.trays[0].level + p.HD : h.trays[i - 1].level) / SC;
    }
    rules.inner = h.R / SC;
    rules.wall = (h.R + p.bhsj.cylinder_th()) / SC;
    rules.height = condition::labelPaperHeight;
    // Where the davit stands beside the shell: the top trays' leaders may
    // pass across it to their numbers' column, as the drawing's own rule has
    // them. Its outline and dimensions as the davit's primitive draws them.
    if (!p.checkBox_IF_noDZ_isChecked) {
        try {
            cad::Application acad;
            // The davit is drawn into a scratch document, so the sheet under test gains no
            // entities. The document is closed below without saving.
            cad::Document &doc = acad.documents().open(runTemplate());
            cad::Block &ms = doc.modelSpace();
            // What the template already holds is noted first, so that only the entities draw_david
            // adds count towards the davit's extents.
            QSet<const cad::Entity *> before;
            for (const cad::Entity *e : ms.entities())
                before.insert(e);
            condition::draw_david(doc, ms, h.R, p.david_size, p.bhsj);
            cad::Extents davit;
            for (const cad::Entity *e : ms.entities())
                if (!before.contains(e))
                    davit.add(e->extents());
            // The primitive draws at full size about the origin, so both corners are reduced by
            // the scale to lie where the sheet has them. Empty extents are not passed on.
            if (!davit.isEmpty())
                rules.passable << cad::Extents(davit.min() * (1 / SC), davit.max() * (1 / SC));
            doc.close(false);
        } catch (...) {
            // No davit drawn: no leader passes one.
        }
    }
    return rules;
}

namespace {

enum class Side { right, left, up };

// The face of a nozzle's flange (its pipe's end) as the nozzle primitive
// draws it: 150 out from the wall's outer side, across the flange.
TagPart flangeFace(const QString &tag, Side side, Point3 root, double wall, double DN, double SC)
{
    TagPart part;
    part.tag = tag;
    // A DN that falanSize has no flange for falls back to the do_f of a default FlangeSize, so a
    // part is still returned under its tag.
    const double half = condition::falanSize(DN).value_or(condition::FlangeSize{}).do_f / 2;
    const double out = wall + 150;
    switch (side) {
    case Side::right:
        part.a = {root.x + out, root.y + half, 0};
        part.b = {root.x + out, root.y - half, 0};
        break;
    case Side::left:
        part.a = {root.x - out, root.y + half, 0};
        part.b = {root.x - out, root.y - half, 0};
        break;
    case Side::up:
        part.a = {root.x + half, root.y + out, 0};
        part.b = {root.x - half, root.y + out, 0};
        break;
    }
    part.a = part.a * (1 / SC);
    part.b = part.b * (1 / SC);
    return part;
}

// Unlike flangeFace, this expects its centre, radius and wall already in sheet millimetres; the
// callers divide by the scale.
TagPart manhole(int k, Point3 centre, double r, double wall)
{
    TagPart part;
    part.tag = QStringLiteral("M") + QString::number(k);
    part.circle = true;
    part.a = centre;
    part.r = r;
    part.wall = wall;
    return part;
}

// A negative value counts as 0, so the head formulas in conditionTagParts give a number and not
// NaN where half of DO exceeds R.
double root(double v)
{
    return std::sqrt(std::max(0.0, v));
}

// Finds the overall height among the vertical dimensions by its value, takes the column of
// dimensions next to it on the left as the chain, and compares the chain's sum with the total. It
// reads the measured texts, so what is checked is what the dimensions say.
QStringList chainFindings(const ConditionDiagramParams &p, const cad::Block &space)
{
    const double total = condition::columnHeights(p).H_TOTAL;
    QList<const cad::Dimension *> vertical;
    double overall = std::numeric_limits<double>::quiet_NaN();
    for (const cad::Entity *e : space.entities()) {
        const auto *d = e->as<cad::Dimension>();
        // Vertical here means that both extension lines start at the same x; slanted and
        // horizontal dimensions are left out of the sum.
        if (!d || isConditionFrame(*e)
            || std::abs(d->extLine1Point().x - d->extLine2Point().x) > 1e-9)
            continue;
        vertical << d;
        if (std::abs(d->measurementText().toDouble() - total) < 0.5)
            overall = d->geometry().foot1.x;
    }
    if (std::isnan(overall))
        return {QStringLiteral("no overall height %1 beside the column").arg(total)};
    double chainX = -std::numeric_limits<double>::infinity();
    // The rightmost foot that still lies left of the overall height marks the chain. If there is
    // none, chainX stays at minus infinity, no dimension matches it, and the chain is reported as
    // adding up to 0.0.
    for (const cad::Dimension *d : std::as_const(vertical))
        if (d->geometry().foot1.x < overall - 1e-9)
            chainX = std::max(chainX, d->geometry().foot1.x);
    // A run of equal spacings reads "n×HT=total".
    double chain = 0;
    for (const cad::Dimension *d : std::as_const(vertical))
        if (std::abs(d->geometry().foot1.x - chainX) < 1e-6)
            chain += d->measurementText().section(QLatin1Char('='), -1).toDouble();
    if (std::abs(chain - total) > 1e-6)
        return {QStringLiteral("the chain adds up to %1, the overall height is %2")
                    .arg(chain, 0, 'f', 1)
                    .arg(total, 0, 'f', 1)};
    return {};
}

// Gathers what concerns N2 under a rule of its own, with the lines the tag rule has already found.
// A column without a feed nozzle has nothing to report.
QStringList feedFindings(const ConditionDiagramParams &p, const QList<TagPart> &parts,
                         const QStringList &tagLines)
{
    if (!condition::columnHeights(p).feedNozzle)
        return {};
    QStringList findings;
    // N2 can be missing from the parts although the column has a feed, for conditionTagParts
    // returns no parts at all when the scale factor is 0.
    if (std::none_of(parts.begin(), parts.end(),
                     [](const TagPart &t) { return t.tag == QStringLiteral("N2"); }))
        findings << QStringLiteral("N2 has no place on the column");
    // The tag rule says whether N2's flange and tag are drawn.
    for (const QString &line : tagLines)
        if (line.startsWith(QStringLiteral("N2的零件未画出"))
            || line == QStringLiteral("图上没有标签N2"))
            findings << line;
    return findings;
}

} // namespace

// Lays the parts out in the column's coordinates, x from the axis and y falling from 0 to -Hc
// along the cylinder, then reduces them to the sheet.
QList<TagPart> conditionTagParts(const ConditionDiagramParams &p, int SCfactor,
                                 const cad::Block &space)
{
    QList<TagPart> parts;
    if (SCfactor <= 0)
        return parts;
    const double SC = SCfactor;
    condition::ColumnHeights h = condition::columnHeights(p);
    condition::placeTopFeed(h, p, SCfactor);
    const double R = h.R;
    const double Hc = h.H_Cylinder;
    const double r = p.R_RENKONG / SC;
    // A manhole's tag may stand just outside the wall beside it.
    const double wall = (R + p.bhsj.cylinder_th()) / SC;
    // The number is given by the order of the calls, so the order must stay. With two manholes
    // between trays they are M2 and M3, the bottom space's is M4 and the skirt's M5.
    int k = 1;
    parts << manhole(k++, Point3{0, -p.HD / 2, 0} * (1 / SC), r, wall);
    for (const condition::TrayPass &tray : h.trays)
        if (tray.manholeBelow)
            parts << manhole(k++, Point3{0, tray.middleBelow(), 0} * (1 / SC), r, wall);
    parts << manhole(k++, Point3{0, -Hc + p.HW / 2, 0} * (1 / SC), r, wall);
    // The skirt's manhole stands where the skirt has room for it.
    Point3 skirt = Point3{0, -Hc - p.Ha / 2, 0} * (1 / SC);
    double lowest = std::numeric_limits<double>::infinity();
    for (const cad::Entity *e : space.entities())
        if (const auto *c = e->as<cad::Circle>(); c && !isConditionFrame(*e)
                                                  && std::abs(c->radius() - r) < 1e-3
                                                  && c->center().y < lowest) {
            lowest = c->center().y;
            skirt = c->center();
        }
    parts << manhole(k++, skirt, r, (R + p.bhsj.skirt_th()) / SC);

    // For N1 and N4, half the root of R² - DO²/4 is the height of a 2:1 elliptical head at DO/2
    // from the axis. With R 500 and DO 600 the root is 400 and the height 200.
    const double shell = p.bhsj.cylinder_th();
    const double yN1 = -Hc - p.h1 - 0.5 * root(R * R - p.N(1).DO * p.N(1).DO / 4) - R
                       - p.bhsj.head_th2();
    const double yN4 = p.h1 + 0.5 * root(R * R - p.N(4).DO * p.N(4).DO / 4);
    parts << flangeFace(QStringLiteral("N1"), Side::right, {R, yN1, 0}, p.bhsj.skirt_th(),
                        p.N(1).DN, SC);
    if (h.feedNozzle) {
        // On the left the root's x changes sign along with the side, so that the face lies outside
        // the shell on either side.
        const bool left = h.feedNozzle->left;
        parts << flangeFace(QStringLiteral("N2"), left ? Side::left : Side::right,
                            {left ? -R : R, h.feedNozzle->y, 0}, shell, p.N(2).DN, SC);
    }
    // The sizes of T2, T1 and L1 are fixed here at 10, 10 and 25 and do not come from the
    // parameters. N5 and L1 share one height on opposite sides of the shell.
    parts << flangeFace(QStringLiteral("N3"), Side::right, {R, -p.HD / 2, 0}, shell, p.N(3).DN, SC)
          << flangeFace(QStringLiteral("N4"), Side::up, {0, yN4, 0}, p.bhsj.head_th1(), p.N(4).DN,
                        SC)
          << flangeFace(QStringLiteral("N5"), Side::left, {-R, -Hc + p.HW / 2, 0}, shell, p.N(5).DN,
                        SC)
          << flangeFace(QStringLiteral("T2"), Side::right, {R, -p.HD / 4, 0}, shell, 10, SC)
          << flangeFace(QStringLiteral("T1"), Side::right, {R, -Hc + 0.25 * p.HW, 0}, shell, 10, SC)
          << flangeFace(QStringLiteral("L1"), Side::right, {R, -Hc + 0.5 * p.HW, 0}, shell, 25, SC);
    return parts;
}

SheetRules conditionSheetRules(const ConditionDiagramParams &p, int SCfactor, const QString &sheet,
                               const cad::Block &space)
{
    SheetRules rules;
    rules.isFrame = isConditionFrame;
    // The areas are measured from the frame's entities alone; with the column's own among them,
    // labels could be taken for the sheet's borders or tables.
    QList<cad::Entity *> frame;
    for (cad::Entity *e : space.entities())
        if (isConditionFrame(*e))
            frame << e;
    const condition::SheetAreas areas = condition::sheetAreas(frame, sheet);
    rules.inner = areas.inner;
    if (!areas.tables.isEmpty())
        rules.tables = {areas.tables};
    rules.parts = conditionTagParts(p, SCfactor, space);
    rules.besideReach = condition::labelPaperHeight;
    rules.trayCount = p.NP;
    return rules;
}

QMap<QString, QStringList> conditionEngineFindings(const ConditionDiagramParams &p, int SCfactor,
                                                   const QString &sheet, const cad::Block &space)
{
    const SheetRules rules = conditionSheetRules(p, SCfactor, sheet, space);
    QMap<QString, QStringList> f;
    // Each rule gets an entry even when it finds nothing, so an empty list means a rule kept. The
    // audit has no entry here.
    f[sheetrule::gap] = labelGapFindings(space, rules);
    f[sheetrule::figure] = figureFindings(space, rules);
    f[sheetrule::frame] = frameFindings(space, rules);
    f[sheetrule::tag] = tagFindings(space, rules);
    f[sheetrule::tie] = tieFindings(space, rules);
    f[sheetrule::crossing] = crossingFindings(space, rules);
    f[sheetrule::diameter] = diameterFindings(space, rules);
    f[sheetrule::circle] = circleFindings(space, rules);
    LegibilityRules tips;
    tips.isFrame = rules.isFrame;
    f[sheetrule::tip] = calloutTipFindings(space, tips, rules.tipSpacing, rules.tipOffOthers);
    f[sheetrule::tray] = trayNumberFindings(space, conditionTrayRules(p, SCfactor));
    f[sheetrule::chain] = chainFindings(p, space);
    f[sheetrule::height] = dimensionHeightFindings(space);
    // This must follow the tag rule, whose findings it reads out of the map.
    f[sheetrule::feed] = feedFindings(p, rules.parts, f[sheetrule::tag]);
    return f;
}

SheetCheck conditionEzdxfCheck(const QString &file, const ConditionDiagramParams &p, int SCfactor,
                               const QString &sheet, const cad::Block &space)
{
    // The same rules the engine's measure uses are sent as JSON, with the tray rules nested under
    // "trays". The tip, chain and feed rules are not asked for, so only the engine judges those.
    QJsonObject parameters = sheetRulesJson(conditionSheetRules(p, SCfactor, sheet, space));
    parameters.insert(QStringLiteral("trays"), trayRulesJson(conditionTrayRules(p, SCfactor)));
    parameters.insert(QStringLiteral("minHeight"), smallestSheetText);
    parameters.insert(QStringLiteral("measures"), true);
    return {file,
            parameters,
            {sheetrule::audit, sheetrule::gap, sheetrule::figure, sheetrule::circle,
             sheetrule::frame, sheetrule::tag, sheetrule::tie, sheetrule::crossing,
             sheetrule::diameter, sheetrule::tray, sheetrule::height}};
}

QStringList findingLines(const QMap<QString, QStringList> &findings, int most)
{
    QStringList lines;
    // The lines follow the order of sheetrule::all, not the map's order by key. With five findings
    // and most 2, a rule gives two lines and then "… 3 more".
    for (const QString &rule : sheetrule::all) {
        const QStringList f = findings.value(rule);
        for (qsizetype i = 0; i < f.size() && i < most; ++i)
            lines << rule + QStringLiteral(": ") + f[i];
        if (f.size() > most)
            lines << rule + QStringLiteral(": … %1 more").arg(f.size() - most);
    }
    return lines;
}

const QStringList &rulesNotYetKept()
{
    static const QStringList rules = {sheetrule::circle, sheetrule::tie, sheetrule::crossing,
                                      sheetrule::diameter};
    return rules;
}

// Called with among true and then false for the same rules, it splits the findings into two maps
// that share no rule and together hold them all, empty lists included.
QMap<QString, QStringList> findingsAmong(const QMap<QString, QStringList> &findings,
                                         const QStringList &rules, bool among)
{
    QMap<QString, QStringList> out;
    for (auto it = findings.begin(); it != findings.end(); ++it)
        if (rules.contains(it.key()) == among)
            out.insert(it.key(), it.value());
    return out;
}

void verifyRulesNotYetKept(const QMap<QString, QStringList> &findings, int most)
{
    const QStringList sought = findingLines(findingsAmong(findings, rulesNotYetKept()), most);
    const QByteArray broken = (QStringLiteral("not kept yet: ") + sought.join(QStringLiteral("; ")))
                                  .toUtf8();
    // The expected failure is announced only when there are findings, and before the QVERIFY it
    // applies to. Announced over an empty list, the check would pass unexpectedly, which Qt Test
    // counts as a failure.
    if (!sought.isEmpty())
        QEXPECT_FAIL("", broken.constData(), Abort);
    QVERIFY(sought.isEmpty());
}

} // namespace kolmira::test
