// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class TabControl;
struct AppState;

// The calculator's main window: the controls of its three pages, the toolbar that chooses
// them, the layout that fits the large controls to the window, and the key handling of the
// expression and history boxes. What happens on start-up, shut-down, the settings page and
// the keypad is wired from outside through the signals below.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window and, once its frame is known, gives it its designed outer bounds.
    void open();

    // Page 0, calculation.
    QLineEdit *expressionBox() const { return m_expressionBox; } // 编辑框1
    QPlainTextEdit *historyBox() const { return m_historyBox; }  // 编辑框2
    QLineEdit *cacheBox() const { return m_cacheBox; }           // 编辑框3
    // Page 1, settings.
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
    // Page 2, help.
    QPlainTextEdit *helpBox() const { return m_helpBox; } // 编辑框4
    // The window's own controls.
    QToolBar *toolbar() const { return m_toolbar; }   // 工具条1
    TabControl *tabControl() const { return m_tabs; } // 选择夹1

    // The toolbar's items (toolbarRows in mainwindow.cpp).
    enum class ToolbarItem
    {
        Calculation, // "计算": the calculation page, focus to the expression box
        Settings,    // "设置": the settings page, focus to the decimal-places list
        Help,        // "帮助": the help page
        Keypad       // "键盘": opens or closes the keypad
    };
    void onToolbarClicked(ToolbarItem item);
    // The decimal places chosen in the decimal-places list, read at this moment.
    int chosenDecimalPlaces() const;
    void layoutMainWindow();

Q_SIGNALS:
    void keypadToggleRequested(); // the toolbar's keypad item
    void moved();                 // position changed
    void closing();               // close query; the close is never refused

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void addCapitalAmountMenu(QWidget *box, const std::function<QString()> &amountText);
    bool copyPlainDigits(QWidget *box, const QKeyEvent &event);

    AppState &m_state;
    TabControl *m_tabs = nullptr;
    QToolBar *m_toolbar = nullptr;
    QPushButton *m_rule = nullptr;
    QLineEdit *m_expressionBox = nullptr;
    QPlainTextEdit *m_historyBox = nullptr;
    QLineEdit *m_cacheBox = nullptr;
    QComboBox *m_decimalPlacesList = nullptr;
    QComboBox *m_skinList = nullptr;
    QCheckBox *m_alwaysOnTopBox = nullptr;
    QCheckBox *m_autoClearBox = nullptr;
    QCheckBox *m_copyResultBox = nullptr;
    QCheckBox *m_savePositionBox = nullptr;
    QCheckBox *m_saveSettingsOnExitBox = nullptr;
    QCheckBox *m_saveRecordsOnExitBox = nullptr;
    QCheckBox *m_copyFormulaBox = nullptr;
    QCheckBox *m_groupDigitsBox = nullptr;
    QPushButton *m_fontButton = nullptr;
    QPushButton *m_saveSettingsButton = nullptr;
    QPlainTextEdit *m_helpBox = nullptr;
};

// Application-wide look shared by every window: the CJK face standing in for 宋体 and the
// default font of controls that have none of their own.
void setUpApplicationLook();
