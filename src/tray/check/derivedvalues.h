// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the tray page that follow from others: the tray division for
// a diameter and the ratio of weir length to diameter. The weir length and the
// downcomer width follow each other as on the condition-diagram page
// (drafting/traysketch.h).
#pragma once

#include <QString>

namespace kolmira::tray {

// The division a tray of diameter D is made in: "整块式" up to 800 mm, "3" up
// to 1200, "4" up to 1600, "5" above.
QString tray_pieces_for_diameter(long long D);

// lw/D to five places as the ratio field shows it ("0.6", "0.86602", "5e-05"),
// or "" when the weir length is not a number or D is not a usable diameter.
QString lw_ratio_text(const QString &weirLength, double D);

} // namespace kolmira::tray
