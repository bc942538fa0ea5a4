// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "numbertext.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The evaluator's reading of typed text into tokens: numbers, names, operators and parentheses,
// with the full-width and typographic forms read as their ASCII counterparts and the blanks
// between tokens skipped. The grammar is in parser.cpp.
//
// A name is a run of Latin letters and CJK ideographs, digits allowed after its first
// character. A run of Latin letters that is a function's or constant's name is read as that
// first, so that sin30 is sin 30 and pi2 is 2π; only any other run is a name of the caller's.
// log10 and log2 directly before "(" are the logarithms to those bases; otherwise the digits are
// log's argument, as before any other function (log25 is lg 25).
//
// A number directly followed by 万 or 亿 is that number times 10^4 or 10^8, and 元 or 块 after
// it (or after its 万 or 亿) is a unit that changes nothing; ° after a number is the degrees the
// angle functions take. These belong to the number's token where no further letter or ideograph
// follows them: in 2万达 the name is 万达. 万 or 亿 standing alone is no name.
namespace evaluator {

enum class Function : std::uint8_t
{
    none,
    squareRoot,
    cubeRoot,
    sin,
    cos,
    tan,
    cot,
    arcsin,
    arccos,
    arctan,
    commonLog,
    naturalLog,
    binaryLog, // log2
    absolute,
    // Of several arguments, separated by commas
    minimum,
    maximum,
    round, // round(x) to a whole number, round(x, n) to n decimal places
};

enum class TokenKind
{
    end,
    invalid, // a character outside the language, an unknown name or a lone point
    number,
    plus,
    minus,
    times,
    divide,
    power,     // ^
    square,    // ²
    cube,      // ³
    percent,   // %
    factorial, // !
    open,
    close,
    function, // a function's name, √ or ∛
    pi,       // π, or the name pi
    name,     // any other name: the caller's lookup gives its value
    comma,    // between a function's arguments
};

struct Token
{
    TokenKind kind = TokenKind::end;
    Function function = Function::none;   // for TokenKind::function
    numbertext::DecimalParts number = {}; // for TokenKind::number; views into the Tokens
    QStringView name;                     // for TokenKind::name; a view into the text
    qsizetype position = 0;               // where the token starts in the text
};

// Reads the text one token at a time, left to right, without copying it; a character outside
// the language is an invalid token. A number token's parts stay valid until the next call.
class Tokens
{
public:
    explicit Tokens(QStringView text);

    Token next();

private:
    // The character at `position` as the language reads it: one byte, 0 outside the language.
    char at(std::size_t position) const;
    qsizetype ideographAt(std::size_t position) const;
    Token read();
    Token name();
    std::optional<Function> logarithmBase();
    std::size_t unitsAt(std::size_t position, long long &exponent) const;

    QStringView m_text;
    std::size_t m_position = 0;
    std::string m_scratch; // the characters of the number or name being read
};

// Whether the name, in any letter case, is a function's or a constant's (sin, SQRT, Pi).
bool isFunctionOrConstantName(QStringView name);

} // namespace evaluator
