// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the condition-diagram data check, over the form's values.
//
// The check is the gate before a drawing: every rule that fails gives one
// numbered finding, the findings and prompts make the report on the message
// board, and each input tab gets a mark. Nothing here touches a widget, so the
// rules can be run on any set of values.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kolmira::condition {

inline constexpr int formTabCount = 6;

// The section tag of a tab, "【" + tab title + "】"; every finding starts with
// the tag of the tab that holds the field to correct.
QString sectionTag(int tabIndex);

enum class TabMark { Right, Error, Changed };

// The form's values as the check reads them: text fields as typed, combo boxes
// as their current texts converted (they offer whole numbers only), spin boxes
// as their values.
struct ConditionFormValues
{
    double D = 0; // column diameter
    QString HT1, HT2, HD, HB, H2;
    QString manholeList; // "人孔分布"
    int NR = 0, NF = 0, NP = 0;
    double HF = 0, HR = 0, DR = 0;
    std::array<QString, 5> nozzleDO, nozzleTh; // N1 to N5
    std::array<QString, 5> nozzleDN;           // combo texts, "10" by default
    bool noTraySizes = false;                  // "不指定塔板尺寸"
    QString Wd1, Wd2, lw1, lw2, hw1, hw2, h01, h02;
    bool noWallThickness = false; // "不体现壁厚"
    QString shellTh, topHeadTh, bottomHeadTh, skirtTh;
    bool noDavit = false; // "无吊柱"
    QString H1, h1;       // head depth and straight flange, as the page shows them
    QString sheetSize;    // "A1", "A2", "A3"
};

// The form as it stands after the page has started: the values a user still
// has to type are empty.
ConditionFormValues initialFormValues();

// The prompt lines: no findings, they leave the outcome as it is.
inline const QString nozzleDefaultPrompt = QStringLiteral(
    "    ⚠️提示：【主要接管】接管的公称直径均为默认值,请确认");
inline const QString davitUnsuitablePrompt = QStringLiteral(
    "    ⚠️提示：【附件】没有适合当前塔直径D的标准吊柱，请确认吊柱规格或勾选无吊柱");

struct CheckOutcome
{
    QStringList findings; // finding n is findings[n - 1]
    QStringList prompts;  // whole prompt lines, in board order
    bool dataRight = false;
    QString checkedMessage; // the numbered lines, or the data-right line
    std::array<TabMark, formTabCount> marks{};
};

// layoutFindings come after the rules' own: what the drawing's layout, asked
// by the page once the rules pass, found against the sheet. sheetAdvice,
// where the column is too tall for the sheet, is what the layout found of
// the larger sheets ("请改用A1图纸", "可选的图纸都放不下"), in place of the
// advice the height alone gives.
CheckOutcome evaluateCheck(const ConditionFormValues &values,
                           const QStringList &layoutFindings = {}, const QString &sheetAdvice = {});

// The base ring plate under the skirt, mm.
inline constexpr double baseRingThickness = 50;

// The least skirt height (whole mm, rounded up) that keeps the bent bottom
// outlet N1, its flange included, above the base ring; nothing when the
// outlet cannot be drawn at all (no flange for the DN, a pipe wider than the
// column).
std::optional<double> skirtHeightForOutlet(double D, double h1, double N1_DO, double N1_DN,
                                           double head_th2);

// The whole board text of a check: the time stamp, the header, the report
// lines and the prompt lines (the last line has no line break of its own).
QString checkReportText(const CheckOutcome &outcome, const QString &stamp);

} // namespace kolmira::condition
