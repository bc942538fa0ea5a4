#include "settingsstore.h"

void saveSettings(const MainWindow &, const AppState &) {}
void loadSettings(MainWindow &, AppState &) {}
