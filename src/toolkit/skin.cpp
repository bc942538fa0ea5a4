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
// The dark skin paints the boxes' designed colours lighter on a dark ground: a result in red
// and editing in blue both read at a contrast of 4.5:1 or more against it.
constexpr controls::BoxPaint darkBoxPaint{
    QColor(0xe6, 0xe6, 0xe6), // text
    QColor(0x1e, 0x1f, 0x22), // ground
    QColor(0xff, 0x6b, 0x6b), // result: 6:1 against the ground
    QColor(0x6c, 0xb6, 0xff), // editing: 7.7:1
    QColor(0x2f, 0x65, 0xca), // selection, under white text
    controls::white,
};

constexpr Skin skinTable[] = {
    {u"无", u"无", nullptr, 5, 112, 55},
    {u"蓝", u"qq2008.she", u":/kestrum/skin-blue.qss", 2, 108, 50},
    {u"银", u"skinh.she", u":/kestrum/skin-silver.qss", 13, 114, 58},
    {u"暗", u"dark.she", u":/kestrum/skin-dark.qss", 13, 114, 58, darkBoxPaint, true},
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

// What the dark style sheet leaves to the palette (check marks, list pop-ups, scroll bars,
// disabled text, tooltips) is dark as well, also on a light desktop.
QPalette darkPalette(const controls::BoxPaint &boxes)
{
    QPalette palette(QColor(0x3c, 0x3f, 0x43), QColor(0x2b, 0x2d, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xe3, 0xe5, 0xe8));
    palette.setColor(QPalette::ButtonText, QColor(0xe3, 0xe5, 0xe8));
    palette.setColor(QPalette::Base, boxes.base);
    palette.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2d, 0x30));
    palette.setColor(QPalette::Text, boxes.text);
    palette.setColor(QPalette::ToolTipBase, QColor(0x3c, 0x3f, 0x43));
    palette.setColor(QPalette::ToolTipText, QColor(0xe3, 0xe5, 0xe8));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8f, 0x96));
    palette.setColor(QPalette::Highlight, boxes.selected.value_or(controls::black));
    palette.setColor(QPalette::HighlightedText, boxes.selectedText);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x7a, 0x7f, 0x86));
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
    controls::setBoxPaint(controls::designedPaint);
    for (const Skin &skin : skinTable) {
        if (skinFile != QStringView(skin.file))
            continue;
        if (!skin.styleSheet)
            return;
        QFile file(QString::fromUtf16(skin.styleSheet));
        if (file.open(QIODevice::ReadOnly)) {
            QApplication::setPalette(skin.dark ? darkPalette(skin.boxPaint) : lightPalette());
            controls::setBoxPaint(skin.boxPaint);
            qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
        }
        return;
    }
}
