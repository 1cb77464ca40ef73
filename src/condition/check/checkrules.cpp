// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkrules.h"

#include "davitcatalogue.h"
#include "flanges.h"
#include "manholelist.h"
#include "sheetscale.h"
#include "totalheight.h"
#include "tubesize.h"

#include "common/numbertext.h"

#include <QSet>

#include <algorithm>

#include <cmath>
#include <optional>

namespace kolmira::condition {

namespace {

const char16_t *const tabTitles[formTabCount] = {u"主要尺寸", u"主要接管", u"塔板尺寸",
                                                 u"附件",     u"壁厚设计", u"绘图设置"};

QString nozzle(int index)
{
    return QStringLiteral("N") + QString::number(index + 1);
}

template<typename T>
bool has_duplicates(const QList<T> &items)
{
    return QSet<T>(items.begin(), items.end()).size() < items.size();
}

class Findings
{
public:
    void add(const QString &message) { m_messages << message; }

    // The value of a field that must be a number; a field that is not gets
    // its own finding and takes part in no comparison.
    std::optional<double> number(const QString &text, const QString &notNumberMessage)
    {
        auto value = toNumber(text);
        if (!value)
            add(notNumberMessage);
        return value;
    }

    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

void checkMainSizes(const ConditionFormValues &v, Findings &f)
{
    struct Lower
    {
        const QString &text;
        double limit;
        const char16_t *notNumber;
        const char16_t *tooSmall;
    };
    const Lower lowers[] = {
        {v.HT1, 90, u"【主要尺寸】精馏段塔板间距HT1中含有非数字(或空)",
         u"【主要尺寸】HT1过小，注：软件中长度单位均为mm"},
        {v.HT2, 90, u"【主要尺寸】提馏段塔板间距HT2中含有非数字(或空)",
         u"【主要尺寸】HT2过小，注：软件中长度单位均为mm"},
        {v.HD, 100, u"【主要尺寸】塔顶空间HD中含有非数字(或空)",
         u"【主要尺寸】塔顶空间HD过小，注：软件中长度单位均为mm"},
        {v.HB, 100, u"【主要尺寸】塔底空间HB中含有非数字(或空)",
         u"【主要尺寸】塔底空间HB过小，注：软件中长度单位均为mm"},
        {v.H2, 100, u"【主要尺寸】裙座高度H2中含有非数字(或空)",
         u"【主要尺寸】裙座高度H2过小，注：软件中长度单位均为mm"},
    };
    for (const Lower &rule : lowers) {
        if (const auto value = f.number(rule.text, QString::fromUtf16(rule.notNumber));
            value && *value <= rule.limit)
            f.add(QString::fromUtf16(rule.tooSmall));
    }
    if (!manholeListIsNumeric(v.manholeList))
        f.add(QStringLiteral("【主要尺寸】人孔/手孔分布中含有除','的非数字(或空)"));
    if (v.HR <= v.DR)
        f.add(QStringLiteral("【主要尺寸】设置人孔处的板间距HR不能小于等于人孔直径DR"));
}

void checkNozzleNumbers(const ConditionFormValues &v, Findings &f)
{
    for (int i = 0; i < 5; ++i) {
        const QString name = nozzle(i);
        const auto DO = f.number(v.nozzleDO[i], QStringLiteral("【主要接管】接管") + name
                                                    + QStringLiteral("外径中含有非数字(或空)"));
        // The bottoms outlet N1 leaves through the skirt beside the bottom
        // pipe, the top vapour outlet N4 through the head's apex.
        if (DO && i == 0 && *DO / 2 >= v.D / 4)
            f.add(QStringLiteral("【主要接管】接管N1的外径过大，请尝试调小N1规格"));
        if (DO && i == 3 && *DO >= v.D)
            f.add(QStringLiteral("【主要接管】接管N4大于塔直径，请尝试调小N4规格"));
        f.number(v.nozzleTh[i], QStringLiteral("【主要接管】接管") + name
                                    + QStringLiteral("壁厚中含有非数字(或空)"));
    }
}

void checkTraySizes(const ConditionFormValues &v, Findings &f)
{
    const double radius = v.D / 2;
    if (const auto Wd1 = f.number(v.Wd1, QStringLiteral(
                                             "【塔板尺寸】精馏段降液管宽度Wd1含有非数字(或空)"));
        Wd1 && *Wd1 >= radius)
        f.add(QStringLiteral("【塔板尺寸】精馏段降液管宽度Wd1不能大于等于塔半径"));
    if (const auto Wd2 = f.number(v.Wd2, QStringLiteral(
                                             "【塔板尺寸】提馏段降液管宽度Wd2含有非数字(或空)"));
        Wd2 && *Wd2 >= radius)
        f.add(QStringLiteral("【塔板尺寸】提馏段降液管宽度Wd2不能大于等于塔半径"));
    if (const auto lw1 = f.number(v.lw1,
                                  QStringLiteral("【塔板尺寸】精馏段堰长lw1含有非数字(或空)"));
        lw1 && *lw1 >= v.D)
        f.add(QStringLiteral("【塔板尺寸】精馏段堰长lw1不能大于等于塔径"));
    if (const auto lw2 = f.number(v.lw2,
                                  QStringLiteral("【塔板尺寸】提馏段堰长lw2含有非数字(或空)"));
        lw2 && *lw2 >= v.D)
        f.add(QStringLiteral("【塔板尺寸】提馏段堰长lw2不能大于等于塔径"));

    const auto HT1 = toNumber(v.HT1);
    const auto HT2 = toNumber(v.HT2);
    if (const auto hw1 = f.number(v.hw1,
                                  QStringLiteral("【塔板尺寸】精馏段堰高hw1含有非数字(或空)"));
        hw1 && HT1 && *hw1 >= *HT1)
        f.add(QStringLiteral("【塔板尺寸】精馏段堰高hw1不能大于等于精馏段塔板间距"));
    if (const auto hw2 = f.number(v.hw2,
                                  QStringLiteral("【塔板尺寸】提馏段堰高hw2含有非数字(或空)"));
        hw2 && HT2 && *hw2 >= *HT2)
        f.add(QStringLiteral("【塔板尺寸】提馏段堰高hw2不能大于等于提馏段塔板间距"));
    if (const auto h01 = f.number(v.h01, QStringLiteral(
                                             "【塔板尺寸】精馏段降液管底隙高度h01含有非数字(或空)"));
        h01 && HT1 && *h01 >= *HT1)
        f.add(QStringLiteral("【塔板尺寸】精馏段降液管底隙高度h01不能大于等于精馏段塔板间距"));
    if (const auto h02 = f.number(v.h02, QStringLiteral(
                                             "【塔板尺寸】提馏段降液管底隙高度h02含有非数字(或空)"));
        h02 && HT2 && *h02 >= *HT2)
        f.add(QStringLiteral("【塔板尺寸】提馏段降液管底隙高度h02不能大于等于提馏段塔板间距"));
}

void checkWallThickness(const ConditionFormValues &v, Findings &f)
{
    const std::pair<const QString *, const char16_t *> walls[] = {
        {&v.shellTh, u"塔体壁厚"},
        {&v.topHeadTh, u"上封头壁厚"},
        {&v.bottomHeadTh, u"下封头壁厚"},
        {&v.skirtTh, u"裙座壁厚"},
    };
    const QString tag = QStringLiteral("【壁厚设计】");
    for (const auto &[text, name] : walls) {
        const QString what = tag + QString::fromUtf16(name);
        const auto wall = f.number(*text, what + QStringLiteral("含有非数字(或空)"));
        if (!wall)
            continue;
        if (*wall <= 0)
            f.add(what + QStringLiteral("不能小于等于0"));
        if (*wall >= v.D / 2)
            f.add(what + QStringLiteral("不能大于等于塔的半径"));
    }
}

void checkManholeList(const ConditionFormValues &v, bool numeric, Findings &f)
{
    if (!numeric)
        return;
    const QStringList trimmed = manholeTrimmedItems(v.manholeList);
    if (trimmed.size() != v.NR)
        f.add(QStringLiteral("【主要尺寸】人孔/手孔分布的塔板序号数与人孔/手孔数NR不一致"));
    // Item by item: an item that names no tray has its own finding below and
    // hides nothing about the others.
    const std::vector<std::optional<long long>> trays = manholeItemTrays(v.manholeList);
    const auto listed = [&trays](long long tray) {
        return std::find(trays.begin(), trays.end(), std::optional<long long>(tray)) != trays.end();
    };
    if (listed(v.NF) && v.HF < v.HR)
        f.add(QStringLiteral(
            "【主要尺寸】进料板上设置了人孔(即人孔分布中含NF)，则进料处的板间距HF不能小于设置人孔处的板间距HR"));
    if (listed(1))
        f.add(QStringLiteral(
            "【主要尺寸】第1块板通常不设人孔，孔的塔板分布序号不能包含：1，建议修改到：2"));
    if (has_duplicates(trimmed))
        f.add(QStringLiteral("【主要尺寸】人孔/手孔分布的塔板序号数中含有重复值"));
}

void checkSpacingsAndWalls(const ConditionFormValues &v, Findings &f)
{
    const auto HT1 = toNumber(v.HT1);
    const auto HT2 = toNumber(v.HT2);
    if (HT1 && HT2 && (v.HR <= *HT1 || v.HR <= *HT2))
        f.add(QStringLiteral("【主要尺寸】设置人孔处的板间距HR不能小于等于塔板间距HT1/HT2"));
    if (HT1 && HT2 && (v.HF < *HT1 || v.HF < *HT2))
        f.add(QStringLiteral("【主要尺寸】进料口板间距HF不能小于塔板间距HT1/HT2"));
    if (v.NP < v.NF)
        f.add(QStringLiteral("【主要尺寸】进料板的位置NF不能大于实际塔板数NP"));
    for (int i = 0; i < 5; ++i) {
        const auto DO = toNumber(v.nozzleDO[i]);
        const auto Th = toNumber(v.nozzleTh[i]);
        if (DO && Th && *Th > *DO / 2)
            f.add(QStringLiteral("【主要接管】接管") + nozzle(i)
                  + QStringLiteral("的壁厚不能大于外半径"));
    }
}

// The manhole list must name trays that the drawing can place: whole numbers
// from 2 to NP, each tray once. The rules before these look only for the feed
// tray, tray 1 and items typed twice, so "3.5", the empty item of "3,,10",
// "0", "25" with 20 trays or "3,03" would otherwise reach the drawing.
void checkManholeTrays(const ConditionFormValues &v, bool numeric, Findings &f)
{
    if (!numeric)
        return;
    const QStringList trimmed = manholeTrimmedItems(v.manholeList);
    QList<long long> trays;
    bool allWhole = true;
    bool outOfRange = false;
    for (const std::optional<long long> &tray : manholeItemTrays(v.manholeList)) {
        if (!tray) {
            allWhole = false;
            continue;
        }
        trays << *tray;
        // Tray 1 has its own finding above.
        if ((*tray < 2 || *tray > v.NP) && *tray != 1)
            outOfRange = true;
    }
    if (!allWhole) {
        f.add(QStringLiteral("【主要尺寸】人孔/手孔分布的塔板序号只能为整数，各序号之间用','分隔"));
        return;
    }
    if (outOfRange)
        f.add(QStringLiteral("【主要尺寸】人孔/手孔分布的塔板序号只能在2到实际塔板数NP之间"));
    if (!has_duplicates(trimmed) && has_duplicates(trays))
        f.add(QStringLiteral("【主要尺寸】人孔/手孔分布的塔板序号数中含有数值相同的重复值"));
}

// The drawing puts a standard plate flange on every nozzle; the flange series
// ends at DN 1000, so a larger nozzle could not be drawn.
void checkNozzleFlanges(const ConditionFormValues &v, Findings &f)
{
    for (int i = 0; i < 5; ++i) {
        const auto DN = toNumber(v.nozzleDN[i]);
        if (DN && hasStandardFlange(*DN))
            continue;
        const QString name = nozzle(i);
        f.add(QStringLiteral("【主要接管】接管") + name + QStringLiteral("的公称直径DN")
              + v.nozzleDN[i].trimmed() + QStringLiteral("没有对应的标准法兰，请尝试调小") + name
              + QStringLiteral("规格"));
    }
}

// Sizes the drawing cannot show as they are typed: a weir, a clearance, a
// downcomer or a nozzle of no size, a manhole as wide as the shell.
void checkDrawableSizes(const ConditionFormValues &v, Findings &f)
{
    if (!v.noTraySizes) {
        const std::pair<const QString *, const char16_t *> sizes[] = {
            {&v.hw1, u"精馏段堰高hw1"},           {&v.hw2, u"提馏段堰高hw2"},
            {&v.h01, u"精馏段降液管底隙高度h01"}, {&v.h02, u"提馏段降液管底隙高度h02"},
            {&v.Wd1, u"精馏段降液管宽度Wd1"},     {&v.Wd2, u"提馏段降液管宽度Wd2"},
            {&v.lw1, u"精馏段堰长lw1"},           {&v.lw2, u"提馏段堰长lw2"},
        };
        for (const auto &[text, name] : sizes) {
            if (const auto value = toNumber(*text); value && *value <= 0)
                f.add(QStringLiteral("【塔板尺寸】") + QString::fromUtf16(name)
                      + QStringLiteral("必须大于0"));
        }
    }
    for (int i = 0; i < 5; ++i) {
        const QString what = QStringLiteral("【主要接管】接管") + nozzle(i);
        const auto DO = toNumber(v.nozzleDO[i]);
        const auto Th = toNumber(v.nozzleTh[i]);
        if (DO && *DO <= 0)
            f.add(what + QStringLiteral("的外径必须大于0"));
        if (Th && *Th <= 0)
            f.add(what + QStringLiteral("的壁厚必须大于0"));
        // A wall thicker than the radius has its finding above.
        if (DO && Th && *DO > 0 && *Th > 0 && *Th == *DO / 2)
            f.add(what + QStringLiteral("的壁厚必须小于外半径"));
    }
    // 50 mm of shell wall on each side of the opening.
    if (v.DR >= v.D - 100)
        f.add(QStringLiteral("【主要尺寸】人孔直径DR必须小于塔径D减100，人孔两侧须留出塔壁"));
}

HeightInputs heightInputs(const ConditionFormValues &v)
{
    return {.HT1 = v.HT1,
            .HT2 = v.HT2,
            .HD = v.HD,
            .HB = v.HB,
            .H2 = v.H2,
            .H1 = v.H1,
            .h1 = v.h1,
            .manholeList = v.manholeList,
            .NP = v.NP,
            .NF = v.NF,
            .NR = v.NR,
            .HF = v.HF,
            .HR = v.HR};
}

// What the drawing job would refuse later: a column that no scale puts on the
// sheet, and a skirt too short for the bent bottom outlet.
void checkColumnFitsDrawing(const ConditionFormValues &v, const QString &sheetAdvice, Findings &f)
{
    // With the sheet left open, the drawing takes the smallest sheet that
    // holds the column: the largest is the one that must.
    const QString sheet = v.sheetSize.isEmpty() ? QStringLiteral("A1") : v.sheetSize;
    if (const auto H = totalHeight(heightInputs(v)); H && sheetReferenceLength(sheet)) {
        const ScaleChoice choice = choose_scfactor(sheet, *H);
        // A larger sheet is corrected on the drawing tab, a column that no
        // sheet holds on its sizes.
        if (!choice.ok()) {
            const QString problem = sheetAdvice.isEmpty()
                                        ? choice.problem
                                        : choice.problem.section(u'，', 0, 0) + u'，' + sheetAdvice;
            f.add((problem.contains(QStringLiteral("请改用")) ? sectionTag(5) : sectionTag(0))
                  + problem);
        }
    }
    const auto H2 = toNumber(v.H2);
    const auto h1 = toNumber(v.h1);
    const auto DO = toNumber(v.nozzleDO[0]);
    const auto DN = toNumber(v.nozzleDN[0]);
    const auto headWall = v.noWallThickness ? std::optional<double>(0) : toNumber(v.bottomHeadTh);
    if (!H2 || !h1 || !DO || !DN || !headWall)
        return;
    const std::optional<double> needed = skirtHeightForOutlet(v.D, *h1, *DO, *DN, *headWall);
    if (needed && *H2 < *needed)
        f.add(QStringLiteral("【主要尺寸】裙座高度H2过小，底部出料管N1会穿出裙座底部，H2至少需要")
              + QString::number(*needed, 'f', 0));
}

int wholeDiameter(double D)
{
    if (!std::isfinite(D) || D < 0 || D > 1e9)
        return 0;
    return static_cast<int>(D);
}

} // namespace

std::optional<double> skirtHeightForOutlet(double D, double h1, double N1_DO, double N1_DN,
                                           double head_th2)
{
    const double R = D / 2;
    const double r = N1_DO / 2;
    const std::optional<FlangeSize> flange = falanSize(N1_DN);
    if (!flange || !std::isfinite(R) || !std::isfinite(r) || R <= 0 || r < 0 || r > R)
        return std::nullopt;
    // The outlet leaves the head half-way down its inner contour, bends by
    // R/2 and runs out level, R below the bend's start; its flange hangs
    // below the pipe's axis. The base ring lies on the skirt foot.
    const double axis = h1 + 0.5 * std::sqrt(R * R - r * r) + R + head_th2;
    const double needed = std::ceil(axis + flange->do_f / 2 + baseRingThickness);
    return std::isfinite(needed) ? std::optional<double>(needed) : std::nullopt;
}

QString sectionTag(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= formTabCount)
        return QString();
    return QStringLiteral("【") + QString::fromUtf16(tabTitles[tabIndex]) + QStringLiteral("】");
}

ConditionFormValues initialFormValues()
{
    ConditionFormValues v;
    v.D = 1200;
    v.NR = 3;
    v.NF = 10;
    v.NP = 20;
    v.HF = 650;
    v.HR = 650;
    v.DR = 450;
    v.nozzleDN.fill(QStringLiteral("10"));
    return v;
}

CheckOutcome evaluateCheck(const ConditionFormValues &v, const QStringList &layoutFindings,
                           const QString &sheetAdvice)
{
    Findings f;
    checkMainSizes(v, f);
    checkNozzleNumbers(v, f);
    if (!v.noTraySizes)
        checkTraySizes(v, f);
    if (!v.noWallThickness)
        checkWallThickness(v, f);
    const bool listNumeric = manholeListIsNumeric(v.manholeList);
    checkManholeList(v, listNumeric, f);
    checkSpacingsAndWalls(v, f);
    checkManholeTrays(v, listNumeric, f);
    checkNozzleFlanges(v, f);
    if (v.NF < 1)
        f.add(QStringLiteral("【主要尺寸】进料板的位置NF不能小于1"));
    checkDrawableSizes(v, f);
    checkColumnFitsDrawing(v, sheetAdvice, f);

    CheckOutcome outcome;
    outcome.findings = f.messages() + layoutFindings;

    const bool nozzlesDefault = std::all_of(v.nozzleDN.begin(), v.nozzleDN.end(),
                                            [](const QString &dn) {
                                                return dn == QLatin1String("10");
                                            });
    if (nozzlesDefault)
        outcome.prompts << nozzleDefaultPrompt;
    const bool davitUnsuitable = !v.noDavit && !chooseDavit(wholeDiameter(v.D)).fits();
    if (davitUnsuitable)
        outcome.prompts << davitUnsuitablePrompt;

    outcome.dataRight = outcome.findings.isEmpty();
    if (outcome.dataRight) {
        outcome.checkedMessage = QStringLiteral("       ✅数据合理\n");
    } else {
        for (qsizetype i = 0; i < outcome.findings.size(); ++i) {
            outcome.checkedMessage += QStringLiteral("    ❌") + QString::number(i + 1)
                                      + QLatin1Char('.') + outcome.findings.at(i)
                                      + QLatin1Char('\n');
        }
    }

    // Only the report lines mark a tab as faulty; a prompt marks its tab as
    // changed, to be confirmed.
    for (int tab = 0; tab < formTabCount; ++tab) {
        TabMark mark = TabMark::Right;
        if (outcome.checkedMessage.contains(sectionTag(tab)))
            mark = TabMark::Error;
        else if (tab == 1 && nozzlesDefault)
            mark = TabMark::Changed;
        else if (tab == 3 && davitUnsuitable)
            mark = TabMark::Changed;
        outcome.marks[static_cast<std::size_t>(tab)] = mark;
    }
    return outcome;
}

QString checkReportText(const CheckOutcome &outcome, const QString &stamp)
{
    return stamp + QStringLiteral("\nℹ️数据检查完成,结果如下：\n")
           + outcome.checkedMessage + outcome.prompts.join(QLatin1Char('\n'));
}

} // namespace kolmira::condition
