// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The floating keypad: its keys, the routing check box "↓" and the keypad box, built from a
// table of controls. It is a tool window owned by the main window, so it stays in front of it,
// and it deletes itself when closed through its frame. What its keys do is wired by Keypad.
class KeypadWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KeypadWindow(QWidget *owner);

    // Shows the window and, once its frame is known, gives it its designed outer size.
    void open();

    QLineEdit *keypadBox() const { return m_keypadBox; }   // 编辑框1
    QCheckBox *routingBox() const { return m_routingBox; } // 选择框1 "↓"
    // After a result is shown in the keypad box: one too long for it even in the smallest size
    // it is drawn at shows from its first digit, the caret before it.
    void showResultStart();
    QPushButton *key(const QString &storedName) const; // a button by its stored name

Q_SIGNALS:
    void moved(); // position changed

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void fitKeypadBoxText();

    QFont m_keypadBoxFont; // as designed
    QLineEdit *m_keypadBox = nullptr;
    QCheckBox *m_routingBox = nullptr;
};
