// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>

// The full-width forms that a Chinese input method types in a calculation, and the ASCII
// characters they are read as wherever the program reads a line: the tokens, amounts, a shown
// result, the line's closing "=" and its label. Each full-width form U+FF01…U+FF5E stands
// 0xFEE0 above its ASCII counterpart; the ideographic space U+3000 is a blank, and the
// full-width yen sign ￥ is ¥. Other full-width letters and signs are no part of a calculation
// and stay as they are.
namespace fullwidth {

constexpr char16_t halfWidth(char16_t u)
{
    constexpr char16_t offset = 0xFEE0;
    if (u >= u'０' && u <= u'９')
        return u - offset;
    switch (u) {
    case u'＋':
    case u'－':
    case u'＊':
    case u'／':
    case u'（':
    case u'）':
    case u'．':
    case u'，':
    case u'＾':
    case u'％':
    case u'！':
    case u'＝':
    case u'：':
        return u - offset;
    case u'\u3000':
        return u' ';
    case u'￥':
        return u'¥';
    default:
        return u;
    }
}

inline QChar halfWidth(QChar c)
{
    return QChar(halfWidth(c.unicode()));
}

} // namespace fullwidth
