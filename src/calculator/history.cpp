#include "history.h"

// Filled in with the history box work.
void evaluateHistoryLine(MainWindow &, AppState &, int) {}
void clearHistory(MainWindow &) {}
void saveRecords(const MainWindow &, const AppState &) {}
void loadRecords(MainWindow &, const AppState &) {}
