#pragma once

#include "appstate.h"
#include "keypad.h"
#include "mainwindow.h"

// The running program: its state, its main window and the keypad, with the start-up sequence
// run once the main window exists and the shut-down sequence run when the user closes it.
class Application
{
public:
    // fileDirectory holds the program's files, the settings file and the records file: the
    // folder chosen by chooseFileDirectory.
    explicit Application(const QString &fileDirectory);

    void startUp();
    void shutDown();

    AppState &state() { return m_state; }
    MainWindow &mainWindow() { return m_mainWindow; }
    Keypad &keypad() { return m_keypad; }

private:
    QString m_fileDirectory;
    AppState m_state;
    MainWindow m_mainWindow;
    Keypad m_keypad;
};
