// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "commandline.h"
#include "filelocation.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --help and --version answer before anything else: no display is needed, no window opens
    // and no file or folder is created.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto text = commandline::answer(arguments, QStringLiteral(KESTRUM_VERSION))) {
        // A full disk or a closed standard output is a failure, not a silent success.
        const bool written =
            std::fputs(text->toLocal8Bit().constData(), stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }

    // Wayland does not let a program place its windows, and the keypad docks by position:
    // prefer X11 (XWayland) whenever a display for it exists. Should that display not answer,
    // Wayland is still better than no window at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // No organization name: an installed copy keeps its files in ~/.config/kestrum-calc.
    QCoreApplication::setApplicationName(QStringLiteral("kestrum-calc"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrum.calculator"));

    QApplication app(argc, argv);
    // The resources are compiled into a static library; nothing else pulls them into the program.
    Q_INIT_RESOURCE(kestrum);
    setUpApplicationLook();

    Application application(chooseFileLocations(QCoreApplication::applicationDirPath()));
    application.mainWindow().open();
    application.startUp();
    app.exec();
    return 0;
}
