// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram form as a user fills it for a drawing.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

class QWidget;

namespace Ui {
class MAIN_DRAW;
}

namespace kolmira::test {

struct GeneratedColumn;

// The defaults of the form plus what a user has to type: spacings, spaces,
// skirt, manholes on trays 3, 10 and 17, the nominal diameters changed from
// their defaults (N1 50, N2 80, N3 65, N4 200, N5 150), tray sizes and the
// walls. Every rule of the data check is then satisfied; the column is the
// one of the drawing tests' typicalColumn().
void fillValidForm(Ui::MAIN_DRAW &ui);

// A column of n trays at the spacing on the filled form, fed at its middle,
// its manholes where the page's automatic distribution puts them (the
// legibility test's tall columns).
void fillTrayColumn(Ui::MAIN_DRAW &ui, int trays, const QString &spacing);

// 160 trays at 110 mm, a manhole every twentieth tray, under a top space
// that makes the filled form's column 31 m tall: at 1:100 on A3 its trays
// stand 1.1 mm apart, closer than five columns of tray numbers can stand with
// their leaders apart; A2 (1:70) holds it.
void fillCrowdedColumn(Ui::MAIN_DRAW &ui);

// On the filled form: D600, 150 trays at 300 mm fed at tray 75, the
// manholes the page distributes itself ("自动计算孔数并分配位置" ticked: 21 of
// them), on A1, where it takes 1:90 and 3.3 mm a tray.
void fillCrowdedAutomaticColumn(Ui::MAIN_DRAW &ui);

// The trays a manhole is typed on every step trays from the second, up to
// trays, at most most of them (30, as many as the page takes, reach the
// bottom only so far).
QStringList manholeTraysEvery(int step, int trays, int most = std::numeric_limits<int>::max());

// On the filled form: D, n trays at 150 mm fed at tray NF, a manhole typed
// every step trays from the second (at most most of them, as
// manholeTraysEvery gives them), with or without the davit; the sheet as
// it is. The most crowded labels the page lays out
// (bench_condition_form --crowded lays out 1 260 such forms).
void fillManholeEveryFewTrays(Ui::MAIN_DRAW &ui, int step, int D, int trays, int NF, bool noDavit,
                              int most = std::numeric_limits<int>::max());

// A generated column typed into the form as a user types it, field by
// field, the page deriving what it derives (head, davit, pipe sizes, weir
// lengths, walls that follow the shell, and the automatic manholes, with
// "自动计算孔数并分配位置" ticked for a column that has them). The form must
// have been filled by nothing else since the page started.
void fillGeneratedColumn(Ui::MAIN_DRAW &ui, const GeneratedColumn &column);

// Sets the form's widgets by their object names, as a user types them, in
// the order given: "lineEdit_HT_1=450" a line edit's text (its editing then
// finished), a spin box's value, a combo box's text or, as "#3", its index,
// a check box's "1" or "0" (clicked where it differs, the page answering
// the click). The first field that names no widget, or none where all do.
std::optional<QString> setFields(QWidget &form, const QStringList &fields);

// The six controls the busy state switches, in the order of the busy switch.
QList<QWidget *> actionControls(Ui::MAIN_DRAW &ui);

} // namespace kolmira::test
