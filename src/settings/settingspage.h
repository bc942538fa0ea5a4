// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fontchooser.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Settings;
class SettingsView;
struct AppState;

// What the settings page's controls do beyond writing their item to the settings model: always
// on top, the two auto-copy boxes that exclude each other, the skin items written at once, the
// font button, and the button that saves the settings. The font button opens the program's font
// dialog, or the chooser put in its place. The program wires it to the main window it belongs
// to, the expression box that takes the focus back, and the last result that ticking an
// auto-copy box copies.
class SettingsPage : public QObject
{
    Q_OBJECT

public:
    struct Wiring
    {
        QWidget &mainWindow;
        const SettingsView &view;
        QWidget &expressionBox;
        std::function<QString()> lastResult;
    };
    SettingsPage(const Wiring &wiring, Settings &settings, AppState &state);
    ~SettingsPage() override;

    // Puts another chooser in place of the font dialog (tests answer it without a modal loop);
    // nullptr brings the dialog back.
    void setFontChooser(std::unique_ptr<FontChooser> chooser);

private:
    void chooseHistoryFont();

    QWidget &m_window;
    Settings &m_settings;
    AppState &m_state;
    std::unique_ptr<FontChooser> m_fontChooser;
};
