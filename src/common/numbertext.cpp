// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbertext.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace kolmira {

namespace {

// White space as the forms see it: the ASCII blanks (space, tab, line feed,
// vertical tab, form feed, carriage return) and every Unicode space or line
// separator beyond ASCII (no-break space, ideographic space, ...). The ASCII
// information separators U+001C to U+001F are not white space here.
bool isWhite(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0d);
    return QChar::isSpace(c);
}

// The text with every decimal digit of any script turned into its ASCII digit
// and every white space into a blank, then trimmed. Answers nothing when the
// text holds any other character outside ASCII: no other character can be part
// of a number.
std::optional<std::string> asciiForm(const QString &text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t c : text.toUcs4()) {
        if (isWhite(c)) {
            out.push_back(' ');
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) >= 0) {
            out.push_back(static_cast<char>('0' + QChar::digitValue(c)));
        } else {
            return std::nullopt;
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const auto last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads digits with single underscores between them from s at pos into out
// (without the underscores). Answers the number of digits read; a misplaced
// underscore makes the whole run invalid (answers -1).
int readDigits(const std::string &s, std::size_t &pos, std::string &out)
{
    int count = 0;
    while (pos < s.size()) {
        const char c = s[pos];
        if (isDigit(c)) {
            out.push_back(c);
            ++count;
            ++pos;
        } else if (c == '_') {
            // An underscore needs a digit on both sides.
            if (count == 0 || pos + 1 >= s.size() || !isDigit(s[pos + 1]))
                return -1;
            ++pos;
        } else {
            break;
        }
    }
    return count;
}

struct DecimalParts
{
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    bool hasExponent = false;
    bool negativeExponent = false;
    std::string expDigits;
};

std::optional<DecimalParts> parseDecimal(const std::string &s)
{
    DecimalParts parts;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        parts.negative = s[pos] == '-';
        ++pos;
    }
    const int intCount = readDigits(s, pos, parts.intDigits);
    if (intCount < 0)
        return std::nullopt;
    int fracCount = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        // "1._5" is not a number: the underscore must follow a digit of the
        // same run, which readDigits checks from the start of the run.
        fracCount = readDigits(s, pos, parts.fracDigits);
        if (fracCount < 0)
            return std::nullopt;
    }
    if (intCount == 0 && fracCount == 0)
        return std::nullopt;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        parts.hasExponent = true;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            parts.negativeExponent = s[pos] == '-';
            ++pos;
        }
        if (readDigits(s, pos, parts.expDigits) <= 0)
            return std::nullopt;
    }
    if (pos != s.size())
        return std::nullopt;
    return parts;
}

// The exponent as written, 0 without one. A magnitude past 10^8 stands for
// any larger one: far beyond any double either way.
long long writtenExponent(const DecimalParts &parts)
{
    long long exponent = 0;
    for (const char c : parts.expDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > 100000000)
            break;
    }
    return parts.negativeExponent ? -exponent : exponent;
}

// Whether a literal that does not fit a double is too large (true) or too
// small (false): the decimal exponent of its first significant digit decides.
bool overflows(const DecimalParts &parts)
{
    const long long exponent = writtenExponent(parts);
    const auto firstInt = parts.intDigits.find_first_not_of('0');
    long long lead = 0;
    if (firstInt != std::string::npos) {
        lead = static_cast<long long>(parts.intDigits.size() - firstInt) - 1;
    } else {
        const auto firstFrac = parts.fracDigits.find_first_not_of('0');
        if (firstFrac == std::string::npos)
            return false; // zero never overflows
        lead = -static_cast<long long>(firstFrac) - 1;
    }
    return exponent + lead > 0;
}

std::optional<DecimalParts> decimalParts(const QString &text)
{
    const auto ascii = asciiForm(text);
    if (!ascii || ascii->empty())
        return std::nullopt;
    return parseDecimal(*ascii);
}

std::optional<double> valueOf(const DecimalParts &parts)
{
    std::string literal;
    if (parts.negative)
        literal.push_back('-');
    literal += parts.intDigits.empty() ? std::string("0") : parts.intDigits;
    if (!parts.fracDigits.empty()) {
        literal.push_back('.');
        literal += parts.fracDigits;
    }
    if (parts.hasExponent) {
        literal.push_back('e');
        if (parts.negativeExponent)
            literal.push_back('-');
        literal += parts.expDigits;
    }

    double value = 0.0;
    const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value,
                                        std::chars_format::general);
    if (result.ptr != literal.data() + literal.size())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        if (overflows(parts))
            return std::nullopt;
        value = parts.negative ? -0.0 : 0.0;
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest round-trip digits of a finite value, as its scientific form
// has them: "-1.2345e+04" is negative, "12345" and exponent 4.
struct ShortestDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    const std::string sci(buffer.data(), result.ptr);

    ShortestDigits shortest;
    std::size_t pos = 0;
    shortest.negative = !sci.empty() && sci[0] == '-';
    if (shortest.negative)
        ++pos;
    while (pos < sci.size() && sci[pos] != 'e') {
        if (sci[pos] != '.')
            shortest.digits.push_back(sci[pos]);
        ++pos;
    }
    if (pos < sci.size())
        std::from_chars(sci.data() + pos + 1 + (sci[pos + 1] == '+' ? 1 : 0),
                        sci.data() + sci.size(), shortest.exponent);
    return shortest;
}

} // namespace

std::optional<double> toNumber(const QString &text)
{
    const auto parts = decimalParts(text);
    if (!parts)
        return std::nullopt;
    return valueOf(*parts);
}

std::optional<ExactDecimal> toExactDecimal(const QString &text)
{
    const auto parts = decimalParts(text);
    if (!parts)
        return std::nullopt;
    const auto value = valueOf(*parts);
    if (!value)
        return std::nullopt;
    // A value that reads as zero is zero here too. Any other has its first
    // digit within the range of a double, so the exponent below is bounded
    // by that range and the length of the text.
    if (*value == 0.0)
        return ExactDecimal();
    const std::int64_t exponent = writtenExponent(*parts) - std::int64_t(parts->fracDigits.size());
    return ExactDecimal::fromDigits(parts->negative, parts->intDigits + parts->fracDigits, exponent);
}

bool is_number(const QString &text)
{
    return toNumber(text).has_value();
}

std::optional<long long> toWholeNumber(const QString &text)
{
    const auto ascii = asciiForm(text);
    if (!ascii || ascii->empty())
        return std::nullopt;
    std::size_t pos = 0;
    bool negative = false;
    if ((*ascii)[pos] == '+' || (*ascii)[pos] == '-') {
        negative = (*ascii)[pos] == '-';
        ++pos;
    }
    std::string digits;
    if (negative)
        digits.push_back('-');
    if (readDigits(*ascii, pos, digits) <= 0 || pos != ascii->size())
        return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

QString shortestText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    const auto [negative, digits, exponent] = shortestDigits(value);
    std::string out = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    const int point = exponent + 1; // digits before the decimal point
    if (point <= -4 || point > 16) {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out.push_back('0');
        out += std::to_string(magnitude);
    } else if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (point >= n) {
        out += digits;
        out.append(static_cast<std::size_t>(point - n), '0');
        out += ".0";
    } else {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(point));
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double roundHalfEven(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    if (places < 0)
        places = 0;
    // Beyond this many places every double is already exact.
    if (places > 340)
        return value;
    // Fixed notation with a precision rounds the exact binary value, ties to
    // even. The largest double has 309 digits before the point.
    std::array<char, 700> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return value;
    double rounded = value;
    const auto back = std::from_chars(buffer.data(), result.ptr, rounded);
    if (back.ec != std::errc())
        return value;
    return rounded;
}

QString roundedText(double value, int places)
{
    return shortestText(roundHalfEven(value, places));
}

int shortestDecimals(double value)
{
    if (!std::isfinite(value))
        return 0;
    const ShortestDigits shortest = shortestDigits(value);
    return std::max(0, static_cast<int>(shortest.digits.size()) - 1 - shortest.exponent);
}

QString differenceText(double a, double b)
{
    // The decimal difference has no more places than either number. Where it
    // has fewer than 15 significant digits, as differences of typed numbers
    // do, the binary difference lies well within half a unit of its last place.
    return roundedText(a - b, std::max(shortestDecimals(a), shortestDecimals(b)));
}

} // namespace kolmira
