// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingspage.h"

#include "appstate.h"
#include "controls.h"
#include "fontdialog.h"
#include "settings.h"
#include "settingsstore.h"
#include "settingsview.h"
#include "storedcolour.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>

using namespace controls;

namespace {

// The two auto-copy boxes exclude each other; ticking either copies the last result alone.
void onAutoCopyClicked(bool ticked, Settings &settings, Settings::Item other,
                       const QString &lastResult)
{
    // Unticking copies nothing and leaves the other box alone, so both may be off.
    if (!ticked)
        return;
    settings.setValue(other, false);
    QGuiApplication::clipboard()->setText(lastResult);
}

} // namespace

// The connections use this page as their context and end with it. The window, expression box,
// settings and state are held by reference, so they must outlive the page.
SettingsPage::SettingsPage(const Wiring &wiring, Settings &settings, AppState &state)
    : m_window(wiring.mainWindow), m_settings(settings), m_state(state),
      m_fontChooser(std::make_unique<FontDialogChooser>())
{
    using Item = Settings::Item;
    const SettingsView &view = wiring.view;
    QWidget &window = wiring.mainWindow;
    QWidget *expressionBox = &wiring.expressionBox;
    // Copied, because the lambdas run after the constructor has returned, when the caller's Wiring
    // may be gone.
    const std::function<QString()> lastResult = wiring.lastResult;
    // The signal is clicked, not toggled, so a box set from code does not run these handlers or
    // overwrite the clipboard. The flag is read from the model, which must already hold the new
    // value by then.
    connect(view.alwaysOnTopBox(), &QCheckBox::clicked, this, [&window, &settings, expressionBox] {
        setAlwaysOnTop(&window, settings.alwaysOnTop());
        setFocus(expressionBox);
    });
    connect(view.copyResultBox(), &QCheckBox::clicked, this, [&settings, lastResult](bool ticked) {
        // Calls lastResult at the click, so the text copied is the result as it stands then.
        onAutoCopyClicked(ticked, settings, Item::copyFormula, lastResult());
    });
    connect(view.copyFormulaBox(), &QCheckBox::clicked, this, [&settings, lastResult](bool ticked) {
        onAutoCopyClicked(ticked, settings, Item::copyResult, lastResult());
    });
    connect(view.autoClearBox(), &QCheckBox::clicked, this,
            [expressionBox] { setFocus(expressionBox); });
    connect(view.fontButton(), &QPushButton::clicked, this, &SettingsPage::chooseHistoryFont);
    // The skin is attached at the next start; its items are written at once all the same.
    connect(view.skinList(), &QComboBox::activated, this,
            [&settings, &state] { writeSkinItems(settings, state); });
    // Unlike the skin and font items, which are written whatever the file held, this save leaves
    // out items unchanged since the file was last read or written.
    connect(view.saveSettingsButton(), &QPushButton::clicked, this,
            [&window, &settings, &state] { saveSettings(window, settings, state); });
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setFontChooser(std::unique_ptr<FontChooser> chooser)
{
    // Keeps m_fontChooser from being null, which chooseHistoryFont relies on when it calls it
    // unchecked.
    m_fontChooser = chooser ? std::move(chooser) : std::make_unique<FontDialogChooser>();
}

// The dialog is primed from the settings file, not from the model; Cancel changes nothing.
void SettingsPage::chooseHistoryFont()
{
    // The file is read again at each click, so a font saved by another running copy shows up here.
    const std::optional<FontChoice> choice =
        m_fontChooser->choose(&m_window, readFontItems(m_state.settingsFile));
    if (!choice)
        return;
    // The model must change first, since writeFontItems takes its texts from it; the other order
    // would store the previous font.
    m_settings.setFont(choice->size, choice->face, storedcolour::toStored(choice->colour));
    writeFontItems(m_settings, m_state);
}
