// SPDX-License-Identifier: GPL-3.0-or-later
// The data check's rules over form values: numbering, messages, prompts,
// board text and tab marks, without a window.
#include "condition/check/checkrules.h"

#include <QtTest>

using namespace kolmira::condition;
using namespace Qt::StringLiterals;

// Feeds whole sets of form values to evaluateCheck and compares what comes back: the findings in
// order, the prompts, the report text and a mark per tab. Most cases start from validForm, which
// gives no finding, and change as few fields as they can, so the expected list names just the
// rules that the change trips. Order matters throughout, because the report numbers the findings
// as they come. The form type is declared as a meta type here, ahead of its use, so that a
// complete form can be a column of a test table.
Q_DECLARE_METATYPE(kolmira::condition::ConditionFormValues)

namespace {

// A form that passes every rule: D 1200, 20 trays, feed on 10, manholes on
// 3, 10 and 17, DN 100 nozzles.
ConditionFormValues validForm()
{
    // Fields not set below keep their initial values, so the rows lean on those defaults too, such
    // as the DR of 450.
    ConditionFormValues v = initialFormValues();
    v.HT1 = v.HT2 = u"450"_s;
    v.HD = u"1000"_s;
    v.HB = u"1500"_s;
    v.H2 = u"2000"_s;
    v.manholeList = u"3,10,17"_s;
    // Outside diameter 114 gives an outer radius of 57, the limit that the nozzle wall rows work
    // against.
    v.nozzleDO.fill(u"114"_s);
    v.nozzleTh.fill(u"6"_s);
    v.nozzleDN.fill(u"100"_s);
    v.Wd1 = v.Wd2 = u"100"_s;
    // The length fits the width above: in a circle of radius 600 the chord at 600 - 100 = 500 from
    // the centre is 2 × sqrt(600² - 500²) = 663.325.
    v.lw1 = v.lw2 = u"663.325"_s;
    v.hw1 = v.hw2 = u"50"_s;
    v.h01 = v.h02 = u"40"_s;
    v.shellTh = v.topHeadTh = v.bottomHeadTh = v.skirtTh = u"10"_s;
    v.H1 = u"325"_s;
    v.h1 = u"25"_s;
    v.sheetSize = u"A1"_s;
    return v;
}

// The standard head of a 3000 mm column.
void d3000(ConditionFormValues &v)
{
    // The three fields move together: H1 less h1 stays a quarter of D, here 790 - 40 = 750 and in
    // validForm 325 - 25 = 300.
    v.D = 3000;
    v.H1 = u"790"_s;
    v.h1 = u"40"_s;
}

// The expected messages are spelled out in full and compared as whole strings, so a change of
// wording or punctuation in the rules has to be made here as well.
const QString HT1_nan = u"【主要尺寸】精馏段塔板间距HT1中含有非数字(或空)"_s;
const QString HT2_nan = u"【主要尺寸】提馏段塔板间距HT2中含有非数字(或空)"_s;
const QString list_nan = u"【主要尺寸】人孔/手孔分布中含有除','的非数字(或空)"_s;
const QString list_count = u"【主要尺寸】人孔/手孔分布的塔板序号数与人孔/手孔数NR不一致"_s;
const QString list_feed
    = u"【主要尺寸】进料板上设置了人孔(即人孔分布中含NF)，则进料处的板间距HF不能小于设置人孔处的板间距HR"_s;
const QString list_one
    = u"【主要尺寸】第1块板通常不设人孔，孔的塔板分布序号不能包含：1，建议修改到：2"_s;
// Raised when two items are the same text, as in "3,3"; list_value_dup is for items that differ as
// text but not in value, as in "3,03".
const QString list_dup = u"【主要尺寸】人孔/手孔分布的塔板序号数中含有重复值"_s;
const QString list_whole = u"【主要尺寸】人孔/手孔分布的塔板序号只能为整数，各序号之间用','分隔"_s;
const QString list_range = u"【主要尺寸】人孔/手孔分布的塔板序号只能在2到实际塔板数NP之间"_s;
const QString list_value_dup = u"【主要尺寸】人孔/手孔分布的塔板序号数中含有数值相同的重复值"_s;
const QString HR_DR = u"【主要尺寸】设置人孔处的板间距HR不能小于等于人孔直径DR"_s;
const QString HR_HT = u"【主要尺寸】设置人孔处的板间距HR不能小于等于塔板间距HT1/HT2"_s;
const QString HF_HT = u"【主要尺寸】进料口板间距HF不能小于塔板间距HT1/HT2"_s;
const QString NF_NP = u"【主要尺寸】进料板的位置NF不能大于实际塔板数NP"_s;
const QString NF_one = u"【主要尺寸】进料板的位置NF不能小于1"_s;
const QString lw1_nan = u"【塔板尺寸】精馏段堰长lw1含有非数字(或空)"_s;

// n is the nozzle's number as shown to the user and starts at 1, while the form's arrays start at
// 0: nozzleNan(3, false) belongs to nozzleTh[2].
QString nozzleNan(int n, bool outside)
{
    return u"【主要接管】接管N"_s + QString::number(n)
           + (outside ? u"外径中含有非数字(或空)"_s : u"壁厚中含有非数字(或空)"_s);
}

// The findings of an untouched form in report order: 6 for the main sizes, 10 for the nozzles, 8
// for the trays and 4 for the walls, 28 in all. Within the nozzles the outside diameter comes
// before the wall of the same nozzle.
QStringList allEmptyFindings()
{
    QStringList f{HT1_nan,
                  HT2_nan,
                  u"【主要尺寸】塔顶空间HD中含有非数字(或空)"_s,
                  u"【主要尺寸】塔底空间HB中含有非数字(或空)"_s,
                  u"【主要尺寸】裙座高度H2中含有非数字(或空)"_s,
                  list_nan};
    for (int n = 1; n <= 5; ++n)
        f << nozzleNan(n, true) << nozzleNan(n, false);
    f << u"【塔板尺寸】精馏段降液管宽度Wd1含有非数字(或空)"_s
      << u"【塔板尺寸】提馏段降液管宽度Wd2含有非数字(或空)"_s << lw1_nan
      << u"【塔板尺寸】提馏段堰长lw2含有非数字(或空)"_s
      << u"【塔板尺寸】精馏段堰高hw1含有非数字(或空)"_s
      << u"【塔板尺寸】提馏段堰高hw2含有非数字(或空)"_s
      << u"【塔板尺寸】精馏段降液管底隙高度h01含有非数字(或空)"_s
      << u"【塔板尺寸】提馏段降液管底隙高度h02含有非数字(或空)"_s
      << u"【壁厚设计】塔体壁厚含有非数字(或空)"_s << u"【壁厚设计】上封头壁厚含有非数字(或空)"_s
      << u"【壁厚设计】下封头壁厚含有非数字(或空)"_s << u"【壁厚设计】裙座壁厚含有非数字(或空)"_s;
    return f;
}

using Edit = void (*)(ConditionFormValues &);

} // namespace

class TestCheckRules : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void feedManholeBesideAStrayItem_data();
    void feedManholeBesideAStrayItem();
    void emptyFormReport();
    void validFormReport();
    void nozzleDefaultsPrompt();
    void davitPrompt_data();
    void davitPrompt();
    void tabMarks_data();
    void tabMarks();
    void layoutFindingsLast();
    void sectionTags();
};

void TestCheckRules::findings_data()
{
    QTest::addColumn<ConditionFormValues>("form");
    QTest::addColumn<QStringList>("expected");

    // Each call edits a fresh valid form, so rows do not affect one another. Edit is a plain
    // function pointer, so the lambdas passed in cannot capture anything.
    auto row = [](const char *name, Edit edit, const QStringList &expected) {
        ConditionFormValues v = validForm();
        edit(v);
        QTest::newRow(name) << v << expected;
    };

    row("valid form", [](ConditionFormValues &) {}, {});
    // Added without the helper, which would start from the valid form.
    QTest::newRow("all empty") << initialFormValues() << allEmptyFindings();

    // Lower bounds: at the limit a finding, just above none.
    row("HT1 90", [](ConditionFormValues &v) { v.HT1 = u"90"_s; },
        {u"【主要尺寸】HT1过小，注：软件中长度单位均为mm"_s});
    row("HT1 90.001", [](ConditionFormValues &v) { v.HT1 = u"90.001"_s; }, {});
    row("HT2 90", [](ConditionFormValues &v) { v.HT2 = u"90"_s; },
        {u"【主要尺寸】HT2过小，注：软件中长度单位均为mm"_s});
    row("HD 100", [](ConditionFormValues &v) { v.HD = u"100"_s; },
        {u"【主要尺寸】塔顶空间HD过小，注：软件中长度单位均为mm"_s});
    row("HD 100.5", [](ConditionFormValues &v) { v.HD = u"100.5"_s; }, {});
    row("HB 100", [](ConditionFormValues &v) { v.HB = u"100"_s; },
        {u"【主要尺寸】塔底空间HB过小，注：软件中长度单位均为mm"_s});
    // Two separate rules look at this height, the fixed lower bound and the clearance of the
    // bottom outlet, and both findings are reported.
    row("H2 100", [](ConditionFormValues &v) { v.H2 = u"100"_s; },
        {u"【主要尺寸】裙座高度H2过小，注：软件中长度单位均为mm"_s,
         u"【主要尺寸】裙座高度H2过小，底部出料管N1会穿出裙座底部，H2至少需要1089"_s});
    // The tray spacings go down to 400 because an HR of 450 would otherwise also equal them and
    // raise HR_HT.
    row("HR equal to DR",
        [](ConditionFormValues &v) {
            v.HT1 = v.HT2 = u"400"_s;
            v.HR = 450;
        },
        {HR_DR});
    // 500 is above the DR of 450, so the comparison with HT1 is the one rule that fails.
    row("HR equal to HT1",
        [](ConditionFormValues &v) {
            v.HT1 = u"500"_s;
            v.HR = 500;
        },
        {HR_HT});
    row("HR equal to HT2",
        [](ConditionFormValues &v) {
            v.HT2 = u"500"_s;
            v.HR = 500;
        },
        {HR_HT});
    // An HF of 600 is below the HR of 650, which is a finding when the feed tray has a manhole.
    // Tray 11 replaces tray 10 in the list to keep that rule out.
    row("HF equal to HT1",
        [](ConditionFormValues &v) {
            v.HT1 = u"600"_s;
            v.HF = 600;
            v.HR = 650;
            v.manholeList = u"3,11,17"_s;
        },
        {});
    // 400 is below both spacings, yet the rule reports once for the pair.
    row("HF below HT1",
        [](ConditionFormValues &v) {
            v.HF = 400;
            v.manholeList = u"3,11,17"_s;
        },
        {HF_HT});
    row("HF below HR on a listed feed tray", [](ConditionFormValues &v) { v.HF = 600; },
        {list_feed});
    row("HF below HR, feed tray not listed",
        [](ConditionFormValues &v) {
            v.HF = 600;
            v.manholeList = u"3,11,17"_s;
        },
        {});

    // Upper bounds against the diameter: at the limit a finding.
    row("N1 DO half of D", [](ConditionFormValues &v) { v.nozzleDO[0] = u"600"_s; },
        {u"【主要接管】接管N1的外径过大，请尝试调小N1规格"_s});
    row("N1 DO just below", [](ConditionFormValues &v) { v.nozzleDO[0] = u"599.9"_s; }, {});
    // N4 may be as wide as just under the full diameter, whereas the limit for N1 is half of it.
    row("N4 DO equal to D", [](ConditionFormValues &v) { v.nozzleDO[3] = u"1200"_s; },
        {u"【主要接管】接管N4大于塔直径，请尝试调小N4规格"_s});
    row("N4 DO just below", [](ConditionFormValues &v) { v.nozzleDO[3] = u"1199"_s; }, {});
    row("Wd1 radius", [](ConditionFormValues &v) { v.Wd1 = u"600"_s; },
        {u"【塔板尺寸】精馏段降液管宽度Wd1不能大于等于塔半径"_s});
    row("Wd2 radius", [](ConditionFormValues &v) { v.Wd2 = u"600"_s; },
        {u"【塔板尺寸】提馏段降液管宽度Wd2不能大于等于塔半径"_s});
    row("lw1 diameter", [](ConditionFormValues &v) { v.lw1 = u"1200"_s; },
        {u"【塔板尺寸】精馏段堰长lw1不能大于等于塔径"_s});
    row("lw2 diameter", [](ConditionFormValues &v) { v.lw2 = u"1200"_s; },
        {u"【塔板尺寸】提馏段堰长lw2不能大于等于塔径"_s});
    row("hw1 equal to HT1", [](ConditionFormValues &v) { v.hw1 = u"450"_s; },
        {u"【塔板尺寸】精馏段堰高hw1不能大于等于精馏段塔板间距"_s});
    row("hw2 equal to HT2", [](ConditionFormValues &v) { v.hw2 = u"450"_s; },
        {u"【塔板尺寸】提馏段堰高hw2不能大于等于提馏段塔板间距"_s});
    row("h01 equal to HT1", [](ConditionFormValues &v) { v.h01 = u"450"_s; },
        {u"【塔板尺寸】精馏段降液管底隙高度h01不能大于等于精馏段塔板间距"_s});
    // The stripping-section clearance is named as such.
    row("h02 equal to HT2", [](ConditionFormValues &v) { v.h02 = u"450"_s; },
        {u"【塔板尺寸】提馏段降液管底隙高度h02不能大于等于提馏段塔板间距"_s});
    row("wall 0", [](ConditionFormValues &v) { v.shellTh = u"0"_s; },
        {u"【壁厚设计】塔体壁厚不能小于等于0"_s});
    row("wall radius", [](ConditionFormValues &v) { v.skirtTh = u"600"_s; },
        {u"【壁厚设计】裙座壁厚不能大于等于塔的半径"_s});
    row("wall negative", [](ConditionFormValues &v) { v.topHeadTh = u"-1"_s; },
        {u"【壁厚设计】上封头壁厚不能小于等于0"_s});
    // At exactly the outer radius of 57 the message says the wall must be smaller; past it, in the
    // next row, another wording is used.
    row("nozzle wall half DO", [](ConditionFormValues &v) { v.nozzleTh[1] = u"57"_s; },
        {u"【主要接管】接管N2的壁厚必须小于外半径"_s});
    row("nozzle wall beyond half DO", [](ConditionFormValues &v) { v.nozzleTh[4] = u"57.5"_s; },
        {u"【主要接管】接管N5的壁厚不能大于外半径"_s});
    row("NP equal to NF",
        [](ConditionFormValues &v) {
            v.NP = 17;
            v.NF = 17;
            v.manholeList = u"3,10,17"_s;
        },
        {});
    row("NP below NF", [](ConditionFormValues &v) { v.NP = 9; },
        {NF_NP, list_range}); // tray 17 lies below the last tray as well

    // Number forms.
    row("accepted number forms",
        [](ConditionFormValues &v) {
            v.HT1 = u" 450 "_s;
            v.HT2 = u"+4.5e2"_s;
            v.HD = u"1000."_s;
            v.HB = u"１５００"_s;
            v.H2 = u"2_000"_s;
        },
        {});
    row("blank inside", [](ConditionFormValues &v) { v.HT1 = u"4 50"_s; }, {HT1_nan});
    row("full-width point", [](ConditionFormValues &v) { v.HT1 = u"４５０．５"_s; }, {HT1_nan});
    row("decimal comma", [](ConditionFormValues &v) { v.HT1 = u"450,5"_s; }, {HT1_nan});
    // Not-a-number and infinity are not numbers: each gets its field's finding.
    row("nan in HT1", [](ConditionFormValues &v) { v.HT1 = u"nan"_s; }, {HT1_nan});
    row("inf in HT2", [](ConditionFormValues &v) { v.HT2 = u"inf"_s; }, {HT2_nan});
    row("-inf wall", [](ConditionFormValues &v) { v.shellTh = u"-inf"_s; },
        {u"【壁厚设计】塔体壁厚含有非数字(或空)"_s});
    // A field that is not a number is reported once and the rules comparing against it stay
    // silent. An HF of 400 is below HT2 as well, so this also shows that the HF rule needs both
    // spacings.
    row("HT1 empty silences its comparisons",
        [](ConditionFormValues &v) {
            v.HT1.clear();
            v.hw1 = v.h01 = u"5000"_s;
            v.HF = 400;
            v.manholeList = u"3,11,17"_s;
        },
        {HT1_nan});
    row("no real solution in lw1", [](ConditionFormValues &v) { v.lw1 = u"无实数解"_s; }, {lw1_nan});
    // Words in a tray field do no harm when the tray sizes are left out; the row above shows the
    // same text as a finding.
    row("no real solution without tray sizes",
        [](ConditionFormValues &v) {
            v.lw1 = u"无实数解"_s;
            v.noTraySizes = true;
        },
        {});
    row("walls without wall thickness",
        [](ConditionFormValues &v) {
            v.shellTh = u"abc"_s;
            v.skirtTh = u"0"_s;
            v.noWallThickness = true;
        },
        {});
    // The order comes from the rules and not from the edits: main sizes first, then nozzles.
    row("numbering follows failing order",
        [](ConditionFormValues &v) {
            v.HT2.clear();
            v.nozzleTh[2].clear();
        },
        {HT2_nan, nozzleNan(3, false)});

    // The manhole list.
    row("empty list", [](ConditionFormValues &v) { v.manholeList.clear(); }, {list_nan});
    // A count of zero does not excuse an empty list.
    row("empty list, NR 0",
        [](ConditionFormValues &v) {
            v.manholeList.clear();
            v.NR = 0;
        },
        {list_nan});
    row("full-width separators", [](ConditionFormValues &v) { v.manholeList = u"3，10，17"_s; }, {});
    // Separators at the ends, of either width, are dropped and do not count as empty items.
    row("separators at both ends", [](ConditionFormValues &v) { v.manholeList = u",3,10,17，"_s; },
        {});
    row("count differs", [](ConditionFormValues &v) { v.NR = 2; }, {list_count});
    // A blank within the list is refused, while one at its very start is accepted, as the row with
    // " 1,5" shows.
    row("blank after comma", [](ConditionFormValues &v) { v.manholeList = u"3, 10,17"_s; },
        {list_nan});
    // NR is set to the number of items, here and in the rows below with two items, so that the
    // count rule adds no finding of its own.
    row("tray 1",
        [](ConditionFormValues &v) {
            v.manholeList = u"1,5"_s;
            v.NR = 2;
        },
        {list_one});
    row("tray 1 after a comma",
        [](ConditionFormValues &v) {
            v.manholeList = u",1"_s;
            v.NR = 1;
        },
        {list_one});
    // One reading of the list: " 1" and "01" are tray 1 as the drawing reads them.
    row("blank before tray 1",
        [](ConditionFormValues &v) {
            v.manholeList = u" 1,5"_s;
            v.NR = 2;
        },
        {list_one});
    row("tray 1 with a leading zero", [](ConditionFormValues &v) { v.manholeList = u"01,5,9"_s; },
        {list_one});
    // The feed tray 10 written "１０" or "010" is the feed tray.
    row("feed tray in full-width digits",
        [](ConditionFormValues &v) {
            v.manholeList = u"３,１０,１７"_s;
            v.HR = 700;
        },
        {list_feed});
    // HR is raised to 700 so that the rule for a manhole on the feed tray applies; the finding
    // appears only if "010" is recognised as tray 10.
    row("feed tray with a leading zero",
        [](ConditionFormValues &v) {
            v.manholeList = u"3,010,17"_s;
            v.HR = 700;
        },
        {list_feed});
    row("text duplicate",
        [](ConditionFormValues &v) {
            v.manholeList = u"3,3"_s;
            v.NR = 2;
        },
        {list_dup});
    // Different as text but equal in value, so the second of the two duplicate messages is
    // expected and not the first.
    row("value duplicate",
        [](ConditionFormValues &v) {
            v.manholeList = u"3,03"_s;
            v.NR = 2;
        },
        {list_value_dup});
    row("fractional tray",
        [](ConditionFormValues &v) {
            v.manholeList = u"3.5,10"_s;
            v.NR = 2;
        },
        {list_whole});
    // An empty item in the middle does count: the three items agree with NR, and what remains is
    // that one of them is no whole number.
    row("empty item", [](ConditionFormValues &v) { v.manholeList = u"3,,10"_s; }, {list_whole});
    // Tray 0 gets the range message; the advice to move to tray 2 is kept for tray 1.
    row("tray 0", [](ConditionFormValues &v) { v.manholeList = u"0,10,17"_s; }, {list_range});
    row("tray beyond NP", [](ConditionFormValues &v) { v.manholeList = u"3,10,21"_s; },
        {list_range});
    // The last tray itself is allowed, 20 of 20, while 21 in the row above is not.
    row("tray NP", [](ConditionFormValues &v) { v.manholeList = u"3,10,20"_s; }, {});
    row("infinity word as list",
        [](ConditionFormValues &v) {
            v.manholeList = u"inf"_s;
            v.NR = 1;
        },
        {list_nan});

    // Feed tray and nozzle sizes the drawing cannot place.
    row("NF 0", [](ConditionFormValues &v) { v.NF = 0; }, {NF_one});
    // DN 1200 has no standard flange, whereas DN 1000 in the next row still has one.
    row("DN without flange", [](ConditionFormValues &v) { v.nozzleDN[1] = u"1200"_s; },
        {u"【主要接管】接管N2的公称直径DN1200没有对应的标准法兰，请尝试调小N2规格"_s});
    row("DN 1000 has a flange", [](ConditionFormValues &v) { v.nozzleDN[4] = u"1000"_s; }, {});
    // The flange and NF findings follow all the others, even though NF belongs to the main sizes.
    // The report is therefore not strictly grouped by tab.
    row("mended rules come last",
        [](ConditionFormValues &v) {
            v.NF = 0;
            v.nozzleDN[0] = u"2000"_s;
            v.manholeList = u"3,10,25"_s;
            v.HT1.clear();
        },
        {HT1_nan, list_range,
         u"【主要接管】接管N1的公称直径DN2000没有对应的标准法兰，请尝试调小N1规格"_s, NF_one});

    // Sizes the drawing cannot show: at the limit and past it a finding,
    // inside it none.
    row("hw1 0", [](ConditionFormValues &v) { v.hw1 = u"0"_s; },
        {u"【塔板尺寸】精馏段堰高hw1必须大于0"_s});
    row("h02 negative", [](ConditionFormValues &v) { v.h02 = u"-5"_s; },
        {u"【塔板尺寸】提馏段降液管底隙高度h02必须大于0"_s});
    // One field at the limit and one past it; the findings follow the order of the rules, widths
    // before lengths.
    row("Wd2 0, lw1 negative",
        [](ConditionFormValues &v) {
            v.Wd2 = u"0"_s;
            v.lw1 = u"-1"_s;
        },
        {u"【塔板尺寸】提馏段降液管宽度Wd2必须大于0"_s, u"【塔板尺寸】精馏段堰长lw1必须大于0"_s});
    row("tray sizes just above 0",
        [](ConditionFormValues &v) { v.hw2 = v.h01 = v.Wd1 = v.lw2 = u"0.5"_s; }, {});
    // Zero sizes pass once the trays are not drawn.
    row("tray sizes not drawn",
        [](ConditionFormValues &v) {
            v.noTraySizes = true;
            v.hw1 = v.Wd1 = u"0"_s;
        },
        {});
    // With no outside diameter left, the wall of 6 is also more than the outer radius of 0, so two
    // rules report.
    row("nozzle OD 0", [](ConditionFormValues &v) { v.nozzleDO[1] = u"0"_s; },
        {u"【主要接管】接管N2的壁厚不能大于外半径"_s, u"【主要接管】接管N2的外径必须大于0"_s});
    row("nozzle wall 0", [](ConditionFormValues &v) { v.nozzleTh[2] = u"0"_s; },
        {u"【主要接管】接管N3的壁厚必须大于0"_s});
    const QString DR_D = u"【主要尺寸】人孔直径DR必须小于塔径D减100，人孔两侧须留出塔壁"_s;
    // 1200 - 100 = 1100 is the first diameter refused. HR and HF go up to 1200 so that neither the
    // HR rule nor the feed tray rule reports as well.
    row("DR at D - 100",
        [](ConditionFormValues &v) {
            v.DR = 1100;
            v.HR = v.HF = 1200;
        },
        {DR_D});
    row("DR below D - 100",
        [](ConditionFormValues &v) {
            v.DR = 1099;
            v.HR = v.HF = 1200;
        },
        {});
    // The weir lengths come down to 300 because 663.325 would exceed the new diameter and add two
    // findings.
    row("D 400 with DR 450",
        [](ConditionFormValues &v) {
            v.D = 400;
            v.lw1 = v.lw2 = u"300"_s;
        },
        {DR_D});

    // What the drawing would refuse. A1 holds 65680 at 1:100 (80 % of 821 mm):
    // the form's column is 12975 high without its top space.
    row("tallest column on A1", [](ConditionFormValues &v) { v.HD = u"52705"_s; }, {});
    // 52706 + 12975 = 65681, one more than A1 holds. The message proposes no other sheet, as none
    // on offer would do.
    row("1 mm taller than A1 holds", [](ConditionFormValues &v) { v.HD = u"52706"_s; },
        {u"【主要尺寸】塔总高65681mm按最小比例1:100仍超出A1图纸，可选的图纸都放不下"_s});
    // 12975 is lost beside 1e308, so the total is printed as 1e+308.
    row("top space 1e308", [](ConditionFormValues &v) { v.HD = u"1e308"_s; },
        {u"【主要尺寸】塔总高1e+308mm按最小比例1:100仍超出A1图纸，可选的图纸都放不下"_s});
    // Each height is a number, their sum is beyond the range of numbers.
    row("top and bottom spaces 1e308", [](ConditionFormValues &v) { v.HD = v.HB = u"1e308"_s; },
        {u"【主要尺寸】塔总高过大，超出可计算的数值范围，无法确定绘图比例"_s});
    // 30000 + 12975 = 42975. Here a larger sheet does hold the column, so the message names A2.
    row("too tall for A3",
        [](ConditionFormValues &v) {
            v.sheetSize = u"A3"_s;
            v.HD = u"30000"_s;
        },
        {u"【绘图设置】塔总高42975mm按最小比例1:100仍超出A3图纸，请改用A2图纸"_s});
    // D 3000: the outlet's axis 40 + 749.46 + 1500 + 10 below the tangent
    // line, the DN100 flange 105 below it, the base ring 50.
    row("skirt at the outlet's height",
        [](ConditionFormValues &v) {
            d3000(v);
            // 40 + 749.46 + 1500 + 10 + 105 + 50 = 2454.46, rounded up to a required 2455. At
            // exactly that height there is no finding.
            v.H2 = u"2455"_s;
        },
        {});
    row("skirt 1 mm short of the outlet",
        [](ConditionFormValues &v) {
            d3000(v);
            v.H2 = u"2454"_s;
        },
        {u"【主要尺寸】裙座高度H2过小，底部出料管N1会穿出裙座底部，H2至少需要2455"_s});
    // The 10 of wall thickness drops out of the sum, leaving 2444.46, so 2445 is required.
    // validForm's height of 2000 is already too short.
    row("skirt short, walls not drawn",
        [](ConditionFormValues &v) {
            d3000(v);
            v.noWallThickness = true;
        },
        {u"【主要尺寸】裙座高度H2过小，底部出料管N1会穿出裙座底部，H2至少需要2445"_s});
}

void TestCheckRules::findings()
{
    QFETCH(ConditionFormValues, form);
    QFETCH(QStringList, expected);
    const CheckOutcome outcome = evaluateCheck(form);
    QCOMPARE(outcome.findings, expected);
    // The form counts as right exactly when there is no finding.
    QCOMPARE(outcome.dataRight, expected.isEmpty());
    // No finding shows a value that was never typed.
    for (const QString &finding : outcome.findings)
        QVERIFY2(!finding.contains(u"inf"_s) && !finding.contains(u"nan"_s), qPrintable(finding));
}

void TestCheckRules::feedManholeBesideAStrayItem_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a fraction") << u"10,3.5"_s << QStringList{list_feed, list_whole};
    // Three items against the NR of 2 that the test sets, so the count rule reports as well; the
    // row above has two items and gets no such finding.
    QTest::newRow("an empty item") << u"10,,17"_s << QStringList{list_count, list_feed, list_whole};
    // Twenty digits do not fit a long long, so the item is reported as not being a whole number
    // and not as out of range.
    QTest::newRow("a number past every tray")
        << u"3,10,99999999999999999999"_s << QStringList{list_count, list_feed, list_whole};
}

// The feed tray carries a manhole with HF < HR; another item names no tray.
// Both rules read the list item by item, so both findings stand.
void TestCheckRules::feedManholeBesideAStrayItem()
{
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    ConditionFormValues v = validForm();
    // The other fields are set explicitly because the expected findings depend on them: HF 600
    // below HR 650 on tray 10.
    v.manholeList = list;
    v.NF = 10;
    v.NR = 2;
    v.HF = 600;
    v.HR = 650;
    QCOMPARE(evaluateCheck(v).findings, expected);
    // The same list with whole numbers only keeps the feed finding alone.
    v.manholeList = u"10,17"_s;
    QCOMPARE(evaluateCheck(v).findings, QStringList{list_feed});
}

void TestCheckRules::emptyFormReport()
{
    const CheckOutcome outcome = evaluateCheck(initialFormValues());
    QVERIFY(!outcome.dataRight);
    QString lines;
    const QStringList expected = allEmptyFindings();
    // Guards the helper itself, so that a finding lost from it does not pass unnoticed.
    QCOMPARE(expected.size(), 28);
    for (int i = 0; i < expected.size(); ++i)
        lines += u"    ❌"_s + QString::number(i + 1) + u"."_s + expected.at(i) + u"\n"_s;
    QCOMPARE(outcome.checkedMessage, lines);
    // The report is the time line, the heading, the numbered lines and then the prompts. The
    // prompt shows that an untouched form still has its default nozzle sizes, and that prompts
    // appear beside findings.
    QCOMPARE(
        checkReportText(outcome, u"Mon Dec  1 09:05:07 2026"_s),
        u"Mon Dec  1 09:05:07 2026\nℹ️数据检查完成,结果如下：\n"_s + lines
            + u"    ⚠️提示：【主要接管】接管的公称直径均为默认值,请确认"_s);
}

void TestCheckRules::validFormReport()
{
    const CheckOutcome outcome = evaluateCheck(validForm());
    QVERIFY(outcome.dataRight);
    QVERIFY(outcome.prompts.isEmpty());
    // Without a prompt the text ends with the line break of the last line.
    QCOMPARE(checkReportText(outcome, u"T"_s),
             u"T\nℹ️数据检查完成,结果如下：\n       ✅数据合理\n"_s);
}

void TestCheckRules::nozzleDefaultsPrompt()
{
    ConditionFormValues v = validForm();
    // 10 is the default, and all nozzles have to be at it for the prompt to appear.
    v.nozzleDN.fill(u"10"_s);
    const CheckOutcome outcome = evaluateCheck(v);
    QVERIFY(outcome.dataRight); // a prompt is no finding
    QCOMPARE(outcome.prompts, QStringList{nozzleDefaultPrompt});
    QCOMPARE(checkReportText(outcome, u"T"_s),
             u"T\nℹ️数据检查完成,结果如下：\n       ✅数据合理\n"_s
                 + nozzleDefaultPrompt);

    // One changed nozzle is enough to silence the prompt.
    v.nozzleDN[2] = u"15"_s;
    QVERIFY(evaluateCheck(v).prompts.isEmpty());
}

void TestCheckRules::davitPrompt_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<bool>("noDavit");
    QTest::addColumn<bool>("prompted");
    // The prompt is expected at 700 and not at 800; the rows do not fix where between them the
    // limit lies.
    QTest::newRow("D 700") << 700.0 << false << true;
    QTest::newRow("D 400") << 400.0 << false << true;
    QTest::newRow("D 700 without davit") << 700.0 << true << false;
    QTest::newRow("D 800") << 800.0 << false << false;
    QTest::newRow("D 1200") << 1200.0 << false << false;
}

void TestCheckRules::davitPrompt()
{
    QFETCH(double, D);
    QFETCH(bool, noDavit);
    QFETCH(bool, prompted);
    ConditionFormValues v = validForm();
    // The fields below are adapted to the smallest diameter: at D 400 the weir length must stay
    // under 400 and DR under 400 - 100 = 300.
    v.D = D;
    v.lw1 = v.lw2 = u"300"_s; // below every diameter offered
    v.DR = 250;               // a manhole every one of them holds
    v.noDavit = noDavit;
    const CheckOutcome outcome = evaluateCheck(v);
    QVERIFY(outcome.dataRight);
    QCOMPARE(outcome.prompts.contains(davitUnsuitablePrompt), prompted);
    // Index 3 is the tab of the accessories. A prompt marks it as changed and not as an error,
    // because the data still count as right.
    QCOMPARE(outcome.marks[3], prompted ? TabMark::Changed : TabMark::Right);

    // Both prompts: the nozzle prompt first, one line each.
    v.nozzleDN.fill(u"10"_s);
    const CheckOutcome both = evaluateCheck(v);
    if (prompted) {
        // The order is fixed: nozzles, then davit. The report joins them with a single line break
        // and adds none after the last.
        QCOMPARE(both.prompts, (QStringList{nozzleDefaultPrompt, davitUnsuitablePrompt}));
        QVERIFY(checkReportText(both, u"T"_s)
                    .endsWith(u"✅数据合理\n"_s + nozzleDefaultPrompt + u"\n"_s
                              + davitUnsuitablePrompt));
    }
}

void TestCheckRules::tabMarks_data()
{
    QTest::addColumn<ConditionFormValues>("form");
    QTest::addColumn<QList<int>>("marks");

    // The marks go in as integers in tab order, the same order that sectionTags checks: main
    // sizes, nozzles, trays, accessories, walls, drawing.
    constexpr int R = int(TabMark::Right), E = int(TabMark::Error), C = int(TabMark::Changed);
    ConditionFormValues v = validForm();
    QTest::newRow("valid") << v << QList<int>{R, R, R, R, R, R};
    // Edits to v carry over into the rows that follow until it is reset, so the row after this one
    // has default nozzles as well as an empty HT1.
    v.nozzleDN.fill(u"10"_s);
    QTest::newRow("default nozzles") << v << QList<int>{R, C, R, R, R, R};
    v.HT1.clear();
    QTest::newRow("main sizes wrong, default nozzles") << v << QList<int>{E, C, R, R, R, R};
    v = validForm();
    v.HT1.clear();
    QTest::newRow("main sizes wrong") << v << QList<int>{E, R, R, R, R, R};
    v = validForm();
    v.nozzleDO[0].clear();
    v.nozzleDN.fill(u"10"_s);
    // An error outranks a prompt on the same tab: the nozzle tab would be C for its default sizes
    // but shows E.
    QTest::newRow("nozzle wrong, default nozzles") << v << QList<int>{R, E, R, R, R, R};
    v = validForm();
    v.Wd1.clear();
    v.skirtTh.clear();
    QTest::newRow("tray and wall wrong") << v << QList<int>{R, R, E, R, E, R};
    // Accessories and drawing stay right, since none of the 28 findings belongs to them.
    QTest::newRow("all empty") << initialFormValues() << QList<int>{E, E, E, R, E, R};
}

void TestCheckRules::tabMarks()
{
    QFETCH(ConditionFormValues, form);
    QFETCH(QList<int>, marks);
    const CheckOutcome outcome = evaluateCheck(form);
    QList<int> actual;
    for (const TabMark mark : outcome.marks)
        actual << int(mark);
    QCOMPARE(actual, marks);
}

// What the drawing's layout found against the sheet is numbered after the
// rules' findings and marks the drawing tab.
void TestCheckRules::layoutFindingsLast()
{
    const QString crowded
        = u"【绘图设置】A3图纸上按1:100板号排不开（第14块板的板号无处可放，图面无法看清），请改用A2图纸"_s;
    // Layout findings are handed in as finished text; evaluateCheck adds them to its own. An
    // otherwise valid form is no longer right because of them.
    CheckOutcome outcome = evaluateCheck(validForm(), {crowded});
    QVERIFY(!outcome.dataRight);
    QCOMPARE(outcome.findings, QStringList{crowded});
    QCOMPARE(outcome.checkedMessage, u"    ❌1."_s + crowded + u'\n');
    QCOMPARE(outcome.marks[5], TabMark::Error);
    // The other tabs must not be touched by a layout finding.
    for (int tab = 0; tab < 5; ++tab)
        QCOMPARE(outcome.marks[std::size_t(tab)], TabMark::Right);

    ConditionFormValues v = validForm();
    v.HT1.clear();
    // With a rule finding present too, the layout finding has to be the last one, and both tabs
    // carry an error.
    outcome = evaluateCheck(v, {crowded});
    QCOMPARE(outcome.findings.size(), 2);
    QCOMPARE(outcome.findings.last(), crowded);
    QCOMPARE(outcome.marks[0], TabMark::Error);
    QCOMPARE(outcome.marks[5], TabMark::Error);
}

void TestCheckRules::sectionTags()
{
    QCOMPARE(sectionTag(0), u"【主要尺寸】"_s);
    QCOMPARE(sectionTag(1), u"【主要接管】"_s);
    QCOMPARE(sectionTag(2), u"【塔板尺寸】"_s);
    QCOMPARE(sectionTag(3), u"【附件】"_s);
    QCOMPARE(sectionTag(4), u"【壁厚设计】"_s);
    QCOMPARE(sectionTag(5), u"【绘图设置】"_s);
    // An index past the last tab gives an empty tag.
    QCOMPARE(sectionTag(6), QString());
}

QTEST_APPLESS_MAIN(TestCheckRules)
#include "tst_checkrules.moc"
