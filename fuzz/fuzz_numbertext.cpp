// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text to number and back, and rounding: any text reads as the C library reads its longest
// leading decimal number, and the evaluator's number reader takes as many characters as the C
// library does and splits them into parts that read back as the same number; any double's text
// reads back to the same double; a rounded text lies within half a unit of its last place of the
// value and is never "-0".

#include "evaluator.h"
#include "fuzzsupport.h"
#include "numbertext.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

bool same(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17) + " (bits " +
           QByteArray::number(std::bit_cast<quint64>(value), 16) + ")";
}

bool isNumberCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' ||
           c == u'E';
}

// strtod on the run of characters that can belong to a decimal number (the process runs in the
// C locale, and without letters other than e neither "inf", "nan" nor hexadecimal can appear).
double referenceNumber(QStringView text)
{
    std::string ascii;
    for (const QChar c : text) {
        if (!isNumberCharacter(c.unicode()))
            break;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return std::strtod(ascii.c_str(), nullptr);
}

void checkTextToNumber(QStringView text)
{
    const double value = numbertext::textToNumber(text);
    const double expected = referenceNumber(text);
    FUZZ_CHECK(same(value, expected), "text: " + text.toString().toUtf8().toHex(' ') + "\nvalue: " +
                                          number(value) + "\nexpected: " + number(expected));
}

// How many characters of the bytes the C library reads as a number: strtod on the run of
// characters that can belong to one (so neither blanks before it, "inf", "nan" nor hexadecimal
// count), and where it stops.
std::size_t referenceLength(std::string_view bytes)
{
    std::string run;
    for (const char c : bytes) {
        if (!isNumberCharacter(static_cast<unsigned char>(c)))
            break;
        run.push_back(c);
    }
    char *end = nullptr;
    std::strtod(run.c_str(), &end);
    return static_cast<std::size_t>(end - run.c_str());
}

// The reader the evaluator takes its numbers from, on raw bytes: it stops where strtod stops, and
// its parts (sign, digits as written, exponent) are the number strtod reads.
void checkLeadingNumber(std::string_view bytes)
{
    const numbertext::DecimalParts parts = numbertext::scanLeadingNumber(bytes);
    const std::size_t expectedLength = referenceLength(bytes);
    const QByteArray detail =
        "bytes: " + QByteArray(bytes.data(), qsizetype(bytes.size())).toHex(' ') +
        "\nlength: " + QByteArray::number(qulonglong(parts.length)) +
        "\nstrtod's length: " + QByteArray::number(qulonglong(expectedLength));
    FUZZ_CHECK(parts.length == expectedLength, detail);
    if (parts.length == 0)
        return;
    const std::string taken(bytes.substr(0, parts.length));
    const std::string rebuilt = (parts.negative ? "-" : "") + std::string(parts.integerDigits) +
                                "." + std::string(parts.fractionDigits) + "e" +
                                std::to_string(parts.exponent);
    const double expected = std::strtod(taken.c_str(), nullptr);
    const double fromParts = std::strtod(rebuilt.c_str(), nullptr);
    FUZZ_CHECK(same(fromParts, expected),
               detail + "\nparts: " + QByteArray::fromStdString(rebuilt) +
                   "\nvalue: " + number(fromParts) + "\nexpected: " + number(expected));
    const numbertext::LeadingNumber read = numbertext::readLeadingNumber(bytes);
    FUZZ_CHECK(read.length == expectedLength && same(read.value, expected),
               detail + "\nvalue: " + number(read.value) + "\nexpected: " + number(expected));
}

int countSignificantDigits(const QString &text)
{
    int count = 0;
    bool leading = true;
    for (const QChar c : text) {
        if (c == u'e')
            break;
        if (c >= u'1' && c <= u'9')
            leading = false;
        if (!leading && c.isDigit())
            ++count;
    }
    return count;
}

void checkDouble(double value, int places)
{
    const QString text = numbertext::numberToText(value);
    const QByteArray detail = "value: " + number(value) +
                              "\nplaces: " + QByteArray::number(places) +
                              "\ntext: " + text.toUtf8();
    if (!std::isfinite(value)) {
        FUZZ_CHECK(text == numbertext::roundedText(value, places), detail);
        return;
    }

    // Writing and reading back.
    FUZZ_CHECK(text != u"-0" && !text.isEmpty(), detail);
    const double back = numbertext::textToNumber(text);
    FUZZ_CHECK(same(back, value) || (value == 0 && same(back, 0.0)), detail);
    // The evaluator reads the text as the same number: its result reads back to the double.
    const double evaluated = numbertext::textToNumber(evaluator::evaluate(text));
    FUZZ_CHECK(same(evaluated, value) || (value == 0 && same(evaluated, 0.0)), detail);
    const bool exponentForm = value != 0 && (std::fabs(value) < 1e-7 || std::fabs(value) >= 1e21);
    FUZZ_CHECK(text.contains(u'e') == exponentForm, detail);

    // Rounding.
    const QString rounded = numbertext::roundedText(value, places);
    const QByteArray roundedDetail = detail + "\nrounded: " + rounded.toUtf8();
    FUZZ_CHECK(!rounded.isEmpty() && rounded != u"-0", roundedDetail);
    const double roundedValue = numbertext::textToNumber(rounded);
    FUZZ_CHECK(roundedValue != 0 || rounded == u"0", roundedDetail);
    // No trailing zeros after a point, and no point at the end.
    const QString mantissa = rounded.section(u'e', 0, 0);
    if (mantissa.contains(u'.'))
        FUZZ_CHECK(!mantissa.endsWith(u'0') && !mantissa.endsWith(u'.'), roundedDetail);
    const int effectivePlaces = places < 0 ? 0 : places;
    if (!rounded.contains(u'e') && rounded.contains(u'.'))
        FUZZ_CHECK(rounded.size() - rounded.indexOf(u'.') - 1 <= effectivePlaces, roundedDetail);
    // Within half a unit of the last place (of the shown digits, which are within half an ulp of
    // the value), give or take the conversions' own rounding.
    const double halfUnit = effectivePlaces > 400 ? 0.0 : 0.5 * std::pow(10.0, -effectivePlaces);
    const double ulps = std::fmax(std::fabs(value), std::fabs(roundedValue)) *
                        (4 * std::numeric_limits<double>::epsilon());
    const double slack = halfUnit * (1 + 1e-9) + ulps + std::numeric_limits<double>::denorm_min();
    FUZZ_CHECK(std::fabs(roundedValue - value) <= slack, roundedDetail);
    if (places >= 17 + 330)
        FUZZ_CHECK(rounded == text, roundedDetail);
    // Rounding again changes nothing while the digits are few enough to read back unchanged.
    if (countSignificantDigits(rounded) <= 15)
        FUZZ_CHECK(numbertext::roundedText(roundedValue, places) == rounded, roundedDetail);

    // Integer conversion: truncation, clamped to the int range.
    const int integer = numbertext::toInteger(value);
    const double truncated = std::trunc(value);
    const int expected = truncated >= INT_MAX   ? INT_MAX
                         : truncated <= INT_MIN ? INT_MIN
                                                : static_cast<int>(truncated);
    FUZZ_CHECK(integer == expected, detail + "\ninteger: " + QByteArray::number(integer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkLeadingNumber(std::string_view(reinterpret_cast<const char *>(data), size));
    checkTextToNumber(fuzzsupport::utf8Text(data, size));
    checkTextToNumber(fuzzsupport::utf16Text(data, size));

    // A double from 8 bytes, and the places from the next ones (small counts mostly, the
    // extremes sometimes).
    if (size >= 8) {
        double value;
        std::memcpy(&value, data, sizeof value);
        int places = 2;
        if (size >= 9) {
            const auto selector = static_cast<signed char>(data[8]);
            places = selector == 127    ? INT_MAX
                     : selector == -128 ? INT_MIN
                     : selector == 126  ? 400
                                        : selector / 4;
        }
        checkDouble(value, places);
        checkDouble(numbertext::textToNumber(fuzzsupport::utf8Text(data, size)), places);
    }
    if (size == 0)
        checkDouble(std::numeric_limits<double>::quiet_NaN(), 2);
    return 0;
}
