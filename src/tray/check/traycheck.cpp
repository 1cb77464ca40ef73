// SPDX-License-Identifier: GPL-3.0-or-later
#include "traycheck.h"

#include "tray/check/holegrid.h"

#include "common/exactdecimal.h"
#include "common/messageboard.h"
#include "common/numbertext.h"

#include <cmath>
#include <optional>

namespace kolmira::tray {

namespace {

const char16_t *const tabTitles[trayTabCount] = {u"溢流区", u"开孔区", u"安定区", u"无效区",
                                                 u"绘图设置"};

class Findings
{
public:
    void add(const char16_t *message) { m_messages << QString::fromUtf16(message); }
    void addIf(bool fault, const char16_t *message)
    {
        if (fault)
            add(message);
    }

    // The value of a field that must be a number; a field that is not gets
    // its own finding and takes part in no comparison.
    std::optional<double> number(const QString &text, const char16_t *notNumberMessage)
    {
        const auto value = toNumber(text);
        if (!value)
            add(notNumberMessage);
        return value;
    }

    bool empty() const { return m_messages.isEmpty(); }
    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

// The value of a field as typed; the field has passed its number rule.
ExactDecimal typed(const QString &text)
{
    return toExactDecimal(text).value_or(ExactDecimal());
}

// A length given as the value of a field that may not be a number.
using Length = std::optional<double>;

// A zone width: a number above 1 and below the tray radius.
Length checkWidth(Findings &f, const QString &text, double radius, const char16_t *notNumber,
                  const char16_t *tooSmall, const char16_t *tooLarge)
{
    const Length w = f.number(text, notNumber);
    if (w) {
        f.addIf(*w <= 1, tooSmall);
        f.addIf(*w >= radius, tooLarge);
    }
    return w;
}

struct Fields
{
    double D = 0.0; // the number of the diameter's text, else 0
    Length d0, t, tPrime, hPrime, Wc, Ws, WsPrime, lw, Wd;
};

// Each field against its own bounds and against the tray.
Fields checkFields(const TrayForm &v, const std::optional<Arrangement> &arrangement, Findings &f)
{
    Fields x;
    x.D = toNumber(v.D).value_or(0.0);
    const double D = x.D;
    const double radius = D / 2;
    x.d0 = f.number(v.d0, u"【开孔区】孔径d0中含有非数字(或空)");
    if (arrangement == Arrangement::InLineEquilateral
        || arrangement == Arrangement::StaggeredEquilateral)
        x.t = f.number(v.t, u"【开孔区】孔心距t中含有非数字(或空)");
    else
        x.t = toNumber(v.t);
    if (arrangement == Arrangement::StaggeredIsosceles) {
        x.tPrime = f.number(v.tPrime, u"【开孔区】等腰三角形底边长t'中含有非数字(或空)");
        x.hPrime = f.number(v.hPrime, u"【开孔区】等腰三角形高h'中含有非数字(或空)");
    } else {
        x.tPrime = toNumber(v.tPrime);
        x.hPrime = toNumber(v.hPrime);
    }
    x.Wc = checkWidth(f, v.Wc, radius, u"【无效区】无效区宽度Wc中含有非数字(或空)",
                      u"【无效区】无效区宽度Wc过小，注：软件中长度单位均为mm",
                      u"【无效区】无效区宽度Wc不能大于等于塔板半径");
    x.Ws = checkWidth(f, v.Ws, radius, u"【安定区】溢流堰前安定区宽度Ws中含有非数字(或空)",
                      u"【安定区】安定区宽度Ws过小，注：软件中长度单位均为mm",
                      u"【安定区】安定区宽度Ws不能大于等于塔板半径");
    x.WsPrime = checkWidth(f, v.WsPrime, radius,
                           u"【安定区】进口堰后安定区宽度Ws'中含有非数字(或空)",
                           u"【安定区】安定区宽度Ws'过小，注：软件中长度单位均为mm",
                           u"【安定区】安定区宽度Ws'不能大于等于塔板半径");
    x.lw = f.number(v.lw, u"【溢流区】堰长lw中含有非数字(或空)");
    if (x.lw) {
        f.addIf(*x.lw >= D, u"【溢流区】堰长lw不能大于等于塔板直径");
        f.addIf(*x.lw <= 1, u"【溢流区】堰长lw过小，注：软件中长度单位均为mm");
    }
    x.Wd = f.number(v.Wd, u"【溢流区】降液管宽度Wd中含有非数字(或空)");
    if (x.Wd) {
        f.addIf(*x.Wd >= radius, u"【溢流区】降液管宽度Wd不能大于等于塔板半径");
        f.addIf(*x.Wd <= 1, u"【溢流区】降液管宽度Wd过小，注：软件中长度单位均为mm");
    }

    // The pitch rules look at whichever pitch fields hold numbers; the page
    // empties the fields that the chosen arrangement does not use.
    f.addIf(x.d0 && x.t && *x.d0 >= *x.t, u"【开孔区】孔中心距t不能小于等于孔直径d0");
    f.addIf(x.d0 && x.tPrime && *x.d0 >= *x.tPrime,
            u"【开孔区】等腰三角形底边长t'不能小于等于孔直径d0");
    f.addIf(x.hPrime && *x.hPrime <= 1, u"【开孔区】等腰三角形高h'过小，注：软件中长度单位均为mm");
    f.addIf(x.tPrime && *x.tPrime <= 1,
            u"【开孔区】等腰三角形底边长t'过小，注：软件中长度单位均为mm");
    f.addIf(x.t && *x.t <= 1, u"【开孔区】孔中心距t过小，注：软件中长度单位均为mm");
    f.addIf(x.d0 && *x.d0 <= 0.1, u"【开孔区】孔径d0过小，注：软件中长度单位均为mm");

    // A pitch of the size of the tray puts the lattice far outside it.
    f.addIf(x.t && *x.t >= D, u"【开孔区】孔中心距t不能大于等于塔板直径D");
    f.addIf(x.tPrime && *x.tPrime >= D, u"【开孔区】等腰三角形底边长t'不能大于等于塔板直径D");
    f.addIf(x.hPrime && *x.hPrime >= D, u"【开孔区】等腰三角形高h'不能大于等于塔板直径D");
    // The isosceles lattice puts neighbours 2h' apart within a line and
    // sqrt((t'/2)² + h'²) apart across lines: holes that touch are refused,
    // as typed (d0² against (t'/2)² + h'², squared to stay exact) and as the
    // drawing computes.
    if (x.d0 && x.tPrime && x.hPrime) {
        const ExactDecimal d0 = typed(v.d0), tPrime = typed(v.tPrime), h = typed(v.hPrime);
        const bool touchAsTyped = d0 >= 2 * h
                                  || (d0.signum() >= 0
                                      && 4 * d0 * d0 >= tPrime * tPrime + 4 * h * h);
        const bool touchInBinary = *x.d0 >= 2 * *x.hPrime
                                   || *x.d0 >= std::hypot(*x.tPrime / 2, *x.hPrime);
        f.addIf(touchAsTyped || touchInBinary,
                u"【开孔区】等腰三角形高h'过小，相邻孔的中心距小于等于孔径d0，孔会重叠");
    }
    return x;
}

// Whether one row of holes fits between the dead zone and the centre line,
// D/2 − Wc ≥ rowSpacing/2 + d0/2, as typed. Multiplied by 4 it reads
// 2D − 4Wc − 2d0 ≥ 2·rowSpacing, where 2·rowSpacing is t√3 in line (squared
// to stay exact), t staggered and t' isosceles.
bool rowFitsAsTyped(const TrayForm &v, Arrangement arrangement)
{
    const ExactDecimal room = 2 * typed(v.D) - 4 * typed(v.Wc) - 2 * typed(v.d0);
    switch (arrangement) {
    case Arrangement::InLineEquilateral: {
        const ExactDecimal t = typed(v.t);
        return room.signum() >= 0 && room * room >= 3 * t * t;
    }
    case Arrangement::StaggeredEquilateral:
        return room >= typed(v.t);
    case Arrangement::StaggeredIsosceles:
        return room >= typed(v.tPrime);
    }
    return true;
}

// Whether the zones leave room for holes; runs on sound fields only.
void checkZones(const TrayForm &v, const std::optional<Arrangement> &arrangement, const Fields &x,
                Findings &f)
{
    const double D = x.D;
    // Each rule is judged twice. As typed, exactly: zones whose decimals meet
    // are refused although their binary sums miss each other by a rounding
    // (30 + 50.52 exceeds 80.52 in binary). And on the binary values the
    // drawing works with, so that no form passes whose drawing would see the
    // zones meet.
    const ExactDecimal typedD = typed(v.D), Wc = typed(v.Wc), Wd = typed(v.Wd), Ws = typed(v.Ws),
                       WsPrime = typed(v.WsPrime), d0 = typed(v.d0);
    // A calming line must cut the dead-zone circle: at Wd + Ws = Wc it only
    // touches it, the line shrinks to a point and the joints, placed from its
    // end, fall onto the centre line.
    f.addIf(Wd + Ws <= Wc || *x.Wd + *x.Ws <= *x.Wc,
            u"【安定区】溢流堰前安定区宽度Ws与降液管宽度Wd之和不能小于等于无效区宽度Wc");
    f.addIf(Wd + WsPrime <= Wc || *x.Wd + *x.WsPrime <= *x.Wc,
            u"【安定区】进口堰后安定区宽度Ws'与降液管宽度Wd之和不能小于等于无效区宽度Wc");
    f.addIf(typedD - 2 * Wd - Ws - WsPrime <= d0 || D - 2 * *x.Wd - *x.Ws - *x.WsPrime <= *x.d0,
            u"【开孔区】两侧安定区之间的开孔区宽度(D-2Wd-Ws-Ws')不能小于等于孔径d0");
    // Without an arrangement the drawing lays out no holes.
    if (!arrangement)
        return;
    const double t = x.t.value_or(0), tPrime = x.tPrime.value_or(0), h = x.hPrime.value_or(0);
    const LatticePitches pitch = latticePitches(*arrangement, t, tPrime, h);
    f.addIf(!rowFitsAsTyped(v, *arrangement) || D / 2 - *x.Wc < pitch.rowSpacing / 2 + *x.d0 / 2,
            u"【开孔区】无效区以内的半径(D/2-Wc)不足以布置一排孔，请减小孔径或孔间距");
    if (!f.empty())
        return;
    // The lattice as the drawing sizes it, counted, never walked.
    const LatticeOutcome lattice = holeLattice(*arrangement, D, *x.Wc, *x.Wd, *x.Ws, *x.WsPrime,
                                               *x.d0, t, tPrime, h);
    f.addIf(lattice.problem == LatticeProblem::TooLarge,
            u"【开孔区】孔位超过1000000个，绘图将过大，请增大孔中心距");
}

} // namespace

QString sectionTag(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= trayTabCount)
        return QString();
    return QStringLiteral("【") + QString::fromUtf16(tabTitles[tabIndex]) + QStringLiteral("】");
}

TrayCheckOutcome evaluateCheck(const TrayForm &v)
{
    const std::optional<Arrangement> arrangement = arrangementFromText(v.arrangement);
    Findings f;
    const Fields fields = checkFields(v, arrangement, f);
    if (f.empty())
        checkZones(v, arrangement, fields, f);

    TrayCheckOutcome outcome;
    outcome.findings = f.messages();
    outcome.dataRight = outcome.findings.isEmpty();
    if (outcome.dataRight) {
        outcome.checkedMessage = QStringLiteral("       ✅数据合理\n");
    } else {
        for (qsizetype i = 0; i < outcome.findings.size(); ++i)
            outcome.checkedMessage += board::finding(static_cast<int>(i + 1), outcome.findings.at(i))
                                      + QLatin1Char('\n');
    }
    for (int tab = 0; tab < trayTabCount; ++tab)
        outcome.marks[static_cast<std::size_t>(tab)] = outcome.checkedMessage.contains(
                                                           sectionTag(tab))
                                                           ? TabMark::Error
                                                           : TabMark::Right;
    return outcome;
}

QString checkReportText(const TrayCheckOutcome &outcome, const QString &stamp)
{
    return stamp + QStringLiteral("\nℹ️数据检查完成,结果如下：\n")
           + outcome.checkedMessage;
}

} // namespace kolmira::tray
