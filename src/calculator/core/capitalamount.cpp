// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "capitalamount.h"

#include "amounts.h"
#include "evaluator.h"

#include <algorithm>

namespace capitalamount {

namespace {

constexpr QStringView capitalDigits = u"零壹贰叁肆伍陆柒捌玖";
// Within a group of four digits; the units place has no unit.
constexpr QStringView placeUnits = u" 拾佰仟";
constexpr int groupDigits = 4;

QChar capital(QChar digit)
{
    return capitalDigits[digit.unicode() - u'0'];
}

// The mark after the group of four digits that ends at `place` (counted from the units),
// or nothing there: 万 after the ten-thousands, 亿 after the hundred-millions, and 万 again for
// the group above them (万亿).
QStringView groupMark(qsizetype place)
{
    switch (place) {
    case 4:
    case 12:
        return u"万";
    case 8:
        return u"亿";
    default:
        return {};
    }
}

// Any digit other than 0 in digits[from, to).
bool anyNonZero(QStringView digits, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (digits[i] != u'0')
            return true;
    }
    return false;
}

// Whole yuan without leading zeros, at most maxWholeDigits digits, not "0".
QString wholeYuan(QStringView digits)
{
    QString out;
    bool pendingZero = false;
    const qsizetype count = digits.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype place = count - 1 - i;
        const QChar digit = digits[i];
        if (digit == u'0') {
            pendingZero = !out.isEmpty();
        } else {
            if (pendingZero)
                out.append(u'零');
            pendingZero = false;
            out.append(capital(digit));
            if (place % groupDigits != 0)
                out.append(placeUnits[place % groupDigits]);
        }
        const QStringView mark = groupMark(place);
        if (mark.isEmpty())
            continue;
        // 亿 closes everything above it; 万 only its own group of four.
        const qsizetype groupStart = place == 8 ? 0 : std::max<qsizetype>(0, i - (groupDigits - 1));
        if (anyNonZero(digits, groupStart, i + 1))
            out.append(mark);
    }
    return out;
}

} // namespace

Capitals capitalsOf(QStringView amount)
{
    const std::optional<QString> plain = amounts::plainNumber(amount);
    if (!plain)
        return {Status::NoAmount, {}};
    const QString rounded = evaluator::evaluateRounded(*plain, 2);
    if (rounded.isEmpty())
        return {Status::NoAmount, {}};
    if (rounded.contains(u'e'))
        return {Status::OutOfRange, {}};

    const bool negative = rounded.startsWith(u'-');
    const QStringView unsignedText = QStringView(rounded).sliced(negative ? 1 : 0);
    const qsizetype point = unsignedText.indexOf(u'.');
    QStringView whole = point < 0 ? unsignedText : unsignedText.first(point);
    const QStringView fraction = point < 0 ? QStringView() : unsignedText.sliced(point + 1);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.sliced(1);
    if (whole.size() > maxWholeDigits)
        return {Status::OutOfRange, {}};
    const QChar jiao = fraction.size() > 0 ? fraction[0] : QChar(u'0');
    const QChar fen = fraction.size() > 1 ? fraction[1] : QChar(u'0');

    QString text = negative ? QStringLiteral("负") : QString();
    const bool noYuan = whole == u"0";
    if (!noYuan)
        text.append(wholeYuan(whole)).append(u'元');
    if (jiao == u'0' && fen == u'0')
        return {Status::Written, noYuan ? text + QStringLiteral("零元整") : text + u'整'};
    if (jiao != u'0')
        text.append(capital(jiao)).append(u'角');
    else if (!noYuan)
        text.append(u'零');
    if (fen != u'0')
        text.append(capital(fen)).append(u'分');
    return {Status::Written, text};
}

} // namespace capitalamount
