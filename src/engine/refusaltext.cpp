// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "refusaltext.h"

namespace refusaltext {

// Picks the note by the refusal alone: the column is read only for a syntax error and the name
// only for an unknown name.
QString of(const evaluator::Outcome &outcome)
{
    using evaluator::Refusal;
    // Without a default label, a compiler's switch warnings can point out a refusal added without
    // a note.
    switch (outcome.refusal) {
    case Refusal::none:
        return {};
    case Refusal::empty:
        return QStringLiteral("没有可计算的内容");
    case Refusal::syntax:
        // Positions count from 1; 0 is none known.
        if (outcome.column <= 0)
            return QStringLiteral("写法有误");
        return QStringLiteral("第 %1 个字符处有误").arg(outcome.column);
    case Refusal::divisionByZero:
        return QStringLiteral("除数为0");
    case Refusal::pole:
        return QStringLiteral("该角度无定义（如 tan 90°）");
    case Refusal::domain:
        return QStringLiteral("超出定义域");
    case Refusal::tooLarge:
        return QStringLiteral("数值过大");
    case Refusal::tooSmall:
        return QStringLiteral("数值过小，无法与0区分");
    case Refusal::undecided:
        return QStringLiteral("无法判定");
    case Refusal::tooDeep:
        // The limit is spelled out in the text, so it has to change together with maxNesting in
        // parser.h.
        return QStringLiteral("括号嵌套超过1000层");
    case Refusal::tooCostly:
        return QStringLiteral("计算量过大");
    case Refusal::unknownName:
        return QStringLiteral("未知名称：%1").arg(outcome.name);
    }
    // Reached only by a value that matches no case.
    return {};
}

} // namespace refusaltext
