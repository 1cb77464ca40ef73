// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmetrics.h"

namespace kolmira::cad::textmetrics {

namespace {
// Advances in 1/1000 em for U+0020..U+007E.
constexpr short asciiAdvance[95] = {
    224, 323, 474, 555, 555, 921, 680, 278, 338, 338, 467, 555, 278, 347, 278, 392, 555, 555, 555,
    555, 555, 555, 555, 555, 555, 555, 278, 278, 555, 555, 555, 474, 946, 608, 657, 638, 688, 589,
    552, 689, 728, 293, 535, 646, 543, 812, 723, 742, 633, 742, 635, 596, 599, 721, 575, 878, 573,
    531, 603, 338, 392, 338, 555, 559, 606, 563, 618, 510, 620, 554, 325, 564, 607, 275, 275, 552,
    284, 926, 610, 606, 620, 620, 388, 468, 377, 607, 521, 802, 498, 521, 475, 338, 270, 338, 555,
};
} // namespace

double advance(char32_t c)
{
    if (c >= 0x20 && c <= 0x7e)
        return asciiAdvance[c - 0x20] / 1000.0;
    if (c == 0xb0) // degree sign
        return 0.37;
    if (c < 0x20)
        return 0.0;
    if (c >= 0x80 && c < 0x2000) // Latin-1, Greek, Cyrillic: about a Latin letter
        return 0.6;
    return 1.0; // CJK, full-width forms and symbols
}

double lineWidth(QStringView line, double height, double widthFactor)
{
    double ems = 0.0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = line[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i].unicode(), line[i + 1].unicode());
            ++i;
        }
        ems += advance(c);
    }
    return ems * emSize(height) * widthFactor;
}

} // namespace kolmira::cad::textmetrics
