// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers held exactly, for judging typed lengths as they were typed.
//
// A double holds 80.52 as 80.519999999999996 and 30 + 50.52 as
// 80.52000000000001, so two zone widths that meet exactly on paper look apart
// in binary. Sums, differences and products of these numbers are exact:
// a rule that compares them with a limit sees equality where the decimals the
// user typed meet. toExactDecimal (common/numbertext.h) reads a field's text
// into one.
#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolmira {

class ExactDecimal
{
public:
    ExactDecimal() = default; // zero
    // A whole number, for the coefficients of a rule ("2 * Wd").
    ExactDecimal(int value); // NOLINT(google-explicit-constructor)

    // ±digits × 10^exponent; digits are ASCII decimal digits, leading and
    // trailing zeros allowed. The size of a result grows with the spread of
    // the exponents it combines: the reader bounds them by the range of a
    // double and the length of the text.
    static ExactDecimal fromDigits(bool negative, std::string_view digits, std::int64_t exponent);

    friend ExactDecimal operator+(const ExactDecimal &a, const ExactDecimal &b);
    friend ExactDecimal operator-(const ExactDecimal &a, const ExactDecimal &b);
    friend ExactDecimal operator*(const ExactDecimal &a, const ExactDecimal &b);
    ExactDecimal operator-() const;

    friend std::strong_ordering operator<=>(const ExactDecimal &a, const ExactDecimal &b);
    friend bool operator==(const ExactDecimal &a, const ExactDecimal &b)
    {
        return (a <=> b) == std::strong_ordering::equal;
    }

    // -1, 0 or 1.
    int signum() const;

    // The value in plain decimal notation, without exponent and without
    // trailing zeros after the point: "80.52", "-0.005", "1200", "0".
    QString text() const;

private:
    using Limbs = std::vector<std::uint32_t>; // base 10^9, least significant first

    static ExactDecimal make(bool negative, Limbs magnitude, std::int64_t exponent);

    bool m_negative = false;
    Limbs m_magnitude; // no leading zero limb; empty for zero
    std::int64_t m_exponent = 0;
};

} // namespace kolmira
