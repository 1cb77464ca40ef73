// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the tray-layout data check, over the form's values.
//
// The check is the gate before a tray drawing: every rule that fails gives one
// numbered finding, the findings make the report on the message board, and
// each zone tab gets a mark. The first rules judge each field against its own
// bounds; the later ones, which run only once every field is sound, make sure
// that the zones leave room for at least one row of holes and that the hole
// lattice stays of a size the drawing can lay out. Nothing here touches a
// widget, so page, drawing starter and tests share one function.
#pragma once

#include "tray/check/trayform.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kolmira::tray {

// The zone tabs: overflow, perforated, calming, dead zone, drawing settings.
inline constexpr int trayTabCount = 5;

// "【" + tab title + "】"; every finding starts with the tag of the tab that
// holds the field to correct. Empty for an index outside the tabs.
QString sectionTag(int tabIndex);

enum class TabMark { Right, Error };

struct TrayCheckOutcome
{
    QStringList findings; // finding n is findings[n - 1]
    bool dataRight = false;
    QString checkedMessage; // the numbered lines, or the data-right line
    std::array<TabMark, trayTabCount> marks{};
};

// The diameter is the number of its text (0 when it is none, which every
// width then exceeds); the other fields are judged as typed.
TrayCheckOutcome evaluateCheck(const TrayForm &form);

// The whole board text of a check: the time stamp, the header and the report
// lines, ending with a line break.
QString checkReportText(const TrayCheckOutcome &outcome, const QString &stamp);

} // namespace kolmira::tray
