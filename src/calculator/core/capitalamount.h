// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

// An amount of money in Chinese capitals, as the People's Bank rules for bills and vouchers
// write it: 1409.5 is 壹仟肆佰零玖元伍角, 16409.02 壹万陆仟肆佰零玖元零贰分, 100 壹佰元整.
//
// A run of zeros inside the number is written as one 零, also across 万 and 亿; a zero 角
// before a fen is written 零; a zero in the 元 place before a 角 is not written (the rules allow
// either), and 整 follows 元 only, never 角.
namespace capitalamount {

// The largest amount written: 9,999,999,999,999,999.99.
inline constexpr int maxWholeDigits = 16;

enum class Status
{
    Written,
    NoAmount,  // the text is no single number
    OutOfRange // rounded to fen, the amount has more than maxWholeDigits digits before its point
};

struct Capitals
{
    Status status = Status::NoAmount;
    QString text; // when Written
};

// The amount given as a number (signed, grouped by thousands or after a currency sign allowed),
// rounded to fen half away from zero by the evaluator, in capitals.
Capitals capitalsOf(QStringView amount);

} // namespace capitalamount
