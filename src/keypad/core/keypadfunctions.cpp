// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keypadfunctions.h"

#include "evaluator.h"
#include "numbertext.h"
#include "refusaltext.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace keypadfunctions {

// Computes what the function and power keys show. Keypad runs the character check first;
// functionValue then parses the same text once and picks the formula by key, with an empty
// optional for a fired guard. Nothing here rounds or keeps state.
bool passesInputCheck(QStringView text, InputPattern pattern)
{
    const auto allowed = [pattern](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
               (pattern == InputPattern::Power && c == u'^');
    };
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), allowed);
}

namespace {

// The number the keypad box's text stands for, as the evaluator reads it: the text itself
// where it is one decimal number, else what text to number makes of it (1.2.3 is 1.2, "-" 0).
QString numberOf(QStringView text)
{
    const std::string ascii = text.toLatin1().toStdString(); // the input check let in ASCII only
    if (numbertext::scanLeadingNumber(ascii).length == ascii.size())
        return text.toString();
    return numbertext::numberToText(numbertext::textToNumber(text));
}

QString expressionOf(FunctionKey key, const QString &x)
{
    switch (key) {
    case FunctionKey::Square:
        return u"("_s + x + u")^2"_s;
    case FunctionKey::Cube:
        return u"("_s + x + u")^3"_s;
    case FunctionKey::SquareRoot:
        return u"√("_s + x + u')';
    case FunctionKey::Sine:
        return u"sin("_s + x + u')';
    case FunctionKey::Cosine:
        return u"cos("_s + x + u')';
    case FunctionKey::Tangent:
        return u"tan("_s + x + u')';
    case FunctionKey::Cotangent:
        return u"cot("_s + x + u')';
    case FunctionKey::Reciprocal:
        return u"1/("_s + x + u')';
    }
    return {};
}

} // namespace

Shown functionText(FunctionKey key, QStringView text, int places)
{
    if (key == FunctionKey::Reciprocal &&
        std::fabs(numbertext::textToNumber(text)) <= reciprocalThreshold)
        return {divisorIsZeroText.toString(), false};
    const evaluator::Outcome outcome =
        evaluator::calculate(expressionOf(key, numberOf(text)), places);
    switch (outcome.refusal) {
    case evaluator::Refusal::none:
        return {outcome.text, true};
    case evaluator::Refusal::divisionByZero:
    case evaluator::Refusal::pole:
        return {divisorIsZeroText.toString(), false};
    default:
        return {refusaltext::of(outcome), false};
    }
}

QString powerText(double base, double exponent)
{
    return numbertext::numberToText(std::pow(base, exponent));
}

} // namespace keypadfunctions
