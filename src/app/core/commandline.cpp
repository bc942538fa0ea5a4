// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

namespace commandline {

namespace {

QString helpText()
{
    return QStringLiteral(
        "Usage: kestrum-calc [--help | --version]\n"
        "\n"
        "Kestrum计算器, a desktop calculator with a Chinese interface. Type an expression\n"
        "such as 10/3 and press Enter: the result, rounded to the chosen decimal places,\n"
        "is shown and the whole line is added to the history box below.\n"
        "\n"
        "  --help     print this help and exit\n"
        "  --version  print the version and exit\n"
        "\n"
        "The settings (配置.ini) and the history (计算记录.txt) are kept in the program's\n"
        "folder, or in ~/.config/kestrum-calc/ when that folder is read-only.\n"
        "See kestrum-calc(1).\n");
}

QString versionText(const QString &version)
{
    return QStringLiteral("kestrum-calc ") + version +
           QStringLiteral("\n"
                          "Copyright 2026 The Kestrum Calculator developers\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace

std::optional<QString> answer(const QStringList &arguments, const QString &version)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--help"))
            return helpText();
        if (arguments[i] == QLatin1String("--version"))
            return versionText(version);
    }
    return std::nullopt;
}

} // namespace commandline
