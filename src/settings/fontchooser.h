// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

class QWidget;

// The history box's font as the font dialog offers it: size in points, face name and text colour
// (0x00BBGGRR).
struct FontChoice
{
    int size = 0;
    QString face;
    int colour = 0;

    bool operator==(const FontChoice &) const = default;
};

// Font sizes the program applies; a stored size outside them keeps the box's designed font.
inline constexpr int smallestFontSize = 1;
inline constexpr int largestFontSize = 200;
// The history box's designed size: a character height of 19 pixels, 14 points at 96 dpi.
inline constexpr int designedFontSize = 14;

inline bool isUsableFontSize(int size)
{
    return size >= smallestFontSize && size <= largestFontSize;
}

// A colour is three bytes; anything else in the settings file is not a colour and is ignored.
inline bool isUsableColour(int colour)
{
    return colour >= 0 && colour <= 0xFFFFFF;
}

// Asks the user for the history box's font, primed with a previous choice; nothing when the user
// cancels. A choice returned holds a usable size and colour. The settings page opens the real
// dialog; tests put their own answer in its place.
class FontChooser
{
public:
    virtual ~FontChooser() = default;
    virtual std::optional<FontChoice> choose(QWidget *parent, const FontChoice &primed) = 0;
};
