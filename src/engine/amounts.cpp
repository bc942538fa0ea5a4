// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "amounts.h"

#include "amountunits.h"
#include "fullwidth.h"

#include <algorithm>
#include <vector>

namespace amounts {

namespace {

constexpr qsizetype groupSize = 3;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits the evaluator reads: ASCII and full-width.
bool isDigit(QChar c)
{
    return isAsciiDigit(fullwidth::halfWidth(c));
}

bool isZeroDigit(QChar c)
{
    return fullwidth::halfWidth(c) == u'0';
}

bool isPoint(QChar c)
{
    return fullwidth::halfWidth(c) == u'.';
}

bool isComma(QChar c)
{
    return fullwidth::halfWidth(c) == u',';
}

bool isCurrencySign(QChar c)
{
    return fullwidth::halfWidth(c) == u'¥';
}

// A number starts at `i`: a digit, or a point followed by a digit.
bool numberStartsAt(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return false;
    if (isDigit(text[i]))
        return true;
    return isPoint(text[i]) && i + 1 < text.size() && isDigit(text[i + 1]);
}

qsizetype digitRunEnd(QStringView text, qsizetype i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// Reads the groups "，ddd" that follow a first group ending at `i`, appending their digits;
// the position after them, or nothing when a comma there is not a grouping comma.
std::optional<qsizetype> appendGroups(QStringView text, qsizetype i, QString &out)
{
    while (i < text.size() && isComma(text[i])) {
        const qsizetype first = i + 1;
        const qsizetype end = digitRunEnd(text, first);
        if (end - first != groupSize)
            return std::nullopt;
        out.append(text.sliced(first, groupSize));
        i = end;
    }
    return i;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The "(" at `open` opens the arguments of a function that takes several: min, max or round,
// in any letter case, blanks allowed before the parenthesis.
bool opensArguments(QStringView text, qsizetype open)
{
    qsizetype end = open;
    while (end > 0 &&
           (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\u3000'))
        --end;
    qsizetype start = end;
    while (start > 0 && isAsciiLetter(text[start - 1]))
        --start;
    const QStringView word = text.sliced(start, end - start);
    return word.compare(u"min", Qt::CaseInsensitive) == 0 ||
           word.compare(u"max", Qt::CaseInsensitive) == 0 ||
           word.compare(u"round", Qt::CaseInsensitive) == 0;
}

// The plain number `number` ([-]digits[.digits][e[+-]digits]) times 10^decades, exactly, in
// the same form: its point moved to the right, or its exponent raised. Nothing for an exponent
// far beyond any value the evaluator takes.
std::optional<QString> scaledNumber(QStringView number, int decades)
{
    if (const qsizetype e = number.indexOf(u'e', 0, Qt::CaseInsensitive); e >= 0) {
        constexpr qlonglong farExponent = 1'000'000'000'000;
        bool ok = false;
        const qlonglong exponent = number.sliced(e + 1).toLongLong(&ok);
        if (!ok || exponent > farExponent || exponent < -farExponent)
            return std::nullopt;
        return number.first(e).toString() + u'e' + QString::number(exponent + decades);
    }
    const bool negative = number.startsWith(u'-');
    const QStringView digits = number.sliced(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = (point < 0 ? digits : digits.first(point)).toString();
    QStringView fraction = point < 0 ? QStringView() : digits.sliced(point + 1);
    const qsizetype moved = std::min<qsizetype>(decades, fraction.size());
    whole.append(fraction.first(moved)).append(QString(decades - moved, u'0'));
    fraction = fraction.sliced(moved);
    qsizetype zeros = 0;
    while (zeros + 1 < whole.size() && whole[zeros] == u'0')
        ++zeros;
    QString out = negative ? QStringLiteral("-") : QString();
    out.append(QStringView(whole).sliced(zeros));
    if (!fraction.isEmpty())
        out.append(u'.').append(fraction);
    return out;
}

} // namespace

std::optional<QString> plainExpression(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // For each parenthesis open: whether it stands inside a function's arguments, where a comma
    // separates them and groups nothing.
    std::vector<bool> open;
    const auto inArguments = [&open] { return !open.empty() && open.back(); };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isCurrencySign(c) && numberStartsAt(text, i + 1)) {
            ++i;
            continue;
        }
        if (c == u'(' || c == u'（')
            open.push_back(inArguments() || opensArguments(text, i));
        else if ((c == u')' || c == u'）') && !open.empty())
            open.pop_back();
        if (isComma(c) && inArguments()) {
            out.append(c);
            ++i;
            continue;
        }
        if (isComma(c))
            return std::nullopt; // a comma after no digits, or after a number's fraction
        if (!isDigit(c)) {
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype start = i;
        i = digitRunEnd(text, start);
        out.append(text.sliced(start, i - start));
        if (i == text.size() || !isComma(text[i]) || inArguments())
            continue;
        const bool afterPoint = start > 0 && isPoint(text[start - 1]);
        if (afterPoint || i - start > groupSize || isZeroDigit(text[start]))
            return std::nullopt;
        const std::optional<qsizetype> next = appendGroups(text, i, out);
        if (!next)
            return std::nullopt;
        i = *next;
    }
    return out;
}

std::optional<QString> plainNumber(QStringView text)
{
    const std::optional<QString> plain = plainExpression(text);
    if (!plain)
        return std::nullopt;
    // A unit, and before it a multiplier, directly after the number, as the evaluator reads
    // them: 3.5万元.
    QStringView s = *plain;
    if (!s.isEmpty() && amountunits::isUnit(s.back().unicode()))
        s.chop(1);
    const std::optional<int> decades =
        s.isEmpty() ? std::nullopt : amountunits::multiplierDecades(s.back().unicode());
    if (decades)
        s.chop(1);
    // [-] digits [. digits] [e [+-] digits], in ASCII
    qsizetype i = 0;
    const auto digits = [&s, &i] {
        const qsizetype start = i;
        while (i < s.size() && isAsciiDigit(s[i]))
            ++i;
        return i > start;
    };
    if (i < s.size() && s[i] == u'-')
        ++i;
    if (!digits())
        return std::nullopt;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        if (!digits())
            return std::nullopt;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (!digits())
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    return decades ? scaledNumber(s, *decades) : s.toString();
}

QString groupedResult(QStringView result)
{
    qsizetype start = 0;
    if (start < result.size() && result[start] == u'-')
        ++start;
    qsizetype end = start;
    while (end < result.size() && isAsciiDigit(result[end]))
        ++end;
    const qsizetype digitCount = end - start;
    if (digitCount <= groupSize)
        return result.toString();
    QString out;
    out.reserve(result.size() + digitCount / groupSize);
    out.append(result.first(start));
    for (qsizetype k = start; k < end; ++k) {
        if (k > start && (end - k) % groupSize == 0)
            out.append(u',');
        out.append(result[k]);
    }
    out.append(result.sliced(end));
    return out;
}

} // namespace amounts
