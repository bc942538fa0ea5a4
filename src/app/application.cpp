// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include "controls.h"
#include "expressionentry.h"
#include "history.h"
#include "settingsstore.h"
#include "skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QToolBar>

using namespace controls;

namespace {

// Qt's own texts (the edit boxes' menus, the buttons of standard dialogs) in Chinese like the
// rest of the interface, whatever the desktop's locale. Without Debian's qt6-translations-l10n
// they stay in English.
void installQtTranslations(QTranslator &translator)
{
    // installTranslator keeps only a pointer and takes no ownership, so the translator has to be a
    // member that lives as long as the Application.
    if (translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace

Application::Application(const QString &fileDirectory) : Application(filesIn(fileDirectory)) {}

// Members are built in the header's declaration order: the state must precede the window, and the
// window the keypad, which takes its expression box. Destruction runs in reverse, so no referenced
// member goes first.
Application::Application(const FileLocations &files)
    : m_files(files), m_mainWindow(m_state),
      m_keypad(m_mainWindow, *m_mainWindow.expressionBox(), m_state),
      m_settingsPage(m_mainWindow, m_state)
{
    installQtTranslations(m_qtTranslator);
    // With the window as context object, the connection ends when the window is destroyed; the
    // lambda holds this, so the Application must stay at its address.
    QObject::connect(&m_mainWindow, &MainWindow::closing, &m_mainWindow, [this] { shutDown(); });
}

void Application::startUp()
{
    // The order matters: both paths enter the state before anything is loaded, and the skin,
    // decimal places, always-on-top and keypad steps read their values only after loadSettings.
    MainWindow &window = m_mainWindow;
    const SettingsView &settings = window.settingsView();
    m_state.settingsFile = m_files.settings;
    m_state.recordsFile = m_files.records;
    loadSettings(window, m_state);
    attachSkin(m_state.skinFile);
    window.moveToolbarOverTabs();
    setFocus(window.expressionBox());
    m_state.autoClear = 1;
    window.historyBox()->loadRecords();
    m_state.decimalPlaces = settings.decimalPlaces();
    setAlwaysOnTop(&window, getChecked(settings.alwaysOnTopBox()));
    if (m_state.keypadShown == 1)
        m_keypad.toggleKeypad();
}

void Application::shutDown()
{
    MainWindow &window = m_mainWindow;
    const SettingsView &settings = window.settingsView();
    // The boxes are read at closing time, so a tick changed during this run counts even if it was
    // never saved.
    if (getChecked(settings.saveSettingsOnExitBox()))
        saveSettings(window, m_state);
    if (getChecked(settings.saveRecordsOnExitBox()))
        window.historyBox()->saveRecords();
    if (m_keypad.windowExists())
        m_keypad.destroyWindow();
}
