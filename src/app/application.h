// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "appstate.h"
#include "filelocation.h"
#include "keypad.h"
#include "mainwindow.h"
#include "settings.h"
#include "settingspage.h"

#include <QTranslator>

// The running program: its state, the settings model, its main window, the keypad and the
// settings page, with the
// start-up sequence run once the main window exists and the shut-down sequence run when the user
// closes it.
class Application
{
public:
    // Where the settings file and the records file are read and saved (chooseFileLocations).
    explicit Application(const FileLocations &files);
    // Both files in that folder.
    explicit Application(const QString &fileDirectory);

    void startUp();
    void shutDown();

    AppState &state() { return m_state; }
    Settings &settings() { return m_settings; }
    MainWindow &mainWindow() { return m_mainWindow; }
    Keypad &keypad() { return m_keypad; }
    SettingsPage &settingsPage() { return m_settingsPage; }

private:
    void connectKeypad();

    QTranslator m_qtTranslator; // Qt's own texts in Chinese
    FileLocations m_files;
    AppState m_state;
    Settings m_settings;
    MainWindow m_mainWindow;
    Keypad m_keypad;
    SettingsPage m_settingsPage;
};
