// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// Copying amounts out of the expression and history boxes: a number shown grouped by thousands
// goes to the clipboard as plain digits, and "复制大写金额" writes an amount in capitals.
namespace amountcopy {

// Copy and Cut of a number shown grouped by thousands put its plain digits on the clipboard;
// true when the key was such a copy and has been handled.
bool copyPlainDigits(QWidget *box, const QKeyEvent &event);

// The action of a box's standard menu for a standard key: the text box names its actions
// ("edit-copy"), the one-line box only writes the key after a tab in the caption.
QAction *standardAction(const QMenu *menu, QStringView name, QKeySequence::StandardKey key);

// Gives the box its own context menu (in Qt's translation) with "复制大写金额" at its end, for
// the amount that `amountText` gives for the point right-clicked (in the box's coordinates, its
// viewport's for a scrolling box). `extend`, when given, may change the standard menu and add
// items before that last one.
void addCapitalAmountMenu(QWidget *box, const std::function<QString(QPoint)> &amountText,
                          const std::function<void(QMenu *)> &extend = {});

// "复制大写金额": the amount of the text in capitals on the clipboard; where the text holds no
// amount or one too large, a short message beside `box` and the clipboard left alone.
void copyCapitalAmount(QWidget *box, const QString &text);

} // namespace amountcopy
