// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "controls.h"
#include "keypad.h"
#include "keypadwindow.h"
#include "runningprogram.h"

#include <QPushButton>
#include <QTest>

// The whole program, started in a temporary directory, with helpers that drive the keypad the
// way a user does: clicks on its keys and moves of either window.
class KeypadFixture : public RunningProgram
{
public:
    MainWindow &mainWindow() { return window(); }
    KeypadWindow *keypadWindow() { return keypad().window(); }

    // Opens the keypad as the toolbar's "键盘" item does, unless it is open already.
    KeypadWindow *openKeypad()
    {
        if (!keypad().windowExists())
            mainWindow().onToolbarClicked(MainWindow::ToolbarItem::Keypad);
        return keypadWindow();
    }

    void click(const QString &storedName)
    {
        QPushButton *button = keypadWindow()->key(storedName);
        QVERIFY2(button, qPrintable(storedName));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickAll(const QStringList &storedNames)
    {
        for (const QString &name : storedNames)
            click(name);
    }

    // Moves a window by its outer frame, as the user's drag or the program's own move does.
    static void moveWindow(QWidget *window, int left, int top)
    {
        controls::moveControl(window, left, top);
    }

    static controls::Bounds bounds(const QWidget *window) { return controls::getBounds(window); }
};
