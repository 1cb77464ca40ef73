// SPDX-License-Identifier: GPL-3.0-or-later
// Plate numbers as subscripts in the calculation texts (y₁, x₁₀, x₁₂₃).
#pragma once

#include <QString>

namespace kolmira::stages {

// The decimal digits of number written with the subscript digits U+2080 to
// U+2089 ("₀", "₁₂"); a negative number gets the subscript minus U+208B.
QString subscriptDigits(long long number);

} // namespace kolmira::stages
