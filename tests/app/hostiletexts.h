// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Texts pasted into the expression box to break it, with the result Enter then shows when two
// decimal places are chosen (empty: the text is refused and nothing changes). A text longer than
// a box takes is refused by the paste itself. The bad-input test checks each; the monkey run
// pastes them into whatever box has the focus.

#include <QList>
#include <QString>

struct HostileText
{
    const char *name;
    QString text;
    QString result;
    bool tooLong = false; // the paste is refused, the box keeps what it had
};

inline QList<HostileText> hostileTexts()
{
    using namespace Qt::StringLiterals;
    const auto repeated = [](const QString &text, int times) { return text.repeated(times); };
    return {
        {"empty", QString(), QString()},
        {"blanks only", u" \t  "_s, QString()},
        {"letters", u"abc"_s, QString()},
        {"outside GBK", u"😀+1"_s, QString()},
        {"control characters", u"1\u0001+\u007f2"_s, QString()},
        {"zero character", u"1+\u00002"_s, QString()},
        {"replacement character", u"1+\uFFFD"_s, QString()},
        {"a lone surrogate", u"1+"_s + QChar(0xD800), QString()},
        {"full-width digits and operator", u"１＋１"_s, u"2"_s},
        {"full-width number to a power", u"２^10"_s, u"1024"_s},
        {"root and sine", u"√(16)+sin(30)"_s, u"4.5"_s},
        {"typographic operators", u"6×7−2"_s, u"40"_s},
        {"tangent where it is undefined", u"tan(90)"_s, QString()},
        {"formula with its result: evaluated again", u"10/3=3.33"_s, u"3.33"_s},
        {"division by zero", u"1/(3-3)"_s, QString()},
        {"a 10001-digit number", repeated(u"9"_s, 10001), QString()},
        {"result beyond the range", u"1e6000*1e6000"_s, QString()},
        {"a thousand nested parentheses", repeated(u"("_s, 1000) + u"1"_s + repeated(u")"_s, 1000),
         u"1"_s},
        {"the longest line a box takes", u"0"_s + repeated(u"+1"_s, 16'383), u"16383"_s},
        {"one character more", u"0"_s + repeated(u"+1"_s, 16'383) + u"0"_s, QString(), true},
        {"a million nested parentheses",
         repeated(u"("_s, 1'000'000) + u"1"_s + repeated(u")"_s, 1'000'000), QString(), true},
        {"a million signs", repeated(u"-"_s, 1'000'000) + u"7"_s, QString(), true},
        {"a million operators", u"0"_s + repeated(u"+1"_s, 1'000'000), QString(), true},
        {"a 2 MB line of sums and products", repeated(u"2*3-4/5+"_s, 250'000) + u"0"_s, QString(),
         true},
        {"the smallest subnormal rounds to zero", u"5e-324"_s, u"0"_s},
        {"minus zero", u"-0"_s, u"0"_s},
        {"all 23 digits of a result", u"1e20*1000"_s, u"100000000000000000000000"_s},
        {"exponent form result", u"1e48*1000"_s, u"1e+51"_s},
    };
}
