// SPDX-License-Identifier: GPL-3.0-or-later
#include "derivedvalues.h"

#include "common/main_draw_tb_choices.h"
#include "common/numbertext.h"

#include <cmath>

namespace kolmira::tray {

// Derives the tray division and the weir ratio; each limit belongs to the lower class, so 800 is
// still one piece and 801 is not.
QString tray_pieces_for_diameter(long long D)
{
    namespace choices = ui::main_draw_tb;
    if (D <= 800)
        return choices::text(choices::one_piece);
    if (D <= 1200)
        return choices::text(choices::tray_pieces[1]);
    if (D <= 1600)
        return choices::text(choices::tray_pieces[2]);
    return choices::text(choices::tray_pieces[3]);
}

QString lw_ratio_text(const QString &weirLength, double D)
{
    const auto lw = toNumber(weirLength);
    // Written as !(D > 0) so that NaN is turned away as well.
    if (!lw || !(D > 0))
        return QString();
    const double ratio = *lw / D;
    // A tiny D can overflow the quotient.
    if (!std::isfinite(ratio))
        return QString();
    return roundedText(ratio, 5);
}

} // namespace kolmira::tray
