// SPDX-License-Identifier: GPL-3.0-or-later
#include "caltext.h"

#include "subscript.h"

#include "common/numbertext.h"

using namespace Qt::StringLiterals;

namespace kolmira::stages {

CalTextWriter::CalTextWriter(double xd, double xw, double xe, double alpha, double distillK,
                             double distillB, double stripK, double stripB)
    : m_xd(shortest_text(xd))
    , m_xw(shortest_text(xw))
    , m_xe(shortest_text(xe))
    , m_alpha(shortest_text(alpha))
    , m_distillK(shortest_text(distillK))
    , m_distillB(shortest_text(distillB))
    , m_stripK(shortest_text(stripK))
    , m_stripB(shortest_text(stripB))
    // A negative intercept brings its own minus sign.
    , m_stripSign(stripB < 0 ? QString() : QStringLiteral("+"))
{}

void CalTextWriter::equilibrium(QString &out, const QString &sub, const QString &y, double x) const
{
    out += u";代入相平衡方程求x"_s + sub + u':' + y + u'=' + m_alpha + u'x' + sub + u"/(1+("_s
           + m_alpha + u"-1)x"_s + sub + u")⇒x"_s + sub + u'=' + shortest_text(x);
}

void CalTextWriter::first_plate(QString &out, int plate, double x) const
{
    const QString sub = subscript_digits(plate);
    out += u"\n第"_s + QString::number(plate) + u"块板，y"_s + sub + u"=xd="_s + m_xd;
    equilibrium(out, sub, m_xd, x);
    out += u"。\n"_s;
}

void CalTextWriter::rectifying(QString &out, int plate, double xPrev, double y, double x,
                               bool feed) const
{
    const QString sub = subscript_digits(plate);
    const QString yText = shortest_text(y);
    out += u"\n第"_s + QString::number(plate) + u"块板，带入精馏线，y"_s + sub + u'=' + m_distillK
           + u'x' + sub + u'+' + m_distillB + u'=' + m_distillK + u'×' + shortest_text(xPrev) + u'+'
           + m_distillB + u'=' + yText;
    equilibrium(out, sub, yText, x);
    if (feed)
        out += u'<' + m_xe + u"(操作线交点x坐标)，该板为进料板。\n"_s;
    else
        out += u"。\n"_s;
}

void CalTextWriter::stripping(QString &out, int plate, double xPrev, double y, double x,
                              bool closing) const
{
    const QString sub = subscript_digits(plate);
    const QString yText = shortest_text(y);
    out += u"\n第"_s + QString::number(plate) + u"块板，带入提馏线，y"_s + sub + u'=' + m_stripK
           + u'x' + sub + m_stripSign + m_stripB + u'=' + m_stripK + u'×' + shortest_text(xPrev)
           + m_stripSign + m_stripB + u'=' + yText;
    equilibrium(out, sub, yText, x);
    if (closing)
        out += u"<="_s + m_xw + u"。\n\n故理论板数为"_s + QString::number(plate - 1)
               + u"块（不包括再沸器）。\n"_s;
    else
        out += u"。\n"_s;
}

} // namespace kolmira::stages
