// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Test-only program: one running copy of the calculator (its window not shown) that saves its
// files over and over, for the test of two copies saving at the same moment.
//
//   mergesaver records <folder> <name> <count>    adds the line "<name> <i>" to the history
//                                                  and saves the records, for i = 1..count
//   mergesaver settings <folder> places <count>   sets the decimal places to i % 10 and saves
//   mergesaver settings <folder> font <count>     sets the history font size to 8 + i % 40 and
//   saves
//
// It starts as the program starts (loading both files from the folder), writes "ready" and a
// line break to standard output, then waits for one byte on standard input, so that two copies
// that have both read the files begin saving together. Arguments are UTF-8.

#include "application.h"
#include "controls.h"
#include "history.h"
#include "mainwindow.h"
#include "settingsstore.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace controls;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "mergesaver: unknown arguments\n");
        return 2;
    }
    const bool records = std::strcmp(argv[1], "records") == 0;
    const QString name = QString::fromUtf8(argv[3]);
    const int count = std::atoi(argv[4]);
    Application app(QString::fromUtf8(argv[2]));
    app.startUp();
    MainWindow &window = app.mainWindow();

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 2;
    for (int i = 1; i <= count; ++i) {
        if (records) {
            appendText(window.historyBox(),
                       name + u' ' + QString::number(i) + QStringLiteral("\r\n"));
            window.historyBox()->saveRecords();
        } else {
            if (name == u"places")
                app.settings().setDecimalPlacesIndex(i % 10);
            else
                app.settings().setFont(8 + i % 40, app.settings().fontFace(),
                                       app.settings().fontColour());
            saveSettings(window, app.settings(), app.state());
        }
    }
    return 0;
}
