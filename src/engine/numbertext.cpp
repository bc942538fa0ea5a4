// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace numbertext {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A finite decimal number: value = d1.d2d3... * 10^exponent with the significant digits
// d1d2d3... (no leading or trailing zeros; none at all for zero).
struct Decimal
{
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

// Exponents are saturated while reading, beyond any value the evaluator holds (its exponent
// range ends near 1e±1.39e18, and a result as small is written with its exponent whole), so that
// a text like "1e99999999999999999999" cannot overflow the arithmetic that decides its
// direction, while every result reads back as itself.
constexpr long long exponentCap = 2'000'000'000'000'000'000LL;

// Decimal exponent of the first significant digit of intDigits.fracDigits * 10^exponent.
long long leadingExponent(std::string_view intDigits, std::string_view fracDigits,
                          long long exponent)
{
    const auto intLead = intDigits.find_first_not_of('0');
    if (intLead != std::string_view::npos)
        return exponent + static_cast<long long>(intDigits.size() - intLead) - 1;
    const auto fracLead = fracDigits.find_first_not_of('0');
    if (fracLead == std::string_view::npos)
        return 0;
    return exponent - static_cast<long long>(fracLead) - 1;
}

Decimal shortestDecimal(double value)
{
    Decimal decimal;
    if (value == 0)
        return decimal;
    // Scientific form of the shortest round-trip digits, e.g. "-1.5e-08".
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const char *p = buffer;
    if (*p == '-') {
        decimal.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p) {
        if (isDigit(*p))
            decimal.digits.push_back(*p);
    }
    if (p != end) {
        ++p; // 'e'
        if (p != end && *p == '+')
            ++p;
        std::from_chars(p, end, decimal.exponent);
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

// Exponent form begins below 10^-7, except for text rounded to at most this many places: it is
// written out whole ("0.00000002"), as such a result is short and the keypad's keys accept no "e".
constexpr int mostShortPlaces = 9;

// Decimal exponents from which a double's text and an evaluator result are written in exponent
// form: a double has at most 17 significant digits, a result 50.
constexpr long long doubleExponentForm = 21;
constexpr long long resultExponentForm = resultDigits;

// The one writer of decimal text: positional for exponents from lowestPositional up to below
// exponentForm, otherwise "d.ddde+N".
QString formatDecimal(const Decimal &decimal, long long lowestPositional = -7,
                      long long exponentForm = doubleExponentForm)
{
    const std::string &digits = decimal.digits;
    if (digits.empty())
        return QStringLiteral("0");
    const auto count = static_cast<long long>(digits.size());
    const long long exponent = decimal.exponent;
    std::string out;
    if (decimal.negative)
        out.push_back('-');
    if (exponent < lowestPositional || exponent >= exponentForm) {
        out.push_back(digits.front());
        if (count > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        out += std::to_string(exponent < 0 ? -exponent : exponent);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (count <= exponent + 1) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        const auto integerLength = static_cast<std::size_t>(exponent + 1);
        out.append(digits, 0, integerLength);
        out.push_back('.');
        out.append(digits, integerLength);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// Rounds to `places` decimal places, half away from zero, on the digits themselves.
void roundDecimal(Decimal &decimal, int places)
{
    std::string &digits = decimal.digits;
    // Digits at index 0..keep-1 stand at or above the place 10^-places.
    const long long keep = decimal.exponent + std::max(places, 0) + 1;
    if (keep >= static_cast<long long>(digits.size()))
        return;
    if (keep < 0) {
        digits.clear();
        return;
    }
    const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        auto i = static_cast<std::ptrdiff_t>(keep) - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++decimal.exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

// The exponent from which text rounded to `places` is written in exponent form below 1.
long long lowestPositional(int places)
{
    return places <= mostShortPlaces ? -mostShortPlaces : -7;
}

// The value 0.d1d2d3... * 10^pointPosition of significant digits as MPFR writes them, "-"
// before them for a negative value.
Decimal fromDigits(std::string_view digits, long long pointPosition)
{
    Decimal decimal;
    if (!digits.empty() && digits.front() == '-') {
        decimal.negative = true;
        digits.remove_prefix(1);
    }
    const auto lead = digits.find_first_not_of('0');
    if (lead == std::string_view::npos)
        return {};
    const auto end = digits.find_last_not_of('0') + 1;
    decimal.digits = digits.substr(lead, end - lead);
    decimal.exponent = pointPosition - static_cast<long long>(lead) - 1;
    return decimal;
}

QString nonFiniteWord(double value)
{
    if (std::isnan(value))
        return notANumberWord.toString();
    return (value > 0 ? positiveInfinityWord : negativeInfinityWord).toString();
}

} // namespace

DecimalParts scanLeadingNumber(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    DecimalParts parts;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    while (i < n && isDigit(text[i]))
        ++i;
    parts.integerDigits = text.substr(start, i - start);
    if (i < n && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < n && isDigit(text[j]))
            ++j;
        parts.fractionDigits = text.substr(i + 1, j - i - 1);
        if (!parts.integerDigits.empty() || !parts.fractionDigits.empty())
            i = j;
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return {};

    // An exponent counts only when digits follow: "1e" and "1e+" are the number 1.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < n && isDigit(text[j])) {
            long long exponent = 0;
            for (; j < n && isDigit(text[j]); ++j)
                exponent = exponent > exponentCap / 10
                               ? exponentCap
                               : std::min(exponent * 10 + (text[j] - '0'), exponentCap);
            parts.exponent = negativeExponent ? -exponent : exponent;
            i = j;
        }
    }
    parts.length = i;
    return parts;
}

LeadingNumber readLeadingNumber(std::string_view text)
{
    const DecimalParts parts = scanLeadingNumber(text);
    if (parts.length == 0)
        return {};
    // The digits start right after the sign.
    const char *first = parts.integerDigits.data();
    const char *last = text.data() + parts.length;
    double magnitude = 0;
    const auto [ptr, error] = std::from_chars(first, last, magnitude);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: overflow and underflow are told apart by where the
        // first significant digit stands.
        magnitude = leadingExponent(parts.integerDigits, parts.fractionDigits, parts.exponent) > 0
                        ? std::numeric_limits<double>::infinity()
                        : 0.0;
    } else if (error != std::errc() || ptr != last) {
        return {};
    }
    return {parts.negative ? -magnitude : magnitude, parts.length};
}

double textToNumber(QStringView text)
{
    // Only ASCII characters can belong to a number; copy the run that may and read it there.
    std::string ascii;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!(u < 0x80 && (isDigit(static_cast<char>(u)) || u == '+' || u == '-' || u == '.' ||
                           u == 'e' || u == 'E')))
            break;
        ascii.push_back(static_cast<char>(u));
    }
    return readLeadingNumber(ascii).value;
}

QString numberToText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteWord(value);
    return formatDecimal(shortestDecimal(value));
}

int toInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

QString roundedText(double value, int places)
{
    if (!std::isfinite(value))
        return nonFiniteWord(value);
    // Rounding works on the digits that numberToText shows, so 2.675 rounds to 2.68 although
    // the nearest double lies just below 2.675.
    Decimal decimal = shortestDecimal(value);
    roundDecimal(decimal, places);
    return formatDecimal(decimal, lowestPositional(places));
}

QString resultText(std::string_view digits, long long pointPosition)
{
    const Decimal decimal = fromDigits(digits, pointPosition);
    return formatDecimal(decimal, -7, resultExponentForm);
}

QString roundedResultText(std::string_view digits, long long pointPosition, int places)
{
    const Decimal decimal = fromDigits(digits, pointPosition);
    return formatDecimal(decimal, lowestPositional(places), resultExponentForm);
}

QString roundedResultText(QStringView result, int places)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(result.size()));
    for (const QChar c : result)
        ascii.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    const DecimalParts parts = scanLeadingNumber(ascii);
    Decimal decimal;
    decimal.negative = parts.negative;
    const std::string_view integerDigits = parts.integerDigits;
    const std::string_view fractionDigits = parts.fractionDigits;
    const auto integerLead = integerDigits.find_first_not_of('0');
    if (integerLead != std::string_view::npos) {
        decimal.digits.append(integerDigits.substr(integerLead));
        decimal.digits.append(fractionDigits);
    } else if (const auto fractionLead = fractionDigits.find_first_not_of('0');
               fractionLead != std::string_view::npos) {
        decimal.digits.append(fractionDigits.substr(fractionLead));
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    decimal.exponent = leadingExponent(integerDigits, fractionDigits, parts.exponent);
    roundDecimal(decimal, places);
    return formatDecimal(decimal, lowestPositional(places), resultExponentForm);
}

} // namespace numbertext
