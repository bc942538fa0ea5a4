// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <span>

// The notebooks that ship with the program, for the 模板 submenu of the history box: household
// calculations written as labelled lines (a loan, its payments; a salary, its tax), each line
// asking for its result with a closing "=", so that changing an amount and entering it flows
// into the lines below.
namespace notebooktemplates {

struct Template
{
    const char16_t *caption;  // the submenu's item
    const char16_t *resource; // its lines, UTF-8, one a line
};

// Every template, in the submenu's order.
std::span<const Template> all();

// The template's lines, without a line break after the last one.
QStringList lines(const Template &notebook);

} // namespace notebooktemplates
