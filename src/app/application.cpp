// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include "controls.h"
#include "expressionentry.h"
#include "history.h"
#include "settingsstore.h"
#include "skin.h"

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

Application::Application(const FileLocations &files)
    : m_files(files), m_mainWindow(m_state, m_settings),
      m_keypad(m_mainWindow, *m_mainWindow.expressionBox(), m_settings),
      m_settingsPage({m_mainWindow, m_mainWindow.settingsView(), *m_mainWindow.expressionBox(),
                      [this] { return m_mainWindow.expressionBox()->lastResult(); }},
                     m_settings, m_state)
{
    installQtTranslations(m_qtTranslator);
    QObject::connect(&m_mainWindow, &MainWindow::closing, &m_mainWindow, [this] { shutDown(); });
    connectKeypad();
}

// The keypad and the calculation page know nothing of each other: the keypad docks to the main
// window and follows it, and its keys type into the expression box and evaluate there.
void Application::connectKeypad()
{
    Keypad *keypad = &m_keypad;
    ExpressionEntry *entry = m_mainWindow.expressionBox();
    QObject::connect(&m_mainWindow, &MainWindow::keypadToggleRequested, keypad,
                     &Keypad::toggleKeypad);
    QObject::connect(&m_mainWindow, &MainWindow::moved, keypad, &Keypad::onMainWindowMoved);
    QObject::connect(keypad, &Keypad::entryKeyTyped, entry, &ExpressionEntry::typeEntryText);
    QObject::connect(keypad, &Keypad::operatorKeyTyped, entry, &ExpressionEntry::typeOperatorText);
    QObject::connect(keypad, &Keypad::evaluationRequested, entry,
                     &ExpressionEntry::evaluateExpression);
}

void Application::startUp()
{
    MainWindow &window = m_mainWindow;
    m_state.settingsFile = m_files.settings;
    m_state.recordsFile = m_files.records;
    loadSettings(window, m_settings, m_state);
    attachSkin(m_settings.skinFile());
    window.moveToolbarOverTabs();
    setFocus(window.expressionBox());
    m_settings.setAutoClears(true);
    window.historyBox()->loadRecords();
    setAlwaysOnTop(&window, m_settings.alwaysOnTop());
    if (m_settings.keypadShown() == 1)
        m_keypad.toggleKeypad();
}

void Application::shutDown()
{
    MainWindow &window = m_mainWindow;
    if (m_settings.savesSettingsOnExit())
        saveSettings(window, m_settings, m_state);
    if (m_settings.savesRecordsOnExit())
        window.historyBox()->saveRecords();
    // Lines neither saved now nor before go where the next start finds them.
    window.historyBox()->keepUnsavedLines();
    if (m_keypad.windowExists())
        m_keypad.destroyWindow();
}
