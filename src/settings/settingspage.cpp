// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingspage.h"

#include "appstate.h"
#include "controls.h"
#include "expressionentry.h"
#include "fontdialog.h"
#include "history.h"
#include "mainwindow.h"
#include "settingsstore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace controls;

namespace {

void onDecimalPlacesSelected(const MainWindow &window, AppState &state)
{
    // Only the state's copy is updated here; saveSettings() reads the list itself.
    state.decimalPlaces = window.settingsView().decimalPlaces();
}

void onAlwaysOnTopClicked(MainWindow &window)
{
    setAlwaysOnTop(&window, getChecked(window.settingsView().alwaysOnTopBox()));
    setFocus(window.expressionBox());
}

// The two auto-copy boxes exclude each other; ticking either copies the last result alone.
void onAutoCopyClicked(QCheckBox *clicked, QCheckBox *other, const MainWindow &window)
{
    // Unticking ends here, leaving the other box and the clipboard alone, so both boxes may be
    // off.
    if (!getChecked(clicked))
        return;
    // Cannot bounce back and forth: the other box ends up unticked, and a run of this handler for
    // it would return at the check above.
    setChecked(other, false);
    QGuiApplication::clipboard()->setText(window.expressionBox()->lastResult());
}

void onAutoClearClicked(MainWindow &window, AppState &state)
{
    // Kept in the state only; it is not among the items saveSettings() writes.
    state.autoClear = getChecked(window.settingsView().autoClearBox()) ? 1 : 0;
    setFocus(window.expressionBox());
}

// The skin is attached at the next start; its items are written at once all the same.
void onSkinSelected(const MainWindow &window, AppState &state)
{
    // Written even when the index equals the one last read, unlike a save from the button, which
    // skips unchanged items.
    writeSkinItems(state, getListIndex(window.settingsView().skinList()));
}

} // namespace

// Connects to activated and clicked, which Qt emits for user actions and not when code sets a
// value, so filling the controls from the file does not run these handlers. The lambdas hold
// references to the window, its view and the state, which must therefore outlive this object.
SettingsPage::SettingsPage(MainWindow &window, AppState &state)
    : m_window(window), m_state(state), m_fontChooser(std::make_unique<FontDialogChooser>())
{
    const SettingsView &view = window.settingsView();
    connect(view.decimalPlacesList(), &QComboBox::activated, this,
            [&window, &state] { onDecimalPlacesSelected(window, state); });
    connect(view.alwaysOnTopBox(), &QCheckBox::clicked, this,
            [&window] { onAlwaysOnTopClicked(window); });
    connect(view.copyResultBox(), &QCheckBox::clicked, this, [&window, &view] {
        onAutoCopyClicked(view.copyResultBox(), view.copyFormulaBox(), window);
    });
    connect(view.copyFormulaBox(), &QCheckBox::clicked, this, [&window, &view] {
        onAutoCopyClicked(view.copyFormulaBox(), view.copyResultBox(), window);
    });
    connect(view.autoClearBox(), &QCheckBox::clicked, this,
            [&window, &state] { onAutoClearClicked(window, state); });
    connect(view.fontButton(), &QPushButton::clicked, this, &SettingsPage::chooseHistoryFont);
    connect(view.skinList(), &QComboBox::activated, this,
            [&window, &state] { onSkinSelected(window, state); });
    connect(view.saveSettingsButton(), &QPushButton::clicked, this,
            [&window, &state] { saveSettings(window, state); });
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setFontChooser(std::unique_ptr<FontChooser> chooser)
{
    // The assignment destroys the previous chooser, so this must not be called from inside its
    // choose(). The member is never left null, and chooseHistoryFont() uses it unchecked.
    m_fontChooser = chooser ? std::move(chooser) : std::make_unique<FontDialogChooser>();
}

// The dialog is primed from the settings file, not from the box; Cancel changes nothing.
void SettingsPage::chooseHistoryFont()
{
    const std::optional<FontChoice> choice =
        m_fontChooser->choose(&m_window, readFontItems(m_state.settingsFile));
    if (!choice)
        return;
    HistoryBox *box = m_window.historyBox();
    // Size and colour are applied without a range check because a chooser returns only usable
    // ones.
    setFontSize(box, choice->size);
    setFontFace(box, choice->face);
    setTextColour(box, choice->colour);
    // Reads the font back from the history box, so it must follow the three setters; called
    // earlier, it would store the old font.
    writeFontItems(m_window, m_state);
}
