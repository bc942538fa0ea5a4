// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tokens.h"

#include <string_view>

namespace evaluator {

namespace {

// The symbols without an ASCII counterpart get a byte of their own in the text the tokens are
// read from; no typed character can become one of these.
constexpr char rootSign = static_cast<char>(0x80);   // √
constexpr char squareSign = static_cast<char>(0x81); // ²
constexpr char cubeSign = static_cast<char>(0x82);   // ³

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
    case u'\u3000': // the full-width space
        return ' ';
    case u'√':
        return rootSign;
    case u'²':
        return squareSign;
    case u'³':
        return cubeSign;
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

// A function name, in any letter case; Function::none for an unknown one.
Function functionNamed(std::string_view name)
{
    struct Name
    {
        std::string_view name;
        Function function;
    };
    static constexpr Name names[] = {{"sqrt", Function::squareRoot},
                                     {"sin", Function::sin},
                                     {"cos", Function::cos},
                                     {"tan", Function::tan},
                                     {"cot", Function::cot}};
    for (const Name &known : names) {
        if (known.name.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = (name[i] | 0x20) == known.name[i]; // letters only: | 0x20 is lower case
        if (same)
            return known.function;
    }
    return Function::none;
}

} // namespace

Tokens::Tokens(QStringView text) : m_text(static_cast<std::size_t>(text.size()), '\0')
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = languageChar(text[i].unicode());
        if (c == 0) {
            m_valid = false;
            return;
        }
        m_text[static_cast<std::size_t>(i)] = c;
    }
}

Token Tokens::next()
{
    if (!m_valid)
        return {TokenKind::invalid};
    const std::size_t size = m_text.size();
    while (m_position < size && isBlank(m_text[m_position]))
        ++m_position;
    if (m_position == size)
        return {TokenKind::end};
    const char c = m_text[m_position];
    if (isDigit(c) || c == '.') {
        const std::string_view rest = std::string_view(m_text).substr(m_position);
        const numbertext::DecimalParts number = numbertext::scanLeadingNumber(rest);
        if (number.length == 0)
            return {TokenKind::invalid};
        m_position += number.length;
        return {TokenKind::number, Function::none, number};
    }
    if (isLetter(c)) {
        const std::size_t start = m_position;
        while (m_position < size && isLetter(m_text[m_position]))
            ++m_position;
        const Function function =
            functionNamed(std::string_view(m_text).substr(start, m_position - start));
        if (function == Function::none)
            return {TokenKind::invalid};
        return {TokenKind::function, function};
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
    default:
        return {TokenKind::invalid};
    }
}

} // namespace evaluator
