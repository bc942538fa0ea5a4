#pragma once

#include <QString>

// The variables every window and handler of the program shares. One instance lives for the
// whole run; everything starts as zero, empty text or false until the start-up sequence runs.
struct AppState
{
    QString fileDirectory;     // folder of the settings and records files (chooseFileDirectory)
    QString configPath;        // full path of 配置.ini
    int keypadShown = 0;       // 1 while the keypad window is open; saved as a setting
    int decimalPlaces = 0;     // decimal places of the keypad's function keys
    QString cachedText;        // the text kept by the 缓存 button
    QString lastResult;        // text of the last evaluation result
    bool powerPending = false; // the keypad's "^" key waits for an exponent
    double powerBase = 0.0;
    double powerExponent = 0.0;
    int autoClear = 0;         // 1: after an evaluation the expression box holds the result alone
    bool keypadDocked = false; // the keypad window sits against the main window's right edge
    QString skinFile;          // skin file name read from the settings file
};
