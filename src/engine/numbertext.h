// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string_view>

// Conversions between numbers and the decimal text the program shows, stores and reads back.
namespace numbertext {

// Words written for values that are no ordinary number (only the keypad can make one).
inline constexpr QStringView positiveInfinityWord = u"无穷大";
inline constexpr QStringView negativeInfinityWord = u"负无穷大";
inline constexpr QStringView notANumberWord = u"非数字";

// Reads the longest leading decimal number (sign, digits, point, exponent); 0 when there is none.
// "1.2.3" gives 1.2, "-" gives 0. Independent of the process locale.
double textToNumber(QStringView text);

// A decimal number at the start of ASCII text and the number of characters it takes (0 when the
// text starts with no number). Same rules as textToNumber; the evaluator reads its numbers here.
struct LeadingNumber
{
    double value = 0;
    std::size_t length = 0;
};
LeadingNumber readLeadingNumber(std::string_view text);

// The parts of a decimal number at the start of ASCII text, read by the same rules, before any
// conversion: what the number is exactly. The exponent is saturated at +-2*10^18, beyond any
// value the program keeps.
struct DecimalParts
{
    bool negative = false;
    std::string_view integerDigits;  // as written, leading zeros included
    std::string_view fractionDigits; // as written, trailing zeros included
    long long exponent = 0;
    std::size_t length = 0; // characters taken; 0 when the text starts with no number
};
DecimalParts scanLeadingNumber(std::string_view text);

// Significant decimal digits of an evaluator result. Results are computed with more, and the
// text keeps this many, rounded to nearest.
inline constexpr int resultDigits = 50;

// An evaluator result: the value 0.d1d2d3... * 10^pointPosition given by its significant digits
// ("-" before them for a negative value), the form MPFR writes. Trailing zeros are left out;
// written positionally when at most resultDigits digits stand before the point and the value is
// at least 1e-7, otherwise in exponent form ("1.5e-8", "1e+50"). "0" for no significant digit.
QString resultText(std::string_view digits, long long pointPosition);

// Shortest digits that read back to the same double; positional for 1e-7 <= |v| < 1e21,
// exponent form ("1e+21", "1.5e-8") outside that range; never "-0".
QString numberToText(double value);

// Truncates toward zero and clamps to the int range; NaN gives 0.
int toInteger(double value);

// Rounds the decimal number that numberToText shows to `places` decimal places, half away
// from zero, and writes it without trailing zeros ("-0" is written "0"). Rounded to at most 9
// places, a value below 1e21 is written without an exponent (0.00000002, not 2e-8).
QString roundedText(double value, int places);

// An evaluator result (resultText) rounded to `places` decimal places, exactly as written and
// half away from zero, without going through a double: "2.675" gives 2.68 at 2 places, and every
// digit of a 50-digit result is kept. Written like resultText, and positionally from 1e-9 when
// rounded to at most 9 places. Text that is no number gives "0".
QString roundedResultText(QStringView result, int places);

// A result already rounded to `places` decimal places, given as for resultText, written as
// roundedResultText writes it.
QString roundedResultText(std::string_view digits, long long pointPosition, int places);

} // namespace numbertext
