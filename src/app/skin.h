#pragma once

#include <QString>

// Gives both windows the look of the skin file named in the settings: "qq2008.she" the blue
// look, "skinh.she" the silver one. "无", an empty name and any other name leave the platform's
// look. It is an application-wide style sheet and a light palette, so the keypad window, opened
// later, gets them too. Edit boxes are black on white under every look (controls.h).
// Run once at start-up: a skin chosen on the settings page shows at the next start.
void attachSkin(const QString &skinFile);
