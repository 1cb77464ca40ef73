// SPDX-License-Identifier: GPL-3.0-or-later
// Columns as users fill the condition page, made from fixed seeds: the
// diameter from the form's list (600 to 4000), 10 to 160 trays at 300 to
// 800 mm (300, the most crowded chain, in about a third of the sections; the
// two sections sometimes apart), the feed and spacings over it and over the
// manhole trays from the form's lists, 1 to 8 manholes on any trays or, in
// every third column, the page's automatic manholes ("自动计算孔数并分配位置"
// ticked: the feed tray and every seventh from it), with and without the
// davit, walls and tray sketches, and every value the page derives (head,
// davit, pipe sizes, weir lengths, walls that follow the shell) as the page
// derives it. Every column passes the page's data check's rules on A1 (a
// column A1 does not hold at 1:100 is drawn anew); on A2 and A3 a column too
// tall for the sheet gets the check's finding that names the larger sheet,
// and else only the layout can refuse it.
//
// The list is the same on every run and machine: each column draws its
// numbers from a splitmix64 stream of its own seed, mapped onto the choices
// by plain integer arithmetic (no library distribution, whose output may
// change between library versions).
#pragma once

#include "condition/check/checkrules.h"
#include "condition/job/conditionparams.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace kolmira::test {

// How many columns the tests and the benchmark take.
inline constexpr int generatedColumnCount = 300;

// How a list mixes its columns.
struct GeneratedMix
{
    int maxTrays = 160;
    // The share of sections at 300 mm outright, beside those the spacings'
    // draw makes 300 mm (one in eleven).
    int closestPercent = 25;
    // The page's automatic manholes in every third column.
    bool automaticManholes = true;
};

// The list before it held the automatic manholes: 10 to 150 trays, every
// spacing as likely, 1 to 8 typed manholes in every column. The legibility
// test's generated forms were found in it.
inline constexpr GeneratedMix typedManholeMix{150, 0, false};

// Whether column index of a list has the page's automatic manholes.
constexpr bool hasAutomaticManholes(int index, const GeneratedMix &mix = {})
{
    return mix.automaticManholes && index % 3 == 2;
}

// The sheets every column is tried on.
inline const QStringList generatedSheets = {QStringLiteral("A1"), QStringLiteral("A2"),
                                            QStringLiteral("A3")};

// Whether the data check's findings on a generated form are those it may
// have: none, or on A2 and A3 that the column is too tall for the sheet.
bool onlySheetSizeFindings(const QStringList &findings);

struct GeneratedColumn
{
    int index = 0;
    std::uint64_t seed = 0;
    // The manholes as the page distributes them ("自动计算孔数并分配位置").
    bool automaticManholes = false;
    // The drawing job's parameters, as the page reads them from the form.
    condition::ConditionDiagramParams params;
    // The same column as the data check reads the form.
    condition::ConditionFormValues values;
};

// Column index of the list (its seed follows from the index alone).
GeneratedColumn generatedColumn(int index, const GeneratedMix &mix = {});

// Columns 0 to count - 1.
QList<GeneratedColumn> generatedColumns(int count = generatedColumnCount);

// The column on another sheet, in both its forms.
GeneratedColumn onSheet(GeneratedColumn column, const QString &sheet);

// A short name: "#17 D1600 60层 HT450/400 NF30 M3,13,23 A1 无吊柱", the
// automatic manholes by their count ("M自动9").
QString columnName(const GeneratedColumn &column);

// The column as a user reads the form: every field that decides the layout,
// "D1600, 60 trays HT1 450 HT2 400 (HF 650, HR 700, DR 450), NF 30, manholes
// 3,13,23, HD 1000 HB 1500 H2 2000, davit W500 S1000, A1".
QString describeColumn(const condition::ConditionDiagramParams &p);

} // namespace kolmira::test
