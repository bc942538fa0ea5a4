// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsview.h"

#include "controls.h"
#include "placeslist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// Looks through all descendants, as the controls lie on a page and not directly on the window.
// Gives nullptr when no child has both this name and the class T.
template <typename T> T *control(const QWidget &window, const char16_t *name)
{
    return window.findChild<T *>(QString::fromUtf16(name));
}

} // namespace

// The window's controls must be built before this runs, since the pointers are fetched once and
// not looked up again. The view does not own them, so it is usable only while they live.
SettingsView::SettingsView(const QWidget &window)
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
{}

int SettingsView::decimalPlaces() const
{
    // The list holds texts, so its index is what gets translated; the items must therefore stay in
    // the order of decimalplaces::listItems().
    return decimalplaces::atListIndex(controls::getListIndex(m_decimalPlacesList));
}

bool SettingsView::copiesResult() const
{
    // Read from the box at each call, so a change of the tick counts from the next call on, saved
    // or not.
    return controls::getChecked(m_copyResultBox);
}

bool SettingsView::copiesFormula() const
{
    return controls::getChecked(m_copyFormulaBox);
}

bool SettingsView::groupsDigits() const
{
    return controls::getChecked(m_groupDigitsBox);
}
