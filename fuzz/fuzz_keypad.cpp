// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keypad's input check and function keys on any keypad-box text, and the docking
// arithmetic on any window positions: the check accepts exactly the texts made of its
// characters, each key's guard fires exactly when it should, and whatever the value, rounding
// it for the box and writing the power never crash or touch undefined behaviour.

#include "docking.h"
#include "fuzzsupport.h"
#include "keypadfunctions.h"
#include "numbertext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using keypadfunctions::FunctionKey;
using keypadfunctions::InputPattern;

namespace {

bool allowed(QChar c, InputPattern pattern)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           (pattern == InputPattern::Power && c == u'^');
}

bool referenceCheck(QStringView text, InputPattern pattern)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!allowed(c, pattern))
            return false;
    }
    return true;
}

constexpr FunctionKey functionKeys[] = {
    FunctionKey::Square, FunctionKey::Cube,    FunctionKey::SquareRoot, FunctionKey::Sine,
    FunctionKey::Cosine, FunctionKey::Tangent, FunctionKey::Cotangent,  FunctionKey::Reciprocal,
};

void checkText(QStringView text, int places)
{
    const QByteArray detail = "text: " + text.toString().toUtf8().toHex(' ');
    const bool function = keypadfunctions::passesInputCheck(text, InputPattern::Function);
    const bool power = keypadfunctions::passesInputCheck(text, InputPattern::Power);
    FUZZ_CHECK(function == referenceCheck(text, InputPattern::Function), detail);
    FUZZ_CHECK(power == referenceCheck(text, InputPattern::Power), detail);
    FUZZ_CHECK(!function || power, detail);
    // The error text fails every check, so the keys rest until the box is cleared.
    FUZZ_CHECK(
        !keypadfunctions::passesInputCheck(keypadfunctions::divisorIsZeroText, InputPattern::Power),
        detail);

    const double x = numbertext::textToNumber(text);
    if (function) {
        for (const FunctionKey key : functionKeys) {
            const keypadfunctions::Shown shown = keypadfunctions::functionText(key, text, places);
            const QByteArray about = detail +
                                     "\nkey: " + QByteArray::number(static_cast<int>(key)) +
                                     "\nshown: " + shown.text.toUtf8();
            // The guards that read the text as it is: tan of "90", cot of "0", 1/x of a value
            // no larger than the threshold.
            bool guarded = false;
            if (key == FunctionKey::Tangent)
                guarded = text == u"90";
            else if (key == FunctionKey::Cotangent)
                guarded = text == u"0";
            else if (key == FunctionKey::Reciprocal)
                guarded = std::fabs(x) <= keypadfunctions::reciprocalThreshold;
            FUZZ_CHECK(!guarded || shown.text == keypadfunctions::divisorIsZeroText, about);
            FUZZ_CHECK(!shown.text.isEmpty() && shown.text != u"-0", about);
            // A result in positional form is a text the next key works on again; a reason
            // there is none stops every key until the box is cleared.
            if (shown.value && !shown.text.contains(u'e'))
                FUZZ_CHECK(keypadfunctions::passesInputCheck(shown.text, InputPattern::Function),
                           about);
            if (!shown.value)
                FUZZ_CHECK(!keypadfunctions::passesInputCheck(shown.text, InputPattern::Power),
                           about);
        }
    }
    if (power) {
        // The base is what the text reads as; any exponent text the box may hold next.
        const QString shown =
            keypadfunctions::powerText(x, numbertext::textToNumber(text.mid(text.size() / 2)));
        FUZZ_CHECK(!shown.isEmpty(), detail);
    }
}

void checkDocking(const std::uint8_t *data, std::size_t size)
{
    int values[5] = {};
    std::memcpy(values, data, std::min(size, sizeof values));
    const auto [keypadLeft, mainLeft, mainTop, mainWidth, extra] = values;
    const double distance = docking::edgeDistance(keypadLeft, mainLeft, mainWidth);
    const double exact =
        static_cast<double>(keypadLeft) - static_cast<double>(mainLeft) - mainWidth;
    FUZZ_CHECK(distance == exact, QByteArray("docking distance"));
    FUZZ_CHECK(docking::withinHold(distance) <= docking::withinSnap(distance),
               QByteArray("docking limits"));
    const docking::Position dock = docking::dockPosition(mainLeft, mainTop, mainWidth, extra);
    const double left = static_cast<double>(mainLeft) + mainWidth + extra;
    const int expectedLeft = left >= INT_MAX   ? INT_MAX
                             : left <= INT_MIN ? INT_MIN
                                               : static_cast<int>(left);
    FUZZ_CHECK(dock.left == expectedLeft && dock.top == mainTop, QByteArray("dock position"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const int places = size > 0 ? data[0] % 12 : 2; // the list's 1 to 9, and a little beyond
    checkText(fuzzsupport::utf8Text(data, size), places);
    checkText(fuzzsupport::utf16Text(data, size), places);
    if (size > 0)
        checkText(fuzzsupport::utf8Text(data + 1, size - 1), places);
    checkDocking(data, size);
    return 0;
}
