// SPDX-License-Identifier: GPL-3.0-or-later
// The tray data check over form values: which rules fire, in which order,
// how the findings are numbered, which tabs they mark and the board text.
#include "tray/check/holegrid.h"
#include "tray/check/traycheck.h"

#include "common/numbertext.h"
#include "support/traycheckforms.h"

#include <QtTest>

using namespace kolmira::tray;
using namespace Qt::StringLiterals;

namespace {

// The messages, by rule number.
const QMap<int, QString> message = {
    {1, u"【开孔区】孔径d0中含有非数字(或空)"_s},
    {2, u"【开孔区】孔心距t中含有非数字(或空)"_s},
    {3, u"【开孔区】等腰三角形底边长t'中含有非数字(或空)"_s},
    {4, u"【开孔区】等腰三角形高h'中含有非数字(或空)"_s},
    {5, u"【无效区】无效区宽度Wc中含有非数字(或空)"_s},
    {6, u"【无效区】无效区宽度Wc过小，注：软件中长度单位均为mm"_s},
    {7, u"【无效区】无效区宽度Wc不能大于等于塔板半径"_s},
    {8, u"【安定区】溢流堰前安定区宽度Ws中含有非数字(或空)"_s},
    {9, u"【安定区】安定区宽度Ws过小，注：软件中长度单位均为mm"_s},
    {10, u"【安定区】安定区宽度Ws不能大于等于塔板半径"_s},
    {11, u"【安定区】进口堰后安定区宽度Ws'中含有非数字(或空)"_s},
    {12, u"【安定区】安定区宽度Ws'过小，注：软件中长度单位均为mm"_s},
    {13, u"【安定区】安定区宽度Ws'不能大于等于塔板半径"_s},
    {14, u"【溢流区】堰长lw中含有非数字(或空)"_s},
    {15, u"【溢流区】堰长lw不能大于等于塔板直径"_s},
    {16, u"【溢流区】堰长lw过小，注：软件中长度单位均为mm"_s},
    {17, u"【溢流区】降液管宽度Wd中含有非数字(或空)"_s},
    {18, u"【溢流区】降液管宽度Wd不能大于等于塔板半径"_s},
    {19, u"【溢流区】降液管宽度Wd过小，注：软件中长度单位均为mm"_s},
    {20, u"【开孔区】孔中心距t不能小于等于孔直径d0"_s},
    {21, u"【开孔区】等腰三角形底边长t'不能小于等于孔直径d0"_s},
    {22, u"【开孔区】等腰三角形高h'过小，注：软件中长度单位均为mm"_s},
    {23, u"【开孔区】等腰三角形底边长t'过小，注：软件中长度单位均为mm"_s},
    {24, u"【开孔区】孔中心距t过小，注：软件中长度单位均为mm"_s},
    {25, u"【开孔区】孔径d0过小，注：软件中长度单位均为mm"_s},
    {26, u"【开孔区】孔中心距t不能大于等于塔板直径D"_s},
    {27, u"【开孔区】等腰三角形底边长t'不能大于等于塔板直径D"_s},
    {28, u"【开孔区】等腰三角形高h'不能大于等于塔板直径D"_s},
    {29, u"【开孔区】等腰三角形高h'过小，相邻孔的中心距小于等于孔径d0，孔会重叠"_s},
    {30, u"【安定区】溢流堰前安定区宽度Ws与降液管宽度Wd之和不能小于等于无效区宽度Wc"_s},
    {31, u"【安定区】进口堰后安定区宽度Ws'与降液管宽度Wd之和不能小于等于无效区宽度Wc"_s},
    {32, u"【开孔区】两侧安定区之间的开孔区宽度(D-2Wd-Ws-Ws')不能小于等于孔径d0"_s},
    {33, u"【开孔区】无效区以内的半径(D/2-Wc)不足以布置一排孔，请减小孔径或孔间距"_s},
    {34, u"【开孔区】孔位超过1000000个，绘图将过大，请增大孔中心距"_s},
};

// These texts go into the form's arrangement field. The rows show what each choice asks for: an
// empty in-line form is told off for t, an empty isosceles one for t' and h' instead.
const QString inlineLayout = u"正三角顺排"_s;
const QString staggered = u"正三角叉排"_s;
const QString isosceles = u"等腰三角叉排"_s;

// Baseline for most rows. It has to pass every rule by itself, since a row changes a few fields
// and expects no findings beyond those the changes cause. The rows also lean on its values: with D
// 1000 the radius is 500, and d0 is 5, so t 5 is the equal case.
TrayForm clean()
{
    return kolmira::test::passingTrayValues();
}

// Counterpart of clean() for the isosceles layout. Its t is left empty, so a rule that read t for
// this layout would show up as an extra finding.
TrayForm cleanIsosceles()
{
    return kolmira::test::passingIsoscelesValues();
}

// Field changes by name: "d0", "t", "t'", "h'", "Wc", "Ws", "Ws'", "lw", "Wd",
// "D" and "layout".
TrayForm with(TrayForm v, const QList<std::pair<QString, QString>> &changes)
{
    // The form comes in by value, so the caller's baseline stays untouched. Changes apply in list
    // order, which lets nested calls such as with(with(clean(), narrow), ...) override earlier
    // ones.
    for (const auto &[field, text] : changes) {
        // Stays null for D and layout, which are written directly in their branches; the other
        // names point it at the field to overwrite. An unknown name ends the run through qFatal,
        // so a misspelt field cannot leave a row testing the unchanged form.
        QString *target = nullptr;
        if (field == u"D")
            v.D = text;
        else if (field == u"layout")
            v.arrangement = text;
        else if (field == u"d0")
            target = &v.d0;
        else if (field == u"t")
            target = &v.t;
        else if (field == u"t'")
            target = &v.tPrime;
        else if (field == u"h'")
            target = &v.hPrime;
        else if (field == u"Wc")
            target = &v.Wc;
        else if (field == u"Ws")
            target = &v.Ws;
        else if (field == u"Ws'")
            target = &v.WsPrime;
        else if (field == u"lw")
            target = &v.lw;
        else if (field == u"Wd")
            target = &v.Wd;
        else
            qFatal("unknown field");
        if (target)
            *target = text;
    }
    return v;
}

// Leaves the input fields at their defaults but sets D, because none of the numbered messages is
// about a D that is no number.
TrayForm empty(const QString &arrangement)
{
    TrayForm v;
    v.D = u"1000"_s;
    v.arrangement = arrangement;
    return v;
}

} // namespace

// Makes TrayForm known to Qt's meta-type system, so that it can be a column type in rules_data()
// and be fetched in rules(). The macro specialises a Qt template and therefore stands at global
// scope with the full type name.
Q_DECLARE_METATYPE(kolmira::tray::TrayForm)

class TestTrayCheck : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills the table first, then its partner
    // runs once per row. Renaming one without the other cuts the test off from its rows.
    void rules_data();
    void rules();
    void zonesThatMeetAsTypedAreRefused_data();
    void zonesThatMeetAsTypedAreRefused();
    void boardText();
};

// Builds the table for rules(). A row holds a form, the rule numbers expected to fire and the tab
// pattern. The numbers must stand in the order the check reports them, because rules() compares
// the two lists element by element.
void TestTrayCheck::rules_data()
{
    QTest::addColumn<TrayForm>("values");
    QTest::addColumn<QList<int>>("fired");
    // One character per tab, overflow to drawing settings: x marks an error.
    QTest::addColumn<QString>("marks");

    // The marks stand for overflow, perforated, calming, dead zone and drawing settings. Rules 14
    // to 19 mark the first, 1 to 4, 20 to 29 and 32 to 34 the second, 8 to 13, 30 and 31 the
    // third, 5 to 7 the fourth. The fifth stays clear in every row.
    QTest::newRow("all empty, equilateral")
        << empty(inlineLayout) << QList<int>{1, 2, 5, 8, 11, 14, 17} << u"xxxx."_s;
    QTest::newRow("all empty, isosceles")
        << empty(isosceles) << QList<int>{1, 3, 4, 5, 8, 11, 14, 17} << u"xxxx."_s;
    QTest::newRow("clean staggered") << clean() << QList<int>{} << u"....."_s;
    QTest::newRow("clean in line")
        << with(clean(), {{u"layout"_s, inlineLayout}}) << QList<int>{} << u"....."_s;
    QTest::newRow("clean isosceles, t left empty")
        << cleanIsosceles() << QList<int>{} << u"....."_s;
    // With t emptied as well, rule 2 would fire if the check fell back to one of the known
    // layouts.
    QTest::newRow("unknown arrangement checks no pitch")
        << with(clean(), {{u"layout"_s, u"其他"_s}, {u"t"_s, u""_s}}) << QList<int>{} << u"....."_s;

    // Each bound at its limit and just inside it.
    QTest::newRow("Wc 1") << with(clean(), {{u"Wc"_s, u"1"_s}}) << QList<int>{6} << u"...x."_s;
    // The lower bound excludes 1 itself: 1 is refused and 1.01 passes.
    QTest::newRow("Wc 1.01") << with(clean(), {{u"Wc"_s, u"1.01"_s}}) << QList<int>{} << u"....."_s;
    // The radius is D/2 = 500. Wc 500 would break the zone rules 30, 31 and 33 too, but those are
    // held back while a field is out of bounds, so 7 stands alone.
    QTest::newRow("Wc at the radius")
        << with(clean(), {{u"Wc"_s, u"500"_s}}) << QList<int>{7} << u"...x."_s;
    // 499.9 passes the field rule, which lets the zone rules run. Just 0.1 mm is left inside the
    // dead zone, so 33 fires along with 30 and 31, and two tabs are marked.
    QTest::newRow("Wc just inside the radius leaves no room")
        << with(clean(), {{u"Wc"_s, u"499.9"_s}}) << QList<int>{30, 31, 33} << u".xx.."_s;
    QTest::newRow("Ws 1") << with(clean(), {{u"Ws"_s, u"1"_s}}) << QList<int>{9} << u"..x.."_s;
    // D 300 moves the radius to 150. lw goes down to 200 with it so that it stays below the
    // diameter and rule 15 keeps quiet.
    QTest::newRow("Ws at the radius of a 300 tray")
        << with(clean(), {{u"D"_s, u"300"_s}, {u"lw"_s, u"200"_s}, {u"Ws"_s, u"150"_s}})
        << QList<int>{10} << u"..x.."_s;
    QTest::newRow("Ws' 1") << with(clean(), {{u"Ws'"_s, u"1"_s}}) << QList<int>{12} << u"..x.."_s;
    QTest::newRow("Ws' at the radius")
        << with(clean(), {{u"Ws'"_s, u"500"_s}}) << QList<int>{13} << u"..x.."_s;
    // lw is measured against the diameter, unlike Wc, Ws and Wd, which are measured against the
    // radius.
    QTest::newRow("lw at D") << with(clean(), {{u"lw"_s, u"1000"_s}}) << QList<int>{15}
                             << u"x...."_s;
    QTest::newRow("lw below D") << with(clean(), {{u"lw"_s, u"999.9"_s}}) << QList<int>{}
                                << u"....."_s;
    QTest::newRow("lw 1") << with(clean(), {{u"lw"_s, u"1"_s}}) << QList<int>{16} << u"x...."_s;
    QTest::newRow("Wd at the radius")
        << with(clean(), {{u"Wd"_s, u"500"_s}}) << QList<int>{18} << u"x...."_s;
    QTest::newRow("Wd 1") << with(clean(), {{u"Wd"_s, u"1"_s}}) << QList<int>{19} << u"x...."_s;
    QTest::newRow("Wd 1.01") << with(clean(), {{u"Wd"_s, u"1.01"_s}}) << QList<int>{} << u"....."_s;
    QTest::newRow("t equal to d0")
        << with(clean(), {{u"t"_s, u"5"_s}}) << QList<int>{20} << u".x..."_s;
    QTest::newRow("t' equal to d0")
        << with(cleanIsosceles(), {{u"t'"_s, u"5"_s}}) << QList<int>{21} << u".x..."_s;
    // Holes two rows apart are 2h' = 2 mm from centre to centre, less than d0 5, so the overlap
    // rule 29 joins the lower bound 22 instead of waiting for it.
    QTest::newRow("h' 1 also lets the holes overlap")
        << with(cleanIsosceles(), {{u"h'"_s, u"1"_s}}) << QList<int>{22, 29} << u".x..."_s;
    // d0 drops to 0.5 so that t' 1 stays above it; otherwise rule 21 would fire and hide what the
    // row is after. The t 1 row does the same for rule 20.
    QTest::newRow("t' 1") << with(cleanIsosceles(), {{u"t'"_s, u"1"_s}, {u"d0"_s, u"0.5"_s}})
                          << QList<int>{23} << u".x..."_s;
    QTest::newRow("t 1") << with(clean(), {{u"t"_s, u"1"_s}, {u"d0"_s, u"0.5"_s}}) << QList<int>{24}
                         << u".x..."_s;
    // The lower bound of d0 is far below the 1 mm of the other lengths: 0.1 is refused, while 0.2
    // gets through in the finest-pitch row further down.
    QTest::newRow("d0 0.1") << with(clean(), {{u"d0"_s, u"0.1"_s}}) << QList<int>{25} << u".x..."_s;
    QTest::newRow("d0 0.5 is no finding")
        << with(clean(), {{u"d0"_s, u"0.5"_s}}) << QList<int>{} << u"....."_s;
    // The changes are listed as Ws, d0, t, but d0 0.4 is within its bound and t 0.5 is above d0,
    // which leaves 9 and 24.
    QTest::newRow("two findings numbered in rule order")
        << with(clean(), {{u"Ws"_s, u"0"_s}, {u"d0"_s, u"0.4"_s}, {u"t"_s, u"0.5"_s}})
        << QList<int>{9, 24} << u".xx.."_s;

    // What counts as a number.
    QTest::newRow("blanks around a number")
        << with(clean(), {{u"Wc"_s, u" 50 "_s}}) << QList<int>{} << u"....."_s;
    QTest::newRow("exponent") << with(clean(), {{u"Wc"_s, u"1e2"_s}}) << QList<int>{} << u"....."_s;
    // Full-width digits, as a Chinese input method may produce, are read as the number 50.
    QTest::newRow("full-width digits")
        << with(clean(), {{u"Wc"_s, u"５０"_s}}) << QList<int>{} << u"....."_s;
    // The whole text has to be a number. Reading the leading 50 and dropping the unit would let
    // this row pass.
    QTest::newRow("unit after the number")
        << with(clean(), {{u"Wc"_s, u"50mm"_s}}) << QList<int>{5} << u"...x."_s;
    QTest::newRow("decimal comma")
        << with(clean(), {{u"Wc"_s, u"5,5"_s}}) << QList<int>{5} << u"...x."_s;
    QTest::newRow("hexadecimal") << with(clean(), {{u"Wc"_s, u"0x32"_s}}) << QList<int>{5}
                                 << u"...x."_s;
    // Comparisons with NaN are false, so a NaN that got past parsing could slip through range
    // checks. It has to be stopped as text that is no number.
    QTest::newRow("nan is no number")
        << with(clean(), {{u"d0"_s, u"nan"_s}}) << QList<int>{1} << u".x..."_s;
    // An infinity taken as a number would be reported by a size rule, 7 here and 6 for -inf.
    // Expecting 5 pins down that it is rejected at parsing.
    QTest::newRow("inf in Wc") << with(clean(), {{u"Wc"_s, u"inf"_s}}) << QList<int>{5}
                               << u"...x."_s;
    QTest::newRow("-inf in Wc") << with(clean(), {{u"Wc"_s, u"-inf"_s}}) << QList<int>{5}
                                << u"...x."_s;
    QTest::newRow("no real solution left in lw")
        << with(clean(), {{u"lw"_s, u"无实数解"_s}}) << QList<int>{14} << u"x...."_s;
    QTest::newRow("no real solution left in Wd")
        << with(clean(), {{u"Wd"_s, u"无实数解"_s}}) << QList<int>{17} << u"x...."_s;
    // 1e308 is still finite, so it counts as a number and is refused for its size, although
    // doubling it would already overflow.
    QTest::newRow("a pitch near the top of the double range")
        << with(clean(), {{u"t"_s, u"1e308"_s}}) << QList<int>{26} << u".x..."_s;

    // Pitches against the tray.
    QTest::newRow("t at D") << with(clean(), {{u"t"_s, u"1000"_s}}) << QList<int>{26} << u".x..."_s;
    QTest::newRow("t below D") << with(clean(), {{u"t"_s, u"999"_s}}) << QList<int>{} << u"....."_s;
    QTest::newRow("t' at D") << with(cleanIsosceles(), {{u"t'"_s, u"1000"_s}}) << QList<int>{27}
                             << u".x..."_s;
    QTest::newRow("h' at D") << with(cleanIsosceles(), {{u"h'"_s, u"1000"_s}}) << QList<int>{28}
                             << u".x..."_s;
    // Centres two rows apart are 2h' = 5 mm away from each other, equal to d0, and touching counts
    // as overlap. With h' 2.6 they are 5.2 mm apart and pass.
    QTest::newRow("in-line neighbours touch")
        << with(cleanIsosceles(), {{u"h'"_s, u"2.5"_s}}) << QList<int>{29} << u".x..."_s;
    QTest::newRow("in-line neighbours clear")
        << with(cleanIsosceles(), {{u"h'"_s, u"2.6"_s}}) << QList<int>{} << u"....."_s;
    // Half the base is 3 and the height 4, so the diagonal distance is 5 = d0. The in-line
    // distance 2h' = 8 is clear, which leaves the diagonal as the sole cause.
    QTest::newRow("diagonal neighbours touch")
        << with(cleanIsosceles(), {{u"t'"_s, u"6"_s}, {u"h'"_s, u"4"_s}}) << QList<int>{29}
        << u".x..."_s;
    // (t'/2)² + h'² = d0² as typed: 3.18² + 4.24² = 5.3², while the binary
    // hypotenuse comes out a hair above 5.3.
    QTest::newRow("diagonal neighbours touch as typed")
        << with(cleanIsosceles(), {{u"t'"_s, u"6.36"_s}, {u"h'"_s, u"4.24"_s}, {u"d0"_s, u"5.3"_s}})
        << QList<int>{29} << u".x..."_s;
    QTest::newRow("diagonal neighbours clear")
        << with(cleanIsosceles(), {{u"t'"_s, u"6"_s}, {u"h'"_s, u"4"_s}, {u"d0"_s, u"4.99"_s}})
        << QList<int>{} << u"....."_s;

    // The zones, once every field is sound.
    QTest::newRow("Wd + Ws below Wc")
        << with(clean(), {{u"Wd"_s, u"20"_s}, {u"Ws"_s, u"29"_s}}) << QList<int>{30} << u"..x.."_s;
    // At Wd + Ws = Wc the calming line only touches the dead-zone circle.
    QTest::newRow("Wd + Ws equal to Wc")
        << with(clean(), {{u"Wd"_s, u"20"_s}, {u"Ws"_s, u"30"_s}}) << QList<int>{30} << u"..x.."_s;
    // Wc is 50 here: a sum of 50 is refused and 50.01 passes, so the comparison is strict.
    QTest::newRow("Wd + Ws just above Wc")
        << with(clean(), {{u"Wd"_s, u"20"_s}, {u"Ws"_s, u"30.01"_s}}) << QList<int>{} << u"....."_s;
    QTest::newRow("Wd + Ws' equal to Wc")
        << with(clean(), {{u"Wd"_s, u"20"_s}, {u"Ws'"_s, u"30"_s}}) << QList<int>{31} << u"..x.."_s;
    // Both sides fail at 40 + 60 = 100. Two findings come out, yet they share one tab and leave a
    // single mark.
    QTest::newRow("Wd + Ws and Wd + Ws' equal to Wc")
        << with(clean(),
                {{u"Wc"_s, u"100"_s}, {u"Wd"_s, u"40"_s}, {u"Ws"_s, u"60"_s}, {u"Ws'"_s, u"60"_s}})
        << QList<int>{30, 31} << u"..x.."_s;
    QTest::newRow("Wd + Ws' below Wc")
        << with(clean(), {{u"Wd"_s, u"20"_s}, {u"Ws'"_s, u"29"_s}}) << QList<int>{31} << u"..x.."_s;
    // Wd + Ws = 49 is below Wc 50, but the empty d0 keeps rule 30 from being reported.
    QTest::newRow("zone rules wait for sound fields")
        << with(clean(), {{u"Wd"_s, u"20"_s}, {u"Ws"_s, u"29"_s}, {u"d0"_s, u""_s}})
        << QList<int>{1} << u".x..."_s;
    // 1000 - 2 x 300 - 197.5 - 197.5 = 5, exactly d0. The next row gains half a millimetre and
    // passes.
    QTest::newRow("perforated width down to d0")
        << with(clean(), {{u"Wd"_s, u"300"_s}, {u"Ws"_s, u"197.5"_s}, {u"Ws'"_s, u"197.5"_s}})
        << QList<int>{32} << u".x..."_s;
    QTest::newRow("perforated width above d0")
        << with(clean(), {{u"Wd"_s, u"300"_s}, {u"Ws"_s, u"197"_s}, {u"Ws'"_s, u"197.5"_s}})
        << QList<int>{} << u"....."_s;
    // Decimals that meet exactly as typed, while their binary sums miss each
    // other: 30 + 50.52 is 80.52000000000001 and 300 - 118.08 - 178.92 is
    // 2.9999999999999716.
    QTest::newRow("Wd + Ws and Wd + Ws' meet Wc as typed")
        << with(clean(), {{u"Wc"_s, u"80.52"_s},
                          {u"Wd"_s, u"30"_s},
                          {u"Ws"_s, u"50.52"_s},
                          {u"Ws'"_s, u"50.52"_s}})
        << QList<int>{30, 31} << u"..x.."_s;
    QTest::newRow("a band of exactly d0 as typed") << with(clean(), {{u"D"_s, u"300"_s},
                                                                     {u"lw"_s, u"200"_s},
                                                                     {u"Wd"_s, u"59.04"_s},
                                                                     {u"Ws"_s, u"89.46"_s},
                                                                     {u"Ws'"_s, u"89.46"_s},
                                                                     {u"d0"_s, u"3"_s}})
                                                   << QList<int>{32} << u".x..."_s;
    // The sum exceeds Wc by 1e-12 and must pass, so the comparison cannot be replaced by one with
    // a coarser tolerance.
    QTest::newRow("a hair more than Wc as typed passes")
        << with(clean(), {{u"Wc"_s, u"80.52"_s},
                          {u"Wd"_s, u"30"_s},
                          {u"Ws"_s, u"50.520000000001"_s},
                          {u"Ws'"_s, u"50.520000000001"_s}})
        << QList<int>{} << u"....."_s;
    // Beyond the digits of a double the binary values meet although the
    // typed ones do not; the drawing works with the binary ones.
    QTest::newRow("a sum that meets Wc only in binary")
        << with(clean(),
                {{u"Wc"_s, u"80"_s}, {u"Wd"_s, u"30"_s}, {u"Ws"_s, u"50.0000000000000000001"_s}})
        << QList<int>{30} << u"..x.."_s;

    // With Wd 300 and Ws 180 the zones leave a 40 mm band; the row pitch
    // decides whether a row of holes fits between the dead zone and the centre.
    const QList<std::pair<QString, QString>> narrow = {{u"Wd"_s, u"300"_s},
                                                       {u"Ws"_s, u"180"_s},
                                                       {u"Ws'"_s, u"180"_s}};
    // Wc 460 leaves 40 mm inside the dead zone and 454 in the next row leaves 46, so the limit for
    // this layout lies between them. Wd + Ws = 480 stays above Wc in all the narrow rows, which
    // keeps 30 and 31 silent.
    QTest::newRow("in line: no row within D/2 - Wc")
        << with(with(clean(), narrow),
                {{u"layout"_s, inlineLayout}, {u"t"_s, u"100"_s}, {u"Wc"_s, u"460"_s}})
        << QList<int>{33} << u".x..."_s;
    QTest::newRow("in line: one row fits")
        << with(with(clean(), narrow),
                {{u"layout"_s, inlineLayout}, {u"t"_s, u"100"_s}, {u"Wc"_s, u"454"_s}})
        << QList<int>{} << u"....."_s;
    // Same numbers as the refused in-line row; the layout alone changes the result. At Wc 473,
    // with 27 mm left, the staggered layout fails too.
    QTest::newRow("staggered: a row fits where in line it does not")
        << with(with(clean(), narrow), {{u"t"_s, u"100"_s}, {u"Wc"_s, u"460"_s}}) << QList<int>{}
        << u"....."_s;
    QTest::newRow("staggered: no row within D/2 - Wc")
        << with(with(clean(), narrow), {{u"t"_s, u"100"_s}, {u"Wc"_s, u"473"_s}}) << QList<int>{33}
        << u".x..."_s;
    // 27 mm of room is refused and 28 mm in the next row passes, which brackets the isosceles
    // limit to one millimetre.
    QTest::newRow("isosceles: no row within D/2 - Wc")
        << with(with(cleanIsosceles(), narrow),
                {{u"t'"_s, u"100"_s}, {u"h'"_s, u"50"_s}, {u"Wc"_s, u"473"_s}})
        << QList<int>{33} << u".x..."_s;
    QTest::newRow("isosceles: one row fits")
        << with(with(cleanIsosceles(), narrow),
                {{u"t'"_s, u"100"_s}, {u"h'"_s, u"50"_s}, {u"Wc"_s, u"472"_s}})
        << QList<int>{} << u"....."_s;

    // The size of the lattice the drawing would lay out, counted, never
    // walked: a 4000 tray with narrow zones (W 3960, R - Wc 1990) and holes
    // of 1.5. In line at t 4.28: 927 positions a line, 539 lines a side,
    // 539 x (2 x 927 - 1) = 998 767 positions.
    const TrayForm wide = with(clean(), {{u"D"_s, u"4000"_s},
                                         {u"Wd"_s, u"10"_s},
                                         {u"Ws"_s, u"10"_s},
                                         {u"Ws'"_s, u"10"_s},
                                         {u"Wc"_s, u"10"_s},
                                         {u"d0"_s, u"1.5"_s}});
    QTest::newRow("in line: just within the cap")
        << with(wide, {{u"layout"_s, inlineLayout}, {u"t"_s, u"4.28"_s}}) << QList<int>{}
        << u"....."_s;
    // One hundredth less in t is enough to go from 998 767 positions to above the million.
    QTest::newRow("in line: just above the cap")
        << with(wide, {{u"layout"_s, inlineLayout}, {u"t"_s, u"4.27"_s}}) << QList<int>{34}
        << u".x..."_s;
    QTest::newRow("staggered: just within the cap")
        << with(wide, {{u"t"_s, u"4.28"_s}}) << QList<int>{} << u"....."_s;
    QTest::newRow("staggered: just above the cap")
        << with(wide, {{u"t"_s, u"4.27"_s}}) << QList<int>{34} << u".x..."_s;
    const TrayForm wideIsosceles = with(wide, {{u"layout"_s, isosceles},
                                               {u"t"_s, u""_s},
                                               {u"t'"_s, u"5"_s}});
    // t' 5 and h' 3.17 keep neighbours well clear of d0 1.5, so the overlap rule stays out of this
    // pair and h' decides the count alone.
    QTest::newRow("isosceles: just within the cap")
        << with(wideIsosceles, {{u"h'"_s, u"3.17"_s}}) << QList<int>{} << u"....."_s;
    QTest::newRow("isosceles: just above the cap")
        << with(wideIsosceles, {{u"h'"_s, u"3.16"_s}}) << QList<int>{34} << u".x..."_s;
    // t 1.01 is just above its lower bound and gives some 3900 positions on a line, many times the
    // cap in total. Counting instead of walking the positions keeps such a form cheap to refuse.
    QTest::newRow("the finest pitch the bounds allow")
        << with(wide, {{u"layout"_s, inlineLayout}, {u"t"_s, u"1.01"_s}, {u"d0"_s, u"0.2"_s}})
        << QList<int>{34} << u".x..."_s;
    // Wd + Ws = 15 is below Wc 16 while Wd + Ws' = 20 is above it, so 30 fires without 31. The
    // pitch alone would also break the cap, but 34 is not reported beside a zone finding.
    QTest::newRow("the cap waits for the zone rules") << with(wide, {{u"layout"_s, inlineLayout},
                                                                     {u"t"_s, u"1.01"_s},
                                                                     {u"d0"_s, u"0.2"_s},
                                                                     {u"Ws"_s, u"5"_s},
                                                                     {u"Wc"_s, u"16"_s}})
                                                      << QList<int>{30} << u"..x.."_s;
}

// Checks a row twice over: the outcome against the expected findings and marks, then an accepted
// form against holeLattice(), so that check and drawing cannot disagree about what can be drawn.
void TestTrayCheck::rules()
{
    QFETCH(TrayForm, values);
    QFETCH(QList<int>, fired);
    QFETCH(QString, marks);

    const TrayCheckOutcome outcome = evaluateCheck(values);
    QStringList expected;
    // A number missing from the table yields an empty string, which shows up as a mismatch against
    // a real message.
    for (int rule : fired)
        expected << message.value(rule);
    QCOMPARE(outcome.findings, expected);
    QCOMPARE(outcome.dataRight, fired.isEmpty());

    // Folding the marks into a string makes a failure readable and also pins their number, since a
    // missing or extra tab changes the length.
    QString shown;
    for (TabMark mark : outcome.marks)
        shown += mark == TabMark::Error ? u'x' : u'.';
    QCOMPARE(shown, marks);

    // A form the check lets through draws: its lattice can be sized, and is
    // of a size the drawing lays out.
    const auto arrangement = arrangementFromText(values.arrangement);
    // A text that names no known layout has no lattice to size, so such a row ends with the
    // comparisons above.
    if (outcome.dataRight && arrangement) {
        // The fallback 0 covers pitches the layout does not use, such as the empty t of an
        // isosceles form.
        auto value = [](const QString &text) { return kolmira::toNumber(text).value_or(0); };
        // The lengths share one type, so two swapped arguments would still compile; keep the order
        // D, Wc, Wd, Ws, Ws', d0, t, t', h'.
        const LatticeOutcome lattice = holeLattice(*arrangement, value(values.D), value(values.Wc),
                                                   value(values.Wd), value(values.Ws),
                                                   value(values.WsPrime), value(values.d0),
                                                   value(values.t), value(values.tPrime),
                                                   value(values.hPrime));
        QVERIFY(lattice.ok());
        QVERIFY(lattice.lattice.positions() <= maxHolePositions);
    }
}

// A length of two decimals from its hundredths: 8052 gives "80.52".
QString hundredths(int n)
{
    // The fraction is padded to two digits: 8005 must give "80.05", not "80.5". The argument must
    // not be negative, as the remainder would bring its own sign.
    return u"%1.%2"_s.arg(n / 100).arg(n % 100, 2, 10, QChar(u'0'));
}

void TestTrayCheck::zonesThatMeetAsTypedAreRefused_data()
{
    QTest::addColumn<int>("rule");
    QTest::newRow("Wd + Ws = Wc") << 30;
    QTest::newRow("Wd + Ws' = Wc") << 31;
    QTest::newRow("D - 2Wd - Ws - Ws' = d0") << 32;
}

// Ten thousand two-decimal forms per rule whose zones meet exactly, none of
// them among the rows above: each is refused by that rule alone, and the same
// form with one hundredth more room passes.
void TestTrayCheck::zonesThatMeetAsTypedAreRefused()
{
    // The rule number picks the construction in the loop: 30 and 31 share one branch, differing in
    // the calming field, and 32 takes the other.
    QFETCH(int, rule);
    // Counts forms that a plain comparison of doubles would accept although the typed decimals
    // meet. If it stayed 0, the test could not tell exact from binary arithmetic, hence the final
    // check.
    int missedInBinary = 0;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            TrayForm meet, room;
            bool binaryMeets = false;
            if (rule == 30 || rule == 31) {
                // Whole hundredths keep the sums exact. At i = j = 0, Wd 10.01 and Ws 40.01 give
                // Wc 50.02. The calming width left at its clean value must be above 41, the
                // largest value used here, or the rule for the other side would fire too.
                const int Wd = 1001 + i, Ws = 4001 + j;
                const QString calming = rule == 30 ? u"Ws"_s : u"Ws'"_s;
                meet = with(clean(), {{u"Wd"_s, hundredths(Wd)},
                                      {calming, hundredths(Ws)},
                                      {u"Wc"_s, hundredths(Wd + Ws)}});
                // A dead zone narrower by 0.01, such as 50.01 instead of 50.02, puts the sum above
                // Wc and must be accepted.
                room = with(meet, {{u"Wc"_s, hundredths(Wd + Ws - 1)}});
                binaryMeets = Wd / 100.0 + Ws / 100.0 <= (Wd + Ws) / 100.0;
            } else {
                // D 1000 with bands of 2.04 to 10 mm and unequal calming zones.
                const int Wd = 30000 + i, Ws = 19500 + j, WsPrime = 19500 + (7 * j + i) % 200;
                // At i = j = 0 this is 100000 - 60000 - 19500 - 19500 = 1000, so d0 becomes 10.00;
                // at i = j = 99 it is 511, or 5.11. The clean t has to be above 10, or rule 20
                // would fire instead.
                const int band = 100000 - 2 * Wd - Ws - WsPrime;
                meet = with(clean(), {{u"Wd"_s, hundredths(Wd)},
                                      {u"Ws"_s, hundredths(Ws)},
                                      {u"Ws'"_s, hundredths(WsPrime)},
                                      {u"d0"_s, hundredths(band)}});
                // Here the room comes from a hole 0.01 smaller, leaving the zones as they are.
                room = with(meet, {{u"d0"_s, hundredths(band - 1)}});
                binaryMeets = 1000 - 2 * (Wd / 100.0) - Ws / 100.0 - WsPrime / 100.0
                              <= band / 100.0;
            }
            if (!binaryMeets)
                ++missedInBinary;
            const QStringList refused = evaluateCheck(meet).findings;
            // Comparing the whole list also refuses a second finding. A failure leaves the
            // function at once, so the message carries the typed values needed to rebuild that
            // form.
            QVERIFY2(refused == QStringList{message.value(rule)},
                     qPrintable(u"Wd "_s + meet.Wd + u", Ws "_s + meet.Ws + u", Ws' "_s
                                + meet.WsPrime + u", Wc "_s + meet.Wc + u", d0 "_s + meet.d0
                                + u": "_s + refused.join(u"; "_s)));
            QVERIFY2(evaluateCheck(room).dataRight,
                     qPrintable(u"with room: "_s + evaluateCheck(room).findings.join(u"; "_s)));
        }
    }
    // The table holds forms that binary sums let through.
    QVERIFY(missedInBinary > 0);
}

// The time stamp is handed in as text, so the expected board can be compared character by
// character without depending on the clock or locale.
void TestTrayCheck::boardText()
{
    const TrayCheckOutcome two = evaluateCheck(
        with(clean(), {{u"Ws"_s, u"0"_s}, {u"d0"_s, u"0.4"_s}, {u"t"_s, u"0.5"_s}}));
    // The numbers on the board count the findings from 1; they are not the rule numbers, which
    // would be 9 and 24 here. Blanks, line ends and the double space in the date are part of the
    // comparison.
    QCOMPARE(checkReportText(two, u"Mon Dec  1 09:05:07 2026"_s),
             u"Mon Dec  1 09:05:07 2026\nℹ️数据检查完成,结果如下：\n"
             "    ❌1.【安定区】安定区宽度Ws过小，注：软件中长度单位均为mm\n"
             "    ❌2.【开孔区】孔中心距t过小，注：软件中长度单位均为mm\n"_s);

    // Without findings, one line saying the data is sound takes the place of the numbered list,
    // with a deeper indent.
    const TrayCheckOutcome right = evaluateCheck(clean());
    QCOMPARE(
        checkReportText(right, u"Mon Dec  1 09:05:07 2026"_s),
        u"Mon Dec  1 09:05:07 2026\nℹ️数据检查完成,结果如下：\n       ✅数据合理\n"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTrayCheck)
#include "tst_traycheck.moc"
