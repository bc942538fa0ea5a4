// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsview.h"

#include "controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// Ties the check boxes and the two lists to the settings model in both directions. A click or a
// choice writes to the model, and the model's changed signal comes back to show(), which updates
// the matching control. The writes hang on clicked and activated, which Qt does not emit when code
// sets a control's state, so showing a value writes nothing back.
SettingsView::SettingsView(const Controls &controls, Settings &settings) : m_controls(controls)
{
    bind(settings);
}

std::array<SettingsView::CheckBoxItem, 8> SettingsView::checkBoxes() const
{
    using Item = Settings::Item;
    return {{
        {m_controls.alwaysOnTopBox, Item::alwaysOnTop},
        {m_controls.autoClearBox, Item::autoClear},
        {m_controls.copyResultBox, Item::copyResult},
        {m_controls.savePositionBox, Item::savePosition},
        {m_controls.saveSettingsOnExitBox, Item::saveSettingsOnExit},
        {m_controls.saveRecordsOnExitBox, Item::saveRecordsOnExit},
        {m_controls.copyFormulaBox, Item::copyFormula},
        {m_controls.groupDigitsBox, Item::groupDigits},
    }};
}

void SettingsView::bind(Settings &settings)
{
    // Each lambda copies its row, because the array from checkBoxes() is gone once the loop ends.
    for (const CheckBoxItem &row : checkBoxes())
        QObject::connect(row.box, &QCheckBox::clicked, &settings,
                         [&settings, row](bool checked) { settings.setValue(row.item, checked); });
    QObject::connect(m_controls.decimalPlacesList, &QComboBox::activated, &settings,
                     [&settings](int index) { settings.setDecimalPlacesIndex(index); });
    QObject::connect(m_controls.skinList, &QComboBox::activated, &settings,
                     [&settings](int index) { settings.setSkinIndex(index); });
    // The connection lasts as long as the list and the model, and the lambda holds this: the view
    // must not move or die before it.
    QObject::connect(&settings, &Settings::changed, m_controls.decimalPlacesList,
                     [this, &settings](Settings::Item item) { show(settings, item); });
    // The signal reports later changes only, so the present values are shown once here.
    for (int item = 0; item < Settings::itemCount; ++item)
        show(settings, Settings::Item(item));
}

void SettingsView::show(const Settings &settings, Settings::Item item)
{
    if (item == Settings::Item::decimalPlacesIndex)
        controls::setListIndex(m_controls.decimalPlacesList, settings.decimalPlacesIndex());
    if (item == Settings::Item::skinIndex)
        controls::setListIndex(m_controls.skinList, settings.skinIndex());
    for (const CheckBoxItem &row : checkBoxes())
        if (row.item == item)
            controls::setChecked(row.box, settings.value(item).toBool());
}
