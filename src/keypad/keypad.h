// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "keypadfunctions.h"
#include "keypadwindow.h"

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLineEdit;
class Settings;

// Opens, closes and docks the floating keypad window beside the main window, and runs its
// keys: typing into the expression box (or into the keypad box while "↓" is ticked), editing,
// evaluating, the function keys and the two-step power. It knows the main window as the window
// it docks to and the expression box as the box it types into and focuses; what typing and
// evaluating do there is the box's own, reached through the signals below, which the program
// connects. The main window's moves and its toolbar's keypad item come in through the slots.
class Keypad : public QObject
{
    Q_OBJECT

public:
    Keypad(QWidget &mainWindow, QLineEdit &expressionBox, Settings &settings);
    ~Keypad() override;

    // What the keypad keeps between its keys and moves.
    struct Status
    {
        bool powerPending = false; // the "^" key waits for an exponent
        double powerBase = 0.0;
        double powerExponent = 0.0;
        bool docked = false; // the window sits against the main window's right edge
    };

    // The open keypad window, or nullptr while it is closed.
    KeypadWindow *window() const { return m_window; }
    const Status &status() const { return m_status; }

    bool windowExists() const;
    void destroyWindow();
    void onKeypadCreated();
    void snapKeypad();
    void onKeypadMoved();

    // Typing and editing keys.
    void typeEntryKey(const QString &text);
    void typeOperatorKey(const QString &text);
    void backspaceKey(); // 消除键 "←"
    void clearKey();     // 清除键 "C"
    void resultUpKey();  // 上结果键 "上结果"
    void equalsKey();    // 等号键 "="

    // Function keys and the power.
    void functionKey(keypadfunctions::FunctionKey key);
    void powerKey(); // 次方键 "^": stores the base
    void completePower();
    // Key-down of the keypad box; true when the key is swallowed.
    bool onKeypadBoxKeyDown(QKeyCombination key);

public Q_SLOTS:
    // Opening and docking.
    void toggleKeypad();
    void onMainWindowMoved();

Q_SIGNALS:
    // A key typed while the keys type into the expression box: one that starts a new expression
    // in place of a shown result (digits, the point, parentheses), and one that continues it
    // (the operators).
    void entryKeyTyped(const QString &text);
    void operatorKeyTyped(const QString &text);
    // "=" on an expression with no power pending.
    void evaluationRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectKeys();
    void focusExpressionBox();
    void focusKeypadBox();

    QWidget &m_mainWindow;
    QLineEdit &m_expressionBox;
    Settings &m_settings;
    QPointer<KeypadWindow> m_window;
    Status m_status;
    // Activates the main window once more shortly after a key handed it the focus: openbox
    // refused 16 of 40 activations asked for from a click in the keypad window in one trial,
    // and none asked for again a moment later.
    QTimer m_reactivation;
};
