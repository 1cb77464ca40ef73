// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllsolution.h"

#include "equationterm.h"
#include "jllgilliland.h"

#include "common/numbertext.h"

#include <QStringView>

#include <cmath>
#include <initializer_list>

namespace kolmira::stages {

namespace {

double r3(double value)
{
    return roundHalfEven(value, 3);
}

QString num(double value)
{
    return shortestText(value);
}

QString num(long long value)
{
    return QString::number(value);
}

bool inUnitRange(double x)
{
    return x >= 0 && x <= 1;
}

} // namespace

QString jllRefusal::tooManyStages(double jll_Y, bool typed, double Nmin)
{
    const QString head = QStringLiteral("理论板数NT超过%1块：").arg(jllMaxStages);
    if (typed)
        return head + QStringLiteral("自定义吉利兰Y值%1过于接近1，请减小Y值").arg(num(jll_Y));
    return head
           + QStringLiteral("吉利兰Y值%1、最小理论板数Nmin %2，分离要求过高或R/Rmin过小")
                 .arg(num(jll_Y), num(Nmin));
}

void JllSololution::sec_init(double xf_, double xd_, double xw_, double q_, double rvsrmin_,
                             double alpha_, double jll_Y_, bool man_jlly)
{
    xf = xf_;
    xd = xd_;
    xw = xw_;
    q = q_;
    rvsrmin = rvsrmin_;
    alpha = alpha_;
    jll_Y = man_jlly ? jll_Y_ : -1;
}

JllOutcome JllSololution::cal_jll()
{
    JllSololution next = *this;
    for (QString (JllSololution::*step)() :
         {&JllSololution::cal_Nmin, &JllSololution::cal_xq_yq, &JllSololution::cal_Rmin,
          &JllSololution::cal_NT, &JllSololution::cal_NF}) {
        QString reason = (next.*step)();
        if (!reason.isEmpty())
            return {false, reason};
    }
    *this = std::move(next);
    return {true, QString()};
}

std::optional<double> JllSololution::cal_y_from_phase_equilibrium_curve(double current_x) const
{
    const double denominator = 1 + (alpha - 1) * current_x;
    if (denominator == 0)
        return std::nullopt;
    return r3(alpha * current_x / denominator);
}

// Fenske: the minimum stages between the top and the bottom, less the reboiler.
QString JllSololution::cal_Nmin()
{
    if (1 - xd == 0 || xw == 0)
        return jllRefusal::outOfRange;
    const double S = (xd / (1 - xd)) * ((1 - xw) / xw);
    if (!(S > 0) || !(alpha > 0) || std::log(alpha) == 0)
        return jllRefusal::outOfRange;
    const double n = r3(std::log(S) / std::log(alpha) - 1);
    if (!std::isfinite(n))
        return jllRefusal::outOfRange;
    Nmin = n;
    if (Nmin <= 0)
        return jllRefusal::noMinimumStage;
    return {};
}

// The feed line y = q/(q-1)·x - xf/(q-1) meets the equilibrium curve where
// A·x² + B·x + C = 0. The root in 0..1 is taken in the form without
// cancellation, which also holds when A rounds to zero (a feed line so flat
// that the quadratic degenerates to B·x + C = 0: the saturated-vapour answer).
QString JllSololution::cal_xq_yq()
{
    double x = 0;
    std::optional<double> y;
    if (q == 1) {
        x = xf;
        y = cal_y_from_phase_equilibrium_curve(xf);
    } else if (q == 0) {
        const double denominator = alpha - (alpha - 1) * xf;
        if (denominator == 0)
            return jllRefusal::outOfRange;
        x = r3(xf / denominator);
        y = xf;
    } else {
        const double A = r3((alpha - 1) * q);
        const double B = r3(alpha + q - alpha * q - xf * (alpha - 1));
        const double C = -xf;
        const double delta = B * B - 4 * A * C;
        if (std::isinf(delta))
            return jllRefusal::outOfRange;
        if (delta > 0) {
            const double s = std::sqrt(delta);
            double x1 = std::nan("");
            if (B >= 0)
                x1 = 2 * C / (-B - s);
            else if (A != 0)
                x1 = (-B + s) / 2 / A;
            x1 = r3(x1);
            if (inUnitRange(x1)) {
                x = x1;
            } else {
                if (A == 0)
                    return jllRefusal::noIntersection;
                x = r3((-B - s) / 2 / A);
            }
        } else if (delta == 0 && A != 0) {
            x = r3(-B / 2 / A);
        } else {
            return jllRefusal::noIntersection;
        }
        y = cal_y_from_phase_equilibrium_curve(x);
    }
    if (!inUnitRange(x))
        return jllRefusal::noIntersection;
    if (!y || !std::isfinite(*y))
        return jllRefusal::outOfRange;
    xq = x;
    yq = *y;
    return {};
}

QString JllSololution::cal_Rmin()
{
    if (yq == xq)
        return jllRefusal::noIntersection;
    const double r = r3((xd - yq) / (yq - xq));
    if (!std::isfinite(r))
        return jllRefusal::outOfRange;
    rmin = r;
    if (rmin <= 0)
        return jllRefusal::noMinimumReflux;
    return {};
}

// The Gilliland reading, solved for the stage count: Y = (NT - Nmin)/(NT + 1).
QString JllSololution::cal_NT()
{
    R = r3(rvsrmin * rmin);
    if (!std::isfinite(R) || R + 1 == 0)
        return jllRefusal::outOfRange;
    jll_X = r3((R - rmin) / (R + 1));
    const bool typedY = jll_Y != -1;
    if (!typedY)
        jll_Y = r3(gillilandY(jll_X));
    if (!(jll_X >= 0 && jll_X < 1 && jll_Y > 0 && jll_Y < 1))
        return jllRefusal::gillilandOutOfRange;
    NT_source = r3((Nmin + jll_Y) / (1 - jll_Y));
    // NT_round, the ceiling, stays within the limit.
    if (!std::isfinite(NT_source) || NT_source > jllMaxStages)
        return jllRefusal::tooManyStages(jll_Y, typedY, Nmin);
    NT_round = static_cast<long long>(std::ceil(NT_source));
    return {};
}

// The feed stage shares the column out as the minimum stages do. At total
// reflux the column takes Nmin + 1 stages from xd to xw (the reboiler one of
// them) and Nmin,1 of them from xd down to xf; the rectifying section holds no
// reboiler, so Nmin,1 is Fenske's count as it stands. The same share of the
// column's NT + 1 stages, counted from the top plate as NT counts, is the
// number of the feed plate; the whole number is taken from the unrounded
// quotient, ties to even.
QString JllSololution::cal_NF()
{
    if (xf == 0)
        return jllRefusal::outOfRange;
    const double S1 = (xd / (1 - xd)) * ((1 - xf) / xf);
    if (!(S1 > 0))
        return jllRefusal::outOfRange;
    Nmin_1 = r3(std::log(S1) / std::log(alpha));
    Nmin_2 = r3(Nmin - Nmin_1);
    const double Q = ((static_cast<double>(NT_round) + 1) * Nmin_1) / (Nmin + 1);
    if (!std::isfinite(Nmin_1) || !std::isfinite(Nmin_2) || !std::isfinite(Q))
        return jllRefusal::outOfRange;
    NF_source = r3(Q);
    const double whole = std::nearbyint(Q);
    if (whole < 1)
        return jllRefusal::feedAboveTop;
    if (whole > static_cast<double>(NT_round))
        return jllRefusal::feedBelowBottom;
    NF_round = static_cast<long long>(whole);
    return {};
}

// Built in one buffer from the texts of the values, each made once: the text
// quotes the same values many times over.
void JllSololution::create_cal_text()
{
    const QString txd = num(xd), txw = num(xw), txf = num(xf), tq = num(q), ta = num(alpha),
                  tNmin = num(Nmin), txq = num(xq), tyq = num(yq), trmin = num(rmin), tR = num(R),
                  tN1 = num(Nmin_1), tNT = num(NT_round);
    QString text;
    text.reserve(1400);
    const auto add = [&text](std::initializer_list<QStringView> pieces) {
        for (const QStringView piece : pieces)
            text += piece;
    };
    add({u"1.计算Nmin\n  由芬斯克方程Nmin = ln((xd/(1-xd))·((1-xw)/xw))/ln(α) - 1 = ln((", txd,
         u"/(1-", txd, u"))·((1-", txw, u")/", txw, u"))/ln(", ta, u") - 1 = ", tNmin,
         u" (不包含再沸器)。\n"});

    add({u"2.计算最小回流比Rmin\n  进料热状态参数q=", tq});
    if (q == 1) {
        add({u",则q线方程为x = xf = ", txf});
    } else if (q == 0) {
        add({u",则q线方程为y = xf = ", txf});
    } else {
        // The line is written kx ± |b|: -xf/(q-1) is positive for q below 1.
        // Adding zero turns a slope rounded to -0 into 0.
        const double slope = r3(q / (q - 1)) + 0.0;
        const double intercept = r3(-xf / (q - 1));
        add({u",则q线方程为y = q/(q-1)·x - xf/(q-1) = ", tq, u"/(", tq, u"-1)·x - ", txf, u"/(", tq,
             u"-1) = ", num(slope), u"x", addedTerm(intercept, u" ")});
    }
    add({u"\n  平衡线方程y = αx/(1+(α-1)x) = ",
         ta,
         u"x/(1+(",
         ta,
         u"-1)x) = ",
         ta,
         u"x/(1+",
         differenceText(alpha, 1),
         u"x)，联立两个方程解得xq=",
         txq,
         u"\n  代入平衡线得yq = ",
         ta,
         u"×",
         txq,
         u"/(1+(",
         ta,
         u"-1)×",
         txq,
         u") = ",
         tyq,
         u" 则Rmin = (xd - yq)/(yq - xq) = (",
         txd,
         u" - ",
         tyq,
         u")/(",
         tyq,
         u" - ",
         txq,
         u") = ",
         trmin,
         u"。\n"});

    const QString trv = num(rvsrmin);
    add({u"3.计算理论板数NT\n  R/Rmin = ",
         trv,
         u"，则 R = ",
         trv,
         u"×",
         trmin,
         u" = ",
         tR,
         u"，则吉利兰图横坐标X = (R - Rmin)/(R + 1) = (",
         tR,
         u" - ",
         trmin,
         u")/(",
         tR,
         u" + 1) = ",
         num(jll_X),
         u"，查吉利兰图得纵坐标Y = (NT - Nmin)/(NT + 1) = ",
         num(jll_Y),
         u"，解得NT = ",
         num(NT_source),
         u"，圆整为NT = ",
         tNT,
         u"。\n"});

    add({u"4.确定进料板位置NF\n  精馏段最小理论板数Nmin,1 = "
         u"ln((xd/(1-xd))·((1-xf)/xf))/ln(α) = ln((",
         txd,
         u"/(1-",
         txd,
         u"))·((1-",
         txf,
         u")/",
         txf,
         u"))/ln(",
         ta,
         u") = ",
         tN1,
         u" (精馏段没有再沸器，不减1)，则提馏段最小理论板数Nmin,2 = Nmin - Nmin,1 = ",
         tNmin,
         u" - ",
         tN1,
         u" = ",
         num(Nmin_2),
         u" (不包含再沸器)。\n"
         u"  进料板位置按全塔（含再沸器）的最小理论板数比例分配：NF = (NT + 1)·Nmin,1/(Nmin + 1) = (",
         tNT,
         u" + 1)×",
         tN1,
         u"/(",
         tNmin,
         u" + 1) = ",
         num(NF_source),
         u" ≈ ",
         num(NF_round),
         u"，即自塔顶数起精馏段理论板数为",
         num(NF_round - 1),
         u"块，进料板为第",
         num(NF_round),
         u"块。"});
    cal_text = text;
}

QString jllResultLine(const JllSololution &s)
{
    return QStringLiteral("理论板数NT(不包括再沸器)：") + QString::number(s.NT_round)
           + QStringLiteral("块，进料板位置NF：第") + QString::number(s.NF_round)
           + QStringLiteral("块，最小回流比Rmin：") + num(s.rmin) + QStringLiteral(";回流比R：")
           + num(s.R) + QStringLiteral("，最小理论板数Nmin：") + num(s.Nmin)
           + QStringLiteral("，吉利兰图X值：") + num(s.jll_X) + QStringLiteral("，吉利兰图Y值：")
           + num(s.jll_Y) + QStringLiteral("。");
}

} // namespace kolmira::stages
