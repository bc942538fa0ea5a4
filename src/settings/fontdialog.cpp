// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fontdialog.h"

#include "controls.h"
#include "textboxes.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Lets the user pick a face, size and text colour, starting from a given choice, and hands the
// result back by value without storing it. The constructor turns the primed values into control
// states and replaces an unusable size or colour. The colour lives in m_colour, as the button
// shows it only as an icon, so showColour must follow each change. FontDialogChooser runs the
// dialog and reads choice() from the live controls once it is accepted.
FontDialog::FontDialog(const FontChoice &primed, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("字体"));

    m_faceList = new QComboBox(this);
    m_faceList->setObjectName(QStringLiteral("face"));
    m_faceList->setEditable(true);
    m_faceList->setLineEdit(new LineBox(m_faceList));
    // Otherwise Enter would add a typed name to the list.
    m_faceList->setInsertPolicy(QComboBox::NoInsert);
    m_faceList->addItems(QFontDatabase::families());
    // A stored face need not be installed (宋体 is only a substitution here): show it as stored.
    if (const int index = m_faceList->findText(primed.face); index >= 0)
        m_faceList->setCurrentIndex(index);
    else
        m_faceList->setEditText(primed.face);

    m_sizeBox = new QSpinBox(this);
    m_sizeBox->setObjectName(QStringLiteral("size"));
    // Set before the value, which a spin box clamps to its current range, 0 to 99 by default.
    m_sizeBox->setRange(Settings::smallestFontSize, Settings::largestFontSize);
    // Clamping alone would show the 0 of a missing item as the smallest size, not the designed
    // one.
    m_sizeBox->setValue(isUsableFontSize(primed.size) ? primed.size : Settings::designedFontSize);

    m_colourButton = new QPushButton(QStringLiteral("选择颜色…"), this);
    m_colourButton->setObjectName(QStringLiteral("colour"));
    m_colour = primed.colour.isValid() ? primed.colour : controls::black;
    showColour();
    connect(m_colourButton, &QPushButton::clicked, this, &FontDialog::chooseColour);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("字体："), m_faceList);
    form->addRow(QStringLiteral("大小："), m_sizeBox);
    form->addRow(QStringLiteral("颜色："), m_colourButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

FontChoice FontDialog::choice() const
{
    // The text of the edit counts, not the list's index, which can still point at another face
    // after a name was typed. A name of blanks alone comes back empty.
    return {m_sizeBox->value(), m_faceList->currentText().trimmed(), m_colour};
}

void FontDialog::chooseColour()
{
    // A cancelled colour dialog returns an invalid colour; it must not reach m_colour, which
    // choice() hands out unchecked.
    const QColor colour = QColorDialog::getColor(m_colour, this);
    if (!colour.isValid())
        return; // cancelled
    m_colour = colour;
    showColour();
}

void FontDialog::showColour()
{
    // A new pixmap's pixels are uninitialised until it is filled.
    QPixmap swatch(16, 16);
    swatch.fill(m_colour);
    m_colourButton->setIcon(QIcon(swatch));
}

std::optional<FontChoice> FontDialogChooser::choose(QWidget *parent, const FontChoice &primed)
{
    FontDialog dialog(primed, parent);
    // Escape and the window's close button also end here as a rejection.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
