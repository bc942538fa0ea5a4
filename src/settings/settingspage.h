// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fontchooser.h"

#include <QObject>

#include <memory>

class MainWindow;
class Settings;
struct AppState;

// What the settings page's controls do beyond writing their item to the settings model: always
// on top, the two auto-copy boxes that exclude each other, the skin items written at once, the
// font button, and the button that saves the settings. The font button opens the program's font
// dialog, or the chooser put in its place.
class SettingsPage : public QObject
{
    Q_OBJECT

public:
    SettingsPage(MainWindow &window, Settings &settings, AppState &state);
    ~SettingsPage() override;

    // Puts another chooser in place of the font dialog (tests answer it without a modal loop);
    // nullptr brings the dialog back.
    void setFontChooser(std::unique_ptr<FontChooser> chooser);

private:
    void chooseHistoryFont();

    MainWindow &m_window;
    Settings &m_settings;
    AppState &m_state;
    std::unique_ptr<FontChooser> m_fontChooser;
};
