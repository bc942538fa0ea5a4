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
    // Every ASCII character passes through as it is, even one no token uses, such as '#': next()
    // turns that down when it gets there. A NUL gives 0 and so counts as outside the language.
    if (u < 0x80)
        return static_cast<char>(u);
    // The full-width digits follow one another in Unicode, so the distance from '０' is the digit's
    // value: '７' is 7 places on and gives '7'.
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
        // The constructor takes 0 as the sign to refuse the whole text, so no accepted symbol may
        // map to it.
        return 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    // Full-width letters never reach this test, because languageChar has no case for them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlank(char c)
{
    // A line break is not a blank here, so it becomes an invalid token instead of being skipped.
    return c == ' ' || c == '\t';
}

// A name of the language in any letter case: a function, or the constant pi.
struct Name
{
    std::string_view name;
    TokenKind kind;
    Function function;
};
// Names must be in lower case, since named() lowers only the typed letters. Several spellings may
// share a function: lg and log both give commonLog.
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
    // The whole run has to match, not just its start: "sinx" differs in length from "sin" and is
    // unknown.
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

// Each UTF-16 unit fills the byte at the same index, so positions in m_text are positions in the
// typed text.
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
    // A refused text gives an invalid token on every call, and the position never moves.
    if (!m_valid)
        return {TokenKind::invalid};
    const std::size_t size = m_text.size();
    while (m_position < size && isBlank(m_text[m_position]))
        ++m_position;
    // The position stays at the end, so further calls give the end token again.
    if (m_position == size)
        return {TokenKind::end};
    const char c = m_text[m_position];
    if (isDigit(c) || c == '.') {
        const std::string_view rest = std::string_view(m_text).substr(m_position);
        const numbertext::DecimalParts number = numbertext::scanLeadingNumber(rest);
        // Nothing is consumed here, so a later call stops at the same place.
        if (number.length == 0)
            return {TokenKind::invalid};
        // Reading goes on right after the number, with no blank needed: in "2pi" the next call
        // starts at the 'p'.
        m_position += number.length;
        return {TokenKind::number, Function::none, number};
    }
    // The longest run of letters makes one name: "sin30" gives sin and then 30, while "pisin" is a
    // single unknown name.
    if (isLetter(c)) {
        const std::size_t start = m_position;
        while (m_position < size && isLetter(m_text[m_position]))
            ++m_position;
        return named(std::string_view(m_text).substr(start, m_position - start));
    }
    // A symbol is one byte, stepped over before it is known, so an invalid one is consumed too.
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
