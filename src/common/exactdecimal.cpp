// SPDX-License-Identifier: GPL-3.0-or-later
#include "exactdecimal.h"

#include <algorithm>
#include <string>

namespace kolmira {

namespace {

using Limbs = std::vector<std::uint32_t>;

// Two limbs and a carry add up to at most 1999999999, which still fits in 32 bits.
constexpr std::uint32_t limbBase = 1000000000;
constexpr int limbDigits = 9;

// Keeps the form the other functions rely on: no zero limb at the top, and zero as an empty
// vector.
void trim(Limbs &a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

void multiplySmall(Limbs &a, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : a) {
        // Widened to 64 bits, as the product of two 32-bit numbers needs; the carry stays below
        // factor.
        const std::uint64_t v = std::uint64_t(limb) * factor + carry;
        limb = std::uint32_t(v % limbBase);
        carry = v / limbBase;
    }
    if (carry != 0)
        a.push_back(std::uint32_t(carry));
    trim(a);
}

// a × 10^places.
Limbs shifted(Limbs a, std::int64_t places)
{
    if (a.empty() || places <= 0)
        return a;
    static constexpr std::uint32_t powers[limbDigits] = {1,      10,      100,      1000,     10000,
                                                         100000, 1000000, 10000000, 100000000};
    // Whole limbs are shifted in as zeros, the rest is multiplied: 11 places are a factor of 100
    // and one zero limb at the low end.
    multiplySmall(a, powers[places % limbDigits]);
    a.insert(a.begin(), std::size_t(places / limbDigits), 0u);
    return a;
}

int compareMagnitude(const Limbs &a, const Limbs &b)
{
    // With no zero limbs at the top, the longer number is the larger one.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Limbs addMagnitude(const Limbs &a, const Limbs &b)
{
    // One limb more than the longer operand, for the last carry; trim drops it when unused.
    Limbs sum(std::max(a.size(), b.size()) + 1, 0u);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        std::uint32_t v = carry;
        if (i < a.size())
            v += a[i];
        if (i < b.size())
            v += b[i];
        carry = v >= limbBase ? 1 : 0;
        sum[i] = v - carry * limbBase;
    }
    trim(sum);
    return sum;
}

// a − b for a ≥ b.
Limbs subtractMagnitude(const Limbs &a, const Limbs &b)
{
    Limbs difference(a);
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < difference.size(); ++i) {
        const std::uint32_t take = borrow + (i < b.size() ? b[i] : 0u);
        if (difference[i] >= take) {
            difference[i] -= take;
            borrow = 0;
        } else {
            // limbBase is added before take is subtracted, so the unsigned value never wraps below
            // zero.
            difference[i] = difference[i] + limbBase - take;
            borrow = 1;
        }
    }
    trim(difference);
    return difference;
}

Limbs multiplyMagnitude(const Limbs &a, const Limbs &b)
{
    if (a.empty() || b.empty())
        return {};
    std::vector<std::uint64_t> product(a.size() + b.size(), 0u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // At most (10^9 - 1)^2 + 2 × (10^9 - 1) = 10^18 - 1, well within 64 bits.
            const std::uint64_t v = product[i + j] + std::uint64_t(a[i]) * b[j] + carry;
            product[i + j] = v % limbBase;
            carry = v / limbBase;
        }
        for (std::size_t k = i + b.size(); carry != 0; ++k) {
            const std::uint64_t v = product[k] + carry;
            product[k] = v % limbBase;
            carry = v / limbBase;
        }
    }
    Limbs out(product.begin(), product.end());
    trim(out);
    return out;
}

} // namespace

ExactDecimal::ExactDecimal(int value)
{
    // Negating the smallest int would overflow in 32 bits. Its magnitude 2147483648 also needs two
    // limbs, 147483648 and 2.
    const std::int64_t wide = value;
    const std::uint64_t magnitude = std::uint64_t(wide < 0 ? -wide : wide);
    *this = make(value < 0,
                 {std::uint32_t(magnitude % limbBase), std::uint32_t(magnitude / limbBase)}, 0);
}

// Brings results into normal form: zero carries no sign and exponent 0. One value may still have
// several forms, such as 12 × 10^0 and 120 × 10^-1.
ExactDecimal ExactDecimal::make(bool negative, Limbs magnitude, std::int64_t exponent)
{
    trim(magnitude);
    ExactDecimal d;
    d.m_magnitude = std::move(magnitude);
    d.m_negative = negative && !d.m_magnitude.empty();
    d.m_exponent = d.m_magnitude.empty() ? 0 : exponent;
    return d;
}

ExactDecimal ExactDecimal::fromDigits(bool negative, std::string_view digits, std::int64_t exponent)
{
    // Trailing zeros go into the exponent, so that "5000000e-6" stays small.
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
    Limbs magnitude;
    magnitude.reserve(digits.size() / limbDigits + 1);
    // Cuts groups of nine from the right, so "12345678901" gives the limbs 345678901 and 12. Empty
    // or all-zero digits leave no limbs, which is zero.
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t begin = end >= limbDigits ? end - limbDigits : 0;
        std::uint32_t limb = 0;
        for (std::size_t i = begin; i < end; ++i)
            limb = limb * 10 + std::uint32_t(digits[i] - '0');
        magnitude.push_back(limb);
        end = begin;
    }
    return make(negative, std::move(magnitude), exponent);
}

ExactDecimal operator+(const ExactDecimal &a, const ExactDecimal &b)
{
    // Returning early spares a large number from being expanded down to the exponent 0 of a zero.
    if (a.m_magnitude.empty())
        return b;
    if (b.m_magnitude.empty())
        return a;
    // Both are brought to the smaller exponent: 30 as 3 × 10^1 and 50.52 as 5052 × 10^-2 become
    // 3000 and 5052, sum 8052 × 10^-2.
    const std::int64_t exponent = std::min(a.m_exponent, b.m_exponent);
    const Limbs x = shifted(a.m_magnitude, a.m_exponent - exponent);
    const Limbs y = shifted(b.m_magnitude, b.m_exponent - exponent);
    if (a.m_negative == b.m_negative)
        return ExactDecimal::make(a.m_negative, addMagnitude(x, y), exponent);
    // With opposite signs the smaller magnitude is taken from the larger, whose sign wins, as
    // subtractMagnitude needs a ≥ b.
    if (compareMagnitude(x, y) >= 0)
        return ExactDecimal::make(a.m_negative, subtractMagnitude(x, y), exponent);
    return ExactDecimal::make(b.m_negative, subtractMagnitude(y, x), exponent);
}

ExactDecimal operator-(const ExactDecimal &a, const ExactDecimal &b)
{
    return a + (-b);
}

ExactDecimal operator*(const ExactDecimal &a, const ExactDecimal &b)
{
    return ExactDecimal::make(a.m_negative != b.m_negative,
                              multiplyMagnitude(a.m_magnitude, b.m_magnitude),
                              a.m_exponent + b.m_exponent);
}

ExactDecimal ExactDecimal::operator-() const
{
    return make(!m_negative, m_magnitude, m_exponent);
}

std::strong_ordering operator<=>(const ExactDecimal &a, const ExactDecimal &b)
{
    // Goes through the exact difference because equal values may be stored with different
    // exponents.
    const int sign = (a - b).signum();
    return sign < 0   ? std::strong_ordering::less
           : sign > 0 ? std::strong_ordering::greater
                      : std::strong_ordering::equal;
}

int ExactDecimal::signum() const
{
    return m_magnitude.empty() ? 0 : m_negative ? -1 : 1;
}

QString ExactDecimal::text() const
{
    if (m_magnitude.empty())
        return QStringLiteral("0");
    std::string digits = std::to_string(m_magnitude.back());
    for (std::size_t i = m_magnitude.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(m_magnitude[i]);
        // Lower limbs need their leading zeros back: the limbs 5 and 1 mean 1000000005, not 15.
        digits.append(std::size_t(limbDigits) - limb.size(), '0');
        digits += limb;
    }
    // Trailing zeros of the magnitude belong to the whole part.
    std::int64_t exponent = m_exponent;
    // Products can leave such zeros: 0.5 × 0.2 is 10 × 10^-2, printed as 0.1.
    while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    std::string out = m_negative ? "-" : "";
    if (exponent >= 0) {
        out += digits;
        out.append(std::size_t(exponent), '0');
    } else {
        const std::size_t fraction = std::size_t(-exponent);
        // No digit is left for the whole part: 5 × 10^-3 gets two zeros after the point, 0.005.
        if (digits.size() <= fraction) {
            out += "0.";
            out.append(fraction - digits.size(), '0');
            out += digits;
        } else {
            // 8052 with exponent -2 splits into "80" and "52".
            out.append(digits, 0, digits.size() - fraction);
            out.push_back('.');
            out.append(digits, digits.size() - fraction);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace kolmira
