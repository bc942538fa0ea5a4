// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

// The settings page's controls, which the main window builds on its page "设置", bound to the
// settings model: each shows its item and writes to it when the user changes it (a click, a
// choice in a list), never the other way round. The settings room handles what else a click
// does through this view.
class SettingsView
{
public:
    struct Controls
    {
        QComboBox *decimalPlacesList = nullptr;     // 组合框1
        QComboBox *skinList = nullptr;              // 组合框2
        QCheckBox *alwaysOnTopBox = nullptr;        // 选择框1
        QCheckBox *autoClearBox = nullptr;          // 选择框2
        QCheckBox *copyResultBox = nullptr;         // 选择框3
        QCheckBox *savePositionBox = nullptr;       // 选择框4
        QCheckBox *saveSettingsOnExitBox = nullptr; // 选择框5
        QCheckBox *saveRecordsOnExitBox = nullptr;  // 选择框6
        QCheckBox *copyFormulaBox = nullptr;        // 选择框7
        QCheckBox *groupDigitsBox = nullptr;        // 选择框8
        QPushButton *fontButton = nullptr;          // 字体设置按钮
        QPushButton *saveSettingsButton = nullptr;  // 保存按钮
    };

    // Binds the page's controls, with the lists' items given, to the model.
    SettingsView(const Controls &controls, Settings &settings);

    QComboBox *decimalPlacesList() const { return m_controls.decimalPlacesList; }
    QComboBox *skinList() const { return m_controls.skinList; }
    QCheckBox *alwaysOnTopBox() const { return m_controls.alwaysOnTopBox; }
    QCheckBox *autoClearBox() const { return m_controls.autoClearBox; }
    QCheckBox *copyResultBox() const { return m_controls.copyResultBox; }
    QCheckBox *savePositionBox() const { return m_controls.savePositionBox; }
    QCheckBox *saveSettingsOnExitBox() const { return m_controls.saveSettingsOnExitBox; }
    QCheckBox *saveRecordsOnExitBox() const { return m_controls.saveRecordsOnExitBox; }
    QCheckBox *copyFormulaBox() const { return m_controls.copyFormulaBox; }
    QCheckBox *groupDigitsBox() const { return m_controls.groupDigitsBox; }
    QPushButton *fontButton() const { return m_controls.fontButton; }
    QPushButton *saveSettingsButton() const { return m_controls.saveSettingsButton; }

private:
    struct CheckBoxItem
    {
        QCheckBox *box;
        Settings::Item item;
    };
    std::array<CheckBoxItem, 8> checkBoxes() const;
    void bind(Settings &settings);
    // Shows the item in its control.
    void show(const Settings &settings, Settings::Item item);

    Controls m_controls;
};
