// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "controls.h"

#include <QString>

#include <optional>
#include <span>

// The skins the settings page offers, in the order of its skin list. Adding a skin is one row
// here and a style sheet in resources/ (listed in kestrum.qrc).
struct Skin
{
    const char16_t *caption;    // the skin list's item
    const char16_t *file;       // the skin file name stored in the settings file
    const char16_t *styleSheet; // resource holding its look; nullptr: the platform's look
    // What the history box and the help box leave free of the window's width and height, so
    // that they fit inside the skin's frame of the tab control.
    int boxRightMargin;
    int historyBottomMargin;
    int helpBottomMargin;
    // How the edit boxes paint their colours (controls.h); the designed colours for a light look.
    controls::BoxPaint boxPaint = controls::designedPaint;
    // The palette behind the style sheet is a dark one, for what the sheet leaves to it.
    bool dark = false;
};

// Every skin, by the skin list's index.
std::span<const Skin> skins();
// The skin at this index of the skin list, or nothing outside the list.
std::optional<Skin> skinAt(int index);

// Gives both windows the look of the skin whose stored file name this is. An empty name, and a
// name no skin has, leave the platform's look. It is an application-wide style sheet, a light
// or dark palette and the edit boxes' paint, so the keypad window, opened later, gets them too,
// whatever the desktop's colours. Edit boxes are black on white under every light look
// (controls.h).
// Run once at start-up: a skin chosen on the settings page shows at the next start.
void attachSkin(const QString &skinFile);
