// SPDX-License-Identifier: GPL-3.0-or-later
#include "subscript.h"

#include <algorithm>

namespace kolmira::stages {

QString subscriptDigits(long long number)
{
    // Digits are taken from the unsigned magnitude, so the most negative
    // number has one too.
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    QString reversed;
    do {
        reversed.append(QChar(char16_t(0x2080 + magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        reversed.append(QChar(char16_t(0x208B)));
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace kolmira::stages
