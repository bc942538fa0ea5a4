// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "numbertext.h"

#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

// The evaluator's reading of typed text into tokens: numbers, names, operators and parentheses,
// with the full-width and typographic forms read as their ASCII counterparts and the blanks
// between tokens skipped. The grammar is in parser.cpp.
//
// A name is a run of Latin letters and CJK ideographs, digits allowed after its first
// character. A run of Latin letters that is a function's or constant's name is read as that
// first, so that sin30 is sin 30 and pi2 is 2π; only any other run is a name of the caller's.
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
    absolute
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

    QStringView m_text;
    std::size_t m_position = 0;
    std::string m_scratch; // the characters of the number or name being read
};

// Whether the name, in any letter case, is a function's or a constant's (sin, SQRT, Pi).
bool isFunctionOrConstantName(QStringView name);

} // namespace evaluator
