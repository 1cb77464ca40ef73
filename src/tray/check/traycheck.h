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

// The form's values as the check reads them: the line edits as typed, the
// diameter as the number of its box's current text, the hole arrangement as
// its box's current text.
struct TrayFormValues
{
    double D = 1000;     // tray diameter
    QString arrangement; // "正三角顺排", "正三角叉排" or "等腰三角叉排"
    QString d0;          // hole diameter
    QString t;           // hole pitch of the equilateral arrangements
    QString tBase;       // t': base of one isosceles triangle
    QString hHeight;     // h': height of one isosceles triangle
    QString Wc;          // dead-zone width
    QString Ws;          // calming zone before the outlet weir
    QString WsInlet;     // Ws': calming zone behind the inlet weir
    QString lw;          // weir length
    QString Wd;          // downcomer width
};

struct TrayCheckOutcome
{
    QStringList findings; // finding n is findings[n - 1]
    bool dataRight = false;
    QString checkedMessage; // the numbered lines, or the data-right line
    std::array<TabMark, trayTabCount> marks{};
};

TrayCheckOutcome evaluateCheck(const TrayFormValues &values);

// The whole board text of a check: the time stamp, the header and the report
// lines, ending with a line break.
QString checkReportText(const TrayCheckOutcome &outcome, const QString &stamp);

} // namespace kolmira::tray
