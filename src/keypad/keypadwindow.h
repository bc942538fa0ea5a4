// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>

class QCheckBox;
class LineBox;
class QLineEdit;
class QPushButton;

// The keypad window's controls, as its table builds them: the two it names, and its keys by
// their stored names.
struct KeypadWindowControls
{
    LineBox *keypadBox = nullptr;    // 编辑框1
    QCheckBox *routingBox = nullptr; // 选择框1 "↓"
    QHash<QString, QPushButton *> keys;
};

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

    QLineEdit *keypadBox() const;                      // 编辑框1
    QCheckBox *routingBox() const;                     // 选择框1 "↓"
    QPushButton *key(const QString &storedName) const; // a key of its table, by its stored name
    // After a result is shown in the keypad box: one too long for it even in the smallest size
    // it is drawn at shows from its first digit, the caret before it.
    void showResultStart();

Q_SIGNALS:
    void moved(); // position changed

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void fitKeypadBoxText();

    KeypadWindowControls m_controls;
    QFont m_keypadBoxFont; // as designed
};
