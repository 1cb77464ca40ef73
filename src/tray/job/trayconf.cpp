// SPDX-License-Identifier: GPL-3.0-or-later
#include "trayconf.h"

#include "tray/drawing/drawingerror.h"

#include "common/numbertext.h"

#include <limits>

namespace kolmira::tray {

namespace {

// Turns the form's texts into the records a drawing job works from. A text that is no number
// throws FormReadError with its caption, so a caller gets a complete record or none. Hole fields
// may be blank and then read 0 before the number parser sees them.
double length(const QString &caption, const QString &text)
{
    if (const std::optional<double> value = toNumber(text))
        return *value;
    throw FormReadError(caption + QStringLiteral("“") + text + QStringLiteral("”不是数值"));
}

// An empty hole field stands for 0: the arrangement does not use it.
double holeLength(const QString &caption, const QString &text)
{
    return text.isEmpty() ? 0.0 : length(caption, text);
}

// "整块式" gives 1 and "4" gives 4. The range test comes before the cast, which would otherwise turn
// 4294967297 into 1 with a 32-bit int. Whether the count is one the outline can draw is not tested
// here.
int pieces(const QString &text)
{
    if (text == u"整块式")
        return 1;
    const std::optional<long long> count = toWholeNumber(text);
    if (!count || *count < std::numeric_limits<int>::min()
        || *count > std::numeric_limits<int>::max())
        throw FormReadError(QStringLiteral("塔板分块数“") + text + QStringLiteral("”不是整数"));
    return int(*count);
}

} // namespace

// Fields are read in this order, so with several bad texts the first one is the one reported.
TabanConf readTabanConf(const TrayForm &form)
{
    TabanConf taban;
    taban.D = length(QStringLiteral("塔板直径D"), form.D);
    taban.Wc = length(QStringLiteral("无效区宽度Wc"), form.Wc);
    taban.Wd = length(QStringLiteral("降液管宽度Wd"), form.Wd);
    taban.Ws1 = length(QStringLiteral("溢流堰前安定区宽度Ws"), form.Ws);
    taban.Ws2 = length(QStringLiteral("进口堰后安定区宽度Ws'"), form.WsPrime);
    taban.taban_kuaishu = pieces(form.pieces);
    return taban;
}

HolesConf readHolesConf(const TrayForm &form)
{
    HolesConf holes;
    holes.arrangement = form.arrangement;
    EquilateralHoles equilateral;
    equilateral.hole_space = holeLength(QStringLiteral("孔中心距t"), form.t);
    equilateral.hole_diameter = holeLength(QStringLiteral("孔径d0"), form.d0);
    equilateral.hole_cat = form.holeCat;
    holes.staggered = equilateral;
    holes.inLine = equilateral;
    // The isosceles entry shares d0 and the centre pattern with the others but takes its spacing
    // from t' and h', not from t.
    holes.isosceles.hole_diameter = equilateral.hole_diameter;
    holes.isosceles.row_space = holeLength(QStringLiteral("等腰三角形底边长t'"), form.tPrime);
    holes.isosceles.col_space = holeLength(QStringLiteral("等腰三角形高h'"), form.hPrime);
    holes.isosceles.hole_cat = form.holeCat;
    return holes;
}

} // namespace kolmira::tray
