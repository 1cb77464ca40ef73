// SPDX-License-Identifier: GPL-3.0-or-later
#include "caltext.h"

#include "equationterm.h"
#include "subscript.h"

#include "common/numbertext.h"

using namespace Qt::StringLiterals;

namespace kolmira::stages {

// Turns the fixed numbers of a calculation into text once, so that each plate's sentence only
// joins strings. The public methods append to the caller's text and compute no composition
// themselves; they print the x and y they are given. Calls must come in plate order, firstPlate
// first, since nothing here sorts or numbers the sentences.
CalTextWriter::CalTextWriter(double xd, double xw, double xe, double alpha, double distillK,
                             double distillB, double stripK, double stripB)
    : m_xdValue(xd)
    , m_xd(shortestText(xd))
    , m_xw(shortestText(xw))
    , m_xe(shortestText(xe))
    , m_alpha(shortestText(alpha))
    , m_distillK(shortestText(distillK))
    , m_distillTerm(addedTerm(distillB))
    , m_stripK(shortestText(stripK))
    , m_stripTerm(addedTerm(stripB))
{}

// Takes y as text so that plate 1 can pass xd as written, and leaves the sentence open after the
// value of x for the caller to end.
void CalTextWriter::equilibrium(QString &out, const QString &sub, const QString &y, double x) const
{
    out += u";代入相平衡方程求x"_s + sub + u':' + y + u'=' + m_alpha + u'x' + sub + u"/(1+("_s
           + m_alpha + u"-1)x"_s + sub + u")⇒x"_s + sub + u'=' + shortestText(x);
}

void CalTextWriter::firstPlate(QString &out, double y, double x) const
{
    const QString sub = subscriptDigits(1);
    if (y == m_xdValue) {
        out += u"\n第1块板，y"_s + sub + u"=xd="_s + m_xd;
        equilibrium(out, sub, m_xd, x);
    } else {
        // Rounded coefficients put the line a little off (xd, xd).
        const QString yText = shortestText(y);
        out += u"\n第1块板，代入精馏线，y"_s + sub + u'=' + m_distillK + u"xd"_s + m_distillTerm
               + u'=' + m_distillK + u'×' + m_xd + m_distillTerm + u'=' + yText;
        equilibrium(out, sub, yText, x);
    }
    out += u"。\n"_s;
}

void CalTextWriter::operatingLine(QString &out, int plate, bool reboiler, const QString &line,
                                  const QString &k, const QString &term, double xPrev, double y,
                                  double x) const
{
    // The vapour leaving plate n meets the liquid falling from plate n-1: the
    // line is written with the index of the x that is substituted.
    const QString sub = subscriptDigits(plate);
    // Plate 3 with x₂ = 0.8 on that line reads y₃=0.714x₂+0.2714=0.714×0.8+0.2714=0.8426. Plate 1
    // would refer to an x₀, so it has its own method.
    const QString subAbove = subscriptDigits(plate - 1);
    const QString yText = shortestText(y);
    out += u"\n第"_s + QString::number(plate) + (reboiler ? u"块为再沸器"_s : u"块板"_s)
           + u"，代入"_s + line + u"，y"_s + sub + u'=' + k + u'x' + subAbove + term + u'=' + k
           + u'×' + shortestText(xPrev) + term + u'=' + yText;
    equilibrium(out, sub, yText, x);
}

void CalTextWriter::rectifying(QString &out, int plate, double xPrev, double y, double x,
                               bool feed) const
{
    operatingLine(out, plate, false, u"精馏线"_s, m_distillK, m_distillTerm, xPrev, y, x);
    if (feed)
        out += u'<' + m_xe + u"(操作线交点x坐标)，该板为进料板。\n"_s;
    else
        out += u"。\n"_s;
}

void CalTextWriter::stripping(QString &out, int plate, double xPrev, double y, double x,
                              bool closing) const
{
    operatingLine(out, plate, closing, u"提馏线"_s, m_stripK, m_stripTerm, xPrev, y, x);
    // The reboiler has a plate number of its own, so closing at plate 9 reports 8 plates, the same
    // total that cal() answers.
    if (closing)
        out += u"<="_s + m_xw + u"。\n\n故理论板数为"_s + QString::number(plate - 1)
               + u"块（不包括再沸器）。\n"_s;
    else
        out += u"。\n"_s;
}

} // namespace kolmira::stages
