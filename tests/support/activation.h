// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Makes the shown window the active one, as a click on it does, and waits until it is: focus
// and key checks mean nothing otherwise. False when it does not become active, for the test to
// fail on (QVERIFY(activate(window))).
[[nodiscard]] bool activate(QWidget *window);
