// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a drawn construction: the stage counts and the stage list
// that the board shows and the report keeps.
#pragma once

#include "figtabledata.h"

#include <QString>

namespace kolmira::stages {

// Below the time stamp: "\n......✅图解完成！......\n" and the summary
// "理论板数(不包括再沸器)：D+S块,其中精馏段：D块,提馏段(包括进料板、不包括再沸器)：S块;进料板在第D+1块".
QString figResultText(int distill_stages, int strip_stages);

// "\n塔板分布如下：\n".
QString figListHeader();

// The line of stage c (from 1) of a list of count stages, ending in "\n":
// the last one "再沸器出口,(xₙ,yₙ)=(x,y)", stage D + 1 "理论塔板c(进料板),(x꜀,y꜀)=(x,y)",
// any other "理论塔板c,(x꜀,y꜀)=(x,y)"; the label in subscript digits, x and y
// rounded to 4 places in their shortest form ("0.8438", "0.95", "1.0").
QString figStageLine(int c, qsizetype count, int distill_stages, const FigPoint &step);

// The lines of every stage, in order.
QString figStageList(const EquilData &theoretical_steps, int distill_stages);

} // namespace kolmira::stages
