// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

// The settings page's controls, which the main window builds on its page "设置", bound to the
// settings model: each shows its item and writes to it when the user changes it (a click, a
// choice in a list), never the other way round. The settings room handles what else a click
// does through this view.
class SettingsView
{
public:
    // Finds the page's controls on the window by their stored names and binds them to the model.
    SettingsView(const QWidget &window, Settings &settings);

    QComboBox *decimalPlacesList() const { return m_decimalPlacesList; }         // 组合框1
    QComboBox *skinList() const { return m_skinList; }                           // 组合框2
    QCheckBox *alwaysOnTopBox() const { return m_alwaysOnTopBox; }               // 选择框1
    QCheckBox *autoClearBox() const { return m_autoClearBox; }                   // 选择框2
    QCheckBox *copyResultBox() const { return m_copyResultBox; }                 // 选择框3
    QCheckBox *savePositionBox() const { return m_savePositionBox; }             // 选择框4
    QCheckBox *saveSettingsOnExitBox() const { return m_saveSettingsOnExitBox; } // 选择框5
    QCheckBox *saveRecordsOnExitBox() const { return m_saveRecordsOnExitBox; }   // 选择框6
    QCheckBox *copyFormulaBox() const { return m_copyFormulaBox; }               // 选择框7
    QCheckBox *groupDigitsBox() const { return m_groupDigitsBox; }               // 选择框8
    QPushButton *fontButton() const { return m_fontButton; }                 // 字体设置按钮
    QPushButton *saveSettingsButton() const { return m_saveSettingsButton; } // 保存按钮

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

    QComboBox *m_decimalPlacesList;
    QComboBox *m_skinList;
    QCheckBox *m_alwaysOnTopBox;
    QCheckBox *m_autoClearBox;
    QCheckBox *m_copyResultBox;
    QCheckBox *m_savePositionBox;
    QCheckBox *m_saveSettingsOnExitBox;
    QCheckBox *m_saveRecordsOnExitBox;
    QCheckBox *m_copyFormulaBox;
    QCheckBox *m_groupDigitsBox;
    QPushButton *m_fontButton;
    QPushButton *m_saveSettingsButton;
};
