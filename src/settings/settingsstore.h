#pragma once

class MainWindow;
struct AppState;

// The user's choices in the settings file, item by item.
void saveSettings(const MainWindow &window, const AppState &state);
void loadSettings(MainWindow &window, AppState &state);
