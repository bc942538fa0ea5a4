// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsstore.h"

#include "appstate.h"
#include "controls.h"
#include "filecodec.h"
#include "savelock.h"
#include "settings.h"
#include "settingsfile.h"
#include "settingsmerge.h"
#include "skin.h"
#include "storedcolour.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

using namespace controls;

namespace {

using ItemValue = settingsmerge::Item;

std::optional<QString> skinFileAt(int index)
{
    if (const std::optional<Skin> skin = skinAt(index))
        return QString::fromUtf16(skin->file);
    return std::nullopt;
}

enum class Write
{
    changedItems, // those this copy changed since it last read or wrote the file
    givenItems,   // every item given
};

// Writes the items over the file as it is now, in one atomic save, and remembers them as
// written. Another running copy may save the same file: the saves take turns (SaveLock), and
// with Write::changedItems an item this copy has not changed stays as the other copy left it.
// For a single copy the bytes are the same either way. Write failures are not reported: the
// program goes on with its choices in the controls.
void writeItems(AppState &state, const QList<ItemValue> &items, Write which)
{
    std::optional<QByteArray> &asRead = state.settingsAsRead;
    QByteArray disk;
    const std::optional<QByteArray> written =
        saveInTurn(state.settingsFile,
                   [&](const std::optional<QByteArray> &onDisk) -> std::optional<QByteArray> {
                       // A file that exists but cannot be read would otherwise be replaced by these
                       // items alone.
                       if (!onDisk)
                           return std::nullopt;
                       disk = *onDisk;
                       return which == Write::changedItems && asRead
                                  ? settingsmerge::withChangedItems(disk, *asRead, items)
                                  : settingsmerge::withItems(disk, items);
                   });
    if (written)
        asRead = settingsmerge::withItems(asRead.value_or(disk), items);
}

// A stored position is used only when it lies strictly inside the primary screen.
void applyStoredPosition(QWidget &window, int left, int top)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->geometry().size();
    if (left < size.width() && top < size.height() && left > 0 && top > 0) {
        moveControl(&window, left, {});
        moveControl(&window, {}, top);
    }
}

} // namespace

FontChoice readFontItems(const FilePlace &settingsFile)
{
    using Item = Settings::Item;
    const QByteArray content = filecodec::readWholeFile(settingsFile.readPath());
    return {settingsfile::storedValue(content, Item::fontSize).toInt(),
            settingsfile::storedValue(content, Item::fontFace).toString(),
            storedcolour::toColour(settingsfile::storedValue(content, Item::fontColour).toInt())};
}

void writeFontItems(const Settings &settings, AppState &state)
{
    writeItems(state, settingsfile::fontItems(settings), Write::givenItems);
}

void writeSkinItems(const Settings &settings, AppState &state)
{
    writeItems(state, settingsfile::skinItems(settings, skinFileAt), Write::givenItems);
}

void saveSettings(const QWidget &mainWindow, Settings &settings, AppState &state)
{
    if (settings.savesPosition()) {
        const Bounds bounds = getBounds(&mainWindow);
        settings.setWindowPosition(bounds.left, bounds.top);
    }
    writeItems(state, settingsfile::itemsToSave(settings, skinFileAt), Write::changedItems);
}

void loadSettings(QWidget &mainWindow, Settings &settings, AppState &state)
{
    const QByteArray content = filecodec::readWholeFile(state.settingsFile.readPath());
    state.settingsAsRead = content;
    settingsfile::readItems(content, settings);
    // Applied whatever "保存窗口位置" says: a position saved earlier still counts.
    applyStoredPosition(mainWindow, settings.windowLeft(), settings.windowTop());
}
