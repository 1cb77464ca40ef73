// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers typed into form fields, and the texts the pages write back.
//
// The forms accept what engineers type: blanks around a value, a sign,
// exponent notation, digits of any script (full-width digits from a Chinese
// input method, Arabic-Indic digits) and single underscores between digits as
// thousands separators. Infinity and not-a-number are not numbers: no length,
// count or thickness can be infinite, and letting them through would poison
// every comparison made with them.
//
// The texts written back are the shortest that read back to the same double,
// with ".0" after a whole value and exponent form only for very large or very
// small magnitudes ("13525.0", "0.1", "5e-05", "1e+16").
#pragma once

#include "exactdecimal.h"

#include <QString>

#include <optional>

namespace kolmira {

// Whether the whole text is a finite decimal number (see toNumber).
bool is_number(const QString &text);

// The value of the text, or nothing when it is not a finite decimal number.
// Grammar: optional white space (any Unicode white space), an optional sign,
// then digits with an optional decimal point ("5.", ".5" and "5.5"; only the
// full stop is a decimal point), an optional exponent (e or E, optional sign,
// digits), optional white space. A single underscore may stand between two
// digits. Any Unicode decimal digit counts as a digit. A magnitude too large
// for a double is not a number; one too small reads as zero.
std::optional<double> toNumber(const QString &text);

// The decimal value of the text exactly as typed, for the texts toNumber
// accepts: "80.52" is 80.52, not the double nearest to it. A magnitude too
// small for a double reads as zero, as in toNumber.
std::optional<ExactDecimal> toExactDecimal(const QString &text);

// The value of a whole decimal number: white space, an optional sign and digits
// as for toNumber, without decimal point or exponent. Nothing when the text is
// not such a number or lies outside the range of long long.
std::optional<long long> toWholeNumber(const QString &text);

// The shortest text that reads back to the same double, laid out with ".0"
// after a whole value and in exponent form ("1e+16", "1.5e-07") when the
// decimal exponent is below -4 or above 15. Non-finite values give "inf",
// "-inf" and "nan".
QString shortestText(double value);

// value rounded to the nearest multiple of 10^-places, an exact tie going to
// the even last digit. Rounding works on the exact binary value, so 2.675
// (stored just below 2.675) gives 2.67 and 0.125 (exact) gives 0.12.
// Non-finite values come back unchanged; places below 0 count as 0.
double roundHalfEven(double value, int places);

// shortestText(roundHalfEven(value, places)): "663.325", "600.0", "0.062".
QString roundedText(double value, int places);

// The decimal places of shortestText(value) read as a decimal: 0 for a whole
// value, 1 for 2.2, 5 for 5e-05. Non-finite values give 0.
int shortestDecimals(double value);

// The text of a - b as a hand calculation takes it: the difference of the two
// numbers as written (their shortest texts), so 2.2 - 1 reads "1.2" where the
// binary difference is 1.2000000000000002.
QString differenceText(double a, double b);

} // namespace kolmira
