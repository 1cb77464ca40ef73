// SPDX-License-Identifier: GPL-3.0-or-later
#include "figcheck.h"

#include "figcalsolution.h"

#include "common/messageboard.h"
#include "common/numbertext.h"

#include <cmath>

namespace kolmira::stages {

namespace {

// The curve tests: the crossing under the curve, every point above its
// operating line, the solution's crossing inside (xw, xd), a curve that runs
// one way. Adds at most one finding.
void checkCurve(QStringList &findings, const EquilData &curve, double xd, double xw, double kd,
                double bd, double ks, double bs)
{
    // Setting kd·x + bd equal to ks·x + bs gives this x. With kd 0.75, bd 0.2, ks 1.5 and bs -0.1
    // it is 0.3 / 0.75 = 0.4, and ye below is 0.75 · 0.4 + 0.2 = 0.5. The caller has already ruled
    // out equal slopes, which would make the divisor zero.
    const double xe = roundHalfEven((bd - bs) / (ks - kd), 3);
    const double ye = roundHalfEven(kd * xe + bd, 3);
    const std::optional<double> yc = FigCalSolution::fig_cal_y_from_phase_equilibrium_curve(curve,
                                                                                            xe);
    // Without a curve value at xe there is nothing to compare ye with, so the later tests are left
    // out.
    if (!yc) {
        findings.append(QStringLiteral("操作线数据或VLE数据有误，请核验"));
        return;
    }
    const QString pinch = QStringLiteral("操作线与相平衡线相交（R≤Rmin）");
    // Touching the curve counts as crossing it: at equality the staircase has no height left to
    // step through.
    if (ye >= *yc) {
        findings.append(pinch);
        return;
    }
    for (const FigPoint &point : curve) {
        // A point exactly at xe is measured against the rectifying line. With the lines above, x =
        // 0.6 needs y over 0.65 and x = 0.2 needs y over 0.2. The end points take part too: (1, 1)
        // requires kd + bd below 1, and (0, 0) a negative bs.
        const double y_op = point.x >= xe ? roundHalfEven(kd * point.x + bd, 6)
                                          : roundHalfEven(ks * point.x + bs, 6);
        if (y_op >= point.y) {
            findings.append(pinch);
            return;
        }
    }
    // The stepping switches lines at the solution's own crossing: one at or
    // beyond xd would count -1 rectifying stages.
    const std::optional<FigCrossing> crossing = figCrossing(kd, bd, ks, bs);
    // The empty crossing has to be tested first, since the range test reads through it. Equality
    // with xw or xd fails as well.
    if (!crossing || !(xw < crossing->xe && crossing->xe < xd)) {
        findings.append(QStringLiteral("操作线交点应在xw与xd之间"));
        return;
    }
    // A curve that turns back answers a lookup from the wrong segment.
    for (qsizetype i = 1; i < curve.size(); ++i) {
        // Equal neighbours pass; only a step back in x or y is a finding. Data typed from high to
        // low are completed as falling data by standard_process and are turned away here at the
        // latest.
        if (curve[i].x < curve[i - 1].x || curve[i].y < curve[i - 1].y) {
            findings.append(QStringLiteral("VLE数据须按由小到大的顺序排列"));
            return;
        }
    }
}

} // namespace

FigCheckResult checkFigData(const FigInputTexts &fields, const FigTableRows &table)
{
    FigCheckResult result;
    // A reference into the result: whatever is appended here or by checkCurve is already in what
    // the caller receives.
    QStringList &findings = result.findings;
    // A field that cannot be read becomes an empty optional. Each later test looks at that before
    // taking the value, so one bad field does not stop the others from being checked.
    const std::optional<double> xd = toNumber(fields.xd);
    const std::optional<double> xw = toNumber(fields.xw);
    const std::optional<double> kd = toNumber(fields.distill_k);
    const std::optional<double> bd = toNumber(fields.distill_b);
    const std::optional<double> ks = toNumber(fields.stripping_k);
    const std::optional<double> bs = toNumber(fields.stripping_b);

    if (!xd)
        findings.append(QStringLiteral("塔顶组成xd中含有非数字(或空)"));
    // Exactly 1 lies inside the range test below, so it needs its own rule and still gives a
    // single finding. The same holds for xw at exactly 0.
    if (xd && *xd == 1.0)
        findings.append(QStringLiteral("塔顶组成xd不能等于1"));
    if (xd && (*xd < 0.0 || *xd > 1.0))
        findings.append(QStringLiteral("塔顶组成xd不能小于0或大于1"));
    if (xw && *xw == 0.0)
        findings.append(QStringLiteral("塔底组成xw不能等于0"));
    if (!xw)
        findings.append(QStringLiteral("塔底组成xw中含有非数字(或空)"));
    if (xw && (*xw < 0.0 || *xw > 1.0))
        findings.append(QStringLiteral("塔底组成xw不能小于0或大于1"));
    if (!kd)
        findings.append(QStringLiteral("精馏线斜率中含有非数字(或空)"));
    if (!bd)
        findings.append(QStringLiteral("精馏线截距中含有非数字(或空)"));
    if (!ks)
        findings.append(QStringLiteral("提馏线斜率中含有非数字(或空)"));
    if (!bs)
        findings.append(QStringLiteral("提馏线截距中含有非数字(或空)"));
    // This also protects the division by ks - kd in checkCurve, which runs only when there are no
    // findings.
    if (kd && ks && *kd == *ks)
        findings.append(QStringLiteral("操作线斜率不能相等"));

    // The blank edge columns have to go first, otherwise their empty cells would be judged as data
    // by the loop below.
    const FigTableRows vle_data_processed = process_table_data(table);
    if (vle_data_processed.isEmpty())
        findings.append(QStringLiteral("VLE数据为空白，请填入"));
    for (const QStringList &row : vle_data_processed) {
        // The cut rows are all equally wide, so a table that is too narrow gives this finding once
        // for each row.
        if (row.size() <= 2)
            findings.append(QStringLiteral("VLE数据：数据点过少"));
        for (const QString &cell : row) {
            // Blank columns between points survive the cut, so their cells are read here like any
            // other.
            const std::optional<double> value = toNumber(cell);
            if (!value)
                findings.append(
                    QStringLiteral("VLE数据中含有非数字(或空)，注：每一列数据之间不可以有空白列"));
            else if (!(*value >= 0.0 && *value <= 1.0))
                findings.append(QStringLiteral("VLE中存在小于0或大于1的数据，注：0~1，不是百分比"));
        }
        if (has_duplicates_except(row))
            findings.append(QStringLiteral("VLE数据：x或y数据行中含有重复值，请检查数据"));
    }
    if (xd && xw && *xw >= *xd)
        findings.append(QStringLiteral("轻组分xw不能大于等于xd"));

    // An empty list also proves that xd and xw hold values, because a missing one was reported
    // above; that is why they can be dereferenced without a test of their own.
    if (kd && bd && ks && bs && findings.isEmpty()) {
        // The end points are added while the table is still text, then the columns become points.
        // The curve is stored before the tests run, so it stays in the result when they fail.
        result.equalibru_data = convert_to_equilibrium_format(standard_process(vle_data_processed));
        checkCurve(findings, *result.equalibru_data, *xd, *xw, *kd, *bd, *ks, *bs);
    }
    return result;
}

QString figFindingsText(const QStringList &findings)
{
    QString text = QStringLiteral("\nℹ️数据检查完成，存在以下问题：\n");
    for (qsizetype i = 0; i < findings.size(); ++i)
        text += board::finding(int(i + 1), findings.at(i)) + QLatin1Char('\n');
    return text;
}

QString figCheckFailedLine()
{
    return board::statusLine(board::failure, QStringLiteral("数据检查不通过，无法计算"));
}

} // namespace kolmira::stages
