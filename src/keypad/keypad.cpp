#include "keypad.h"

#include "controls.h"
#include "mainwindow.h"

Keypad::Keypad(MainWindow &mainWindow, AppState &state) : m_mainWindow(mainWindow), m_state(state)
{
    connect(&m_mainWindow, &MainWindow::keypadToggleRequested, this, &Keypad::toggleKeypad);
}

Keypad::~Keypad() = default;

void Keypad::toggleKeypad() {}

bool Keypad::windowExists() const
{
    return controls::windowExists(m_window);
}

void Keypad::destroyWindow()
{
    controls::destroyWindow(m_window);
}
