#pragma once

class MainWindow;
struct AppState;

// Connects the handlers of the settings page's controls.
void connectSettingsPage(MainWindow &window, AppState &state);
