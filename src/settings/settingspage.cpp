#include "settingspage.h"

void connectSettingsPage(MainWindow &, AppState &) {}
