// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

// The history box's font as the font dialog offers it: size in points, face name and text colour
// (invalid when a settings file held none that the model would apply).
struct FontChoice
{
    int size = 0;
    QString face;
    QColor colour;

    bool operator==(const FontChoice &) const = default;
};

// A stored size that the settings model would not apply keeps the box's font.
inline bool isUsableFontSize(int size)
{
    return size >= Settings::smallestFontSize && size <= Settings::largestFontSize;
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
