// SPDX-License-Identifier: GPL-3.0-or-later
// The manhole plate list: the numbers of the trays that carry a manhole, typed
// as one text with "," or the full-width "，" between the items.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kolmira::condition {

// The list text with every separator removed; the list counts as numeric when
// this is a number, so blanks may stand only at the very ends of the text.
QString manholeDigitText(const QString &list);

// Whether the digit text of the list is a number.
bool manholeListIsNumeric(const QString &list);

// The items after separators at both ends are dropped; empty items between two
// separators count. Blanks are kept, so " 3" is not the item "3".
QStringList manholeTrimmedItems(const QString &list);

// The items with nothing dropped.
QStringList manholeRawItems(const QString &list);

// Each item of manholeTrimmedItems read as a tray number, in the order
// typed; nothing for an item that is not a whole number. The rules of the
// check read the list through this, so a stray "3.5" or empty item costs
// only its own finding, not the findings about the other items.
std::vector<std::optional<long long>> manholeItemTrays(const QString &list);

// The tray numbers of the list, in the order typed: the one reading of the
// list that the check, the total height and the drawing share, so that
// "３,１０" or "3,010" names trays 3 and 10 everywhere. Nothing when an item
// (after the separators at both ends are dropped) is not a whole number.
std::optional<std::vector<long long>> manholeTrays(const QString &list);

// The automatic distribution: the feed tray NF and every seventh tray up and
// down from it (up to NP), ascending, with tray 1 moved to tray 2.
std::vector<int> autoManholeTrays(int NP, int NF);

// The trays joined by "," without blanks: "3,10,17"; none gives "".
QString manholeListText(const std::vector<int> &trays);

} // namespace kolmira::condition
