// SPDX-License-Identifier: GPL-3.0-or-later
// The tray form as a user fills it for a drawing.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace Ui {
class MAIN_DRAW_TB;
}

namespace kolmira::test {

// What a user chooses and types on the tray form; the calming zones are as
// wide on both sides, and a pitch the arrangement does not use stays empty.
struct TrayFormEntries
{
    QString sheet = QStringLiteral("A4");
    QString D = QStringLiteral("1000");
    QString pieces = QStringLiteral("整块式");
    QString arrangement = QStringLiteral("正三角顺排");
    QString Wd, Wc, Ws, d0, t, tPrime, hPrime;
    QString holeCat = QStringLiteral("A");
};

// The start form with what a user must type: Wd 150, Wc 50, Ws 70, d0 5,
// t 15 (D 1000 in one piece, in line, a hole on the centre, A4).
TrayFormEntries startFormEntries();

// Fills the form in the order a user would: the choices first, then the
// fields they leave open.
void fillTrayForm(Ui::MAIN_DRAW_TB &ui, const TrayFormEntries &entries);

// A tray that passes the check: staggered, Wd 120, d0 5, t 15, Ws 70, Wc 50.
void fillCleanForm(Ui::MAIN_DRAW_TB &ui);

// The six controls the busy state switches, in the order of the busy switch.
QList<QWidget *> actionControls(Ui::MAIN_DRAW_TB &ui);

} // namespace kolmira::test
