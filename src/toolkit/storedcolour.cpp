// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storedcolour.h"

#include "settings.h"

#include <QColor>

namespace storedcolour {

// Converts by masks and shifts, with the limits taken from the model's declaration of fontColour
// rather than repeated here.
QColor toColour(int stored)
{
    const Settings::Declaration &colours = Settings::declaration(Settings::Item::fontColour);
    if (stored < colours.lowest || stored > colours.highest)
        return {};
    // For example, 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

int toStored(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

} // namespace storedcolour
