// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The two arguments the program answers without starting: "--help" and "--version". Their text
// goes to standard output and the program ends before it opens a window or looks for its files.
// Every other argument is left alone (Qt takes its own, such as -platform, the rest are ignored).
namespace commandline {

// The text to print for the program's arguments (arguments[0] is the program itself), or
// nothing when the program should start as usual. The first of the two options counts.
std::optional<QString> answer(const QStringList &arguments, const QString &version);

} // namespace commandline
