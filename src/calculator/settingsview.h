// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

// The settings page's controls, which the main window builds on its page "设置". The settings
// room loads, saves and handles them through this view; the calculation reads the choices it
// follows (places, copying, grouping) at the moment it needs them.
class SettingsView
{
public:
    // Finds the page's controls on the window by their stored names.
    explicit SettingsView(const QWidget &window);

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

    // The decimal places chosen in the list, read at this moment.
    int decimalPlaces() const;
    bool copiesResult() const;  // "自动复制结果"
    bool copiesFormula() const; // "自动复制算式"
    bool groupsDigits() const;  // "千位分隔"

private:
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
