// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "expressionentry.h"
#include "history.h"
#include "settingsview.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QToolBar;
class TabControl;
class Settings;
struct AppState;

// The main window's controls, as its table builds them: the settings page's, and its own.
struct MainWindowControls : SettingsView::Controls
{
    TabControl *tabs = nullptr;                // 选择夹1
    ExpressionEntry *expressionBox = nullptr;  // 编辑框1
    QPushButton *lastResultButton = nullptr;   // 按钮1 "上次结果"
    QPushButton *cacheButton = nullptr;        // 按钮2 "缓存"
    LineBox *cacheBox = nullptr;               // 编辑框3
    QPushButton *insertCachedButton = nullptr; // 按钮3 "↑"
    QPushButton *clearButton = nullptr;        // 按钮4 "C"
    QPushButton *clearHistoryButton = nullptr; // 按钮5 "清空"
    QPushButton *saveRecordsButton = nullptr;  // 按钮6 "保存"
    HistoryBox *historyBox = nullptr;          // 编辑框2
    PlainTextBox *helpBox = nullptr;           // 编辑框4
    QPushButton *rule = nullptr;               // 按钮7
    QToolBar *toolbar = nullptr;               // 工具条1
};

// The calculator's main window: it builds the controls of its three pages from its table, the
// toolbar that chooses them and the layout that fits the large controls to the window, and wires
// the buttons of the calculation page to the expression box and the history box, which handle
// their own keys. The settings page is handled from outside through its view; start-up,
// shut-down and the keypad are wired through the signals below.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    MainWindow(AppState &state, Settings &settings, QWidget *parent = nullptr);

    // Shows the window and, once its frame is known, gives it its designed outer bounds.
    void open();

    // Page 0, calculation.
    ExpressionEntry *expressionBox() const { return m_controls.expressionBox; } // 编辑框1
    HistoryBox *historyBox() const { return m_controls.historyBox; }            // 编辑框2
    // Page 1, settings.
    const SettingsView &settingsView() const { return *m_settingsView; }
    // Page 2, help.
    PlainTextBox *helpBox() const { return m_controls.helpBox; } // 编辑框4
    // The window's own controls.
    QToolBar *toolbar() const { return m_controls.toolbar; }   // 工具条1
    TabControl *tabControl() const { return m_controls.tabs; } // 选择夹1

    // The toolbar's items (toolbarRows in mainwindow.cpp).
    enum class ToolbarItem
    {
        Calculation, // "计算": the calculation page, focus to the expression box
        Settings,    // "设置": the settings page, focus to the decimal-places list
        Help,        // "帮助": the help page
        Keypad       // "键盘": opens or closes the keypad
    };
    void onToolbarClicked(ToolbarItem item);
    // Moves the toolbar up over the row of page tabs, as start-up does.
    void moveToolbarOverTabs();
    void layoutMainWindow();

Q_SIGNALS:
    void keypadToggleRequested(); // the toolbar's keypad item
    void moved();                 // position changed
    void closing();               // close query; the close is never refused

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectHandlers();

    AppState &m_state;
    Settings &m_settings;
    MainWindowControls m_controls;
    std::unique_ptr<SettingsView> m_settingsView;
};

// Application-wide look shared by every window: the CJK face standing in for 宋体 and the
// default font of controls that have none of their own.
void setUpApplicationLook();
