// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "numbertext.h"

#include <QStringView>

#include <string>

// The evaluator's reading of typed text into tokens: numbers, names, operators and parentheses,
// with the full-width and typographic forms read as their ASCII counterparts and the blanks
// between tokens skipped. The grammar is in evaluator.cpp.
namespace evaluator {

enum class Function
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
    function, // a name, √ or ∛
    pi        // π, or the name pi
};

struct Token
{
    TokenKind kind = TokenKind::end;
    Function function = Function::none;   // for TokenKind::function
    numbertext::DecimalParts number = {}; // for TokenKind::number; views into the Tokens' text
};

// Reads the text one token at a time, left to right. A text holding any character outside the
// language gives one invalid token and nothing else.
class Tokens
{
public:
    explicit Tokens(QStringView text);

    Token next();

private:
    std::string m_text; // one byte per typed character, as the language reads it
    std::size_t m_position = 0;
    bool m_valid = true;
};

} // namespace evaluator
