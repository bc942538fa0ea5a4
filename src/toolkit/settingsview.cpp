// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsview.h"

#include "controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

template <typename T> T *control(const QWidget &window, const char16_t *name)
{
    return window.findChild<T *>(QString::fromUtf16(name));
}

} // namespace

SettingsView::SettingsView(const QWidget &window, Settings &settings)
    : m_decimalPlacesList(control<QComboBox>(window, u"组合框1")),
      m_skinList(control<QComboBox>(window, u"组合框2")),
      m_alwaysOnTopBox(control<QCheckBox>(window, u"选择框1")),
      m_autoClearBox(control<QCheckBox>(window, u"选择框2")),
      m_copyResultBox(control<QCheckBox>(window, u"选择框3")),
      m_savePositionBox(control<QCheckBox>(window, u"选择框4")),
      m_saveSettingsOnExitBox(control<QCheckBox>(window, u"选择框5")),
      m_saveRecordsOnExitBox(control<QCheckBox>(window, u"选择框6")),
      m_copyFormulaBox(control<QCheckBox>(window, u"选择框7")),
      m_groupDigitsBox(control<QCheckBox>(window, u"选择框8")),
      m_fontButton(control<QPushButton>(window, u"字体设置按钮")),
      m_saveSettingsButton(control<QPushButton>(window, u"保存按钮"))
{
    bind(settings);
}

std::array<SettingsView::CheckBoxItem, 8> SettingsView::checkBoxes() const
{
    using Item = Settings::Item;
    return {{
        {m_alwaysOnTopBox, Item::alwaysOnTop},
        {m_autoClearBox, Item::autoClear},
        {m_copyResultBox, Item::copyResult},
        {m_savePositionBox, Item::savePosition},
        {m_saveSettingsOnExitBox, Item::saveSettingsOnExit},
        {m_saveRecordsOnExitBox, Item::saveRecordsOnExit},
        {m_copyFormulaBox, Item::copyFormula},
        {m_groupDigitsBox, Item::groupDigits},
    }};
}

void SettingsView::bind(Settings &settings)
{
    for (const CheckBoxItem &row : checkBoxes())
        QObject::connect(row.box, &QCheckBox::clicked, &settings,
                         [&settings, row](bool checked) { settings.setValue(row.item, checked); });
    QObject::connect(m_decimalPlacesList, &QComboBox::activated, &settings,
                     [&settings](int index) { settings.setDecimalPlacesIndex(index); });
    QObject::connect(m_skinList, &QComboBox::activated, &settings,
                     [&settings](int index) { settings.setSkinIndex(index); });
    QObject::connect(&settings, &Settings::changed, m_decimalPlacesList,
                     [this, &settings](Settings::Item item) { show(settings, item); });
    for (int item = 0; item < Settings::itemCount; ++item)
        show(settings, Settings::Item(item));
}

void SettingsView::show(const Settings &settings, Settings::Item item)
{
    if (item == Settings::Item::decimalPlacesIndex)
        controls::setListIndex(m_decimalPlacesList, settings.decimalPlacesIndex());
    if (item == Settings::Item::skinIndex)
        controls::setListIndex(m_skinList, settings.skinIndex());
    for (const CheckBoxItem &row : checkBoxes())
        if (row.item == item)
            controls::setChecked(row.box, settings.value(item).toBool());
}
