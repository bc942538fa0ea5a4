// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tokens.h"

#include <string_view>

namespace evaluator {

namespace {

// The symbols without an ASCII counterpart get a byte of their own in the text the tokens are
// read from; no typed character can become one of these.
constexpr char rootSign = static_cast<char>(0x80);     // √
constexpr char squareSign = static_cast<char>(0x81);   // ²
constexpr char cubeSign = static_cast<char>(0x82);     // ³
constexpr char piSign = static_cast<char>(0x83);       // π
constexpr char cubeRootSign = static_cast<char>(0x84); // ∛

// The character read for one typed character, or 0 for one outside the language.
char languageChar(char16_t u)
{
    if (u < 0x80)
        return static_cast<char>(u);
    if (u >= u'０' && u <= u'９')
        return static_cast<char>('0' + (u - u'０'));
    switch (u) {
    case u'＋':
        return '+';
    case u'－':
    case u'−': // the minus sign
        return '-';
    case u'＊':
    case u'×':
        return '*';
    case u'／':
    case u'÷':
        return '/';
    case u'（':
        return '(';
    case u'）':
        return ')';
    case u'．':
        return '.';
    case u'＾':
        return '^';
    case u'％':
        return '%';
    case u'！':
        return '!';
    case u'\u3000': // the full-width space
        return ' ';
    case u'√':
        return rootSign;
    case u'²':
        return squareSign;
    case u'³':
        return cubeSign;
    case u'π':
        return piSign;
    case u'∛':
        return cubeRootSign;
    default:
        return 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A name of the language in any letter case: a function, or the constant pi.
struct Name
{
    std::string_view name;
    TokenKind kind;
    Function function;
};
constexpr Name names[] = {
    {"sqrt", TokenKind::function, Function::squareRoot},
    {"cbrt", TokenKind::function, Function::cubeRoot},
    {"sin", TokenKind::function, Function::sin},
    {"cos", TokenKind::function, Function::cos},
    {"tan", TokenKind::function, Function::tan},
    {"cot", TokenKind::function, Function::cot},
    {"arcsin", TokenKind::function, Function::arcsin},
    {"asin", TokenKind::function, Function::arcsin},
    {"arccos", TokenKind::function, Function::arccos},
    {"acos", TokenKind::function, Function::arccos},
    {"arctan", TokenKind::function, Function::arctan},
    {"atan", TokenKind::function, Function::arctan},
    {"lg", TokenKind::function, Function::commonLog},
    {"log", TokenKind::function, Function::commonLog},
    {"ln", TokenKind::function, Function::naturalLog},
    {"abs", TokenKind::function, Function::absolute},
    {"pi", TokenKind::pi, Function::none},
};

// The token of a run of letters; invalid for an unknown name.
Token named(std::string_view letters)
{
    for (const Name &known : names) {
        if (known.name.size() != letters.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < letters.size(); ++i)
            same = (letters[i] | 0x20) == known.name[i]; // letters only: | 0x20 is lower case
        if (same)
            return {known.kind, known.function};
    }
    return {TokenKind::invalid};
}

} // namespace

Tokens::Tokens(QStringView text) : m_text(text) {}

char Tokens::at(std::size_t position) const
{
    return languageChar(m_text[static_cast<qsizetype>(position)].unicode());
}

Token Tokens::next()
{
    const auto size = static_cast<std::size_t>(m_text.size());
    while (m_position < size && isBlank(at(m_position)))
        ++m_position;
    if (m_position == size)
        return {TokenKind::end};
    const char c = at(m_position);
    m_scratch.clear();
    if (isDigit(c) || c == '.') {
        // The characters that can belong to the number, as the language reads them: digits and
        // points, then an exponent. The number itself may be shorter ("1.2.3", "1e+").
        std::size_t end = m_position;
        const auto take = [&](auto belongs) {
            for (char next; end < size && belongs(next = at(end)); ++end)
                m_scratch.push_back(next);
        };
        take([](char d) { return isDigit(d) || d == '.'; });
        if (end < size && (at(end) == 'e' || at(end) == 'E')) {
            m_scratch.push_back(at(end++));
            if (end < size && (at(end) == '+' || at(end) == '-'))
                m_scratch.push_back(at(end++));
            take(isDigit);
        }
        const numbertext::DecimalParts number = numbertext::scanLeadingNumber(m_scratch);
        if (number.length == 0)
            return {TokenKind::invalid};
        m_position += number.length;
        return {TokenKind::number, Function::none, number};
    }
    if (isLetter(c)) {
        for (char next; m_position < size && isLetter(next = at(m_position)); ++m_position)
            m_scratch.push_back(next);
        return named(m_scratch);
    }
    ++m_position;
    switch (c) {
    case '+':
        return {TokenKind::plus};
    case '-':
        return {TokenKind::minus};
    case '*':
        return {TokenKind::times};
    case '/':
        return {TokenKind::divide};
    case '^':
        return {TokenKind::power};
    case '(':
        return {TokenKind::open};
    case ')':
        return {TokenKind::close};
    case rootSign:
        return {TokenKind::function, Function::squareRoot};
    case squareSign:
        return {TokenKind::square};
    case cubeSign:
        return {TokenKind::cube};
    case '%':
        return {TokenKind::percent};
    case '!':
        return {TokenKind::factorial};
    case piSign:
        return {TokenKind::pi};
    case cubeRootSign:
        return {TokenKind::function, Function::cubeRoot};
    default:
        return {TokenKind::invalid};
    }
}

} // namespace evaluator
