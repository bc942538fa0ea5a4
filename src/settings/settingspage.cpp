// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingspage.h"

#include "appstate.h"
#include "controls.h"
#include "fontdialog.h"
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
    state.decimalPlaces = window.chosenDecimalPlaces();
}

void onAlwaysOnTopClicked(MainWindow &window)
{
    setAlwaysOnTop(&window, getChecked(window.alwaysOnTopBox()));
    setFocus(window.expressionBox());
}

// The two auto-copy boxes exclude each other; ticking either copies the last result alone.
void onAutoCopyClicked(QCheckBox *clicked, QCheckBox *other, const AppState &state)
{
    if (!getChecked(clicked))
        return;
    setChecked(other, false);
    QGuiApplication::clipboard()->setText(state.lastResult);
}

void onAutoClearClicked(MainWindow &window, AppState &state)
{
    state.autoClear = getChecked(window.autoClearBox()) ? 1 : 0;
    setFocus(window.expressionBox());
}

// The skin is attached at the next start; its items are written at once all the same.
void onSkinSelected(const MainWindow &window, AppState &state)
{
    writeSkinItems(state, getListIndex(window.skinList()));
}

} // namespace

SettingsPage::SettingsPage(MainWindow &window, AppState &state)
    : m_window(window), m_state(state), m_fontChooser(std::make_unique<FontDialogChooser>())
{
    connect(window.decimalPlacesList(), &QComboBox::activated, this,
            [&window, &state] { onDecimalPlacesSelected(window, state); });
    connect(window.alwaysOnTopBox(), &QCheckBox::clicked, this,
            [&window] { onAlwaysOnTopClicked(window); });
    connect(window.copyResultBox(), &QCheckBox::clicked, this, [&window, &state] {
        onAutoCopyClicked(window.copyResultBox(), window.copyFormulaBox(), state);
    });
    connect(window.copyFormulaBox(), &QCheckBox::clicked, this, [&window, &state] {
        onAutoCopyClicked(window.copyFormulaBox(), window.copyResultBox(), state);
    });
    connect(window.autoClearBox(), &QCheckBox::clicked, this,
            [&window, &state] { onAutoClearClicked(window, state); });
    connect(window.fontButton(), &QPushButton::clicked, this, &SettingsPage::chooseHistoryFont);
    connect(window.skinList(), &QComboBox::activated, this,
            [&window, &state] { onSkinSelected(window, state); });
    connect(window.saveSettingsButton(), &QPushButton::clicked, this,
            [&window, &state] { saveSettings(window, state); });
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setFontChooser(std::unique_ptr<FontChooser> chooser)
{
    m_fontChooser = chooser ? std::move(chooser) : std::make_unique<FontDialogChooser>();
}

// The dialog is primed from the settings file, not from the box; Cancel changes nothing.
void SettingsPage::chooseHistoryFont()
{
    const std::optional<FontChoice> choice =
        m_fontChooser->choose(&m_window, readFontItems(m_state.settingsFile));
    if (!choice)
        return;
    QPlainTextEdit *box = m_window.historyBox();
    setFontSize(box, choice->size);
    setFontFace(box, choice->face);
    setTextColour(box, choice->colour);
    writeFontItems(m_window, m_state);
}
