// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tokens.h"

#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

// The program a line is read into (parser.h) and that the machine runs (machine.h): its
// operations in postfix order, each taking its operands from the values computed before it.
namespace evaluator {

enum class Op : std::uint8_t
{
    number, // a decimal number as typed, where Node::offset says in the line
    small,  // a short one: Node::offset / 10^Node::scale
    name,   // a name's value: Node::offset is its index in Program::names
    pi,
    negate,
    function, // Node::function
    square,
    cube,
    percent,
    factorial,
    add,
    subtract,
    addShare,      // a + a*b: the percentage rule, 100+20% (b = 0.2)
    subtractShare, // a - a*b
    multiply,
    divide,
    power,
    minimum, // the lesser of two values
    maximum,
    round, // the first operand rounded to as many decimal places as the second says
};

inline int operandCount(Op op)
{
    switch (op) {
    case Op::number:
    case Op::small:
    case Op::name:
    case Op::pi:
        return 0;
    case Op::negate:
    case Op::function:
    case Op::square:
    case Op::cube:
    case Op::percent:
    case Op::factorial:
        return 1;
    default:
        return 2;
    }
}

struct Node
{
    Op op;
    Function function = Function::none;
    std::uint8_t scale = 0;
    std::uint32_t offset = 0;
};

struct Program
{
    std::vector<Node> nodes;
    QStringView text;               // the line the numbers are read from
    std::vector<std::string> names; // the names' values, as decimal text
};

} // namespace evaluator
