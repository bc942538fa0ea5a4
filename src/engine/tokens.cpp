// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tokens.h"

#include "amountunits.h"
#include "fullwidth.h"

#include <optional>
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
char languageChar(char16_t typed)
{
    const char16_t u = fullwidth::halfWidth(typed);
    if (u < 0x80)
        return static_cast<char>(u);
    switch (u) {
    case u'−': // the minus sign
        return '-';
    case u'×':
        return '*';
    case u'÷':
        return '/';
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

// The CJK Unified Ideographs, with extension A and the compatibility ideographs; the
// supplementary extensions come as surrogate pairs (isSupplementaryIdeograph).
bool isIdeograph(char16_t u)
{
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0xF900 && u <= 0xFAFF);
}

// Extensions B to H and the supplementary compatibility ideographs: planes 2 and 3.
bool isSupplementaryIdeograph(char32_t c)
{
    return c >= 0x20000 && c <= 0x3134F;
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
    {"min", TokenKind::function, Function::minimum},
    {"max", TokenKind::function, Function::maximum},
    {"round", TokenKind::function, Function::round},
    {"pi", TokenKind::pi, Function::none},
};

// The function or constant named by a run of letters, in any letter case.
const Name *reserved(QStringView letters)
{
    for (const Name &known : names) {
        if (static_cast<std::size_t>(letters.size()) != known.name.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; same && i < letters.size(); ++i) {
            const char16_t u = letters[i].unicode();
            same = u < 0x80 && isLetter(static_cast<char>(u)) &&
                   (static_cast<char>(u) | 0x20) == known.name[std::size_t(i)]; // lower case
        }
        if (same)
            return &known;
    }
    return nullptr;
}

Token simple(TokenKind kind, Function function = Function::none, qsizetype position = 0)
{
    Token token;
    token.kind = kind;
    token.function = function;
    token.position = position;
    return token;
}

} // namespace

bool isFunctionOrConstantName(QStringView name)
{
    return reserved(name) != nullptr;
}

Tokens::Tokens(QStringView text) : m_text(text) {}

char Tokens::at(std::size_t position) const
{
    return languageChar(m_text[static_cast<qsizetype>(position)].unicode());
}

// The length of the ideograph at `position`, 1 or 2 (a surrogate pair), or 0 for none.
qsizetype Tokens::ideographAt(std::size_t position) const
{
    const auto i = static_cast<qsizetype>(position);
    const QChar c = m_text[i];
    if (isIdeograph(c.unicode()))
        return 1;
    if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate())
        return isSupplementaryIdeograph(QChar::surrogateToUcs4(c, m_text[i + 1])) ? 2 : 0;
    return 0;
}

// A run of letters that names a function or constant is that; any other run of letters,
// ideographs and digits is a name.
Token Tokens::name()
{
    const auto size = static_cast<std::size_t>(m_text.size());
    const std::size_t start = m_position;
    std::size_t end = start;
    while (end < size && isLetter(at(end)))
        ++end;
    const QStringView letters = m_text.sliced(qsizetype(start), qsizetype(end - start));
    if (const Name *known = reserved(letters)) {
        m_position = end;
        if (known->name == "log") {
            if (const std::optional<Function> based = logarithmBase()) {
                return simple(TokenKind::function, *based);
            }
        }
        return simple(known->kind, known->function);
    }
    for (;;) {
        if (end < size && (isLetter(at(end)) || isDigit(at(end))))
            ++end;
        else if (const qsizetype length = end < size ? ideographAt(end) : 0)
            end += std::size_t(length);
        else
            break;
    }
    m_position = end;
    Token token = simple(TokenKind::name);
    token.name = m_text.sliced(qsizetype(start), qsizetype(end - start));
    if (token.name.size() == 1 && amountunits::multiplierDecades(token.name.front().unicode()))
        return simple(TokenKind::invalid); // a multiplier with no number before it
    return token;
}

// After "log": the base 10 or 2 written directly after it, where "(" follows them (blanks
// between allowed), taken with its digits: log10(100) is 2. Without the parenthesis the digits
// are log's argument, as before any other function: log2 is lg 2, log25 is lg 25.
std::optional<Function> Tokens::logarithmBase()
{
    const auto size = static_cast<std::size_t>(m_text.size());
    const std::string_view bases[] = {"10", "2"};
    for (const std::string_view base : bases) {
        std::size_t end = m_position;
        for (const char digit : base) {
            if (end == size || at(end) != digit)
                break;
            ++end;
        }
        if (end - m_position != base.size())
            continue;
        std::size_t open = end;
        while (open < size && isBlank(at(open)))
            ++open;
        if (open == size || at(open) != '(')
            continue;
        m_position = end;
        return base == "10" ? Function::commonLog : Function::binaryLog;
    }
    return std::nullopt;
}

// What stands directly after a number at `position` and belongs to it: ° (the degrees the angle
// functions take), or 万 or 亿 multiplying it by 10^4 or 10^8 (added to `exponent`) with 元 or 块
// after it, or 元 or 块 alone. How many characters that is; none where a letter or ideograph
// follows 万, 亿, 元 or 块, which are then the start of a name (2万达 is 2 times 万达).
std::size_t Tokens::unitsAt(std::size_t position, long long &exponent) const
{
    const auto size = static_cast<std::size_t>(m_text.size());
    const auto character = [&](std::size_t i) -> char16_t {
        return i < size ? m_text[static_cast<qsizetype>(i)].unicode() : u'\0';
    };
    if (character(position) == u'°')
        return 1;
    std::size_t end = position;
    long long scale = 0;
    if (const std::optional<int> decades = amountunits::multiplierDecades(character(end))) {
        scale = *decades;
        ++end;
    }
    if (amountunits::isUnit(character(end)))
        ++end;
    if (end == position || (end < size && (isLetter(at(end)) || ideographAt(end) > 0)))
        return 0;
    exponent += scale;
    return end - position;
}

Token Tokens::next()
{
    const auto size = static_cast<std::size_t>(m_text.size());
    while (m_position < size && isBlank(at(m_position)))
        ++m_position;
    const auto start = static_cast<qsizetype>(m_position);
    if (m_position == size)
        return simple(TokenKind::end, Function::none, start);
    Token token = read();
    token.position = start;
    return token;
}

Token Tokens::read()
{
    const auto size = static_cast<std::size_t>(m_text.size());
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
            return simple(TokenKind::invalid);
        m_position += number.length;
        Token token = simple(TokenKind::number);
        token.number = number;
        m_position += unitsAt(m_position, token.number.exponent);
        return token;
    }
    if (isLetter(c) || ideographAt(m_position) > 0)
        return name();
    ++m_position;
    switch (c) {
    case '+':
        return simple(TokenKind::plus);
    case '-':
        return simple(TokenKind::minus);
    case '*':
        return simple(TokenKind::times);
    case '/':
        return simple(TokenKind::divide);
    case '^':
        return simple(TokenKind::power);
    case '(':
        return simple(TokenKind::open);
    case ')':
        return simple(TokenKind::close);
    case rootSign:
        return simple(TokenKind::function, Function::squareRoot);
    case squareSign:
        return simple(TokenKind::square);
    case cubeSign:
        return simple(TokenKind::cube);
    case '%':
        return simple(TokenKind::percent);
    case '!':
        return simple(TokenKind::factorial);
    case ',':
        return simple(TokenKind::comma);
    case piSign:
        return simple(TokenKind::pi);
    case cubeRootSign:
        return simple(TokenKind::function, Function::cubeRoot);
    default:
        return simple(TokenKind::invalid);
    }
}

} // namespace evaluator
