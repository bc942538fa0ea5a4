// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "skin.h"

#include <QApplication>
#include <QFile>
#include <QPalette>

#include <iterator>

namespace {

// The style sheets never set the text colour or the font of an edit box: the expression box's
// colour marks a shown result, and the history box's font and colour are the user's choice.
constexpr Skin skinTable[] = {
    {u"无", u"无", nullptr, 5, 112, 55},
    {u"蓝", u"qq2008.she", u":/kestrum/skin-blue.qss", 2, 108, 50},
    {u"银", u"skinh.she", u":/kestrum/skin-silver.qss", 13, 114, 58},
};

// The skins paint light backgrounds and dark text. What they leave to the palette (check marks,
// list pop-ups, scroll bars, disabled text) must be light as well, also on a dark desktop, or a
// dark check mark lands on a dark box.
QPalette lightPalette()
{
    QPalette palette(QColor(0xef, 0xef, 0xef)); // black text on white boxes and light buttons
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

} // namespace

std::span<const Skin> skins()
{
    return skinTable;
}

std::optional<Skin> skinAt(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(skinTable)))
        return std::nullopt;
    return skinTable[index];
}

void attachSkin(const QString &skinFile)
{
    for (const Skin &skin : skinTable) {
        if (skinFile != QStringView(skin.file))
            continue;
        if (!skin.styleSheet)
            return;
        QFile file(QString::fromUtf16(skin.styleSheet));
        if (file.open(QIODevice::ReadOnly)) {
            QApplication::setPalette(lightPalette());
            qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
        }
        return;
    }
}
